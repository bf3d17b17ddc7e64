// The single-marker selector of the multiway dominance models with environment interaction:
// each marker's parent-allele and parent-pair blocks crossed with the trait's environments.
#pragma once

#include "selection/intv_slct_mt_d.h"
#include "selection/intv_slct_mt_ge.h"

class intv_slct_MT_D_GE : public virtual intv_slct_MT_D, public virtual intv_slct_MT_GE {
 public:
  intv_slct_MT_D_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MT_D_GE();

 public:
  ~intv_slct_MT_D_GE() override;

  // every environment column times every column of [a(m), d(m)], environment outer.
  void MarkerCoeff(int trait, int marker, matrix& out) const override;
};
