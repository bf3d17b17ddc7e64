// The root of every interval-mapping model: the population and selector of a run, the
// per-trait observations, one record per trait of what the run found (profile, QTL, effects,
// pairs, triplets, heritabilities, superior genotypes, individual values, texts), the model
// interface of 28 virtual operations with their default bodies, and the run driver
// that calls the stages in order.
//
// Where the operations are defined:
//   mcim/mcim.cpp            construction, Run, ImportData, CreateHend3, CreateMixedModel,
//                            CalcuPosCoeff, CalcuPosCoeffA, CalcuPosCoeffD, GenomeScan, EpiNum,
//                            TriNum
//   mcim/mcim_scan1d.cpp     the one-dimensional genome scan (GenomeScan1D, Scan1D,
//                            ScanInterval, CalcuCriticalF, SearchPeak, QtlModelSlct,
//                            CalcuQtlRange, MergeQtl, EraseQtl, OutputAllPeaks1D)
//   mcim/mcim_effects.cpp    effect estimation and effect rows
//   mcim/mcim_fit_effects.cpp  the joint fit of every effect (FitEffects: the coding and road
//                            of the shared fit of effects/, and the rows of its estimates)
//   mcim/mcim_heritability.cpp  heritabilities and variance components
//   mcim/mcim_superior.cpp   superior genotype prediction
//   mcim/mcim_indgeno.cpp    individual genotypic values
//   mcim/mcim_output.cpp     the result file (OutputResult, WriteResult, OutputPlotQtl,
//                            OutputConfig)
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "effects/effect_fit.h"
#include "numerics/matrix.h"
#include "numerics/superior_search.h"
#include "record/individual_values.h"
#include "record/locus.h"
#include "record/prediction_field.h"
#include "record/trait_column.h"
#include "record/trait_record.h"
#include "result_text/all_peaks_text.h"
#include "selection/intv_slct.h"
#include "settings/analysis_settings.h"

class data;
class Hend3_ST;
class mixed_model;
struct BlockParts;
struct TraitBlock;

// The triplet effects of the triplet models in a genotypic value: AAA of every triplet and the
// positions of each triplet's three loci among the prediction loci (one trait); none in the
// other models.
struct TripletTerms {
  const dvector* AAA = nullptr;
  const std::vector<ivector>* index = nullptr;
};

class MCIM {
 public:
  // The complete model of a run with the run's settings: the population data object stays the
  // caller's (the model and its selector only read it); the model owns the selector.
  MCIM(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base-part constructors of the model classes; the complete object's constructor
  // builds the virtual base with the data object and the selector.
  MCIM();

 public:
  MCIM(const MCIM&) = delete;
  MCIM& operator=(const MCIM&) = delete;

  // ---- Virtual operations ----
  virtual ~MCIM();
  // Writes the result file: header, one block per trait, configuration section.
  virtual void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                            bool plot_qtl);
  // Trait counts, values and base designs of every trait.
  virtual void ImportData(int permutations);
  // A Henderson III object with the trait's values and base blocks (population, replications
  // as blocks, environments): plain when permutations <= 0, else a permutation test object.
  // Only reads the model, so the scan calls it from several threads at once.
  virtual std::unique_ptr<Hend3_ST> CreateHend3(int trait, int permutations) const;
  // A mixed model with the trait's values, the population design as fixed effects and
  // replications (as blocks) and environments as random components.
  virtual std::unique_ptr<mixed_model> CreateMixedModel(int trait) const;
  // Coefficient block of a putative QTL tested by the scans: here the additive column.
  // Only reads the model and the population (called from several threads at once).
  virtual void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const;
  // The numerator degrees of freedom on which the scan compares its test points, or 0 when
  // every point is tested on its own: a point whose block has a lower rank (parents that a
  // marker cannot tell apart) has its F values brought to this scale, so that its smaller
  // degrees of freedom do not inflate its F against its neighbours'.
  virtual double ScanCommonDf1() const { return 0.0; }
  // Whether every trait of the model is a group of traits tested jointly (CreateHend3 gives a
  // multivariate test): the permutation scan then tests the group's residual responses with
  // the test object itself rather than with the single-response pass.
  virtual bool ScansTraitGroups() const { return false; }
  // Dominance coefficient column of a putative QTL; empty here (dominance classes).
  virtual void CalcuPosCoeffD(dvector& out, int trait, int interval, double position) const;
  // The scan stage: the one-dimensional scan here; epistasis and triplet classes add theirs.
  virtual void GenomeScan();
  virtual void GenomeScan1D();
  // Peaks of every trait's F profile, against the critical value or not.
  virtual void SearchPeak(std::vector<std::vector<Locus>>& peaks, bool against_critical);
  virtual void EstimateEffect(int precision);
  virtual void OutputEffectHead(int trait, int name_width, int value_width);
  virtual void CalcuHeritability(int trait);
  virtual void CalcuQtlHerit(int trait);
  virtual void CalcuCoeff();
  virtual void OutputHeritability(int precision, int width);
  virtual void OutputVarComp(int precision, int width);
  // Epistatic pairs and triplets of a trait; 0 here.
  virtual int EpiNum(int trait) const;
  virtual int TriNum(int trait) const;
  virtual void PredictSuperior();
  virtual void PrepPredictQtl();
  virtual void PrepEffectTables();
  virtual void FilterEffects();
  virtual void OutputSuperior(int precision, int width);
  virtual void EstimateIndGeno();
  virtual void PrepIndGeno();
  virtual void OutputIndGeno(int precision, int width);
  virtual void OutputConfig(std::ostream& os, int precision);
  // Whether the table of the lowest individual values lists tied values in record order, as the
  // table of the highest does; the single-locus and pair models list them in reverse record
  // order.
  virtual bool LowestTiesInRecordOrder() const { return false; }

