// The full two-locus epistasis by environment model: the pair block of the four two-locus
// effects crossed with the environments, effect estimation with all twelve effect kinds, the
// heritability texts and the pairs' heterosis in every environment.
#include "epistasis/mcim_d_if_ge.h"

#include <utility>

#include "settings/analysis_settings.h"

MCIM_D_IF_GE::MCIM_D_IF_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                           const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_D_IF_GE::MCIM_D_IF_GE() = default;

MCIM_D_IF_GE::~MCIM_D_IF_GE() = default;

void MCIM_D_IF_GE::CalcuEpiCoeff(int trait, const dvector& a_i, const dvector& d_i,
                                 const dvector& a_j, const dvector& d_j, matrix& X) const {
  const int env_num = EnvColumns(trait);
  X.resize(4 * env_num);
  MatFunc::comp_product(a_i, a_j, X[0]);
  MatFunc::comp_product(a_i, d_j, X[env_num]);
  MatFunc::comp_product(d_i, a_j, X[2 * env_num]);
  MatFunc::comp_product(d_i, d_j, X[3 * env_num]);
  CrossWithEnvironments(trait, X);
}

void MCIM_D_IF_GE::OutputEpiEffectHead(int trait, int name_width, int value_width) {
  InsertEpiEffectHead(trait, name_width, value_width, {"AA", "AD", "DA", "DD"}, true);
}

void MCIM_D_IF_GE::EstimateEffect(int precision) {
  EstimateWithHeterosis(precision, EpiDesign(true, true, true));
}

void MCIM_D_IF_GE::OutputHeritability(int precision, int width) {
  MCIM_D_GE::OutputHeritability(precision, width);
  ComposeEpiHeritText(precision, width, true, true);
}

void MCIM_D_IF_GE::CalcuQtlHeterosis(int trait) {
  MCIM_D::CalcuQtlHeterosis(trait);
  CalcuPairHeterosis(trait);
}

void MCIM_D_IF_GE::CalcuQtlHeterosisGE(int trait) {
  MCIM_D_GE::CalcuQtlHeterosisGE(trait);
  CalcuPairHeterosisGE(trait);
}

void MCIM_D_IF_GE::OutputQtlHeterosis(int precision, int width) {
  MCIM_D::OutputQtlHeterosis(precision, width);
  ComposeEpiHeterosis(precision, width);
}
