// The single-marker selector of the multiway environment-interaction models: each marker's
// parent-allele block crossed with the trait's environments.
#pragma once

#include "selection/intv_slct_mt.h"

class intv_slct_MT_GE : public virtual intv_slct, public virtual intv_slct_MT {
 public:
  intv_slct_MT_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MT_GE();

 public:
  ~intv_slct_MT_GE() override;

  // every environment column times every column of a(m), environment outer.
  void MarkerCoeff(int trait, int marker, matrix& out) const override;
};
