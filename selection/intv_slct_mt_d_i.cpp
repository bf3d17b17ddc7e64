// Constructors and blocks of the selector intv_slct_MT_D_I.
#include "selection/intv_slct_mt_d_i.h"

#include <cassert>

intv_slct_MT_D_I::intv_slct_MT_D_I(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings), intv_slct_MT(pop) {}
intv_slct_MT_D_I::intv_slct_MT_D_I() = default;
intv_slct_MT_D_I::~intv_slct_MT_D_I() = default;
