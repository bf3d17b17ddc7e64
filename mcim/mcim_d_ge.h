// The single-locus model of two-parent populations with dominance (F2, IF2RI, RIX) measured in
// several environments: every QTL has an additive and a dominance effect (fixed) and their
// interactions with the environments, AE and DE, with one prediction per environment (random).
// It joins the dominance model (heterosis, F1 value, superior hybrids) with the
// environment-interaction model (environment designs, interaction heritabilities, prediction
// in every environment) on one shared model root; the dominance models with epistasis and
// environments reuse it.
#pragma once

#include <memory>

#include "mcim/mcim_d.h"
#include "mcim/mcim_ge.h"

class MCIM_D_GE : public virtual MCIM_D, public virtual MCIM_GE {
 public:
  // The complete model of a run: builds the shared model root with the population (which
  // stays the caller's) and the selector (which the model owns).
  MCIM_D_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the epistasis models with environments, whose constructors build the shared bases.
  MCIM_D_GE();

 public:
  ~MCIM_D_GE() override;

  // ---- Model interface ----
  // 2E columns: the additive coefficient times each environment indicator, then the dominance
  // coefficient times each.
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override;
  // A and D fixed, AE and DE random, fitted together per trait; then the heritabilities and the
  // heterosis of every environment, and their texts.
  void EstimateEffect(int precision) override;
  // "A", "D", one "AE" group per environment, one "DE" group per environment.
  void OutputEffectHead(int trait, int name_width, int value_width) override;
  // q^2(a), q^2(d), q^2(ae) and q^2(de), each interaction general and by environment.
  void OutputHeritability(int precision, int width) override;
  // The general prediction with the F1 value and the superior hybrids, then the same in every
  // environment on the effects plus their interaction predictions.
  void PredictSuperior() override;

  // ---- Heterosis interface ----
  // The QTL heterosis, general and by environment, and the trait's sums and totals in every
  // environment (the pairs' Hr(qq) and Hr(qqe) included where the model computes them).
  void CalcuHeterosis(int trait) override;
  // HMP(qe) = DE/2 and HBP(qe) = DE/2 - AE of every QTL in every environment.
  void CalcuQtlHeterosisGE(int trait) override;
};
