// The interval-pair selector of the dominance model with additive epistasis and environment
// interaction.
#include "selection/intv_slct_d_i_ge.h"

intv_slct_D_I_GE::intv_slct_D_I_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_D_I_GE::intv_slct_D_I_GE() = default;

intv_slct_D_I_GE::~intv_slct_D_I_GE() = default;