  // ---- The run ----
  // One mapping run with the given permutation count (the count of the run's settings, which
  // then reports it): import, scans, effect estimation, prediction and individual values as
  // switched on. Settings that would hang a scan or index out of range are refused first.
  void Run(int permutations);

  // Additive coefficient of a putative QTL at a position (cM from the interval's left marker)
  // for every non-missing record of the trait: the expected QQ minus qq probability given the
  // flanking markers.
  void CalcuPosCoeffA(dvector& out, int trait, int interval, double position) const;

  // ---- Read access for the command line, the tests and the result readers ----
  int TraitNum() const { return _trait_num; }
  // What the run found for a trait (0-based), and for every trait in trait order.
  const TraitRecord& Record(int trait) const;
  const std::vector<TraitRecord>& Records() const { return _records; }
  const intv_slct* Selector() const { return _slct.get(); }

  // ---- One-dimensional scan (mcim_scan1d.cpp) ----
  void Scan1D();
  // Tests every test point of one interval of one trait against the interval's cofactors.
  // Results go to the given lists (F, P without permutations, positions, permutation maxima
  // raised in place, degrees of freedom of the last test) so that intervals can run on
  // several threads at once; they are joined in interval order by Scan1D.
  // Scratch space of one worker of the scan (the permuted residual responses among it), reused
  // from interval to interval.
  struct ScanSpace;
  void ScanInterval(int trait, int interval, const std::vector<ivector>& orders, ScanSpace& space,
                    dvector& f, dvector& p, dvector& distance, dvector& permu_max, double* df1,
                    double* df2) const;
  // The permutation test of an interval's points for a trait group (ScansTraitGroups).
  void ScanIntervalJoint(int trait, int interval, const dvector& walk, ScanSpace& space, dvector& f,
                         dvector& permu_max, double* df1, double* df2) const;
  void CalcuCriticalF();
  void QtlModelSlct();
  void CalcuQtlRange();
  void MergeQtl();
  void EraseQtl(int trait, int k);
  void OutputAllPeaks1D(int precision);
  // The peaks of every trait's profile by the peak rule of SearchPeak that also pass
  // `also_keeps` (the profile, the point, the trait's critical F) when it is given.
  using PeakTest = std::function<bool(const dvector& f, int point, double critical_f)>;
  void SearchProfilePeaks(std::vector<std::vector<Locus>>& peaks, bool against_critical,
                          const PeakTest& also_keeps) const;

  // ---- Effect rows (mcim_effects.cpp) ----
  void OutputQtlPos(int interval, double position, double left, double right, std::ostream& os,
                    int name_width, int value_width, bool with_range) const;
  bool OutputEffect(double estimate, double se, double p, std::ostream& os, int precision,
                    int width) const;
  // Writes, per environment, the prediction, its SE and its P-value (6 decimals); true when
  // any P-value lies below the significance level of the effects.
  bool OutputEffectEnv(const dvector& estimates, const dvector& se, const dvector& p,
                       std::ostream& os, int precision, int width) const;
  void OutputInterval(std::ostream& os, int width, int interval) const;
  // An all-peaks text of a scan over `dimension` loci (result_text/all_peaks_text.h), each
  // locus written as the effect rows write it.
  std::string ComposeAllPeaks(int dimension, double critical_f, const std::vector<PeakRow>& peaks,
                              int precision) const;
  // The columns every single-locus effect table starts with: QTL, interval, position, range,
  // and the additive effect with its SE and P value.
  static void OutputEffectHeadA(std::ostream& head, int name_width, int value_width);
  // Keeps a QTL's row in the trait's effect table when one of its effects is significant,
  // records the flag, and empties the row for the next QTL.
  void KeepEffectRow(int trait, std::ostringstream& row, bool significant);
  // Name and value widths of the effect tables for this data set and precision (the width
  // rule of result_text/effect_head.h).
  int NameWidth() const;
  static int ValueWidth(int precision);
  // One cell group per environment: the label followed by the environment's number (AE1, AE2,
  // ...), "SE" and "P-Value".
  void OutputEffectHeadEnv(const std::string& label, std::ostream& head, int value_width) const;

