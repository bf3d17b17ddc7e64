// The joint fit of every effect of the interval models, split by job: sizing the per-trait
// effect lists, the coding and fitting road that the shared effect fit takes, and the rows of
// the effect tables written from the fitted estimates.
#include <cassert>
#include <memory>
#include <sstream>
#include <string>

#include "effects/effect_fit.h"
#include "mcim/mcim.h"
#include "numerics/mixed_model.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "record/shown_interactions.h"

// Kind 0 selects the AE estimates and P-values, kind 1 the DE ones.
MCIM::EnvLists MCIM::QtlEnvLists(int trait, int kind) {
  assert(kind == 0 || kind == 1);
  QtlEffects& e = _records[trait].effects;
  return kind == 0 ? EnvLists{&e.qtl_ae, &e.qtl_ae_p} : EnvLists{&e.qtl_de, &e.qtl_de_p};
}

// Kinds run AAE, ADE, DAE, DDE, the same order as the pair estimates in WritePairRows, so a count
// of pair kinds selects a prefix of both.
MCIM::EnvLists MCIM::PairEnvLists(int trait, int kind) {
  assert(kind >= 0 && kind < 4);
  PairEffects& e = _records[trait].pairs;
  const EnvLists lists[4] = {{&e.epi_aae, &e.epi_aae_p},
                             {&e.epi_ade, &e.epi_ade_p},
                             {&e.epi_dae, &e.epi_dae_p},
                             {&e.epi_dde, &e.epi_dde_p}};
  return lists[kind];
}

// The general form of the effect fit: the design chooses which lists are reset, which columns
// enter the model, and which rows are written. Unlike MCIM::EstimateEffect, it writes no
// heritability or variance texts, so callers write those after it returns.
void MCIM::FitEffects(int precision, const EffectDesign& design) {
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);
  SizeEffectLists(design);

  std::ostringstream row;
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(precision);
  for (int t = 0; t < _trait_num; ++t) {
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));
    std::unique_ptr<mixed_model> model = CreateMixedModel(t);
    // The one environment flag both adds the environment design columns and turns on prediction in
    // the road, so the interaction lists are filled only when both are on.
    FitTraitEffects(design, EffectColumnsOf(t, design.environment),
                    EffectRoad(t, design.environment), *model, _records[t]);
    // Pairs and triplets first: a QTL at a locus of a shown interaction keeps its row.
    WritePairRows(t, design, row, precision, name_width, value_width);
    WriteTripletRows(t, design, row, precision, name_width, value_width);
    WriteQtlRows(t, design, row, precision, name_width, value_width);
    // Taken after all three writers, so each table holds its head row and kept rows for this
    // trait.
    _records[t].effects.effect_tables[0] = _records[t].effects.effect_rows;
    _records[t].pairs.epi_effect_tables[0] = _records[t].pairs.epi_rows;
    CalcuHeritability(t);
  }
}

// The lambdas keep this and the trait index, so they give coefficients of this model for that
// trait each time the fit asks for a locus.
EffectColumns MCIM::EffectColumnsOf(int trait, bool environment) const {
  EffectColumns columns;
  columns.additive = [this, trait](const Locus& locus, dvector& out) {
    CalcuPosCoeffA(out, trait, locus.interval, locus.position);
  };
  columns.dominance = [this, trait](const Locus& locus, dvector& out) {
    CalcuPosCoeffD(out, trait, locus.interval, locus.position);
  };
  // Without environments the environments member is not set here.
  if (environment) columns.environments = &_x_env[trait];
  return columns;
}

// Prediction is requested only with environments; groups is always the environment count.
FitRoad MCIM::EffectRoad(int trait, bool environment) const {
  FitRoad road;
  road.gibbs_size = _settings.gibbs_size;
  road.groups = _env_num;
  road.predict = environment;
  // When the trait has too few records for the jackknife, the message gains the trait and the
  // number of records the tests need.
  road.too_few_records = [this, trait] {
    std::vector<double> values;
    _data->TraitVal(trait, values);
    return input_checks::TooFewRecordsText(_data->TraitName(trait), values.size(), _env_num);
  };
  return road;
}

