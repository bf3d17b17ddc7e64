// The interval-pair selector of the dominance model with additive epistasis and environment
// interaction: intervals are tested with their additive and dominance columns within every
// environment (intv_slct_D_GE's blocks), interval pairs by additive-by-additive interaction
// within every environment (intv_slct_I_GE's blocks).
#pragma once

#include "selection/intv_slct_d_ge.h"
#include "selection/intv_slct_i_ge.h"

class intv_slct_D_I_GE : public virtual intv_slct_D_GE, public virtual intv_slct_I_GE {
 public:
  // The complete selector of a run: builds the shared selector root with the population, which
  // stays the caller's.
  intv_slct_D_I_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived selector, whose constructor builds the shared root itself.
  intv_slct_D_I_GE();

 public:
  ~intv_slct_D_I_GE() override;
};
