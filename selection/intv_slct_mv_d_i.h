// The multiple-trait pair selector of the dominance models with additive epistasis: intervals
// with dominance blocks, pairs by their additive-by-additive products, all tested jointly.
// The coefficient blocks are those of the two-parent selector with the same effects.
#pragma once

#include "selection/intv_slct_d_i.h"
#include "selection/intv_slct_mv_i.h"

class intv_slct_MV_D_I : public virtual intv_slct_MV_I, public virtual intv_slct_D_I {
 public:
  // The complete selector of a run on a trait-group population, which stays the caller's.
  intv_slct_MV_D_I(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MV_D_I();

 public:
  ~intv_slct_MV_D_I() override;
};
