// The triplet interaction model with environment interaction: the triplet block crossed with
// the environments.
#include "triplet/mcim_t_ge.h"

#include <utility>

MCIM_T_GE::MCIM_T_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_T_GE::~MCIM_T_GE() = default;

void MCIM_T_GE::CalcuTriCoeff(int trait, const dvector& a1, const dvector&, const dvector& a2,
                              const dvector&, const dvector& a3, const dvector&,
                              matrix& X) const {
  X.resize(EnvColumns(trait));
  MatFunc::comp_product(a1, a2, X[0]);
  MatFunc::comp_product(X[0], a3, X[0]);
  CrossWithEnvironments(trait, X);
}
