// The interval blocks of the environment-interaction selector.
#include "selection/intv_slct_ge.h"

#include <cassert>

intv_slct_GE::intv_slct_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_GE::intv_slct_GE() = default;

intv_slct_GE::~intv_slct_GE() = default;

void intv_slct_GE::IntervalCoeff(int trait, int interval, matrix& out) const {
  assert(trait >= 0 && trait < _trait_num);
  const matrix& coeff = _coeff_a[trait];
  assert(interval >= 1 && interval < static_cast<int>(coeff.size()));
  // Interval m spans markers m and m + 1, which are columns m - 1 and m. With k = 3 environments
  // the block has 6 columns, with A(l)·E1 at column 0 and A(r)·E1 at column 3.
  EnvironmentBlock(trait, {&coeff[interval - 1], &coeff[interval]}, out);
}

void intv_slct_GE::EnvironmentBlock(int trait, std::initializer_list<const dvector*> markers,
                                    matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  assert(!env.empty());
  const std::size_t k = env.size();
  // Sizing out to markers times environments before the loop lets comp_product write into existing
  // columns, and col walks them marker by marker.
  out.resize(markers.size() * k);
  std::size_t col = 0;
  for (const dvector* marker : markers) {
    for (const dvector& indicator : env) MatFunc::comp_product(*marker, indicator, out[col++]);
  }
}
