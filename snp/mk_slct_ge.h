// The SNP model of populations with additive genotypes (backcrosses, doubled haploids,
// recombinant inbred lines) in several environments: every QTL has an additive effect A and
// an additive-by-environment effect AE with one prediction per environment.
#pragma once

#include "snp/mk_slct.h"

class mk_slct_GE : public virtual mk_slct {
 public:
  // The model of a run with the run's settings; the population stays the caller's.
  mk_slct_GE(const data* pop, const AnalysisSettings& settings);
  ~mk_slct_GE() override;

  // E columns: the additive coefficient times each environment indicator; together they
  // also carry the main effect.
  ivector CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const override;
  // Per QTL the A column, then its AE block, as random components of the trait's model.
  void EstimateEffect(int precision) override;
  // The root's heritabilities and those of the environment terms.
  void CalcuHeritability(int trait) override;
};
