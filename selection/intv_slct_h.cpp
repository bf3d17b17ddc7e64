// The marker-interval selector of the heterosis-QTL model.
#include "selection/intv_slct_h.h"

#include <cassert>

intv_slct_H::intv_slct_H(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_H::intv_slct_H() = default;

intv_slct_H::~intv_slct_H() = default;

void intv_slct_H::IntervalCoeff(int trait, int interval, matrix& out) const {
  assert(trait >= 0 && trait < _trait_num);
  const matrix& coeff_d = _coeff_d[trait];
  assert(interval >= 1 && interval < static_cast<int>(coeff_d.size()));
  // Interval 3 takes dominance columns 2 and 3, those of markers 3 and 4. No additive column or
  // environment column enters the block.
  out.resize(2);
  out[0] = coeff_d[interval - 1];
  out[1] = coeff_d[interval];
}