// Resets in order the QTL lists, the pair estimates, and the pair marks and rows, each leaving one
// empty table slot. It then clears only the interaction, triplet and triplet-environment lists the
// design uses, and sizes the heritability lists last.
void MCIM::SizeEffectLists(const EffectDesign& design) {
  for (TraitRecord& record : _records) {
    record.effects.qtl_num = 0;
    record.effects.pop_mean = 0.0;
    record.effects.qtl_a.clear();
    record.effects.qtl_a_p.clear();
    record.effects.qtl_d.clear();
    record.effects.qtl_d_p.clear();
    record.effects.qtl_sig.clear();
    record.effects.effect_rows.clear();
    record.effects.effect_tables.assign(1, {});
  }
  for (TraitRecord& record : _records) {
    PairEffects& e = record.pairs;
    e.epi_num = 0;
    for (dvector* list : {&e.epi_aa, &e.epi_aa_p, &e.epi_ad, &e.epi_ad_p, &e.epi_da, &e.epi_da_p,
                          &e.epi_dd, &e.epi_dd_p}) {
      list->clear();
    }
  }
  for (TraitRecord& record : _records) {
    record.pairs.epi_sig.clear();
    record.pairs.epi_rows.clear();
    record.pairs.epi_effect_tables.assign(1, {});
  }
  // The interaction lists the design fills; the others stay empty, which tells the heritability
  // and prediction stages that the model has no such effect.
  const int qtl_kinds = design.dominance ? 2 : 1;
  // The design.environment test sits in the loop condition, so without environments no interaction
  // list is touched.
  for (int kind = 0; design.environment && kind < qtl_kinds; ++kind) {
    for (int t = 0; t < _trait_num; ++t) {
      for (EnvList* list : QtlEnvLists(t, kind)) list->clear();
    }
  }
  // pair_kinds 1 clears only AAE; 4 clears AAE through DDE.
  for (int kind = 0; design.environment && kind < design.pair_kinds; ++kind) {
    for (int t = 0; t < _trait_num; ++t) {
      for (EnvList* list : PairEnvLists(t, kind)) list->clear();
    }
  }
  if (design.triplets) {
    for (TraitRecord& record : _records) {
      record.triplets.tri_num = 0;
      record.triplets.tri_aaa.clear();
      record.triplets.tri_aaa_p.clear();
      record.triplets.tri_sig.clear();
      record.triplets.tri_rows.clear();
    }
    if (design.environment) {
      for (TraitRecord& record : _records) {
        record.triplets.tri_aaae.clear();
        record.triplets.tri_aaae_p.clear();
      }
    }
  }
  SizeHeritLists();
}

// The head is added only when the trait has at least one QTL. Each row is the position with its
// range, then the A, D, AE and DE groups the design asks for. A QTL is significant if any written
// group passes its test.
void MCIM::WriteQtlRows(int trait, const EffectDesign& design, std::ostringstream& row,
                        int precision, int name_width, int value_width) {
  const TraitRecord& record = _records[trait];
  const QtlEffects& e = record.effects;
  const int m = e.qtl_num;
  const bool env = design.environment;
  if (m > 0) OutputEffectHead(trait, name_width, value_width);
  for (int k = 0; k < m; ++k) {
    const Locus& locus = record.loci.qtl[k];
    OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row, name_width,
                 value_width, true);
    bool significant = false;
    if (design.additive) {
      significant =
          OutputEffect(e.qtl_a[k], record.qtl_a_se[k], e.qtl_a_p[k], row, precision, value_width);
    }
    if (design.dominance) {
      significant =
          OutputEffect(e.qtl_d[k], record.qtl_d_se[k], e.qtl_d_p[k], row, precision, value_width) ||
          significant;
    }
    if (env) {
      significant = OutputEffectEnv(e.qtl_ae[k], record.qtl_ae_se[k], e.qtl_ae_p[k], row, precision,
                                    value_width) ||
                    significant;
    }
    if (env && design.dominance) {
      significant = OutputEffectEnv(e.qtl_de[k], record.qtl_de_se[k], e.qtl_de_p[k], row, precision,
                                    value_width) ||
                    significant;
    }
    // A QTL that fails every test still keeps its row if it belongs to a shown interaction.
    KeepRow(row, significant || StandsInShownInteraction(record, k),
            _records[trait].effects.effect_rows, _records[trait].effects.qtl_sig);
  }
}

