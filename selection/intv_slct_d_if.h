// The interval-pair selector of the full two-locus epistasis model: interval pairs are tested
// by all four two-locus interactions (additive and dominance by additive and dominance) at
// both flanking markers.
#pragma once

#include "selection/intv_slct_d_i.h"

class intv_slct_D_IF : public intv_slct_D_I {
 public:
  // The complete selector of a run: builds the shared selector root with the population, which
  // stays the caller's.
  intv_slct_D_IF(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived selector, whose constructor builds the shared root itself.
  intv_slct_D_IF();

 public:
  ~intv_slct_D_IF() override;

  // Block of the interval pair (a, b): at the left markers A.A, A.D, D.A, D.D of a and b, then
  // the same at the right markers.
  void PairCoeff(int trait, int a, int b, matrix& out) const override;
};
