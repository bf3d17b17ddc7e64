// The interval-pair selector of the full two-locus epistasis model.
#include "selection/intv_slct_d_if.h"

#include <cassert>

intv_slct_D_IF::intv_slct_D_IF(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_D_IF::intv_slct_D_IF() = default;

intv_slct_D_IF::~intv_slct_D_IF() = default;

void intv_slct_D_IF::PairCoeff(int trait, int a, int b, matrix& out) const {
  assert(trait >= 0 && trait < _trait_num);
  const matrix& coeff_a = _coeff_a[trait];
  const matrix& coeff_d = _coeff_d[trait];
  // Marker m is column m - 1; an interval's right marker is its number + 1.
  assert(a >= 1 && a < static_cast<int>(coeff_a.size()) && a < static_cast<int>(coeff_d.size()));
  assert(b >= 1 && b < static_cast<int>(coeff_a.size()) && b < static_cast<int>(coeff_d.size()));
  out.resize(8);
  for (int side = 0; side < 2; ++side) {
    // Column of the left (side 0) or right (side 1) marker.
    const int ma = a - 1 + side;
    const int mb = b - 1 + side;
    MatFunc::comp_product(coeff_a[ma], coeff_a[mb], out[4 * side + 0]);
    MatFunc::comp_product(coeff_a[ma], coeff_d[mb], out[4 * side + 1]);
    MatFunc::comp_product(coeff_d[ma], coeff_a[mb], out[4 * side + 2]);
    MatFunc::comp_product(coeff_d[ma], coeff_d[mb], out[4 * side + 3]);
  }
}
