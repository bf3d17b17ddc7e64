// Effect estimation of every multiway model: one mixed model per trait with the parent-allele
// blocks of its QTL (and their allele-pair blocks, the cell blocks of its epistatic pairs, the
// environment products of every block) as random components, the per-group estimates, their
// serial numbers and the rows of the effect tables, then the heritabilities.
#include <cassert>
#include <iostream>
#include <sstream>
#include <string>

#include "multiway/mcim_mt.h"
#include "numerics/error.h"
#include "numerics/mixed_model_mt.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "record/shown_interactions.h"

// When gibbs_size is non-zero, Gibbs sampling replaces the jackknife and the function returns
// before the jackknife runs. Otherwise the jackknife runs over _env_num groups.
void MCIM_MT::FitGroupEffects(mixed_model_MT& model, int trait) const {
  if (_settings.gibbs_size != 0) {
    model.gibbs_sampling(false, _settings.gibbs_size);
    return;
  }
  // When the trait has too few records for the jackknife, the message gains the trait and the
  // number of records the tests need.
  try {
    model.jackknife_groups(_env_num);
  } catch (const Error& error) {
    // Only Error is caught. The new Error keeps the original message and adds the trait's name and
    // record count, read again from the data object. Any other exception passes through unchanged.
    std::vector<double> values;
    _data->TraitVal(trait, values);
    throw Error(std::string(error.what()) + "\n" +
                input_checks::TooFewRecordsText(_data->TraitName(trait), values.size(), _env_num));
  }
}

// Clears the results of every trait before the per-trait fits. The environment lists are cleared
// only under an environment design, and the DE lists only when dominance is fitted as well.
// effect_tables is reset to exactly one empty table, because the table readers write to index 0.
void MCIM_MT::SizeEffectResults(const MultiwayDesign& design) {
  for (TraitRecord& record : _records) {
    record.effects.qtl_num = 0;
    record.effects.pop_mean = 0.0;
    record.effects.qtl_sig.clear();
    record.effects.effect_rows.clear();
    record.effects.effect_tables.assign(1, {});
    record.A_eff.clear();
    record.A_p.clear();
    record.A_se.clear();
    record.D_eff.clear();
    record.D_p.clear();
    record.D_se.clear();
    if (design.environment) {
      record.effects.qtl_ae.clear();
      record.effects.qtl_ae_p.clear();
      record.AE_se.clear();
      if (design.dominance) {
        record.effects.qtl_de.clear();
        record.effects.qtl_de_p.clear();
        record.DE_se.clear();
      }
    }
    if (design.pairs) {
      record.pairs.epi_num = 0;
      record.pairs.epi_sig.clear();
      record.pairs.epi_rows.clear();
      record.pairs.epi_effect_tables.assign(1, {});
      record.AA_eff.clear();
      record.AA_p.clear();
      record.AA_se.clear();
      if (design.environment) {
        record.pairs.epi_aae.clear();
        record.pairs.epi_aae_p.clear();
        record.AAE_se.clear();
      }
    }
  }
  SizeHeritLists();
}

// With precision 4, the value 0.1 is written as 0.1000, left-aligned in its cell.
void MCIM_MT::SetRowFormat(std::ostringstream& row, int precision) {
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(precision);
}

// The environment interaction columns of a block are pushed as their own random component,
// immediately after the genetic block they come from.
void MCIM_MT::PushEnvBlock(int t, const matrix& X, mixed_model_MT& model) const {
  assert(t >= 0 && t < static_cast<int>(_x_env.size()));
  matrix XE;
  MatFunc::interact_coeff(X, _x_env[t], XE);
  model.push_back_U(XE);
}

// Only dominance models override this. PushEffectBlocks calls it only when design.dominance is
// set, so reaching this body means the design and the model disagree.
void MCIM_MT::AllelePairBlock(int, const Locus&, matrix&, matrix&, ParentGroups&,
                              ParentGroups&) const {
  throw Error("This model has no allele-pair effects! MCIM_MT::AllelePairBlock");
}

void MCIM_MT::CellBlock(int, const LocusPair&, matrix&, ParentGroups&) const {
  throw Error("This model has no epistatic pairs! MCIM_MT::CellBlock");
}

void MCIM_MT::ReadEpiTable(int, const MultiwayDesign&, mixed_model_MT&, std::ostringstream&, int,
                           int, int) {
  throw Error("This model has no epistatic pairs! MCIM_MT::ReadEpiTable");
}

