// Marker coefficient block of the selector intv_slct_MT_D.
#include "selection/intv_slct_mt_d.h"

#include <cassert>

// Names intv_slct directly, because the most derived class builds a virtual base;
// intv_slct_MT(pop) then only sets the multiway population.
intv_slct_MT_D::intv_slct_MT_D(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings), intv_slct_MT(pop) {}
intv_slct_MT_D::intv_slct_MT_D() = default;
intv_slct_MT_D::~intv_slct_MT_D() = default;

// Out is replaced, so a marker with 2 additive and 1 dominance columns gives exactly 3 columns.
void intv_slct_MT_D::MarkerCoeff(int trait, int marker, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_mk_coeff_a.size()));
  assert(marker >= 0 && marker < static_cast<int>(_mk_coeff_a[trait].size()));
  assert(trait >= 0 && trait < static_cast<int>(_mk_coeff_d.size()));
  out = _mk_coeff_a[trait][marker];
  const matrix& d = _mk_coeff_d[trait][marker];
  out.insert(out.end(), d.begin(), d.end());
}
