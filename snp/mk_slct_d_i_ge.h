// The SNP dominance model with epistasis in several environments: every effect of a QTL or a
// pair has its environment terms (AE, DE, AAE, and ADE, DAE, DDE with high-order epistasis).
#pragma once

#include "snp/mk_slct_d_i.h"

class mk_slct_D_I_GE : public mk_slct_D_I {
 public:
  // The model of a run with the run's settings; the population stays the caller's.
  mk_slct_D_I_GE(const data* pop, const AnalysisSettings& settings);
  ~mk_slct_D_I_GE() override;

  // 2E columns: A, then D, each times every environment indicator.
  ivector CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const override;
  // The pair columns of the dominance model, each times every environment indicator.
  ivector constr_epi_coeff(int trait, int interval_i, int interval_j, const dvector& a_i,
                           const dvector& d_i, const dvector& a_j, const dvector& d_j,
                           matrix& X) const override;
  // Every term of the dominance model with epistasis followed by its environment block.
  void EstimateEffect(int precision) override;
};
