// The dominance-by-environment model of trait groups: test columns of A and D by environment,
// the fit of A, D, AE and DE of every trait, their heritability text and the heterosis of every
// trait in every environment.
#include "multitrait/mcim_mv_d_ge.h"

#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

#include "mcim/heterosis_part.h"
#include "result_text/effect_head.h"

MCIM_MV_D_GE::MCIM_MV_D_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                           const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_D_GE::MCIM_MV_D_GE() = default;

MCIM_MV_D_GE::~MCIM_MV_D_GE() = default;

void MCIM_MV_D_GE::CalcuPosCoeff(int group, int interval, double position, matrix& out) const {
  assert(group >= 0 && group < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[group];
  const std::size_t env_num = env.size();
  assert(env_num >= 1);
  out.resize(2 * env_num);
  // A goes to column 0 and D to column E; each is multiplied into its own columns from the last
  // environment to the first, so the block allocates nothing once it has its size.
  CalcuPosCoeffA(out[0], group, interval, position);
  CalcuPosCoeffD(out[env_num], group, interval, position);
  for (std::size_t k = env_num; k-- > 0;) {
    MatFunc::comp_product(out[env_num], env[k], out[env_num + k]);
  }
  for (std::size_t k = env_num; k-- > 0;) MatFunc::comp_product(out[0], env[k], out[k]);
}

void MCIM_MV_D_GE::EstimateEffect(int precision) { EstimateWithHeterosis(precision, true); }

void MCIM_MV_D_GE::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
  CalcuTraitQtlHeritGE(group, trait);
}

void MCIM_MV_D_GE::OutputTraitEffectHead(int group, int trait, int name_width, int value_width) {
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  WriteEffectHeadCells(head, "D", value_width);
  OutputEffectHeadEnv("AE", head, value_width);
  OutputEffectHeadEnv("DE", head, value_width);
  std::vector<std::string>& rows = _records_mv[group][trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

void MCIM_MV_D_GE::OutputHeritability(int precision, int width) {
  std::vector<std::string> labels{"q^2(a)", "q^2(d)"};
  for (const char* kind : {"ae", "de"}) {
    const std::vector<std::string> env = EnvHeritLabels(kind);
    labels.insert(labels.end(), env.begin(), env.end());
  }
  ComposeHeritText(precision, width, labels, [this, width](std::ostream& os, int g, int t, int q) {
    os << std::setw(width) << _records_mv[g][t].herit.qtl_herit_a[q] << std::setw(width)
       << _records_mv[g][t].herit.qtl_herit_d[q];
    for (double h : _records_mv[g][t].herit.qtl_herit_ae[q]) os << std::setw(width) << h;
    for (double h : _records_mv[g][t].herit.qtl_herit_de[q]) os << std::setw(width) << h;
  });
}

void MCIM_MV_D_GE::CalcuQtlHeterosisGE(int group, int trait) {
  const TraitRecord& record = _records_mv[group][trait];
  const ivector& sig = record.effects.qtl_sig;
  const int Q = static_cast<int>(sig.size());
  const int E = _env_num;
  std::vector<dvector>& hmp = _hmp_env[group][trait];
  std::vector<dvector>& hbp = _hbp_env[group][trait];
  hmp.assign(Q, dvector(E, 0.0));
  hbp.assign(Q, dvector(E, 0.0));
  for (int q = 0; q < Q; ++q) {
    if (sig[q] != 1) continue;
    const dvector& ae = record.effects.qtl_ae[q];
    const dvector& de = record.effects.qtl_de[q];
    assert(static_cast<int>(ae.size()) == E && static_cast<int>(de.size()) == E);
    for (int e = 0; e < E; ++e) {
      const QtlHeterosis h = HeterosisOfQtlInEnv(record.effects.qtl_a[q], ae[e], de[e]);
      hmp[q][e] = h.mid_parent;
      hbp[q][e] = h.better_parent;
    }
  }
}

void MCIM_MV_D_GE::CalcuHeterosis(int group, int trait) {
  MCIM_MV_D::CalcuHeterosis(group, trait);
  CalcuQtlHeterosisGE(group, trait);
  const int E = _env_num;
  const int g = group;
  const int t = trait;
  for (auto* table : {&_hmp_env_sum, &_hbp_env_sum, &_hmp_env_total, &_hbp_env_total}) {
    (*table)[g][t].assign(E, 0.0);
  }
  for (int e = 0; e < E; ++e) {
    for (std::size_t q = 0; q < _hmp_env[g][t].size(); ++q) {
      _hmp_env_sum[g][t][e] += _hmp_env[g][t][q][e];
      _hbp_env_sum[g][t][e] += _hbp_env[g][t][q][e];
    }
    _hmp_env_total[g][t][e] = _hmp_env_sum[g][t][e] + _hmp_sum[g][t];
    _hbp_env_total[g][t][e] = _hmp_env_total[g][t][e] - ParentHalfGap(g, t, e);
  }
}
