// The full two-locus epistasis model: the four-column pair block, effect estimation with A, D,
// AA, AD, DA and DD, the four pair heritabilities, and the heterosis Hr(qq) of every pair with
// its "_epistasis_heterosis" text.
#include "epistasis/mcim_d_if.h"

#include <iomanip>
#include <sstream>
#include <utility>

#include "numerics/genetic_map.h"
#include "population/data.h"
#include "settings/analysis_settings.h"

MCIM_D_IF::MCIM_D_IF(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_D_IF::MCIM_D_IF() = default;

MCIM_D_IF::~MCIM_D_IF() = default;

void MCIM_D_IF::CalcuEpiCoeff(int, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                              const dvector& d_j, matrix& X) const {
  X.resize(4);
  MatFunc::comp_product(a_i, a_j, X[0]);
  MatFunc::comp_product(a_i, d_j, X[1]);
  MatFunc::comp_product(a_j, d_i, X[2]);
  MatFunc::comp_product(d_i, d_j, X[3]);
}

void MCIM_D_IF::OutputEpiEffectHead(int trait, int name_width, int value_width) {
  InsertEpiEffectHead(trait, name_width, value_width, {"AA", "AD", "DA", "DD"}, false);
}

void MCIM_D_IF::EstimateEffect(int precision) {
  EstimateWithHeterosis(precision, EpiDesign(true, true, false));
}

void MCIM_D_IF::OutputHeritability(int precision, int width) {
  MCIM_D::OutputHeritability(precision, width);
  ComposeEpiHeritText(precision, width, true, false);
}

void MCIM_D_IF::CalcuQtlHeterosis(int trait) {
  MCIM_D::CalcuQtlHeterosis(trait);
  CalcuPairHeterosis(trait);
}

void MCIM_D_IF::OutputQtlHeterosis(int precision, int width) {
  MCIM_D::OutputQtlHeterosis(precision, width);
  ComposeEpiHeterosis(precision, width);
}
