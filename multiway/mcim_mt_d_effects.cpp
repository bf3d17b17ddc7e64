// Effect estimation of the multiway dominance model: one mixed model per trait with the parent
// blocks of all QTL, then their allele-pair blocks; the QTL table with additive and dominance
// cells, q^2(a) and q^2(d), and the variance components with Q^2(A) and Q^2(D).
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "multiway/mcim_mt_d.h"
#include "numerics/mixed_model_mt.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "result_text/effect_head.h"

void MCIM_MT_D::SizeDominanceResults() {
  _D_eff.resize(_trait_num);
  _D_p.resize(_trait_num);
  _D_se.resize(_trait_num);
}

void MCIM_MT_D::PushDominanceBlocks(int t, mixed_model_MT& model, matrix& design,
                                    bool environment) {
  const std::vector<Locus>& qtl = QtlLoci(t);
  const int qtl_num = static_cast<int>(qtl.size());
  _A_grp.clear();
  _D_grp.clear();
  _A_sn.assign(qtl_num, ivector());
  _D_sn.assign(qtl_num, ivector());
  std::vector<matrix> pair_blocks(qtl_num);
  for (int q = 0; q < qtl_num; ++q) {
    matrix A;
    CalcuParentCoeff(A, t, qtl[q].interval, qtl[q].position);
    CalcuParentPairCoeff(pair_blocks[q], t, qtl[q].interval, qtl[q].position);
    ParentGroups parent_groups, pair_groups;
    GroupParentPairs(A, pair_blocks[q], parent_groups, pair_groups, qtl[q].interval,
                     qtl[q].position);
    _A_grp.push_back(parent_groups);
    push_back_X(design, A);
    model.push_back_U(A);
    if (environment) PushEnvBlock(t, A, model);
    _D_grp.push_back(pair_groups);
  }
  model.push_back_HomoEffects(_A_grp, qtl_num, 0);
  for (const matrix& D : pair_blocks) {
    push_back_X(design, D);
    model.push_back_U(D);
    if (environment) PushEnvBlock(t, D, model);
  }
  model.push_back_HomoEffects(_D_grp, qtl_num, 1);
}

void MCIM_MT_D::ReadDominanceRows(int t, mixed_model_MT& model, std::ostringstream& row,
                                  int precision, int name_width, int cell_width) {
  const std::vector<Locus>& qtl = QtlLoci(t);
  const int qtl_num = static_cast<int>(qtl.size());
  if (qtl_num > 0) OutputEffectHead(t, name_width, cell_width);
  _A_eff[t].assign(qtl_num, dvector());
  _A_p[t].assign(qtl_num, dvector());
  _A_se[t].assign(qtl_num, dvector());
  _D_eff[t].assign(qtl_num, dvector());
  _D_p[t].assign(qtl_num, dvector());
  _D_se[t].assign(qtl_num, dvector());
  for (int q = 0; q < qtl_num; ++q) {
    OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                 name_width, cell_width, true);
    const bool additive = ReadParentCells(t, q, model, row, precision, cell_width);
    model.FixedEffect(_D_eff[t][q], _D_se[t][q], _D_p[t][q], q, 1);
    model.EffGrpSN(_D_sn[q], q, 1);
    const bool dominance = OutputParentEffects(_D_eff[t][q], _D_se[t][q], _D_p[t][q], _D_sn[q], row,
                                               q, precision, cell_width, 1);
    KeepEffectRow(t, row, additive || dominance);
  }
  _records[t].effects.effect_tables[0] = _records[t].effects.effect_rows;
}

void MCIM_MT_D::EstimateEffect(int precision) {
  const int name_width = NameWidth();
  const int cell_width = precision + 12;
  BeginEstimation();
  SizeDominanceResults();
  std::ostringstream row;
  SetRowFormat(row, precision);

  for (int t = 0; t < _trait_num; ++t) {
    const int qtl_num = static_cast<int>(QtlLoci(t).size());
    _records[t].effects.qtl_num = qtl_num;
    std::cout << "_QTLNum[" << t << "]\t" << qtl_num << "\n" << std::flush;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));
    std::unique_ptr<mixed_model_MT> model = NewMixedModelMT(t);
    matrix design;
    PushDominanceBlocks(t, *model, design);
    FitGroupEffects(*model, t);
    _records[t].effects.pop_mean = model->output_b0();
    ReadDominanceRows(t, *model, row, precision, name_width, cell_width);
    CalcuHeritability(t);
  }
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
}

void MCIM_MT_D::OutputEffectHead(int trait, int name_width, int value_width) {
  MCIM_MT::OutputEffectHead(trait, name_width, value_width);
  std::ostringstream pairs;
  pairs.setf(std::ios::left, std::ios::adjustfield);
  for (int i = 1; i < _parent_num; ++i) {
    for (int j = i + 1; j <= _parent_num; ++j) {
      WriteEffectHeadCells(pairs, "D" + std::to_string(i) + std::to_string(j), value_width,
                           value_width);
    }
  }
  _records[trait].effects.effect_rows.front() += pairs.str();
}

void MCIM_MT_D::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
}

void MCIM_MT_D::ComposeDominanceHeritText(int precision, int width) {
  ComposeQtlHeritText(precision, width, {"q^2(a)", "q^2(d)"},
                      [this, width](std::ostream& os, int t, int k) {
                        os << std::setw(width) << _records[t].herit.qtl_herit_a[k]
                           << std::setw(width) << _records[t].herit.qtl_herit_d[k];
                      });
}

void MCIM_MT_D::OutputHeritability(int precision, int width) {
  ComposeDominanceHeritText(precision, width);
}

void MCIM_MT_D::OutputVarComp(int precision, int width) { ComposeVarComp(precision, width, true); }
