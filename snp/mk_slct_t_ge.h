// The SNP triplet model in several environments: every QTL has A and its environment terms AE,
// every epistatic pair AA and AAE, every triplet AAA and AAAE; the one-, two- and
// three-dimensional tests see the environment columns of a locus, a pair or a triple, which
// together carry its main effect.
#pragma once

#include "snp/mk_slct_t.h"

class mk_slct_T_GE : public mk_slct_T {
 public:
  // The model of a run with the run's settings; the population stays the caller's.
  mk_slct_T_GE(const data* pop, const AnalysisSettings& settings);
  ~mk_slct_T_GE() override;

  // E columns: the additive coefficient times each environment indicator.
  ivector CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const override;
  // E columns: the product of the two additive columns times each environment indicator.
  ivector constr_epi_coeff(int trait, int interval_i, int interval_j, const dvector& a_i,
                           const dvector& d_i, const dvector& a_j, const dvector& d_j,
                           matrix& X) const override;
  // E columns: the product of the three additive columns times each environment indicator.
  ivector constr_tri_coeff(int trait, int interval_i, int interval_j, int interval_k,
                           const dvector& a_i, const dvector& d_i, const dvector& a_j,
                           const dvector& d_j, const dvector& a_k, const dvector& d_k,
                           matrix& X) const override;
  // Per QTL the A column and its AE block, per pair AA and AAE, per triplet AAA and AAAE.
  void EstimateEffect(int precision) override;
};
