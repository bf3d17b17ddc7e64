// The marker-interval selector of the dominance models.
#include "selection/intv_slct_d.h"

#include <cassert>

intv_slct_D::intv_slct_D(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_D::intv_slct_D() = default;

intv_slct_D::~intv_slct_D() = default;

void intv_slct_D::IntervalCoeff(int trait, int interval, matrix& out) const {
  assert(trait >= 0 && trait < _trait_num);
  const matrix& coeff_a = _coeff_a[trait];
  const matrix& coeff_d = _coeff_d[trait];
  // Marker m is column m - 1; the interval's right marker is m + 1.
  assert(interval >= 1 && interval < static_cast<int>(coeff_a.size()));
  assert(interval < static_cast<int>(coeff_d.size()));
  out.resize(4);
  out[0] = coeff_a[interval - 1];
  out[1] = coeff_a[interval];
  out[2] = coeff_d[interval - 1];
  out[3] = coeff_d[interval];
}
