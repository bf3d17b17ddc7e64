// The full epistasis-by-environment model of trait groups: the pair block of the four two-locus
// effects by environment, the fit of every trait, the pair heritability texts and the heterosis
// of the pairs.
#include "multitrait/mcim_mv_d_if_ge.h"

#include <cassert>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

#include "epistasis/mcim_i_ge.h"
#include "numerics/result_text.h"

MCIM_MV_D_IF_GE::MCIM_MV_D_IF_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                                 const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_D_IF_GE::MCIM_MV_D_IF_GE() = default;

MCIM_MV_D_IF_GE::~MCIM_MV_D_IF_GE() = default;

void MCIM_MV_D_IF_GE::CalcuEpiCoeff(int group, const dvector& a_i, const dvector& d_i,
                                    const dvector& a_j, const dvector& d_j, matrix& X) const {
  assert(group >= 0 && group < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[group];
  const std::size_t env_num = env.size();
  X.resize(4 * env_num);
  MatFunc::comp_product(a_i, a_j, X[0]);
  MatFunc::comp_product(a_i, d_j, X[env_num]);
  MatFunc::comp_product(d_i, a_j, X[2 * env_num]);
  MatFunc::comp_product(d_i, d_j, X[3 * env_num]);
  CrossWithEnvironments(env, X);
}

void MCIM_MV_D_IF_GE::EstimateEffect(int precision) { EstimateWithPairsByEnv(precision, true); }

void MCIM_MV_D_IF_GE::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
  CalcuTraitQtlHeritGE(group, trait);
}

void MCIM_MV_D_IF_GE::OutputTraitEpiHead(int group, int trait, int name_width, int value_width) {
  InsertEpiHeadByEnv(group, trait, name_width, value_width, true);
}

void MCIM_MV_D_IF_GE::OutputHeritability(int precision, int width) {
  MCIM_MV_D_GE::OutputHeritability(precision, width);
  ComposeEpiHeritTextByEnv(precision, width, true);
}

// Under the coding of the pair columns (x: +1 QQ, 0 Qq, -1 qq; z: -0.5 QQ, +0.5 Qq, -0.5 qq) a
// pair adds AA - AD/2 - DA/2 + DD/4 to P1, AA + AD/2 + DA/2 + DD/4 to P2 and DD/4 to the F1:
// its mid-parent heterosis is -AA, in environment e -AAE_e beyond the general one.
void MCIM_MV_D_IF_GE::CalcuQtlHeterosis(int group, int trait) {
  MCIM_MV_D::CalcuQtlHeterosis(group, trait);
  const ivector& sig = _records_mv[group][trait].pairs.epi_sig;
  const dvector& aa = _records_mv[group][trait].pairs.epi_aa;
  const int P = static_cast<int>(sig.size());
  assert(static_cast<int>(aa.size()) == P);
  dvector& hr = _hr[group][trait];
  hr.assign(P, 0.0);
  for (int z = 0; z < P; ++z) {
    if (sig[z] == 1) hr[z] = -aa[z];
  }
}

void MCIM_MV_D_IF_GE::CalcuQtlHeterosisGE(int group, int trait) {
  MCIM_MV_D_GE::CalcuQtlHeterosisGE(group, trait);
  const ivector& sig = _records_mv[group][trait].pairs.epi_sig;
  const int P = static_cast<int>(sig.size());
  const int E = _env_num;
  std::vector<dvector>& hr = _hr_env[group][trait];
  hr.assign(P, dvector(E, 0.0));
  for (int z = 0; z < P; ++z) {
    if (sig[z] != 1) continue;
    const dvector& aae = _records_mv[group][trait].pairs.epi_aae[z];
    assert(static_cast<int>(aae.size()) == E);
    for (int e = 0; e < E; ++e) hr[z][e] = -aae[e];
  }
}

