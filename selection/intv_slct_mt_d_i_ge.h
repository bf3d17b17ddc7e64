// The marker-pair selector of the multiway dominance epistasis models with environment
// interaction: marker and pair blocks crossed with the trait's environments.
#pragma once

#include "selection/intv_slct_mt_d_ge.h"
#include "selection/intv_slct_mt_i_ge.h"

class intv_slct_MT_D_I_GE : public virtual intv_slct_MT_D_GE, public virtual intv_slct_MT_I_GE {
 public:
  intv_slct_MT_D_I_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MT_D_I_GE();

 public:
  ~intv_slct_MT_D_I_GE() override;
  void MarkerCoeff(int trait, int marker, matrix& out) const override;
  void MarkerPairCoeff(int trait, int m1, int m2, matrix& out) const override;
};
