// The triplet interaction model of two-parent populations with additive genotypes measured in
// several environments: the QTL, pair and triplet effects with their interactions with the
// environments (AE, AAE, AAAE). The triplet stage tests every triplet by its AAA column within
// every environment.
#pragma once

#include <memory>

#include "epistasis/mcim_i_ge.h"
#include "triplet/mcim_t.h"

class MCIM_T_GE : public MCIM_T, public MCIM_I_GE {
 public:
  // The complete model of a run: builds the shared model root with the population (which stays
  // the caller's) and the selector (which the model owns).
  MCIM_T_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);
  ~MCIM_T_GE() override;

  // E columns: a1 x a2 x a3 times each environment indicator.
  void CalcuTriCoeff(int trait, const dvector& a1, const dvector& d1, const dvector& a2,
                     const dvector& d2, const dvector& a3, const dvector& d3,
                     matrix& X) const override;
};
