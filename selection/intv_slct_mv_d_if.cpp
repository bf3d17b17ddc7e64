// Construction of the multiple-trait selector intv_slct_MV_D_IF; its blocks and joint tests come
// from its bases.
#include "selection/intv_slct_mv_d_if.h"

intv_slct_MV_D_IF::intv_slct_MV_D_IF(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_MV_D_IF::intv_slct_MV_D_IF() = default;

intv_slct_MV_D_IF::~intv_slct_MV_D_IF() = default;
