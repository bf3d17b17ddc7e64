// The dominance, epistasis and environment model of trait groups (F2, IF2RI, RIX) in several
// environments: every QTL of a group has on each trait of the group fixed A and D effects with
// their interactions AE and DE, every epistatic pair a fixed additive-by-additive effect AA with
// its interaction AAE, each interaction one random component whose levels are the environments;
// each trait gets the heritabilities of all six effects, every one with its environment shares,
// and the heterosis of its QTL and of the trait in every environment. The base of the full
// epistasis-by-environment model of trait groups.
#pragma once

#include <memory>
#include <ostream>

#include "multitrait/mcim_mv_d_ge.h"
#include "multitrait/mcim_mv_i_ge.h"

class MCIM_MV_D_I_GE : public virtual MCIM_MV_D_GE, public virtual MCIM_MV_I_GE {
 public:
  // The complete model of a run on a trait-group population (data_MV).
  MCIM_MV_D_I_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                 const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose most-derived object builds the virtual bases.
  MCIM_MV_D_I_GE();

 public:
  ~MCIM_MV_D_I_GE() override;

  // ---- Root operations ----
  // The result file of the epistasis models of trait groups with the "_heterosis" text after
  // the variance components, "_QTL_heterosis" after the QTL heritabilities and, where the
  // pairs have heterosis, "_epistasis_heterosis" after the pair heritabilities of every trait.
  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  // The test columns of MCIM_MV_D_GE: A and D by environment.
  void CalcuPosCoeff(int group, int interval, double position, matrix& out) const override;
  // A, D, AE and DE of every QTL, AA and AAE of every pair, for every trait of every group, with
  // the heterosis of every trait.
  void EstimateEffect(int precision) override;
  // "_QTL_heritability" with q^2(a), q^2(d) and their interactions by environment; the
  // "_epistasis_heritability" texts with q^2(aa), q^2(aae) and q^2(aae<k>).
  void OutputHeritability(int precision, int width) override;
  // The variance components with the totals Q^2(A), Q^2(D), Q^2(I), Q^2(A+AA), Q^2(AE),
  // Q^2(DE), Q^2(IE) and Q^2(AE+AAE) of the tables the trait has rows in.
  void OutputVarComp(int precision, int width) override;

  // ---- The family's own interface ----
  void CalcuTraitHeritability(int group, int trait) override;
  // The header of MCIM_MV_D_GE: A, D, then AE and DE by environment.
  void OutputTraitEffectHead(int group, int trait, int name_width, int value_width) override;

 protected:
  // The fit of the dominance epistasis-by-environment models with the heterosis of every trait,
  // then their heritability, variance-component, correlation and heterosis texts.
  void EstimateWithPairsByEnv(int precision, bool full_epistasis);
};