// The components are pushed in a fixed order: each QTL's A block (then its AE block), then each
// QTL's D block (then its DE block), then each pair's cell block (then its environment block). The
// kinds 0, 1 and 2 passed to push_back_HomoEffects are the same kinds the readers later use.
void MCIM_MT::PushEffectBlocks(int t, const MultiwayDesign& design, mixed_model_MT& model,
                               matrix& X) {
  const std::vector<Locus>& qtl = QtlLoci(t);
  const int qtl_num = static_cast<int>(qtl.size());
  _A_grp.clear();
  _A_sn.assign(qtl_num, ivector());
  if (design.dominance) {
    _D_grp.clear();
    _D_sn.assign(qtl_num, ivector());
  }
  // The D blocks are built in the first loop and pushed only after every A block. Building them
  // there lets GroupParentPairs merge the A columns together with their allele-pair columns before
  // A is pushed.
  std::vector<matrix> pair_blocks(design.dominance ? qtl_num : 0);
  for (int q = 0; q < qtl_num; ++q) {
    matrix A;
    CalcuParentCoeff(A, t, qtl[q].interval, qtl[q].position);
    ParentGroups groups;
    if (design.dominance) {
      ParentGroups pair_groups;
      AllelePairBlock(t, qtl[q], A, pair_blocks[q], groups, pair_groups);
      _D_grp.push_back(pair_groups);
    } else {
      GroupParents(A, groups, qtl[q].interval, qtl[q].position);
    }
    _A_grp.push_back(groups);
    push_back_X(X, A);
    model.push_back_U(A);
    if (design.environment) PushEnvBlock(t, A, model);
  }
  // The group lists must hold one entry per QTL, in QTL order, to match qtl_num.
  model.push_back_HomoEffects(_A_grp, qtl_num, 0);
  if (design.dominance) {
    for (const matrix& D : pair_blocks) {
      push_back_X(X, D);
      model.push_back_U(D);
      if (design.environment) PushEnvBlock(t, D, model);
    }
    model.push_back_HomoEffects(_D_grp, qtl_num, 1);
  }
  // Without epistatic pairs, the per-pair lists _AA_grp and _AA_sn keep their earlier contents.
  if (!design.pairs) return;
  const std::vector<LocusPair>& pairs = _records[t].pairs.epi_pair;
  const int pair_num = static_cast<int>(pairs.size());
  _AA_grp.clear();
  _AA_sn.assign(pair_num, ivector());
  for (const LocusPair& pair : pairs) {
    matrix C;
    ParentGroups cells;
    CellBlock(t, pair, C, cells);
    _AA_grp.push_back(cells);
    push_back_X(X, C);
    model.push_back_U(C);
    if (design.environment) PushEnvBlock(t, C, model);
  }
  model.push_back_HomoEffects(_AA_grp, pair_num, 2);
}

// Fills the A estimates, standard errors and p-values of QTL q from fixed-effect kind 0, together
// with its group serial numbers. It returns whether any printed cell is significant.
bool MCIM_MT::ReadParentCells(int t, int q, mixed_model_MT& model, std::ostream& row, int precision,
                              int cell_width) {
  TraitRecord& record = _records[t];
  model.FixedEffect(record.A_eff[q], record.A_se[q], record.A_p[q], q, 0);
  model.EffGrpSN(_A_sn[q], q, 0);
  return OutputParentEffects(record.A_eff[q], record.A_se[q], record.A_p[q], _A_sn[q], row, q,
                             precision, cell_width, 0);
}

// The kind selects the same slot of each pointer table: 0 for AE of a QTL, 1 for DE of a QTL, 2
// for AAE of a pair. The caller must have sized those lists to include index, as the assert
// checks.
bool MCIM_MT::ReadEnvCells(int t, int index, mixed_model_MT& model, std::ostream& os, int precision,
                           int cell_width, int kind) {
  if (kind < 0 || kind > 2) throw Error("Illegal kind of effects! MCIM_MT::ReadEnvCells");
  TraitRecord& record = _records[t];
  QtlEffects& effects = record.effects;
  PairEffects& pairs = record.pairs;
  std::vector<dvector>* const eff[3] = {&effects.qtl_ae, &effects.qtl_de, &pairs.epi_aae};
  std::vector<dvector>* const p_values[3] = {&effects.qtl_ae_p, &effects.qtl_de_p,
                                             &pairs.epi_aae_p};
  std::vector<dvector>* const se[3] = {&record.AE_se, &record.DE_se, &record.AAE_se};
  std::vector<ivector>* const sn[3] = {&_A_sn, &_D_sn, &_AA_sn};
  assert(index < static_cast<int>(eff[kind]->size()) && index < static_cast<int>(sn[kind]->size()));
  dvector& e = (*eff[kind])[index];
  dvector& s = (*se[kind])[index];
  dvector& p = (*p_values[kind])[index];
  model.RandEffect(e, s, p, index, kind);
  return OutputParentEffectsGE(e, s, p, (*sn[kind])[index], os, index, precision, cell_width, kind);
}

