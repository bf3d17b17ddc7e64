// The multiple-trait pair selector of the full epistasis by environment models: the eight
// two-locus product columns of a pair crossed with the environments, tested jointly.
// The coefficient blocks are those of the two-parent selector with the same effects.
#pragma once

#include "selection/intv_slct_d_if_ge.h"
#include "selection/intv_slct_mv_i.h"

class intv_slct_MV_D_IF_GE : public virtual intv_slct_MV_I, public virtual intv_slct_D_IF_GE {
 public:
  // The complete selector of a run on a trait-group population, which stays the caller's.
  intv_slct_MV_D_IF_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MV_D_IF_GE();

 public:
  ~intv_slct_MV_D_IF_GE() override;
};
