// The multiple-trait pair selector of the additive epistasis by environment models: interval
// and pair blocks crossed with the group's environments, tested jointly.
// The coefficient blocks are those of the two-parent selector with the same effects.
#pragma once

#include "selection/intv_slct_i_ge.h"
#include "selection/intv_slct_mv_i.h"

class intv_slct_MV_I_GE : public virtual intv_slct_MV_I, public virtual intv_slct_I_GE {
 public:
  // The complete selector of a run on a trait-group population, which stays the caller's.
  intv_slct_MV_I_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MV_I_GE();

 public:
  ~intv_slct_MV_I_GE() override;
};