// Every row is written to the one shared stream, and KeepEffectRow decides whether the row is
// kept. The D and AE lists are sized only when the design fits them, matching the blocks
// PushEffectBlocks pushed.
void MCIM_MT::ReadQtlTable(int t, const MultiwayDesign& design, mixed_model_MT& model,
                           std::ostringstream& row, int precision, int name_width,
                           int cell_width) {
  const std::vector<Locus>& qtl = QtlLoci(t);
  const int qtl_num = static_cast<int>(qtl.size());
  if (qtl_num > 0) OutputEffectHead(t, name_width, cell_width);
  TraitRecord& record = _records[t];
  for (std::vector<dvector>* list : {&record.A_eff, &record.A_p, &record.A_se}) {
    list->assign(qtl_num, dvector());
  }
  if (design.dominance) {
    for (std::vector<dvector>* list : {&record.D_eff, &record.D_p, &record.D_se}) {
      list->assign(qtl_num, dvector());
    }
  }
  if (design.environment) {
    for (std::vector<dvector>* list :
         {&record.effects.qtl_ae, &record.effects.qtl_ae_p, &record.AE_se}) {
      list->assign(qtl_num, dvector());
    }
  }
  for (int q = 0; q < qtl_num; ++q) {
    OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                 name_width, cell_width, true);
    bool significant = ReadParentCells(t, q, model, row, precision, cell_width);
    if (design.dominance) {
      model.FixedEffect(record.D_eff[q], record.D_se[q], record.D_p[q], q, 1);
      model.EffGrpSN(_D_sn[q], q, 1);
      significant = OutputParentEffects(record.D_eff[q], record.D_se[q], record.D_p[q], _D_sn[q],
                                        row, q, precision, cell_width, 1) ||
                    significant;
    }
    if (design.environment) {
      significant = ReadEnvCells(t, q, model, row, precision, cell_width, 0) || significant;
    }
    KeepEffectRow(t, row, significant || StandsInShownInteraction(record, q));
  }
  record.effects.effect_tables[0] = record.effects.effect_rows;
}

// The cell width is precision + 12, so precision 4 gives cells of 16 characters. The final texts
// use _settings.precision and width 15, not the precision passed in. The assert requires the
// design's dominance flag to match the model's.
void MCIM_MT::FitParentAlleleEffects(int precision, const MultiwayDesign& design) {
  assert(design.dominance == FitsDominance());
  const int name_width = NameWidth();
  const int cell_width = precision + 12;
  SizeEffectResults(design);
  std::ostringstream row;
  SetRowFormat(row, precision);

  for (int t = 0; t < _trait_num; ++t) {
    const int qtl_num = static_cast<int>(QtlLoci(t).size());
    _records[t].effects.qtl_num = qtl_num;
    if (design.pairs) {
      _records[t].pairs.epi_num = static_cast<int>(_records[t].pairs.epi_pair.size());
    }
    // Only designs that ask for it print the per-trait QTL count to standard output.
    if (design.qtl_count_line) {
      std::cout << "_QTLNum[" << t << "]\t" << qtl_num << "\n" << std::flush;
    }
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));

    // Each trait gets a fresh mixed model, so no components carry over between traits.
    std::unique_ptr<mixed_model_MT> model = NewMixedModelMT(t);
    matrix X;
    PushEffectBlocks(t, design, *model, X);
    FitGroupEffects(*model, t);
    _records[t].effects.pop_mean = model->output_b0();
    // Pairs first: a QTL at a locus of a shown pair keeps its row.
    if (design.pairs) ReadEpiTable(t, design, *model, row, precision, name_width, cell_width);
    ReadQtlTable(t, design, *model, row, precision, name_width, cell_width);
    // Heritability per trait needs that trait's estimates, so it runs inside the loop. The texts
    // that gather all traits run once, after the loop.
    CalcuHeritability(t);
  }
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
}

// A default-constructed design fits only the parent-allele blocks, without dominance, pairs or
// environments.
void MCIM_MT::EstimateEffect(int precision) { FitParentAlleleEffects(precision, {}); }
