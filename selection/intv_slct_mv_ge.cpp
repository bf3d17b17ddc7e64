// Construction of the multiple-trait selector intv_slct_MV_GE; its blocks and joint tests come from
// its bases.
#include "selection/intv_slct_mv_ge.h"

intv_slct_MV_GE::intv_slct_MV_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_MV_GE::intv_slct_MV_GE() = default;

intv_slct_MV_GE::~intv_slct_MV_GE() = default;
