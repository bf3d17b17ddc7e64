// The marker-interval selector of the heterosis-QTL model: each interval is tested with the
// dominance coefficients of its two flanking markers only.
#pragma once

#include "selection/intv_slct_d.h"

class intv_slct_H : public intv_slct_D {
 public:
  // The complete selector of a run: builds the shared selector root with the population, which
  // stays the caller's.
  intv_slct_H(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_H();

 public:
  ~intv_slct_H() override;

  // Block of interval m: D(m), D(m + 1), whatever the number of environments.
  void IntervalCoeff(int trait, int interval, matrix& out) const override;
};
