// Construction of the multiple-trait selector intv_slct_MV_D; its blocks and joint tests come from
// its bases.
#include "selection/intv_slct_mv_d.h"

intv_slct_MV_D::intv_slct_MV_D(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_MV_D::intv_slct_MV_D() = default;

intv_slct_MV_D::~intv_slct_MV_D() = default;
