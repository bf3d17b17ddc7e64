// The interval selector of the environment-interaction models: every interval is tested with
// the additive coefficients of its flanking markers within every environment, so that the F
// test covers the additive effect and its interaction with the environments together.
#pragma once

#include <initializer_list>

#include "selection/intv_slct.h"

class intv_slct_GE : public virtual intv_slct {
 public:
  // The complete selector of a run.
  intv_slct_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  // For the selectors that hold this one as a base; they build the shared root themselves.
  intv_slct_GE();

 public:
  ~intv_slct_GE() override;

  // A(l)·E1 … A(l)·Ek, A(r)·E1 … A(r)·Ek: 2k columns for k environments.
  void IntervalCoeff(int trait, int interval, matrix& out) const override;

 protected:
  // The marker columns of an interval crossed with the trait's environment design: for each
  // marker column in order, its products with every environment column in order.
  // The columns are the marker coefficients themselves, not copies, and out's columns are
  // reused, so a scan over the intervals allocates nothing once the block has its size.
  void EnvironmentBlock(int trait, std::initializer_list<const dvector*> markers,
                        matrix& out) const;
};