// Writes pair rows: both loci, then the first pair_kinds of AA, AD, DA, DD, then their environment
// groups in the same order. A design without pair kinds gives zero pairs, so no head is written
// and no rows or marks are kept.
void MCIM::WritePairRows(int trait, const EffectDesign& design, std::ostringstream& row,
                         int precision, int name_width, int value_width) {
  const TraitRecord& record = _records[trait];
  const PairEffects& e = record.pairs;
  const int pairs = design.pair_kinds > 0 ? e.epi_num : 0;
  const int kinds = design.pair_kinds;
  const bool env = design.environment;
  if (pairs > 0 && design.pair_head) design.pair_head(trait, name_width, value_width);
  const dvector* estimates[4] = {&e.epi_aa, &e.epi_ad, &e.epi_da, &e.epi_dd};
  const dvector* errors[4] = {&record.epi_aa_se, &record.epi_ad_se, &record.epi_da_se,
                              &record.epi_dd_se};
  const dvector* p_values[4] = {&e.epi_aa_p, &e.epi_ad_p, &e.epi_da_p, &e.epi_dd_p};
  const std::vector<dvector>* env_estimates[4] = {&e.epi_aae, &e.epi_ade, &e.epi_dae, &e.epi_dde};
  const std::vector<dvector>* env_errors[4] = {&record.epi_aae_se, &record.epi_ade_se,
                                               &record.epi_dae_se, &record.epi_dde_se};
  const std::vector<dvector>* env_p_values[4] = {&e.epi_aae_p, &e.epi_ade_p, &e.epi_dae_p,
                                                 &e.epi_dde_p};
  for (int k = 0; k < pairs; ++k) {
    for (int side = 0; side < 2; ++side) {
      const Locus& locus = e.epi_pair[k][side];
      OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row, name_width,
                   value_width, true);
    }
    bool significant = false;
    for (int kind = 0; kind < kinds; ++kind) {
      significant = OutputEffect((*estimates[kind])[k], (*errors[kind])[k], (*p_values[kind])[k],
                                 row, precision, value_width) ||
                    significant;
    }
    for (int kind = 0; env && kind < kinds; ++kind) {
      significant = OutputEffectEnv((*env_estimates[kind])[k], (*env_errors[kind])[k],
                                    (*env_p_values[kind])[k], row, precision, value_width) ||
                    significant;
    }
    KeepRow(row, significant, _records[trait].pairs.epi_rows, _records[trait].pairs.epi_sig);
  }
}

// Each triplet's three intervals are sorted by SortIntPairs together with their slot indices, so
// each written position still comes from the locus it belongs to. AAA is always written; AAAE is
// written only with environments.
void MCIM::WriteTripletRows(int trait, const EffectDesign& design, std::ostringstream& row,
                            int precision, int name_width, int value_width) {
  if (!design.triplets) return;
  const TraitRecord& record = _records[trait];
  const TripletEffects& e = record.triplets;
  const int triplets = e.tri_num;
  if (triplets > 0 && design.triplet_head) design.triplet_head(trait, name_width, value_width);
  // Both vectors are reused for each triplet; loci is reset to 0, 1, 2 before each sort.
  ivector intervals(3), loci(3);
  for (int k = 0; k < triplets; ++k) {
    const LocusTriplet& triplet = e.triplets[k];
    for (int l = 0; l < 3; ++l) {
      intervals[l] = triplet[l].interval;
      loci[l] = l;
    }
    MatFunc::SortIntPairs(intervals, loci);
    for (int m = 0; m < 3; ++m) {
      const Locus& locus = triplet[loci[m]];
      OutputQtlPos(intervals[m], locus.position, locus.range[0], locus.range[1], row, name_width,
                   value_width, true);
    }
    bool significant = OutputEffect(e.tri_aaa[k], record.tri_aaa_se[k], e.tri_aaa_p[k], row,
                                    precision, value_width);
    if (design.environment) {
      significant = OutputEffectEnv(e.tri_aaae[k], record.tri_aaae_se[k], e.tri_aaae_p[k], row,
                                    precision, value_width) ||
                    significant;
    }
    KeepRow(row, significant, _records[trait].triplets.tri_rows, _records[trait].triplets.tri_sig);
  }
}

// The same rule as KeepEffectRow, for any pair of row and mark lists: every item pushes a mark,
// only significant items keep their text, and the stream is always emptied.
void MCIM::KeepRow(std::ostringstream& row, bool significant, std::vector<std::string>& rows,
                   ivector& marks) {
  if (significant) rows.push_back(row.str());
  marks.push_back(significant ? 1 : 0);
  row.str(std::string());
}
