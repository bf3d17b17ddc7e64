// The full epistasis-by-environment model of trait groups: the pair block of the four two-locus
// effects by environment, the fit of every trait, the pair heritability texts and the heterosis
// of the pairs.
#include "multitrait/mcim_mv_d_if_ge.h"

#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

#include "epistasis/mcim_i_ge.h"
#include "result_text/text_format.h"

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
  TraitRecord& record = _records_mv[group][trait];
  HeterosisStep::PairComponents(record, static_cast<int>(record.pairs.epi_sig.size()),
                                HeterosisDesignOf(false), record.heterosis);
}

void MCIM_MV_D_IF_GE::CalcuQtlHeterosisGE(int group, int trait) {
  MCIM_MV_D_GE::CalcuQtlHeterosisGE(group, trait);
  TraitRecord& record = _records_mv[group][trait];
  HeterosisStep::PairComponentsByEnv(record, static_cast<int>(record.pairs.epi_sig.size()),
                                     HeterosisDesignOf(true), record.heterosis,
                                     "MCIM_MV_D_IF_GE::CalcuQtlHeterosisGE");
}

void MCIM_MV_D_IF_GE::OutputQtlHeterosis(int precision, int width) {
  MCIM_MV_D::OutputQtlHeterosis(precision, width);
  ComposeEpiHeterosis(precision, width);
}