  // The effects that effect estimation fits in one mixed model per trait, and where their
  // estimates stand (effects/effect_fit.h).
  using EffectDesign = ::EffectDesign;
  using EffectLayout = ::EffectLayout;
  // Fits every trait's mixed model with the QTL's additive (and dominance) columns and the
  // pairs' epistatic columns, each with its environment interaction when asked, and fills the
  // estimates, P values, significance marks and both effect tables; then the trait's
  // heritabilities (CalcuHeritability).
  void FitEffects(int precision, const EffectDesign& design);
  // The estimate and P-value lists of one kind of environment interaction of one trait (per
  // effect, per environment).
  using EnvList = std::vector<dvector>;
  using EnvLists = std::array<EnvList*, 2>;
  // The interaction lists of QTL effects (kind 0 AE, 1 DE) and of pair effects (0 AAE, 1 ADE,
  // 2 DAE, 3 DDE).
  EnvLists QtlEnvLists(int trait, int kind);
  EnvLists PairEnvLists(int trait, int kind);
  // Sizes every effect list to the trait count; the interaction lists only for the effects of
  // the design, the others stay empty.
  void SizeEffectLists(const EffectDesign& design);
  // Fits the trait's effect model: Gibbs sampling with the sample size of the settings, or the
  // jackknife (with the environment interactions when asked) when that size is 0.
  void FitEffectModel(mixed_model& model, bool environment, int trait) const;
  // The coding of the interval models for the shared effect fit: the additive and dominance
  // coefficients of a putative QTL, and the trait's environment indicators when asked.
  EffectColumns EffectColumnsOf(int trait, bool environment) const;
  // The fitting road of FitEffectModel.
  FitRoad EffectRoad(int trait, bool environment) const;
  // The rows of the trait's fitted QTL (pair, triplet) effects: each row written, and kept
  // when one of its effects is significant; a triplet's loci in ascending order of their
  // intervals.
  void WriteQtlRows(int trait, const EffectDesign& design, std::ostringstream& row, int precision,
                    int name_width, int value_width);
  void WritePairRows(int trait, const EffectDesign& design, std::ostringstream& row, int precision,
                     int name_width, int value_width);
  void WriteTripletRows(int trait, const EffectDesign& design, std::ostringstream& row,
                        int precision, int name_width, int value_width);
  // Keeps the row (when significant) and its mark, and empties the row for the next effect.
  static void KeepRow(std::ostringstream& row, bool significant, std::vector<std::string>& rows,
                      ivector& marks);

  // ---- Result file (mcim_output.cpp) ----
  void OutputPlotQtl(int trait, std::ostream& os, int precision);
  // The whole result file of the interval-mapping models: header, the block of every trait with
  // its QTL, pair and triplet sections, configuration section. The dominance forms add the
  // heterosis texts of the records (with_heterosis), the full two-locus forms those of the pairs
  // as well (with_epi_heterosis).
  void WriteResult(std::ostream& os, int precision, bool plot_interval, bool plot_qtl,
                   bool with_heterosis, bool with_epi_heterosis);
  // Trait t's block from its record, with its number, name and plot sections (the selector's
  // when plot_interval, the scans' when plot_qtl); `parts` as in RecordTraitBlock.
  TraitBlock RecordBlock(int t, bool plot_interval, bool plot_qtl, const BlockParts& parts);
  // The plot sections of the pair and triplet scans, after "_plot_QTL"; none in the root.
  virtual void OutputInteractionPlots(int trait, std::ostream& os);
  // The configuration section; with_triplets adds the sentences of the triplet stage.
  void WriteConfig(std::ostream& os, int precision, bool with_triplets);

