// The SNP epistasis model in several environments: every QTL has A and its environment terms
// AE, every epistatic pair AA and its environment terms AAE; the one- and two-dimensional
// tests see the environment columns of a locus or a pair, which together carry its main
// effect.
#pragma once

#include "snp/mk_slct_i.h"

class mk_slct_I_GE : public mk_slct_I {
 public:
  // The model of a run with the run's settings; the population stays the caller's.
  mk_slct_I_GE(const data* pop, const AnalysisSettings& settings);
  ~mk_slct_I_GE() override;

  // E columns: the additive coefficient times each environment indicator.
  ivector CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const override;
  // E columns: the product of the two additive columns times each environment indicator.
  ivector constr_epi_coeff(int trait, int interval_i, int interval_j, const dvector& a_i,
                           const dvector& d_i, const dvector& a_j, const dvector& d_j,
                           matrix& X) const override;
  // Per QTL the A column and its AE block, then per pair the AA column and its AAE block.
  void EstimateEffect(int precision) override;
};
