// The single-marker selector of the multiway dominance models: each marker is tested with its
// parent-allele block followed by its parent-pair (dominance) block.
#pragma once

#include "selection/intv_slct_mt.h"

class intv_slct_MT_D : public virtual intv_slct, public virtual intv_slct_MT {
 public:
  intv_slct_MT_D(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MT_D();

 public:
  ~intv_slct_MT_D() override;

  // a(m) followed by d(m).
  void MarkerCoeff(int trait, int marker, matrix& out) const override;
};