  // ---- Heritabilities and variance components (mcim_heritability.cpp) ----
  void CalcuVarComp(int trait);
  // Sizes the per-trait variance-component and heritability lists to the trait count, filled
  // with 0.0 (the per-QTL and per-pair lists empty); effect estimation calls it before its
  // first trait.
  void SizeHeritLists();
  // The variance-components text of every trait (the body of OutputVarComp); with_dominance adds
  // Q^2(D) after Q^2(A), and Q^2(DE) after Q^2(AE) with several environments.
  void ComposeVarComp(int precision, int width, bool with_dominance);
  // The variance-components text of one trait's record: the shares of V(P), then the QTL totals
  // when the trait has a QTL table (the text of ComposeVarComp and of the trait-group models).
  std::string QtlVarCompText(const TraitRecord& record, int precision, int width,
                             bool with_dominance) const;
  // One cell of a variance share in the "_variance_components" text: the share, or "NA"
  // right-aligned in the cell when the design cannot estimate it (a NaN share).
  static void OutputVarShare(std::ostream& os, double share, int width);
  // Whether every one of those lists holds an entry per trait.
  bool HeritListsSized() const;
  // The "_QTL_heritability" text of every trait with QTL and kept effect rows: the heading "QTL"
  // and the given labels, then for every QTL whose row was kept its interval label and the
  // value cells that values writes (trait, QTL index).
  void ComposeQtlHeritText(int precision, int width, const std::vector<std::string>& labels,
                           const std::function<void(std::ostream&, int, int)>& values);
  // The labels of an interaction heritability: "q^2(ae)", then "q^2(ae1)" ... "q^2(aeE)".
  std::vector<std::string> EnvHeritLabels(const std::string& kind) const;

  // ---- Superior genotypes (mcim_superior.cpp) ----
  // One trait's genotypic value as the terms of its effects over a genotype of `loci` codes:
  // A and D of QTL i at locus i, then AAA of each triplet, then AA, AD, DA and DD of each pair
  // at the loci of their index lists.
  static SuperiorSearch::GenotypeValue GenoValueTerms(int loci, const dvector& A, const dvector& D,
                                                      const dvector& AA, const dvector& AD,
                                                      const dvector& DA, const dvector& DD,
                                                      const std::vector<ivector>& pair_index,
                                                      const TripletTerms& triplets = {});
  // One trait's genotypic value of a genotype (one code per prediction locus).
  double CalcuGenoValue(const ivector& codes, const dvector& A, const dvector& D, const dvector& AA,
                        const dvector& AD, const dvector& DA, const dvector& DD,
                        const std::vector<ivector>& pair_index,
                        const TripletTerms& triplets = {}) const;
  // The effects of every trait that a prediction or individual-value step takes: the general
  // effects of the records (A, D, AA, AD, DA, DD and the triplet models' AAA), or the effects
  // of one environment.
  struct GeneralColumns {
    TraitColumn<dvector> A, D, AA, AD, DA, DD, AAA;
  };
  GeneralColumns GeneralEffectColumns() const;
  // The genotypic value of a fixed genotype (P1, P2) of every trait under the effects, into the
  // general entry (env < 0) or that of environment env of each record.
  void CalcuParentValue(const PredictionField<ivector>& genotype, const GeneralColumns& effects,
                        const PredictionField<double>& value, int env);
  // The homozygous genotype of highest (lowest) value of every trait, from the start genotype.
  void SearchSuperiorLine(const PredictionField<ivector>& start, const GeneralColumns& effects,
                          const PredictionField<double>& value,
                          const PredictionField<ivector>& genotype, int env, bool highest);
  // The search of every trait: from the start genotype, search(value of its genotypes,
  // genotype) changes the genotype in place and returns its value; both go to the entries of
  // environment env (env < 0: general). Effect tables that do not cover the traits are refused
  // with a message naming who.
  void SearchGenotype(
      const PredictionField<ivector>& start, const GeneralColumns& effects,
      const PredictionField<double>& value, const PredictionField<ivector>& genotype, int env,
      const std::function<double(const SuperiorSearch::GenotypeValue&, ivector&)>& search,
      const char* who);
  // P1, P2 and the two superior lines under the effects, general (env < 0) or of environment
  // env.
  void PredictLines(const GeneralColumns& effects, int env);
  // The genotypic value of trait t's genotype terms under the effects.
  SuperiorSearch::GenotypeValue TraitValueTerms(int trait, int loci,
                                                const GeneralColumns& effects) const;
  // Zeroes every general (interaction) estimate that is not significant at the level of the
  // effects; keep_at_level keeps an estimate whose P-value equals the level.
  void FilterGeneralEffects(bool keep_at_level);
  int CmpGenoValue(int old_code, double old_value, double& new_value, bool highest) const;
  int QtlNum(int trait) const;
  void GenoClassLabel(int code, std::ostream& os, int width) const;
  void OutputLabelNum(const std::string& label, std::ostream& os, int width, int number) const;

