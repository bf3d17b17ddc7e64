// The interval-pair selector of the full two-locus epistasis model with environment
// interaction: interval pairs are tested by all four two-locus interactions at both flanking
// markers within every environment.
#pragma once

#include "selection/intv_slct_d_i_ge.h"

class intv_slct_D_IF_GE : public intv_slct_D_I_GE {
 public:
  // The complete selector of a run: builds the shared selector root with the population, which
  // stays the caller's.
  intv_slct_D_IF_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived selector, whose constructor builds the shared root itself.
  intv_slct_D_IF_GE();

 public:
  ~intv_slct_D_IF_GE() override;

  // Block of the interval pair (a, b) for m environments: the eight epistatic columns
  // A_L(a).A_L(b), A_L(a).D_L(b), D_L(a).A_L(b), D_L(a).D_L(b), then the same at the right
  // markers, each within E1 … Em; 8m columns.
  void PairCoeff(int trait, int a, int b, matrix& out) const override;
};
