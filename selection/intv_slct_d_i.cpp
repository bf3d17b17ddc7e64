// The interval-pair selector of the dominance model with additive epistasis.
#include "selection/intv_slct_d_i.h"

intv_slct_D_I::intv_slct_D_I(const data* pop) : intv_slct(pop) {}

intv_slct_D_I::intv_slct_D_I() = default;

intv_slct_D_I::~intv_slct_D_I() = default;
