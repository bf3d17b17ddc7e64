// The QTL-by-environment model of trait groups (backcrosses, doubled haploids, recombinant
// inbred lines) in several environments: every QTL of a group has on each trait of the group a
// fixed additive effect A and an additive-by-environment effect AE with one prediction per
// environment (random), and each trait gets q^2(ae) with the share of every environment. It
// also computes the environment shares of every effect kind for all environment models of
// trait groups.
#pragma once

#include <functional>
#include <memory>

#include "multitrait/mcim_mv.h"

class MCIM_MV_GE : public virtual MCIM_MV {
 public:
  // The complete model of a run on a trait-group population (data_MV).
  MCIM_MV_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose most-derived object builds MCIM.
  MCIM_MV_GE();

 public:
  ~MCIM_MV_GE() override;

  // ---- Root operations ----
  // E columns: the additive coefficient of the putative QTL times each environment indicator.
  void CalcuPosCoeff(int group, int interval, double position, matrix& out) const override;
  void EstimateEffect(int precision) override;
  // "_QTL_heritability" with q^2(a), q^2(ae) and q^2(ae<k>) of every environment k.
  void OutputHeritability(int precision, int width) override;

  // General prediction from the main effects, then the prediction of every environment from
  // the main effects plus that environment's interaction effects.
  void PredictSuperior() override;
  // General individual values, then those of the records of every environment.
  void EstimateIndGeno() override;

  // ---- The family's own interface ----
  void CalcuTraitHeritability(int group, int trait) override;
  void OutputTraitEffectHead(int group, int trait, int name_width, int value_width) override;

  // ---- Prediction by environment (mcim_mv_predict_ge.cpp) ----
  // Nothing to prepare: every record holds every interaction list, empty where the model does
  // not estimate the kind.
  void PrepEffectTablesGE();
  // Sets every interaction effect whose P-value lies above the level of the effects to 0.
  void FilterEffectsGE();
  // The effects of one kind of a trait in environment env: the main effects plus the
  // interaction effects of env, entry by entry ([QTL or pair]).
  static void EffectsInEnv(int env, const dvector& main, const std::vector<dvector>& interaction,
                           dvector& out);
  // The six effect tables of one environment, [g][t][QTL or pair].
  struct EnvEffects {
    std::vector<std::vector<dvector>> A, D, AA, AD, DA, DD;
    // The effects of (g, t) in these tables (the object must outlive the result).
    GroupEffects Set() const;
  };
  void AllEffectsInEnv(int env, EnvEffects& out) const;

  // The environment shares of one trait: for every QTL (and pair) and every interaction effect
  // it has, x_k^2 C / ((E - 1) V(P)) for environment k and their sum, with C the variance of
  // the effect's coefficient; their sums over the QTL (and pairs) in Q^2(AE), Q^2(DE), Q^2(IE)
  // and Q^2(AE+AAE). Follows CalcuTraitQtlHerit of the same trait.
  void CalcuTraitQtlHeritGE(int group, int trait);

 protected:
  // The prediction of the environment models: general, then in every environment; hybrids
  // (effects, environment or -1), when given, follows each prediction's superior lines.
  void PredictByEnvironment(const std::function<void(const GroupEffects&, int)>& hybrids);
};
