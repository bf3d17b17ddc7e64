// The marker-interval selector of the dominance models: each interval is tested with the
// additive and the dominance coefficients of its two flanking markers, so that candidates and
// cofactors carry the same kinds of effects as the model.
#pragma once

#include "selection/intv_slct.h"

class intv_slct_D : public virtual intv_slct {
 public:
  // The complete selector of a run: builds the shared selector root with the population, which
  // stays the caller's.
  intv_slct_D(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived selector (the environment form joins this class with the environment
  // selector), whose constructor builds the shared root itself.
  intv_slct_D();

 public:
  ~intv_slct_D() override;

  // Block of interval m: A(m), A(m + 1), D(m), D(m + 1), the additive and dominance marker
  // coefficients of its left and right marker.
  void IntervalCoeff(int trait, int interval, matrix& out) const override;
};
