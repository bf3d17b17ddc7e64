// The interval-triplet selector with environment interaction: the triplet columns crossed with
// the trait's environments.
#pragma once

#include "selection/intv_slct_i_ge.h"
#include "selection/intv_slct_t.h"

class intv_slct_T_GE : public virtual intv_slct_T, public virtual intv_slct_I_GE {
 public:
  // The complete selector of a run: builds the shared selector root with the population.
  intv_slct_T_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived selector, whose constructor builds the shared root itself.
  intv_slct_T_GE();

 public:
  ~intv_slct_T_GE() override;

  // Block of the triplet (a, b, c) for m environments: column i * m + j is triplet column i
  // (left-marker, then right-marker product) within environment j; 2m columns.
  void TripletCoeff(int trait, int a, int b, int c, matrix& out) const override;
};
