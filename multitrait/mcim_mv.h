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
#include "record/trait_record.h"
#include "result_text/table_heads.h"

// What a run found for a trait group as a whole: its trait count, the correlations between its
// traits and the QTL and pairs that no trait of the group reports.
struct TraitGroupRecord {
  int trait_num = 0;  // k, the traits of the group
  // Per pair of the group's traits (upper triangle, row by row).
  dvector corr_phen;
  dvector corr_gene;
  dvector corr_ge;
  std::string corr_text;
  ivector qtl_unreported;   // the group's QTL whose row was kept for no trait
  ivector pair_unreported;  // the group's pairs whose row was kept for no trait
};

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
  // The effects that a class fits for every trait of every group.
  struct TraitEffectKinds {
    bool dominance = false;  // D of every QTL after the A columns
    // The interaction of every column with the environments as a random component whose
    // levels are the environments (AE, DE of every QTL, AAE ... of every pair).
    bool environment = false;
    // The two-locus effects of every epistatic pair after the QTL columns, effect by effect
    // over the pairs ("AA", or "AA", "AD", "DA", "DD"); none in the single-locus models.
    std::vector<std::string> pair_effects;
    // The head row of the epistasis table (models with pair effects).
    std::string pair_head;
  };
  // Effect estimation of every trait of every group: one mixed model per trait with the group's
  // QTL and pair columns of the given kinds, the trait's effect and epistasis rows, its
  // heritabilities (CalcuTraitHeritability) and then after_trait (group, trait) when given; the
  // group's correlations after its last trait. The result texts are left to the caller. Each
  // trait is fitted by the shared effect fit (effects/effect_fit.h) with the group's coding;
  // its record also holds the group's QTL and pairs and the standard errors of its effects.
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
                        const CorrelationTable& table, const dvector& r) const;
  // The effect lists of one trait of a group under a prediction, [QTL or pair]; a kind the
  // model does not estimate is an empty list (AAA always: the groups have no triplets).
  using TraitEffects = IndGeno::Effects;
  // The effects of a prediction for trait t of group g.
  using GroupEffects = std::function<TraitEffects(int group, int trait)>;
  // The estimates of every trait's record.
  GroupEffects MainEffects() const;
  // A field of a trait's prediction: its general entry and its entries per environment (none
  // for the parents' genotypes, which every environment shares).
  // The genotypic value of a fixed genotype for every trait of every group.
  void CalcuParentValue(const PredictionField<ivector>& genotype, const GroupEffects& effects,
                        const PredictionField<double>& value, int env);
  // The homozygous genotype of highest (lowest) value over the loci of the start genotype
  // ("QQ/qq" where the other homozygote gives the same value).
  void SearchSuperiorLine(const PredictionField<ivector>& start, const GroupEffects& effects,
                          const PredictionField<double>& value,
                          const PredictionField<ivector>& genotype, int env, bool highest);
  // The search of the superior lines or hybrids of every trait of every group: from the start
  // genotype of (g, t), search(value of its genotypes, genotype) changes the genotype in place
  // and returns its value; both go to the entries of environment env (env < 0: general).
  void SearchGenotype(
      const PredictionField<ivector>& start, const GroupEffects& effects,
      const PredictionField<double>& value, const PredictionField<ivector>& genotype, int env,
      const std::function<double(const SuperiorSearch::GenotypeValue&, ivector&)>& search);
  // The values of P1 and P2 and the two superior lines under the effects, general (env < 0)
  // or of environment env.
  void PredictLines(const GroupEffects& effects, int env);
  // The records of one trait of a group: all of them (environment < 0) or those of one
  // environment, in record order.
  void SelectIndRecords(int group, int trait, int environment, ivector& records, int& count) const;
  // The genotypic value of every listed record of every trait of every group, with every
  // QTL's and pair's contribution: the general lists of the records (env < 0) or those of
  // environment env.
  void CalcuIndGenoValue(const GroupEffects& effects, int env);
  // Ranks the values of every trait of every group, each individual once among tied values.
  void SortGenoValue(int env);
  // The plot sections of one trait: the group's profiles with the QTL that other traits of the
  // group report (and this one does not) flattened to the critical value.
  virtual void OutputTraitPlot(int group, int trait, bool plot_interval, bool plot_qtl,
                               std::ostream& os, int precision) const;
  void OutputTraitPlotQtl(int group, const ivector& qtl, std::ostream& os, int precision) const;
  // The result file: per group its correlation text and the blocks of its traits, with the pair
  // section when the group has pairs; with with_heterosis (the dominance models) the record's
  // "_heterosis" and "_QTL_heterosis" texts follow the trait's variance components and its QTL
  // heritabilities, with with_epi_heterosis (the full two-locus models) its
  // "_epistasis_heterosis" text follows the epistasis heritabilities.
  void OutputTraitBlocks(std::ostream& os, bool plot_interval, bool plot_qtl, bool with_heterosis,
                         bool with_epi_heterosis);

  // The names of the traits of a group, from the group name.
  std::vector<std::string> GroupTraitNames(int group) const;

  // ---- Read access for the command line and the tests ----
  // What the run found for trait t of group g, and for group g as a whole.
  const TraitRecord& GroupRecord(int group, int trait) const;
  const TraitGroupRecord& TraitGroup(int group) const;

 protected:
  // Sizes every per-group table of the estimation stage to the group count.
  void SizeGroupTables();
  // The correlation written for r: r itself, or its sign when rounding of the estimated
  // (co)variances took |r| above 1 (such a value is counted for the closing note).
  double PrintedCorrelation(double r) const;
  // The record of trait t of group g, and that of group g; an empty record for a trait or group
  // the run has not reached.
  const TraitRecord& RecordOf(int group, int trait) const;
  const TraitGroupRecord& GroupOf(int group) const;

  // ---- Per group (index g), then per trait of the group (t) ----
  // Members that would hide the root's members of the same name carry the suffix _mv.
  std::vector<matrix> _y_mv;   // [g][t][record]
  std::vector<matrix> _y_raw;  // [g][t][raw record]
  // What the run found for every trait of every group, [g][t]; the QTL and pairs a record's
  // lists run over are the group's (entry q of effects.qtl_a is QTL q of the group). The
  // family's tables [g][t] are these fields, where the name differs:
  //   _mean effects.pop_mean; _a, _a_p, _d, _d_p, _ae, _ae_p, _de, _de_p effects.qtl_a ...
  //   effects.qtl_de_p; _qtl_sig effects.qtl_sig; _effect_rows effects.effect_rows;
  //   _aa, _aa_p, ... _dd_p and _aae, _aae_p, ... _dde_p pairs.epi_aa ... pairs.epi_dde_p;
  //   _pair_sig pairs.epi_sig; _epi_rows pairs.epi_rows;
  //   _var_p herit.var_p; _vg, _vge, _ve herit.var_g_ratio, var_ge_ratio, var_e_ratio;
  //   _herit_a, _herit_d, _herit_ae, _herit_de, _herit_i, _herit_ie, _herit_a_aa,
  //   _herit_ae_aae herit.sum_herit_a ... herit.sum_herit_ae_aae; _qa, _qd, _qae, _qde
  //   herit.qtl_herit_a ... qtl_herit_de; _qaa, _qad, _qda, _qdd, _qaae, _qade, _qdae, _qdde
  //   herit.epi_herit_aa ... epi_herit_dde;
  //   _herit_text, _epi_herit_text, _varcomp_text, _superior_text, _indgeno_text
  //   texts.herit_text, epi_herit_text, var_comp_text, superior_text, ind_text;
  //   _pred_qtl superior.pred_interval; _pair_loci superior.pred_pair; _p1_geno, _p2_geno,
  //   _f1_geno superior.pred_code_p1, p2, f1; _p1_value, _p2_value, _f1_value superior.p1_value,
  //   p2_value, f1_value; _sl_high_value, _sl_high_geno superior.sl_plus_value, sl_plus_code
  //   (_sl_low_ sl_minus_, _sh_high_ sh_plus_, _sh_low_ sh_minus_); the environment forms
  //   [e][g][t] are the fields ..._env[e] of the record (g, t);
  //   _ind_records, _ind_value, _ind_qtl_part, _ind_pair_part individuals.ind_records,
  //   ind_value, ind_qtl_part, ind_epi_part, and their environment forms ..._env[e].
  std::vector<std::vector<TraitRecord>> _records_mv;
  // What the run found for every group as a whole, [g]: _trait_num trait_num, _corr_phen,
  // _corr_gene, _corr_ge, _corr_text, _qtl_unreported and _pair_unreported the fields of the
  // same names.
  std::vector<TraitGroupRecord> _groups_mv;
  // Correlations whose estimate lay beyond -1 or 1 and were written as their sign.
  mutable int _corr_beyond_one = 0;
  // Whether the prediction gave the F1 and the superior hybrids (dominance classes).
  bool _with_hybrids = false;
};
