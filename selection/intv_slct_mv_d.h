// The multiple-trait selector of the dominance models: every interval is tested jointly over the
// group's traits with the additive and dominance coefficients of its two flanking markers, the
// block of the two-parent dominance selector.
// The coefficient blocks are those of the two-parent selector with the same effects.
#pragma once

#include "selection/intv_slct_d.h"
#include "selection/intv_slct_mv.h"

class intv_slct_MV_D : public virtual intv_slct_MV, public virtual intv_slct_D {
 public:
  // The complete selector of a run on a trait-group population, which stays the caller's.
  intv_slct_MV_D(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MV_D();

 public:
  ~intv_slct_MV_D() override;
};
