// The dominance-by-environment model of trait groups (F2, IF2RI, RIX) in several environments:
// every QTL of a group has on each trait of the group fixed A and D effects and their
// interactions with the environments, AE and DE, one random component per QTL and kind whose
// levels are the environments; each trait gets the heritabilities of all four effects with the
// share of every environment, and the heterosis of its QTL and of the trait in every
// environment.
#pragma once

#include <memory>

#include "multitrait/mcim_mv_d.h"
#include "multitrait/mcim_mv_ge.h"

class MCIM_MV_D_GE : public virtual MCIM_MV_D, public virtual MCIM_MV_GE {
 public:
  // The complete model of a run on a trait-group population (data_MV).
  MCIM_MV_D_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose most-derived object builds MCIM.
  MCIM_MV_D_GE();

 public:
  ~MCIM_MV_D_GE() override;

  // ---- Root operations ----
  // 2E columns: the additive coefficient times each environment indicator, then the dominance
  // coefficient times each.
  void CalcuPosCoeff(int group, int interval, double position, matrix& out) const override;
  void EstimateEffect(int precision) override;
  // "_QTL_heritability" with q^2(a), q^2(d), then q^2(ae) and q^2(de) with their shares by
  // environment.
  void OutputHeritability(int precision, int width) override;

  // The prediction of MCIM_MV_GE with the F1 and the superior hybrids, general and in every
  // environment.
  void PredictSuperior() override;

  // ---- The family's own interface ----
  void CalcuTraitHeritability(int group, int trait) override;
  void OutputTraitEffectHead(int group, int trait, int name_width, int value_width) override;

  // ---- Heterosis ----
  // The general sums and, in every environment, the trait's heterosis there: the sums of the
  // QTL's environment components plus the general mid-parent heterosis, and the better-parent
  // heterosis from the parents' values in that environment.
  void CalcuHeterosis(int group, int trait) override;
  // HMP(qe) = de and HBP(qe) = de - |a + ae| + |a| of every QTL kept for the trait.
  void CalcuQtlHeterosisGE(int group, int trait) override;
};
