// The additive model of trait groups: the traits of a group are scanned together (one joint
// multivariate F profile and one QTL list per group), then every trait of the group gets its own
// mixed model with the group's QTL, its own heritabilities and variance components, and the
// group gets the phenotypic, genetic and gene-by-environment correlations of its traits.
//
// Where the operations are defined:
//   multitrait/mcim_mv.cpp           construction, import of the group values and designs, the
//                                    joint test object of a group, the mixed model of a trait
//   multitrait/mcim_mv_effects.cpp   per-trait effect estimation and effect tables
//   multitrait/mcim_mv_fit.cpp       the single-locus effects of a trait (A, D and their
//                                    interactions with the environments) and their rows
//   multitrait/mcim_mv_herit.cpp     variance components and heritabilities of each trait
//   multitrait/mcim_mv_corr.cpp      correlations between the traits of a group
//   multitrait/mcim_mv_superior.cpp  superior genotypes of each trait
//   multitrait/mcim_mv_indgeno.cpp   genotypic values of the individuals for each trait
//   multitrait/mcim_mv_output.cpp    the result file
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "mcim/mcim.h"
#include "numerics/matrix.h"

class mixed_model;

class MCIM_MV : public virtual MCIM {
 public:
  // The complete model of a run on a trait-group population (data_MV).
  MCIM_MV(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose most-derived object builds MCIM.
  MCIM_MV();

 public:
  ~MCIM_MV() override;

  // ---- Root operations ----
  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  // Group count, the values of every trait of every group (working and raw records) and the
  // base designs of each group.
  void ImportData(int permutations) override;
  // The joint test of the group's traits: Hend3_MV, or Hend3_Permu_MV with permutations.
  std::unique_ptr<Hend3_ST> CreateHend3(int group, int permutations) const override;
  bool ScansTraitGroups() const override { return true; }
  void EstimateEffect(int precision) override;
  void OutputHeritability(int precision, int width) override;
  void OutputVarComp(int precision, int width) override;
  void PredictSuperior() override;
  void PrepPredictQtl() override;
  void PrepEffectTables() override;
  void FilterEffects() override;
  void OutputSuperior(int precision, int width) override;
  void EstimateIndGeno() override;
  void PrepIndGeno() override;
  void OutputIndGeno(int precision, int width) override;

  // ---- The family's own interface ----
  virtual void CalcuTraitHeritability(int group, int trait);
  virtual void OutputTraitEffectHead(int group, int trait, int name_width, int value_width);

  // A table of interaction effects: [group][trait][QTL or pair][environment].
  using EnvTable = std::vector<std::vector<std::vector<dvector>>>;

  // ---- Shared steps of the family ----
  // The single-locus effects that a class fits for every trait of every group.
  struct TraitEffectKinds {
    bool dominance = false;    // D of every QTL after the A columns
    bool environment = false;  // AE (and DE) of every QTL as random components by environment
  };
  // Effect estimation of every trait of every group: one mixed model per trait with the group's
  // QTL columns of the given kinds, the trait's effect rows, its heritabilities
  // (CalcuTraitHeritability) and then after_trait (group, trait) when given; the group's
  // correlations after its last trait. The result texts are left to the caller.
  void EstimateGroupEffects(int precision, const TraitEffectKinds& kinds,
                            const std::function<void(int, int)>& after_trait);
  // A mixed model of one trait of a group: its values over the group's records, the population
  // block as fixed effects, replications (as blocks) and environments as random components.
  std::unique_ptr<mixed_model> CreateTraitModel(int group, int trait) const;
  // The "_QTL_heritability" text of every trait: a column per label and, for every QTL kept
  // in the trait's effect table, its interval and the values that values(os, g, t, q) writes.
  void ComposeHeritText(int precision, int width, const std::vector<std::string>& labels,
                        const std::function<void(std::ostream&, int, int, int)>& values);
  // The variance-component texts of every trait, with Q^2(D) (and Q^2(DE)) in the dominance
  // classes.
  void ComposeVarComp(int precision, int width, bool with_dominance);
  // V(P) and the shares V(G), V(GE), V(e) of a trait from its raw records.
  void CalcuTraitVarComp(int group, int trait);
  // q^2 of every QTL (and pair) effect of the trait and their totals.
  void CalcuTraitQtlHerit(int group, int trait);
  // Genotype, gene-by-environment and residual (co)variances of the group's traits by one
  // multiple-trait mixed model, and the phenotypic, genetic and GE correlations.
  void CalcuTraitCorr(int group);
  // Correlations of the trait pairs from a (co)variance vector: k variances, then the
  // covariances in pair order.
  void CovToCorr(int group, const dvector& cov, dvector& out) const;
  void OutputCorrelation(int precision, int width);
  // One correlation block: the upper triangle of the group's correlation matrix.
  void OutputCorrMatrix(std::string& out, int group, int precision, int width,
                        const std::string& name, const std::string& label, const dvector& r) const;
  // The six effect tables of a prediction, [g][t][QTL or pair]; a kind the model does not
  // estimate has an empty list per (g, t).
  struct GroupEffects {
    const std::vector<std::vector<dvector>>& A;
    const std::vector<std::vector<dvector>>& D;
    const std::vector<std::vector<dvector>>& AA;
    const std::vector<std::vector<dvector>>& AD;
    const std::vector<std::vector<dvector>>& DA;
    const std::vector<std::vector<dvector>>& DD;
  };
  GroupEffects MainEffects() const { return {_a, _d, _aa, _ad, _da, _dd}; }
  // The genotypic value of a fixed genotype ([g][t][locus]) for every trait of every group.
  void CalcuParentValue(const std::vector<std::vector<ivector>>& genotypes,
                        const GroupEffects& effects,
                        const std::vector<std::vector<std::vector<ivector>>>& pair_loci,
                        std::vector<dvector>& values) const;
  // The homozygous genotype of highest (lowest) value over the loci of the start genotype
  // ("QQ/qq" where the other homozygote gives the same value).
  void SearchSuperiorLine(const std::vector<std::vector<ivector>>& start,
                          const GroupEffects& effects,
                          const std::vector<std::vector<std::vector<ivector>>>& pair_loci,
                          std::vector<dvector>& values,
                          std::vector<std::vector<ivector>>& genotypes, bool highest) const;
  // The search of the superior lines or hybrids of every trait of every group: from the start
  // genotype of (g, t), search(value of its genotypes, genotype) changes the genotype in place
  // and returns its value.
  void SearchGenotype(
      const std::vector<std::vector<ivector>>& start, const GroupEffects& effects,
      const std::vector<std::vector<std::vector<ivector>>>& pair_loci, std::vector<dvector>& values,
      std::vector<std::vector<ivector>>& genotypes,
      const std::function<double(const SuperiorSearch::GenotypeValue&, ivector&)>& search) const;
  // The values of P1 and P2 and the two superior lines under the effects, general (env < 0)
  // or of environment env.
  void PredictLines(const GroupEffects& effects, int env);
  // The general table (env < 0) or the table of environment env.
  template <typename T>
  static T& EnvSlot(T& general, std::vector<T>& by_env, int env) {
    return env < 0 ? general : by_env[env];
  }
  // The records of one trait of a group: all of them (environment < 0) or those of one
  // environment, in record order.
  void SelectIndRecords(int group, int trait, int environment, ivector& records, int& count) const;
  // The genotypic value of every listed record of every trait of every group, with every
  // QTL's and pair's contribution; tables [g][t] (contributions [g][t][QTL or pair]).
  void CalcuIndGenoValue(const GroupEffects& effects,
                         const std::vector<std::vector<std::vector<ivector>>>& records,
                         std::vector<std::vector<dvector>>& values,
                         std::vector<std::vector<std::vector<dvector>>>& qtl_part,
                         std::vector<std::vector<std::vector<dvector>>>& pair_part) const;
  // Ranks the values of every trait of every group, each individual once among tied values.
  void SortGenoValue(std::vector<std::vector<dvector>>& values,
                     std::vector<std::vector<std::vector<ivector>>>& records) const;
  // The plot sections of one trait: the group's profiles with the QTL that other traits of the
  // group report (and this one does not) flattened to the critical value.
  void OutputTraitPlot(int group, int trait, bool plot_interval, bool plot_qtl, std::ostream& os,
                       int precision) const;
  void OutputTraitPlotQtl(int group, const ivector& qtl, std::ostream& os, int precision) const;
  // The trait blocks of the result file; the texts of after_varcomp and after_herit ([g][t],
  // when given) follow the trait's variance components and its QTL heritabilities.
  void OutputTraitBlocks(std::ostream& os, bool plot_interval, bool plot_qtl,
                         const std::vector<std::vector<std::string>>* after_varcomp,
                         const std::vector<std::vector<std::string>>* after_herit);

  // The names of the traits of a group, from the group name.
  std::vector<std::string> GroupTraitNames(int group) const;

  // ---- Read access for the tests ----
  const std::vector<std::vector<dvector>>& Additive() const { return _a; }
  const std::vector<std::vector<dvector>>& AdditiveP() const { return _a_p; }
  const std::vector<std::vector<dvector>>& Dominance() const { return _d; }
  const std::vector<std::vector<dvector>>& DominanceP() const { return _d_p; }
  const EnvTable& AdditiveByEnv() const { return _ae; }
  const EnvTable& DominanceByEnv() const { return _de; }
  const EnvTable& AdditiveByEnvHerit() const { return _qae; }
  const EnvTable& DominanceByEnvHerit() const { return _qde; }
  const std::vector<dvector>& HeritAE() const { return _herit_ae; }
  const std::vector<dvector>& HeritDE() const { return _herit_de; }
  const std::vector<std::vector<std::string>>& HeritTexts() const { return _herit_text_mv; }
  const std::vector<dvector>& Mean() const { return _mean; }
  const std::vector<dvector>& PhenotypicCorrelations() const { return _corr_phen; }
  const std::vector<dvector>& GeneticCorrelations() const { return _corr_gene; }
  const std::vector<std::string>& CorrelationTexts() const { return _corr_text; }
  const std::vector<std::vector<std::string>>& VarCompTexts() const { return _varcomp_text; }
  const std::vector<std::vector<std::string>>& SuperiorTexts() const { return _superior_text_mv; }
  const std::vector<std::vector<std::string>>& IndGenoTexts() const { return _indgeno_text; }
  const std::vector<std::vector<std::vector<std::string>>>& EffectRows() const {
    return _effect_rows_mv;
  }

 protected:
  // Sizes every per-group table of the estimation stage to the group count.
  void SizeGroupTables();
  // The correlation written for r: r itself, or its sign when rounding of the estimated
  // (co)variances took |r| above 1 (such a value is counted for the closing note).
  double PrintedCorrelation(double r) const;

  // ---- Per group (index g), then per trait of the group (t), then per QTL (q) ----
  // Members that would hide the root's members of the same name carry the suffix _mv.
  ivector _trait_num_mv;                   // k of every group
  std::vector<matrix> _y_mv;               // [g][t][record]
  std::vector<matrix> _y_raw;              // [g][t][raw record]
  std::vector<std::vector<dvector>> _a;    // additive effect
  std::vector<std::vector<dvector>> _a_p;  // its P-value
  std::vector<std::vector<dvector>> _qa;   // q^2(a)
  std::vector<std::vector<dvector>> _d;    // dominance (dominance classes)
  std::vector<std::vector<dvector>> _d_p;
  std::vector<std::vector<dvector>> _qd;
  std::vector<std::vector<dvector>> _aa;  // two-locus effects (epistasis classes)
  std::vector<std::vector<dvector>> _aa_p;
  std::vector<std::vector<dvector>> _ad;
  std::vector<std::vector<dvector>> _ad_p;
  std::vector<std::vector<dvector>> _da;
  std::vector<std::vector<dvector>> _da_p;
  std::vector<std::vector<dvector>> _dd;
  std::vector<std::vector<dvector>> _dd_p;
  std::vector<dvector> _mean;      // [g][t] population mean
  std::vector<dvector> _var_p_mv;  // V(P)
  std::vector<dvector> _vg;        // V(G)/V(P) (NaN when not estimable)
  std::vector<dvector> _vge;       // V(GE)/V(P)
  std::vector<dvector> _ve;        // V(e)/V(P)
  std::vector<dvector> _herit_a;   // Q^2(A)
  std::vector<dvector> _herit_d;
  std::vector<dvector> _herit_ae;
  std::vector<dvector> _herit_i;
  std::vector<dvector> _herit_a_aa;
  // Interactions with the environments (environment classes), [g][t][q or pair][environment],
  // the environments in the data file's order; their q^2 with the total at entry 0 and the
  // share of environment k at entry k.
  EnvTable _ae, _ae_p, _qae;
  EnvTable _de, _de_p, _qde;
  EnvTable _aae, _aae_p, _qaae;
  EnvTable _ade, _ade_p, _qade;
  EnvTable _dae, _dae_p, _qdae;
  EnvTable _dde, _dde_p, _qdde;
  std::vector<dvector> _herit_de;      // Q^2(DE)
  std::vector<dvector> _herit_ie;      // Q^2(IE)
  std::vector<dvector> _herit_ae_aae;  // Q^2(AE+AAE)
  std::vector<dvector> _corr_phen;     // [g][pair]
  std::vector<dvector> _corr_gene;
  std::vector<dvector> _corr_ge;

  // ---- Epistatic pairs of the epistasis classes, [g][t][pair] ----
  std::vector<std::vector<dvector>> _qaa;                           // q^2(aa)
  std::vector<std::vector<dvector>> _qad, _qda, _qdd;               // full epistasis classes
  std::vector<std::vector<ivector>> _pair_sig;                      // AA significant
  std::vector<ivector> _pair_unreported;                            // [g] significant in no trait
  std::vector<std::vector<std::vector<std::string>>> _epi_rows_mv;  // [g][t][row]
  std::vector<std::vector<std::string>> _epi_herit_text_mv;         // [g][t]

  std::vector<std::vector<std::vector<std::string>>> _effect_rows_mv;  // [g][t][row]
  std::vector<std::vector<ivector>> _qtl_sig_mv;                       // [g][t][q]
  std::vector<ivector> _qtl_unreported;                                // [g]
  std::vector<std::vector<std::string>> _herit_text_mv;                // [g][t]
  std::vector<std::vector<std::string>> _varcomp_text;
  std::vector<std::vector<std::string>> _superior_text_mv;
  std::vector<std::string> _corr_text;  // [g]
  // Correlations whose estimate lay beyond -1 or 1 and were written as their sign.
  mutable int _corr_beyond_one = 0;

  // ---- Superior genotype prediction, [g][t][k] ----
  std::vector<std::vector<ivector>> _pred_qtl;
  std::vector<std::vector<std::vector<ivector>>> _pair_loci;  // [g][t][row][p]
  std::vector<std::vector<ivector>> _p1_geno;
  std::vector<std::vector<ivector>> _p2_geno;
  std::vector<std::vector<ivector>> _f1_geno;
  std::vector<std::vector<ivector>> _sl_high_geno;
  std::vector<std::vector<ivector>> _sl_low_geno;
  std::vector<dvector> _p1_value_mv;  // [g][t]
  std::vector<dvector> _p2_value_mv;
  std::vector<dvector> _sl_high_value;
  std::vector<dvector> _sl_low_value;
  // Dominance classes: the F1 and the superior hybrids.
  std::vector<std::vector<ivector>> _sh_high_geno;
  std::vector<std::vector<ivector>> _sh_low_geno;
  std::vector<dvector> _f1_value_mv;
  std::vector<dvector> _sh_high_value;
  std::vector<dvector> _sh_low_value;
  // Environment classes: the same per environment, [e][g][t] (genotypes [e][g][t][k]).
  std::vector<std::vector<std::vector<ivector>>> _sl_high_geno_env, _sl_low_geno_env;
  std::vector<std::vector<std::vector<ivector>>> _sh_high_geno_env, _sh_low_geno_env;
  std::vector<std::vector<dvector>> _p1_value_env_mv, _p2_value_env_mv, _f1_value_env_mv;
  std::vector<std::vector<dvector>> _sl_high_value_env, _sl_low_value_env;
  std::vector<std::vector<dvector>> _sh_high_value_env, _sh_low_value_env;

  // ---- Individual genotypic values, [g][t] ----
  // Record lists of a trait: the records selected (sorted with the values), the display order
  // and each sorted entry's place in the selection order (where its contributions are kept).
  std::vector<std::vector<std::vector<ivector>>> _ind_records_mv;
  std::vector<std::vector<dvector>> _ind_value_mv;
  std::vector<std::vector<std::vector<dvector>>> _ind_qtl_part_mv;  // [g][t][q][place]
  std::vector<std::vector<std::vector<dvector>>> _ind_pair_part;    // [g][t][p][place]
  // With several environments the same per environment, [e][g][t]...
  std::vector<std::vector<std::vector<std::vector<ivector>>>> _ind_records_env_mv;
  std::vector<std::vector<std::vector<dvector>>> _ind_value_env_mv;
  std::vector<std::vector<std::vector<std::vector<dvector>>>> _ind_qtl_part_env_mv;
  std::vector<std::vector<std::vector<std::vector<dvector>>>> _ind_pair_part_env;
  std::vector<std::vector<std::string>> _indgeno_text;
};
