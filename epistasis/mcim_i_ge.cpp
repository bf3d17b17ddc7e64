// The additive epistasis by environment model: the pair block crossed with the environments,
// effect estimation with A, AE, AA and AAE, and the heritability texts.
#include "epistasis/mcim_i_ge.h"

#include <cassert>
#include <utility>

#include "mcim/analysis_settings.h"
#include "numerics/error.h"

MCIM_I_GE::MCIM_I_GE(data* pop, std::unique_ptr<intv_slct> slct) : MCIM(pop, std::move(slct)) {}

MCIM_I_GE::MCIM_I_GE() = default;

MCIM_I_GE::~MCIM_I_GE() = default;

void MCIM_I_GE::ExpandByEnvironment(int trait, matrix& X) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  const std::size_t env_num = env.size();
  const std::size_t block = X.size();
  if (env_num == 0 || block == 0) throw Error("Empty matrix! MatFunc::interact_coeff");
  X.resize(block * env_num);
  // From the last block column to the first: column i moves to i x E first, then is multiplied
  // into its E places from the last to the first, so no column is read after it is overwritten.
  for (std::size_t i = block; i-- > 0;) {
    if (i > 0) std::swap(X[i], X[i * env_num]);
    for (std::size_t k = env_num; k-- > 0;) {
      MatFunc::comp_product(X[i * env_num], env[k], X[i * env_num + k]);
    }
  }
}

void MCIM_I_GE::CalcuEpiCoeff(int trait, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                              const dvector& d_j, matrix& X) const {
  MCIM_I::CalcuEpiCoeff(trait, a_i, d_i, a_j, d_j, X);
  ExpandByEnvironment(trait, X);
}

void MCIM_I_GE::OutputEpiEffectHead(int trait, int name_width, int value_width) {
  InsertEpiEffectHead(trait, name_width, value_width, {"AA"}, true);
}

void MCIM_I_GE::EstimateEffect(int precision) {
  FitEpiEffects(precision, false, false, true);
  OutputHeritability(AnalysisSettings::precision, 15);
  OutputVarComp(AnalysisSettings::precision, 15);
}

void MCIM_I_GE::OutputHeritability(int precision, int width) {
  MCIM_GE::OutputHeritability(precision, width);
  ComposeEpiHeritText(precision, width, false, true);
}
