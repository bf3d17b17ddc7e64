// The single-locus model of two-parent populations with additive genotypes measured in several
// environments: every QTL has an additive effect A (fixed) and an additive-by-environment
// effect AE with one prediction per environment (random). It reports the environment shares
// of the heritabilities, predicts superior genotypes in every environment and carries the
// environment interface that every environment model of the two-parent family reuses.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "mcim/environment_part.h"
#include "mcim/mcim.h"

// An interaction heritability vector of one effect: element k (from 1) is x_k^2 C / ((E - 1) V)
// for the prediction x_k of environment k, the coefficient variance C of the effect and the
// phenotypic variance V; element 0 is the sum over the environments. Without a positive
// phenotypic variance no share can be formed and every element is 0.0.
void InteractionHerit(const dvector& predictions, double coeff_var, double var_p, int env_num,
                      dvector& out);

class MCIM_GE : public virtual MCIM, public virtual EnvironmentPart {
 public:
  // The complete model of a run, built by the factory.
  MCIM_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the models that hold this one as a base; they build the shared root themselves.
  MCIM_GE();

 public:
  ~MCIM_GE() override;

  // The root's import, with every trait's environment design in the order of the data file's
  // environments (column k is environment k + 1 of the file, the order of the AE labels and of
  // the per-environment tables). A trait without records in one of the environments is
  // refused here, before any scan, with a message naming the trait and the environment.
  void ImportData(int permutations) override;
  // E columns: the additive coefficient of the putative QTL times each environment indicator.
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override;
  // A as a fixed effect and AE as one random component per QTL, fitted together per trait.
  void EstimateEffect(int precision) override;
  // "A" group, then one "AE" group per environment.
  void OutputEffectHead(int trait, int name_width, int value_width) override;
  void CalcuHeritability(int trait) override;
  // "q^2(a)", "q^2(ae)" and q^2(ae) of every environment.
  void OutputHeritability(int precision, int width) override;
  // The general prediction, then the prediction in every environment.
  void PredictSuperior() override;
  // The general genotypic values, then those of every environment.
  void EstimateIndGeno() override;

  void PrepEffectTablesGE() override;
  void FilterEffectsGE() override;
  // FilterEffectsGE; keep_at_level keeps a prediction whose P-value equals the level.
  void FilterInteractionEffects(bool keep_at_level);

  // The interaction heritabilities of a trait: per locus E + 1 values (the general value,
  // then one per environment) and their totals.
  void CalcuVarCompGE(int trait);
  // out = the general table plus the interaction predictions of environment k (0-based):
  // the effect table of that environment.
  void EnvEffectTable(int k, const TraitColumn<dvector>& general,
                      const TraitColumn<std::vector<dvector>>& interaction,
                      std::vector<dvector>& out) const;

 protected:
  // Sizes the per-environment lists of every trait's prediction to E environments; the records
  // then show the environment columns.
  void SizePredictionEnvLists();
  // Fills, for environment k, the seven combined effect tables (A+AE, D+DE, AA+AAE, AD+ADE,
  // DA+DAE, DD+DDE, and AAA+AAAE of the triplet models).
  struct EnvTables {
    std::vector<dvector> a, d, aa, ad, da, dd, aaa;
    // The tables as the prediction and individual-value steps take them.
    GeneralColumns Columns() const { return {a, d, aa, ad, da, dd, aaa}; }
  };
  void EnvEffectTables(int k, EnvTables& out) const;
  // The general genotypic values and those of every environment; the dominance and
  // epistasis models with environments share it.
  void IndGenoValuesByEnv();
};
