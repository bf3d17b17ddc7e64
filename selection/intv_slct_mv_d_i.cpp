// Construction of the multiple-trait selector intv_slct_MV_D_I; its blocks and joint tests come
// from its bases.
#include "selection/intv_slct_mv_d_i.h"

intv_slct_MV_D_I::intv_slct_MV_D_I(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_MV_D_I::intv_slct_MV_D_I() = default;

intv_slct_MV_D_I::~intv_slct_MV_D_I() = default;
