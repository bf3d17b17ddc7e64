// Marker coefficient block of the selector intv_slct_MT_GE.
#include "selection/intv_slct_mt_ge.h"

#include <cassert>

// intv_slct is named here because the most derived class builds a virtual base.
intv_slct_MT_GE::intv_slct_MT_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings), intv_slct_MT(pop) {}
intv_slct_MT_GE::intv_slct_MT_GE() = default;
intv_slct_MT_GE::~intv_slct_MT_GE() = default;

// Only the additive block enters, not the dominance one; 2 additive and 3 environment columns give
// 6 columns.
void intv_slct_MT_GE::MarkerCoeff(int trait, int marker, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_mk_coeff_a.size()));
  assert(marker >= 0 && marker < static_cast<int>(_mk_coeff_a[trait].size()));
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  MatFunc::interact_coeff(_mk_coeff_a[trait][marker], _x_env[trait], out);
}
