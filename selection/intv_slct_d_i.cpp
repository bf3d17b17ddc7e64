// The interval-pair selector of the dominance model with additive epistasis.
#include "selection/intv_slct_d_i.h"

intv_slct_D_I::intv_slct_D_I(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_D_I::intv_slct_D_I() = default;

intv_slct_D_I::~intv_slct_D_I() = default;
