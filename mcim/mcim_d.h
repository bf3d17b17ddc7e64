// The single-locus model of two-parent populations with dominance (F2, IF2RI, RIX) in one
// environment: every QTL has an additive and a dominance effect, and the model reports the
// dominance heritabilities, the heterosis of every QTL and trait, the F1 value and the
// superior hybrids. The heterosis bodies are in mcim/heterosis_part.cpp.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "mcim/heterosis.h"
#include "mcim/heterosis_part.h"
#include "mcim/mcim.h"

class MCIM_D : public virtual MCIM, public HeterosisPart {
 public:
  // The complete model of a run: builds the shared model root with the population (which
  // stays the caller's) and the selector (which the model owns).
  MCIM_D(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For a more derived model, whose constructor builds the shared root itself.
  MCIM_D();

 public:
  ~MCIM_D() override;

  // ---- Model interface ----
  // The root's result file with the "_heterosis" text after the variance components and the
  // "_QTL_heterosis" text after the QTL heritabilities of every trait.
  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  // Two columns per test position: additive, then dominance.
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override;
  // Dominance coefficient of a putative QTL for every non-missing record of the trait:
  // 0.5 x (P(Qq) - P(QQ) - P(qq)) given the flanking markers.
  void CalcuPosCoeffD(dvector& out, int trait, int interval, double position) const override;
  // A and D of every QTL of a trait as fixed effects of one mixed model, the effect rows, the
  // heritabilities and the heterosis, then the texts.
  void EstimateEffect(int precision) override;
  void OutputEffectHead(int trait, int name_width, int value_width) override;
  // "_QTL_heritability" with q^2(a) and q^2(d) of every significant QTL.
  void OutputHeritability(int precision, int width) override;
  // The root's variance components with Q^2(A), Q^2(D) (and Q^2(AE), Q^2(DE)).
  void OutputVarComp(int precision, int width) override;
  // Parents and superior lines, then the F1 value and the superior hybrids.
  void PredictSuperior() override;

  // ---- Heterosis interface (heterosis_part.cpp) ----
  void CalcuHeterosis(int trait) override;
  void CalcuQtlHeterosis(int trait) override;
  void CalcuQtlHeterosisGE(int trait) override;
  void OutputQtlHeterosis(int precision, int width) override;
  // The "_heterosis" text of every trait: general mid-parent and better-parent heterosis, or
  // one column per environment with several environments.
  void OutputHeterosis(int precision, int width);
  // The "_epistasis_heterosis" text of every trait: Hr(qq) of every significant pair and, in
  // the models that compute it, Hr(qqe) in every environment.
  void ComposeEpiHeterosis(int precision, int width);

  // Hr(qq) = F1 - (P1 + P2)/2 of every pair of a trait: -AA.
  void CalcuPairHeterosis(int trait);
  // Hr(qqe) of every pair of a trait in every environment: -AAE.
  void CalcuPairHeterosisGE(int trait);

  // ---- Superior hybrids ----
  // The F1 value of every trait: the genotypic value of its all-"Qq" pattern, into the
  // general entry (env < 0) or that of environment env of each record.
  void CalcuF1Value(const PredictionField<ivector>& pattern, const GeneralColumns& effects,
                    const PredictionField<double>& value, int env);
  // The best (worst) genotype with heterozygotes allowed, the superior lines in start being a
  // start of the climbs beyond the loci searched exactly; ties mark a locus with a tie code.
  void SearchSuperiorHybrid(const PredictionField<ivector>& start, const GeneralColumns& effects,
                            const PredictionField<double>& value,
                            const PredictionField<ivector>& genotype, int env, bool highest);
  // The F1 value and the two superior hybrids under the effects, general (env < 0) or of
  // environment env; the records then show the hybrids.
  void PredictHybrids(const GeneralColumns& effects, int env);
  // The acceptance step of the hybrid search: old code and value of the locus, the value with
  // the locus heterozygous (set back to the old value when the change is refused); returns the
  // locus's new code.
  static int CmpGenoValue(int old_code, double old_value, double& new_value, bool highest);

 protected:
  // Empties the heterosis of every trait's record.
  void ResetHeterosis();
  // The design of the heterosis step: every QTL and pair counts; by environment with
  // environment set.
  HeterosisDesign HeterosisDesignOf(bool environment) const;
  // The components of the trait's QTL and pairs (CalcuQtlHeterosis, and CalcuQtlHeterosisGE
  // with environment set), then the trait's heterosis from them.
  void HeterosisOfTrait(int trait, bool environment);
  // Effect estimation of the dominance models: the fit of the design, every trait's heterosis,
  // then the heritability, variance-component and heterosis texts.
  void EstimateWithHeterosis(int precision, const EffectDesign& design);
  void CalcuHeterosisOfSignificantEffects();
  // The seven steps of the prediction on the filtered general effect tables: parents, superior
  // lines, the F1 value and the superior hybrids.
  void PredictGeneral();

  // Whether the model composed the "_epistasis_heterosis" texts (full two-locus models).
  bool _with_pair_heterosis = false;
};
