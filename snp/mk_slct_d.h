// The SNP model of populations with three genotypes at a locus (F2, immortalised F2, RIX) in
// one environment: every QTL has an additive effect A and a dominance effect D, tested
// together in the scan and estimated as two random components.
#pragma once

#include <ostream>

#include "snp/mk_slct.h"

class mk_slct_D : public virtual mk_slct {
 public:
  // The model of a run with the run's settings; the population stays the caller's.
  mk_slct_D(const data* pop, const AnalysisSettings& settings);

 protected:
  // For the models that hold this one as a base; they build the shared root themselves.
  mk_slct_D();

 public:
  ~mk_slct_D() override;

  // The A and D columns of a putative QTL.
  ivector CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const override;
  // 0.5 (P(Qq) - P(QQ) - P(qq)) of every record, from its flanking markers.
  void CalcuPosCoeffD(dvector& out, int trait, int interval, double pos) const override;
  // A of every QTL, then D of every QTL, as random components of the trait's model.
  void EstimateEffect(int precision) override;
  void OutputVarComp(int precision, int width) override;
  void OutputEffectTable(std::ostream& out, int trait, int precision, int width) override;
  void OutputEffectHead(std::ostream& out, int trait, int w, int v) override;
  void OutputHeritability(std::ostream& out, int trait, int precision, int width) override;
};
