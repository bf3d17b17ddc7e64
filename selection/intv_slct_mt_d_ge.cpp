// Marker coefficient block of the selector intv_slct_MT_D_GE.
#include "selection/intv_slct_mt_d_ge.h"

#include <cassert>

intv_slct_MT_D_GE::intv_slct_MT_D_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings), intv_slct_MT(pop) {}
intv_slct_MT_D_GE::intv_slct_MT_D_GE() = default;
intv_slct_MT_D_GE::~intv_slct_MT_D_GE() = default;

// The qualified call takes the dominance selector's [a(m), d(m)] block, where an unqualified one
// would dispatch back to this override and recurse. The result is crossed with the environment
// block that Prepare built.
void intv_slct_MT_D_GE::MarkerCoeff(int trait, int marker, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_mk_coeff_a.size()));
  assert(marker >= 0 && marker < static_cast<int>(_mk_coeff_a[trait].size()));
  matrix both;
  intv_slct_MT_D::MarkerCoeff(trait, marker, both);
  MatFunc::interact_coeff(both, _x_env[trait], out);
}
