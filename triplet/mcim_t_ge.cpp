// The triplet interaction model with environment interaction: the triplet block crossed with
// the environments, effect estimation with the AE, AAE and AAAE interactions, the AAAE
// heritabilities and the significance filter of the interaction predictions.
#include "triplet/mcim_t_ge.h"

#include <cmath>
#include <utility>

#include "result_text/text_format.h"
#include "numerics/tolerance.h"

MCIM_T_GE::MCIM_T_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_T_GE::MCIM_T_GE() = default;

MCIM_T_GE::~MCIM_T_GE() = default;

void MCIM_T_GE::CalcuTriCoeff(int trait, const dvector& a1, const dvector&, const dvector& a2,
                              const dvector&, const dvector& a3, const dvector&, matrix& X) const {
  X.resize(EnvColumns(trait));
  MatFunc::comp_product(a1, a2, X[0]);
  MatFunc::comp_product(X[0], a3, X[0]);
  CrossWithEnvironments(trait, X);
}

void MCIM_T_GE::EstimateEffect(int precision) {
  FitEffects(precision, TripletDesign(true));
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
}

void MCIM_T_GE::OutputTriEffectHead(int trait, int name_width, int value_width) {
  InsertTriEffectHead(trait, name_width, value_width, true);
}

// q^2(aaae) in environment e = aaae_e^2 Va^3 / ((E - 1) V(P)), entry 0 their sum. The AE and
// AAE terms come from MCIM_GE; Q^2(AE+AAE+AAAE) starts from Q^2(AE) + Q^2(IE), so each
// interaction enters it once.
void MCIM_T_GE::CalcuHeritability(int trait) {
  MCIM_GE::CalcuHeritability(trait);
  const int triplets = TriNum(trait);
  if (triplets <= 0) return;
  const double va = _coeff_var_a;
  const double var_p = _records[trait].herit.var_p;
  const std::vector<dvector>& aaae = _records[trait].triplets.tri_aaae;
  _records[trait].herit.sum_herit_te = 0.0;
  _records[trait].herit.sum_herit_ae_aae_aaae =
      _records[trait].herit.sum_herit_ae + _records[trait].herit.sum_herit_ie;
  std::vector<dvector>& herit = _records[trait].herit.tri_herit_aaae;
  herit.assign(triplets, dvector(_env_num + 1, 0.0));
  const bool defined = var_p > 0.0 && std::isfinite(var_p) && _env_num >= 2;
  for (int k = 0; k < triplets && k < static_cast<int>(aaae.size()); ++k) {
    for (int e = 0; defined && e < _env_num && e < static_cast<int>(aaae[k].size()); ++e) {
      herit[k][e + 1] = Sqr(aaae[k][e]) * va * va * va / ((_env_num - 1) * var_p);
      herit[k][0] += herit[k][e + 1];
    }
    _records[trait].herit.sum_herit_te += herit[k][0];
    _records[trait].herit.sum_herit_ae_aae_aaae += herit[k][0];
  }
}

void MCIM_T_GE::OutputHeritability(int precision, int width) {
  MCIM_I_GE::OutputHeritability(precision, width);
  ComposeTriHeritText(precision, width, true);
}

void MCIM_T_GE::FilterEffectsGE() { FilterInteractionEffects(false); }
