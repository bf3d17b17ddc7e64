// The SNP dominance model in several environments: every QTL has A and D effects and their
// environment terms AE and DE, one prediction per environment each.
#pragma once

#include "snp/mk_slct_d.h"

class mk_slct_D_GE : public mk_slct_D {
 public:
  // The model of a run with the run's settings; the population stays the caller's.
  mk_slct_D_GE(const data* pop, const AnalysisSettings& settings);
  ~mk_slct_D_GE() override;

  // 2E columns: the additive coefficient times each environment indicator, then the
  // dominance coefficient times each; together they also carry A and D.
  ivector CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const override;
  // Per QTL the A column and its AE block, then per QTL the D column and its DE block.
  void EstimateEffect(int precision) override;
  // The root's heritabilities and those of the environment terms.
  void CalcuHeritability(int trait) override;
};
