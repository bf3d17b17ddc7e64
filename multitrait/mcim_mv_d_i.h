// The dominance and epistasis model of trait groups (F2, IF2RI, RIX) in one environment: every
// QTL of a group has an additive effect A and a dominance effect D on each trait of the group,
// every epistatic pair of the group an additive-by-additive effect AA. It joins the dominance
// model of trait groups (test columns, effect heading, heterosis) with their additive epistasis
// model (the two-dimensional search, the epistasis table, the prediction loci) on one shared
// model root. The base of the full epistasis model of trait groups.
//
// Where the operations are defined:
//   multitrait/mcim_mv_d_i.cpp    construction, the fit of A, D and the pair effects of every
//                                 trait, the heritability and variance-component texts and the
//                                 result file
//   multitrait/mcim_mv_d_if.cpp   the full model's four pair effects and their heterosis
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_d.h"
#include "multitrait/mcim_mv_i.h"

class MCIM_MV_D_I : public virtual MCIM_MV_D, public virtual MCIM_MV_I {
 public:
  // The complete model of a run on a trait-group population (data_MV).
  MCIM_MV_D_I(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of the full epistasis model, whose most-derived object builds MCIM.
  MCIM_MV_D_I();

 public:
  ~MCIM_MV_D_I() override;

  // ---- Root operations: the ones both bases replace, and this model's own ----
  // The result file of the epistasis models of trait groups with the heterosis texts of every
  // trait after its variance components and its heritabilities.
  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  // Every trait of every group with the group's QTL (A and D columns) and pairs (AA columns).
  void EstimateEffect(int precision) override;
  // "_epistasis_heritability" with q^2(aa), then "_QTL_heritability" with q^2(a) and q^2(d).
  void OutputHeritability(int precision, int width) override;
  // The shares of V(P), then Q^2(A), Q^2(D) over the QTL and Q^2(I), Q^2(A+AA) over the pairs.
  void OutputVarComp(int precision, int width) override;

  // ---- The family's own interface ----
  void CalcuTraitHeritability(int group, int trait) override;

 protected:
  // The fit of every trait of every group: the population block, then A_0 ... A_(Q-1),
  // D_0 ... D_(Q-1), then the two-locus effects given, effect by effect over the pairs (AA of
  // every pair, then AD, DA and DD of every pair where four are given). The trait's effect and
  // epistasis tables (header, then the rows with a significant effect), its heritabilities and
  // heterosis follow; after the last group the heritability, variance-component, correlation
  // and heterosis texts.
  void EstimatePairEffects(int precision, const std::vector<std::string>& pair_effects);
};
