// The dominance by environment model: the coefficient block of the scan, effect estimation with
// A, D, AE and DE, the heritability text, the heterosis of every environment and superior
// genotypes with hybrids in every environment.
#include "mcim/mcim_d_ge.h"

#include <cassert>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

#include "settings/analysis_settings.h"

namespace {

double Sum(const dvector& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum;
}

// Element k of out is the sum over the loci of their value in environment k.
void SumByEnv(const std::vector<dvector>& per_locus, int env_num, dvector& out) {
  out.assign(env_num, 0.0);
  for (const dvector& values : per_locus) {
    assert(static_cast<int>(values.size()) == env_num);
    for (int k = 0; k < env_num && k < static_cast<int>(values.size()); ++k) out[k] += values[k];
  }
}

}  // namespace

MCIM_D_GE::MCIM_D_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_D_GE::MCIM_D_GE() = default;

MCIM_D_GE::~MCIM_D_GE() = default;

void MCIM_D_GE::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  const std::size_t env_num = env.size();
  assert(env_num >= 1);
  out.resize(2 * env_num);
  // The additive column goes to column 0 and the dominance column to column E; each is then
  // multiplied into its E columns from the last to the first, so nothing more is allocated once
  // the block has its size.
  CalcuPosCoeffA(out[0], trait, interval, position);
  CalcuPosCoeffD(out[env_num], trait, interval, position);
  for (std::size_t k = env_num; k-- > 0;) {
    MatFunc::comp_product(out[env_num], env[k], out[env_num + k]);
  }
  for (std::size_t k = env_num; k-- > 0;) MatFunc::comp_product(out[0], env[k], out[k]);
}

void MCIM_D_GE::EstimateEffect(int precision) {
  EffectDesign design;
  design.dominance = true;
  design.environment = true;
  EstimateWithHeterosis(precision, design);
}

void MCIM_D_GE::OutputEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  head << std::setw(value_width) << "D" << std::setw(12) << "SE" << std::setw(12) << "P-Value";
  OutputEffectHeadEnv("AE", head, value_width);
  OutputEffectHeadEnv("DE", head, value_width);
  std::vector<std::string>& rows = _records[trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

void MCIM_D_GE::OutputHeritability(int precision, int width) {
  std::vector<std::string> labels{"q^2(a)", "q^2(d)"};
  for (const char* kind : {"ae", "de"}) {
    const std::vector<std::string> env = EnvHeritLabels(kind);
    labels.insert(labels.end(), env.begin(), env.end());
  }
  ComposeQtlHeritText(precision, width, labels, [this, width](std::ostream& os, int t, int i) {
    os << std::setw(width) << _records[t].herit.qtl_herit_a[i] << std::setw(width)
       << _records[t].herit.qtl_herit_d[i];
    for (double h : _records[t].herit.qtl_herit_ae[i]) os << std::setw(width) << h;
    for (double h : _records[t].herit.qtl_herit_de[i]) os << std::setw(width) << h;
  });
}

void MCIM_D_GE::CalcuQtlHeterosisGE(int trait) {
  assert(trait >= 0 && trait < _trait_num && trait < static_cast<int>(_records.size()));
  const int qtl_num = _records[trait].effects.qtl_num;
  assert(static_cast<int>(_records[trait].effects.qtl_ae.size()) >= qtl_num &&
         static_cast<int>(_records[trait].effects.qtl_de.size()) >= qtl_num);
  std::vector<dvector>& hmp = _hmp_qe[trait];
  std::vector<dvector>& hbp = _hbp_qe[trait];
  hmp.assign(qtl_num, dvector(_env_num, 0.0));
  hbp.assign(qtl_num, dvector(_env_num, 0.0));
  for (int i = 0; i < qtl_num; ++i) {
    const dvector& ae = _records[trait].effects.qtl_ae[i];
    const dvector& de = _records[trait].effects.qtl_de[i];
    assert(static_cast<int>(ae.size()) >= _env_num && static_cast<int>(de.size()) >= _env_num);
    for (int k = 0; k < _env_num; ++k) {
      const QtlHeterosis h = HeterosisOfQtlInEnv(_records[trait].effects.qtl_a[i], ae[k], de[k]);
      hmp[i][k] = h.mid_parent;
      hbp[i][k] = h.better_parent;
    }
  }
}

// Every QTL and pair counts, significant or not, with its estimates as they came from the mixed
// model. The general part (QTL and pair sums) enters the total of every environment.
void MCIM_D_GE::CalcuHeterosis(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  if (static_cast<int>(_hmp_sum.size()) < _trait_num) SizeHeterosisLists();
  CalcuQtlHeterosis(trait);
  CalcuQtlHeterosisGE(trait);
  _hmp_sum[trait] = Sum(_hmp_q[trait]);
  _hbp_sum[trait] = Sum(_hbp_q[trait]);
  _hr_sum[trait] = Sum(_hr_qq[trait]);
  _hmp_general[trait] = _hmp_sum[trait] + _hr_sum[trait];
  _hbp_general[trait] = _hmp_general[trait] - ParentHalfGap(trait, -1);
  SumByEnv(_hmp_qe[trait], _env_num, _hmp_sum_env[trait]);
  SumByEnv(_hbp_qe[trait], _env_num, _hbp_sum_env[trait]);
  SumByEnv(_hr_qqe[trait], _env_num, _hr_sum_env[trait]);
  _hmp_env[trait].assign(_env_num, 0.0);
  _hbp_env[trait].assign(_env_num, 0.0);
  for (int k = 0; k < _env_num; ++k) {
    _hmp_env[trait][k] = _hmp_sum_env[trait][k] + _hr_sum_env[trait][k] + _hmp_general[trait];
    _hbp_env[trait][k] = _hmp_env[trait][k] - ParentHalfGap(trait, k);
  }
}

void MCIM_D_GE::PredictSuperior() {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  PredictGeneral();
  SizePredictionEnvLists();
  PrepEffectTablesGE();
  FilterEffectsGE();
  EnvTables e;
  for (int k = 0; k < _env_num; ++k) {
    EnvEffectTables(k, e);
    const GeneralColumns columns = e.Columns();
    PredictLines(columns, k);
    PredictHybrids(columns, k);
  }
  OutputSuperior(_settings.precision, 15);
}
