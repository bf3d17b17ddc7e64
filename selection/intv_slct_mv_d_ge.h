// The multiple-trait selector of the dominance by environment models: additive and dominance
// marker coefficients of an interval crossed with the group's environments, tested jointly.
// The coefficient blocks are those of the two-parent selector with the same effects.
#pragma once

#include "selection/intv_slct_d_ge.h"
#include "selection/intv_slct_mv.h"

class intv_slct_MV_D_GE : public virtual intv_slct_MV, public virtual intv_slct_D_GE {
 public:
  // The complete selector of a run on a trait-group population, which stays the caller's.
  intv_slct_MV_D_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MV_D_GE();

 public:
  ~intv_slct_MV_D_GE() override;
};
