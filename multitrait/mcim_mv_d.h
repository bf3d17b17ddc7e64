// The dominance model of trait groups (F2, IF2RI, RIX) in one environment: every QTL of a group
// has an additive effect A and a dominance effect D on each trait of the group, and each trait
// gets its q^2(d), Q^2(D) and the heterosis of its QTL and of the whole trait. The base of the
// other dominance models of trait groups.
//
// Where the operations are defined:
//   multitrait/mcim_mv_d.cpp            test columns, estimation, effect and heritability texts,
//                                       the result file
//   multitrait/mcim_mv_d_heterosis.cpp  heterosis of every trait and its texts
//   multitrait/mcim_mv_predict_d.cpp    the F1 and the superior hybrids
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "mcim/heterosis.h"
#include "multitrait/heterosis_part_mv.h"
#include "multitrait/mcim_mv.h"

class MCIM_MV_D : public HeterosisPartMV, public virtual MCIM_MV {
 public:
  // The complete model of a run on a trait-group population (data_MV).
  MCIM_MV_D(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose most-derived object builds MCIM.
  MCIM_MV_D();

 public:
  ~MCIM_MV_D() override;

  // ---- Root operations ----
  // The result file of MCIM_MV with the "_heterosis" text after the variance components and
  // the "_QTL_heterosis" text after the QTL heritabilities of every trait.
  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  // Two columns per test position: additive, then dominance.
  void CalcuPosCoeff(int group, int interval, double position, matrix& out) const override;
  // Dominance coefficient 0.5 x (P(Qq) - P(QQ) - P(qq)) of a putative QTL for every record of
  // the group, given its flanking markers.
  void CalcuPosCoeffD(dvector& out, int group, int interval, double position) const override;
  void EstimateEffect(int precision) override;
  // "_QTL_heritability" with q^2(a) and q^2(d) of every QTL kept for the trait.
  void OutputHeritability(int precision, int width) override;
  // The variance components with Q^2(A), Q^2(D) (and Q^2(AE), Q^2(DE)).
  void OutputVarComp(int precision, int width) override;

  // Parents and superior lines, then the F1 and the superior hybrids.
  void PredictSuperior() override;

  // ---- The family's own interface ----
  void CalcuTraitHeritability(int group, int trait) override;
  void OutputTraitEffectHead(int group, int trait, int name_width, int value_width) override;

  // ---- Superior hybrids (mcim_mv_predict_d.cpp) ----
  // The best (worst) genotype with heterozygotes allowed, the superior lines in start being a
  // start of the climbs beyond the loci searched exactly; ties mark a locus with a tie code.
  void SearchSuperiorHybrid(const PredictionField<ivector>& start, const GroupEffects& effects,
                            const PredictionField<double>& value,
                            const PredictionField<ivector>& genotype, int env, bool highest);
  // The F1 value and the two superior hybrids (from the superior lines of the same
  // prediction) under the effects, general (env < 0) or of environment env.
  void PredictHybrids(const GroupEffects& effects, int env);

  // ---- Heterosis (mcim_mv_d_heterosis.cpp) ----
  void CalcuHeterosis(int group, int trait) override;
  void CalcuQtlHeterosis(int group, int trait) override;
  void CalcuQtlHeterosisGE(int group, int trait) override;
  void OutputQtlHeterosis(int precision, int width) override;
  // The "_heterosis" text of every trait: the mid-parent and better-parent heterosis of the
  // trait, general with one environment, in every environment with several.
  void OutputHeterosis(int precision, int width);

 protected:
  // The fit of A and D (and their interactions with the environments) of every trait, with
  // the heterosis of each trait, then the heritability, variance-component, correlation and
  // heterosis texts.
  void EstimateWithHeterosis(int precision, bool environment);
  // Empties the heterosis of the record of every trait of every group.
  void ResetHeterosis();
  // The design of the heterosis step: only the QTL and pairs with a row for the trait count;
  // by environment with environment set.
  HeterosisDesign HeterosisDesignOf(bool environment) const;
  // The components of the trait's QTL and pairs (CalcuQtlHeterosis, and CalcuQtlHeterosisGE
  // with environment set), then the trait's heterosis from them.
  void HeterosisOfTrait(int group, int trait, bool environment);
  // The "_epistasis_heterosis" text of every trait of every group (full two-locus models).
  void ComposeEpiHeterosis(int precision, int width);

  // Whether the model composed the "_epistasis_heterosis" texts.
  bool _with_pair_heterosis = false;
};
