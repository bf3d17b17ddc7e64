// The marker-pair selector of the multiway epistasis models with environment interaction: the
// pair blocks crossed with the trait's environments.
#pragma once

#include "selection/intv_slct_mt_ge.h"
#include "selection/intv_slct_mt_i.h"

class intv_slct_MT_I_GE : public virtual intv_slct_MT_I, public virtual intv_slct_MT_GE {
 public:
  intv_slct_MT_I_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MT_I_GE();

 public:
  ~intv_slct_MT_I_GE() override;
  // The pair block crossed with the environments, environment outer.
  void MarkerPairCoeff(int trait, int m1, int m2, matrix& out) const override;
};
