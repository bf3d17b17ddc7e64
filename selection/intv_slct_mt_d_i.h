// The marker-pair selector of the multiway dominance models with epistasis: markers tested
// with their additive and dominance blocks, pairs with the products of their additive blocks.
#pragma once

#include "selection/intv_slct_mt_d.h"
#include "selection/intv_slct_mt_i.h"

class intv_slct_MT_D_I : public virtual intv_slct_MT_D, public virtual intv_slct_MT_I {
 public:
  intv_slct_MT_D_I(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MT_D_I();

 public:
  ~intv_slct_MT_D_I() override;
};
