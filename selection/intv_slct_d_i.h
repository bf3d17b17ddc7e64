// The interval-pair selector of the dominance model with additive epistasis: intervals are
// tested with their additive and dominance columns, interval pairs by additive-by-additive
// interaction.
#pragma once

#include "selection/intv_slct_d.h"
#include "selection/intv_slct_i.h"

class intv_slct_D_I : public virtual intv_slct_D, public virtual intv_slct_I {
 public:
  // The complete selector of a run: builds the shared selector root with the population, which
  // stays the caller's.
  intv_slct_D_I(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived selector, whose constructor builds the shared root itself.
  intv_slct_D_I();

 public:
  ~intv_slct_D_I() override;
};