double MCIM_MV_D_IF_GE::ParentHalfGapWithPairs(int group, int trait, int env) const {
  const int g = group;
  const int t = trait;
  double gap = 0.0;
  const ivector& qtl_sig = _records_mv[g][t].effects.qtl_sig;
  for (std::size_t q = 0; q < qtl_sig.size(); ++q) {
    if (qtl_sig[q] != 1) continue;
    gap += _records_mv[g][t].effects.qtl_a[q];
    if (env >= 0) gap += _records_mv[g][t].effects.qtl_ae[q][env];
  }
  const ivector& pair_sig = _records_mv[g][t].pairs.epi_sig;
  for (std::size_t z = 0; z < pair_sig.size(); ++z) {
    if (pair_sig[z] != 1) continue;
    gap -= 0.5 * (_records_mv[g][t].pairs.epi_ad[z] + _records_mv[g][t].pairs.epi_da[z]);
    if (env >= 0)
      gap -=
          0.5 * (_records_mv[g][t].pairs.epi_ade[z][env] + _records_mv[g][t].pairs.epi_dae[z][env]);
  }
  return std::fabs(gap);
}

void MCIM_MV_D_IF_GE::CalcuHeterosis(int group, int trait) {
  // The QTL sums, general and by environment, and the pair components (CalcuQtlHeterosis and
  // CalcuQtlHeterosisGE of this class); the pairs then join the sums.
  MCIM_MV_D_GE::CalcuHeterosis(group, trait);
  const int g = group;
  const int t = trait;
  const int E = _env_num;
  double hr_sum = 0.0;
  for (double h : _hr[g][t]) hr_sum += h;
  _hr_sum[g][t] = hr_sum;
  _hmp_total[g][t] = _hmp_sum[g][t] + hr_sum;
  _hbp_total[g][t] = _hmp_total[g][t] - ParentHalfGapWithPairs(g, t, -1);
  _hr_env_sum[g][t].assign(E, 0.0);
  for (int e = 0; e < E; ++e) {
    for (const dvector& hr : _hr_env[g][t]) _hr_env_sum[g][t][e] += hr[e];
    _hmp_env_total[g][t][e] = _hmp_env_sum[g][t][e] + _hr_env_sum[g][t][e] + _hmp_total[g][t];
    _hbp_env_total[g][t][e] = _hmp_env_total[g][t][e] - ParentHalfGapWithPairs(g, t, e);
  }
}

void MCIM_MV_D_IF_GE::OutputQtlHeterosis(int precision, int width) {
  MCIM_MV_D::OutputQtlHeterosis(precision, width);
  const int E = _env_num;
  _epi_heterosis_text.assign(_trait_num, std::vector<std::string>());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    const std::vector<LocusPair>& pairs = _records[g].pairs.epi_pair;
    _epi_heterosis_text[g].assign(k, std::string());
    for (int t = 0; t < k; ++t) {
      if (_records_mv[g][t].pairs.epi_rows.size() < 2) continue;
      std::ostringstream os;
      SetNumberFormat(os, precision);
      os << "_epistasis_heterosis\n"
         << std::setw(10) << "QTL_i" << std::setw(10) << "QTL_j" << std::setw(width) << "Hr(qq)";
      for (int e = 1; e <= E; ++e) os << std::setw(width) << "Hr(qqe" + std::to_string(e) + ")";
      os << "\n";
      const ivector& sig = _records_mv[g][t].pairs.epi_sig;
      for (std::size_t z = 0; z < sig.size(); ++z) {
        if (sig[z] != 1) continue;
        OutputInterval(os, 10, pairs[z][0].interval);
        OutputInterval(os, 10, pairs[z][1].interval);
        os << std::setw(width) << _hr[g][t][z];
        for (int e = 0; e < E; ++e) os << std::setw(width) << _hr_env[g][t][z][e];
        os << "\n";
      }
      _epi_heterosis_text[g][t] = os.str();
    }
  }
}
