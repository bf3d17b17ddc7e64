// The additive epistasis by environment model: the pair block crossed with the environments,
// effect estimation with A, AE, AA and AAE, and the heritability texts.
#include "epistasis/mcim_i_ge.h"

#include <cassert>
#include <utility>

#include "numerics/error.h"
#include "settings/analysis_settings.h"

MCIM_I_GE::MCIM_I_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_I_GE::MCIM_I_GE() = default;

MCIM_I_GE::~MCIM_I_GE() = default;

int MCIM_I_GE::EnvColumns(int trait) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const int env_num = static_cast<int>(_x_env[trait].size());
  if (env_num == 0) throw Error("Empty matrix! MatFunc::interact_coeff");
  return env_num;
}

void CrossWithEnvironments(const matrix& env, matrix& X) {
  const std::size_t env_num = env.size();
  assert(env_num > 0 && X.size() % env_num == 0);
  for (std::size_t first = 0; first < X.size(); first += env_num) {
    // From the last environment to the first, so the block column is read before it is
    // overwritten by its product with the first environment.
    for (std::size_t k = env_num; k-- > 0;) {
      MatFunc::comp_product(X[first], env[k], X[first + k]);
    }
  }
}

void MCIM_I_GE::CrossWithEnvironments(int trait, matrix& X) const {
  ::CrossWithEnvironments(_x_env[trait], X);
}

void MCIM_I_GE::CalcuEpiCoeff(int trait, const dvector& a_i, const dvector&, const dvector& a_j,
                              const dvector&, matrix& X) const {
  X.resize(EnvColumns(trait));
  MatFunc::comp_product(a_i, a_j, X[0]);
  CrossWithEnvironments(trait, X);
}

void MCIM_I_GE::OutputEpiEffectHead(int trait, int name_width, int value_width) {
  InsertEpiEffectHead(trait, name_width, value_width, {"AA"}, true);
}

void MCIM_I_GE::EstimateEffect(int precision) {
  FitEffects(precision, EpiDesign(false, false, true));
  OutputHeritability(precision, 15);
  OutputVarComp(precision, 15);
}

void MCIM_I_GE::OutputHeritability(int precision, int width) {
  MCIM_GE::OutputHeritability(precision, width);
  ComposeEpiHeritText(precision, width, false, true);
}
