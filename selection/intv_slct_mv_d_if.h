// The multiple-trait pair selector of the full two-locus epistasis models: pairs tested jointly
// by all four two-locus interactions at both flanking markers.
// The coefficient blocks are those of the two-parent selector with the same effects.
#pragma once

#include "selection/intv_slct_d_if.h"
#include "selection/intv_slct_mv_i.h"

class intv_slct_MV_D_IF : public virtual intv_slct_MV_I, public virtual intv_slct_D_IF {
 public:
  // The complete selector of a run on a trait-group population, which stays the caller's.
  intv_slct_MV_D_IF(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MV_D_IF();

 public:
  ~intv_slct_MV_D_IF() override;
};