  // ---- Individual genotypic values (mcim_indgeno.cpp; the shared step of
  // record/individual_values.h) ----
  void SelectRecords(int trait, int environment, ivector& records, int& count) const;
  // The genotypic values of every trait's selected records under the effects, with every QTL's,
  // pair's and triplet's contribution: the general table (env < 0) or that of environment env
  // of each record.
  void CalcuIndGenoValue(const GeneralColumns& effects, int env);
  // Ranks the general table (env < 0) or that of environment env of every trait.
  void SortGenoValue(int env);
  // The design of the individual values of a trait (or, in the trait-group models, of a
  // group): its QTL, pairs and triplets and the model's coefficients at a locus.
  IndGeno::Design IndGenoDesign(int trait) const;
  // The layout of the model's text: loci labelled by chromosome and interval number, ties
  // among the lowest as LowestTiesInRecordOrder says.
  IndGeno::Layout IndGenoLayout(int precision, int width) const;
  void OutputQtlLabel(int interval, std::ostream& os, int width) const;
  void OutputQtlPairLabel(int interval_i, int interval_j, std::ostream& os, int width) const;
  // The label c1-j1^c2-j2^c3-j3 of a triplet's three intervals in one cell.
  void OutputTripletLabel(int interval_1, int interval_2, int interval_3, std::ostream& os,
                          int width) const;
  void OutputGenoRows(const IndGeno::Lists& lists, int first, int stop, std::ostream& os, int width,
                      bool descending, bool display_order = true) const;

 protected:
  // ---- Test columns of a putative QTL, shared by the model families ----
  // The additive column (CalcuPosCoeffA), then with dominance the dominance column
  // (CalcuPosCoeffD); with environment each times every environment indicator of the trait's
  // records: A x E1 ... A x EE, then D x E1 ... D x EE.
  void QtlTestColumns(int trait, int interval, double position, bool dominance, bool environment,
                      matrix& out) const;
  // The dominance coefficient 0.5 x (P(Qq) - P(QQ) - P(qq)) of a putative QTL for every
  // non-missing record of the trait (or group), given the flanking markers: the body of the
  // dominance models' CalcuPosCoeffD.
  void DominanceCoeff(dvector& out, int trait, int interval, double position) const;

  // Writes a stage text of the run to the standard output, followed by two line ends.
  static void StageText(const char* text);
  // Every trait's environment design in the order of the data file's environments (column k
  // is environment k + 1 of the file). A trait without records in one of the environments is
  // refused, with a message naming the trait, the environment and the model (who).
  void ImportEnvDesigns(const char* who);
  // Whether replications enter the base model as blocks (asked for, and more than one).
  bool RepBlocks() const;
  // The refusal of a permutation count that does not resolve the level of putative QTL.
  static const char* const kTooFewPermutations;

  // ---- The loci of a trait as records (none for a trait beyond the lists) ----
  // The QTL of a trait in list order, and their replacement (their coefficient blocks stay).
  const std::vector<Locus>& QtlLoci(int trait) const;
  void SetQtlLoci(int trait, const std::vector<Locus>& loci);
  // Every peak of a trait's profile when all peaks are shown, and their replacement.
  const std::vector<Locus>& AllPeakLoci(int trait) const;
  void SetAllPeakLoci(int trait, const std::vector<Locus>& loci);
  // The epistatic pairs of a trait in list order, and their replacement (their coefficient
  // blocks stay).
  const std::vector<LocusPair>& EpiPairs(int trait) const;
  void SetEpiPairs(int trait, const std::vector<LocusPair>& pairs);

  // ---- Run objects ----
  const data* _data = nullptr;       // the population, not owned
  std::unique_ptr<intv_slct> _slct;  // the selector, owned
  AnalysisSettings _settings;        // the settings of the run

  // ---- Counts (ImportData) ----
  int _trait_num = 0;
  int _rep_num = 0;
  int _env_num = 0;
  int _permu_num = 0;

  // ---- Per-trait observations (ImportData): one row per non-missing record ----
  ivector _obs_num;
  std::vector<dvector> _y;
  std::vector<matrix> _x_pop;
  std::vector<matrix> _x_rep;  // only when replications are blocks
  std::vector<matrix> _x_env;  // only with more than one environment

  ivector _intervals;  // the selector's interval list

  // ---- What the run found, one record per trait (sized by ImportData) ----
  std::vector<TraitRecord> _records;

  double _coeff_var_a = 0.0;  // Va, variance of the additive genotype coefficient
  double _coeff_var_d = 0.0;  // Vd, variance of the dominance genotype coefficient
};
