// The heterosis-QTL model: QTL with dominance effects only, for data marked for heterosis QTL.
// The scan tests one dominance column per position, the effect table and the heritability
// table show the dominance effect alone; everything else is the dominance model's.
#pragma once

#include <memory>

#include "mcim/mcim_d.h"

class MCIM_H : public MCIM_D {
 public:
  // The complete model of a run: builds the shared model root with the population (which
  // stays the caller's) and the selector (which the model owns).
  MCIM_H(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);
  ~MCIM_H() override;

  // One column per test position: the dominance coefficient.
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override;
  // D of every QTL as fixed effects; the additive estimates are 0.0.
  void EstimateEffect(int precision) override;
  void OutputEffectHead(int trait, int name_width, int value_width) override;
  // "_QTL_heritability" with h^2(d) of every QTL of the trait, significant or not.
  void OutputHeritability(int precision, int width) override;
};
