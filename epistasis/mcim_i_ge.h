// The additive epistasis model of two-parent populations with additive genotypes (DH, RI, BC1,
// BC2, BxFy) measured in several environments: every QTL has an additive effect A (fixed) and
// its interaction with the environments AE (random, one prediction per environment), every
// epistatic pair an additive-by-additive effect AA (fixed) and its interaction AAE (random).
// The epistasis stage tests every locus pair by its AA column within every environment.
#pragma once

#include <memory>

#include "epistasis/mcim_i.h"
#include "mcim/mcim_ge.h"

// Crosses a coefficient block with the environments in place: X holds E columns per block
// column, block column i standing at column i x E; afterwards column i x E + k is block column i
// times the indicator of environment k (the columns of env), so the kinds come first and the
// environments second. Nothing is allocated once X has its size.
void CrossWithEnvironments(const matrix& env, matrix& X);

class MCIM_I_GE : public virtual MCIM_I, public virtual MCIM_GE {
 public:
  // The complete model of a run: builds the shared model root with the population (which
  // stays the caller's) and the selector (which the model owns).
  MCIM_I_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the dominance model with epistasis and environments, which builds the shared bases.
  MCIM_I_GE();

 public:
  ~MCIM_I_GE() override;

  // ---- Model interface ----
  // A and AE of every QTL, AA and AAE of every pair, fitted together per trait.
  void EstimateEffect(int precision) override;
  // The QTL heritabilities with AE by environment, then q^2(aa) and q^2(aae) of the pairs.
  void OutputHeritability(int precision, int width) override;

  // ---- Epistasis interface ----
  // E columns: a_i x a_j times each environment indicator.
  void CalcuEpiCoeff(int trait, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                     const dvector& d_j, matrix& X) const override;
  // The additive header with one "AAE" group per environment.
  void OutputEpiEffectHead(int trait, int name_width, int value_width) override;

 protected:
  // The trait's number of environments (columns of its environment design).
  int EnvColumns(int trait) const;
  // Crosses a pair block with the trait's environments in place: X holds E columns per block
  // column, block column i standing at column i x E; afterwards column i x E + k is block
  // column i in environment k. Nothing is allocated once X has its size.
  void CrossWithEnvironments(int trait, matrix& X) const;
};
