// The interval blocks of the dominance selector with environment interaction.
#include "selection/intv_slct_d_ge.h"

#include <cassert>

intv_slct_D_GE::intv_slct_D_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_D_GE::intv_slct_D_GE() = default;

intv_slct_D_GE::~intv_slct_D_GE() = default;

void intv_slct_D_GE::IntervalCoeff(int trait, int interval, matrix& out) const {
  assert(trait >= 0 && trait < _trait_num);
  const matrix& coeff_a = _coeff_a[trait];
  const matrix& coeff_d = _coeff_d[trait];
  // Marker m is column m - 1; the interval's right marker is m + 1.
  assert(interval >= 1 && interval < static_cast<int>(coeff_a.size()));
  assert(interval < static_cast<int>(coeff_d.size()));
  EnvironmentBlock(
      trait,
      {&coeff_a[interval - 1], &coeff_a[interval], &coeff_d[interval - 1], &coeff_d[interval]},
      out);
}
