// Effect estimation of the additive multiway model: one mixed model per trait with the parent
// groups of every QTL as random components, the per-group estimates, their serial numbers and
// the QTL rows of the effect table, then the heritabilities.
#include <cassert>
#include <sstream>
#include <string>

#include "multiway/mcim_mt.h"
#include "numerics/error.h"
#include "numerics/mixed_model_mt.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "population/input_checks.h"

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
    std::vector<double> values;
    _data->TraitVal(trait, values);
    throw Error(std::string(error.what()) + "\n" +
                input_checks::TooFewRecordsText(_data->TraitName(trait), values.size(), _env_num));
  }
}

void MCIM_MT::BeginEstimation() {
  for (TraitRecord& record : _records) {
    record.effects.qtl_num = 0;
    record.effects.pop_mean = 0.0;
    record.effects.qtl_sig.clear();
    record.effects.effect_rows.clear();
    record.effects.effect_tables.assign(1, {});
  }
  _A_eff.resize(_trait_num);
  _A_p.resize(_trait_num);
  _A_se.resize(_trait_num);
  SizeHeritLists();
}

void MCIM_MT::SetRowFormat(std::ostringstream& row, int precision) {
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(precision);
}

void MCIM_MT::SizeEnvResults() {
  for (TraitRecord& record : _records) {
    record.effects.qtl_ae.clear();
    record.effects.qtl_ae_p.clear();
  }
  _AE_se.assign(_trait_num, std::vector<dvector>());
  for (TraitRecord& record : _records) record.herit.qtl_herit_ae = std::vector<dvector>();
}

void MCIM_MT::PushEnvBlock(int t, const matrix& X, mixed_model_MT& model) const {
  assert(t >= 0 && t < static_cast<int>(_x_env.size()));
  matrix XE;
  MatFunc::interact_coeff(X, _x_env[t], XE);
  model.push_back_U(XE);
}

void MCIM_MT::PushParentBlocks(int t, mixed_model_MT& model, matrix& design, bool environment) {
  const std::vector<Locus>& qtl = QtlLoci(t);
  const int qtl_num = static_cast<int>(qtl.size());
  _A_grp.clear();
  _A_sn.assign(qtl_num, ivector());
  for (const Locus& locus : qtl) {
    matrix X;
    CalcuParentCoeff(X, t, locus.interval, locus.position);
    ParentGroups groups;
    GroupParents(X, groups, locus.interval, locus.position);
    _A_grp.push_back(groups);
    push_back_X(design, X);
    model.push_back_U(X);
    if (environment) PushEnvBlock(t, X, model);
  }
  model.push_back_HomoEffects(_A_grp, qtl_num, 0);
}

bool MCIM_MT::ReadParentCells(int t, int q, mixed_model_MT& model, std::ostream& row, int precision,
                              int cell_width) {
  model.FixedEffect(_A_eff[t][q], _A_se[t][q], _A_p[t][q], q, 0);
  model.EffGrpSN(_A_sn[q], q, 0);
  return OutputParentEffects(_A_eff[t][q], _A_se[t][q], _A_p[t][q], _A_sn[q], row, q, precision,
                             cell_width, 0);
}

bool MCIM_MT::ReadEnvCells(int t, int index, mixed_model_MT& model, std::ostream& os, int precision,
                           int cell_width, int kind) {
  struct Lists {
    EnvList* eff;
    EnvList* p;
    std::vector<std::vector<dvector>>* se;
    std::vector<ivector>* sn;
  };
  QtlEffects& effects = _records[t].effects;
  PairEffects& pairs = _records[t].pairs;
  const Lists lists[3] = {{&effects.qtl_ae, &effects.qtl_ae_p, &_AE_se, &_A_sn},
                          {&effects.qtl_de, &effects.qtl_de_p, &_DE_se, &_D_sn},
                          {&pairs.epi_aae, &pairs.epi_aae_p, &_AAE_se, &_AA_sn}};
  if (kind < 0 || kind > 2) throw Error("Illegal kind of effects! MCIM_MT::ReadEnvCells");
  const Lists& l = lists[kind];
  assert(t < static_cast<int>(l.se->size()));
  assert(index < static_cast<int>(l.eff->size()) && index < static_cast<int>(l.sn->size()));
  dvector& eff = (*l.eff)[index];
  dvector& se = (*l.se)[t][index];
  dvector& p = (*l.p)[index];
  model.RandEffect(eff, se, p, index, kind);
  return OutputParentEffectsGE(eff, se, p, (*l.sn)[index], os, index, precision, cell_width, kind);
}

void MCIM_MT::ReadQtlRows(int t, const std::vector<Locus>& qtl, mixed_model_MT& model,
                          std::ostringstream& row, int precision, int name_width, int cell_width,
                          bool environment) {
  const int qtl_num = static_cast<int>(qtl.size());
  _A_eff[t].assign(qtl_num, dvector());
  _A_p[t].assign(qtl_num, dvector());
  _A_se[t].assign(qtl_num, dvector());
  if (environment) {
    _records[t].effects.qtl_ae.assign(qtl_num, dvector());
    _records[t].effects.qtl_ae_p.assign(qtl_num, dvector());
    _AE_se[t].assign(qtl_num, dvector());
  }
  for (int q = 0; q < qtl_num; ++q) {
    OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                 name_width, cell_width, true);
    bool significant = ReadParentCells(t, q, model, row, precision, cell_width);
    if (environment) {
      significant = ReadEnvCells(t, q, model, row, precision, cell_width, 0) || significant;
    }
    KeepEffectRow(t, row, significant);
  }
  _records[t].effects.effect_tables[0] = _records[t].effects.effect_rows;
}

void MCIM_MT::EstimateEffect(int precision) {
  const int name_width = NameWidth();
  const int cell_width = precision + 12;
  BeginEstimation();
  std::ostringstream row;
  SetRowFormat(row, precision);

  for (int t = 0; t < _trait_num; ++t) {
    const std::vector<Locus>& qtl = QtlLoci(t);
    const int qtl_num = static_cast<int>(qtl.size());
    _records[t].effects.qtl_num = qtl_num;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));

    std::unique_ptr<mixed_model_MT> model = NewMixedModelMT(t);
    matrix design;
    PushParentBlocks(t, *model, design);
    FitGroupEffects(*model, t);
    _records[t].effects.pop_mean = model->output_b0();
    if (qtl_num > 0) OutputEffectHead(t, name_width, cell_width);

    ReadQtlRows(t, qtl, *model, row, precision, name_width, cell_width);
    CalcuHeritability(t);
  }
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
}
