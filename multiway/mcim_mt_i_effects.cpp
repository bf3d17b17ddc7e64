// Effect estimation of the multiway epistasis model: one mixed model per trait with a block of
// parent-allele columns per QTL and a block of allele-pair cells per epistatic pair, the QTL and
// epistasis tables, the heritabilities and the variance components.
#include <iomanip>
#include <sstream>
#include <string>

#include "multiway/mcim_mt_i.h"
#include "numerics/mixed_model_mt.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "result_text/effect_head.h"

void MCIM_MT_I::SizePairResults() {
  for (TraitRecord& record : _records) {
    record.pairs.epi_num = 0;
    record.pairs.epi_sig.clear();
    record.pairs.epi_rows.clear();
    record.pairs.epi_effect_tables.assign(1, {});
  }
  _AA_eff.resize(_trait_num);
  _AA_p.resize(_trait_num);
  _AA_se.resize(_trait_num);
}

void MCIM_MT_I::PushPairBlocks(int t, mixed_model_MT& model, matrix& design, bool environment) {
  const std::vector<LocusPair>& pairs = _records[t].pairs.epi_pair;
  const int pair_num = static_cast<int>(pairs.size());
  _AA_grp.clear();
  _AA_sn.assign(pair_num, ivector());
  for (const LocusPair& pair : pairs) {
    matrix Ci, Cj, X;
    ParentGroups Gi, Gj, cells;
    EpiLocus(t, pair[0], Ci, Gi);
    EpiLocus(t, pair[1], Cj, Gj);
    GroupEpiEffects(Gi, Gj, cells);
    _AA_grp.push_back(cells);
    // The plain products of the two loci's columns, also in the classes whose pair tests use
    // their environment forms.
    MCIM_MT_I::constr_epi_mat(t, Ci, Cj, X);
    push_back_X(design, X);
    model.push_back_U(X);
    if (environment) PushEnvBlock(t, X, model);
  }
  model.push_back_HomoEffects(_AA_grp, pair_num, 2);
}

void MCIM_MT_I::ReadPairRows(int t, mixed_model_MT& model, std::ostringstream& row, int precision,
                             int name_width, int cell_width) {
  const std::vector<LocusPair>& pairs = _records[t].pairs.epi_pair;
  const int pair_num = static_cast<int>(pairs.size());
  if (pair_num > 0) OutputEpiEffectHead(t, name_width, cell_width);
  _AA_eff[t].assign(pair_num, dvector());
  _AA_p[t].assign(pair_num, dvector());
  _AA_se[t].assign(pair_num, dvector());
  for (int p = 0; p < pair_num; ++p) {
    for (const Locus& locus : pairs[p]) {
      OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row, name_width,
                   cell_width, true);
    }
    model.FixedEffect(_AA_eff[t][p], _AA_se[t][p], _AA_p[t][p], p, 2);
    model.EffGrpSN(_AA_sn[p], p, 2);
    const bool significant = OutputParentEffects(_AA_eff[t][p], _AA_se[t][p], _AA_p[t][p],
                                                 _AA_sn[p], row, p, precision, cell_width, 2);
    KeepRow(row, significant, _records[t].pairs.epi_rows, _records[t].pairs.epi_sig);
  }
  _records[t].pairs.epi_effect_tables[0] = _records[t].pairs.epi_rows;
}

void MCIM_MT_I::EstimateEffect(int precision) {
  const int name_width = NameWidth();
  const int cell_width = precision + 12;
  BeginEstimation();
  SizePairResults();
  std::ostringstream row;
  SetRowFormat(row, precision);

  for (int t = 0; t < _trait_num; ++t) {
    const std::vector<Locus>& qtl = QtlLoci(t);
    const int qtl_num = static_cast<int>(qtl.size());
    _records[t].effects.qtl_num = qtl_num;
    _records[t].pairs.epi_num = static_cast<int>(_records[t].pairs.epi_pair.size());
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));

    std::unique_ptr<mixed_model_MT> model = NewMixedModelMT(t);
    matrix design;
    PushParentBlocks(t, *model, design);
    PushPairBlocks(t, *model, design);
    FitGroupEffects(*model, t);
    _records[t].effects.pop_mean = model->output_b0();

    if (qtl_num > 0) OutputEffectHead(t, name_width, cell_width);
    ReadQtlRows(t, qtl, *model, row, precision, name_width, cell_width);
    ReadPairRows(t, *model, row, precision, name_width, cell_width);
    CalcuHeritability(t);
  }
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
}

void MCIM_MT_I::OutputEpiEffectHead(int trait, int name_width, int value_width) {
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(head, name_width, "_i");
  WriteLocusHeadCells(head, name_width, "_j");
  for (int k = 1; k <= _parent_num; ++k) {
    for (int l = 1; l <= _parent_num; ++l) {
      WriteEffectHeadCells(head, "AA" + std::to_string(k) + std::to_string(l), value_width,
                           value_width);
    }
  }
  _records[trait].pairs.epi_rows.insert(_records[trait].pairs.epi_rows.begin(), head.str());
}

void MCIM_MT_I::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
}

void MCIM_MT_I::OutputVarComp(int precision, int width) {
  ComposeEpiVarComp(precision, width, false);
}
