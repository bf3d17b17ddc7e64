// The marker-interval selector of the dominance models with environment interaction: each
// interval is tested with the additive and the dominance coefficients of its flanking markers
// within every environment, so that the F test covers both effects and their interactions with
// the environments together.
#pragma once

#include "selection/intv_slct_d.h"
#include "selection/intv_slct_ge.h"

class intv_slct_D_GE : public virtual intv_slct_D, public virtual intv_slct_GE {
 public:
  // The complete selector of a run: builds the shared selector root with the population, which
  // stays the caller's.
  intv_slct_D_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived selector, whose constructor builds the shared root itself.
  intv_slct_D_GE();

 public:
  ~intv_slct_D_GE() override;

  // A(l)·E1 … A(l)·Ek, A(r)·E1 … A(r)·Ek, D(l)·E1 … D(l)·Ek, D(r)·E1 … D(r)·Ek: 4k columns
  // for k environments.
  void IntervalCoeff(int trait, int interval, matrix& out) const override;
};
