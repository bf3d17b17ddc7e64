// The root of the SNP mapping models: every marker interval (walk mode) or every marker
// (marker mode) is tested for a QTL against a background of the trait's design blocks only,
// without cofactors; the peaks of the F profile are reduced by stepwise selection and the QTL
// kept get additive effects and heritabilities from the mixed linear model.
//
// Where the operations are defined:
//   snp/mk_slct.cpp          construction, Run, ImportData, CreateHend3, CalcuPosCoeff,
//                            DelElements
//   snp/mk_slct_scan1d.cpp   the one-dimensional scan (GenomeScan1D, GetScanIntervals, Scan1D,
//                            ScanInterval, ScanMarker, DelPermuObs)
//   snp/mk_slct_select.cpp   critical values, peaks, QTL selection, missing observations
//   snp/mk_slct_effects.cpp  effect estimation (the coding and road of the shared effect fit),
//                            variance components and heritabilities
//   snp/mk_slct_output.cpp   the per-trait texts and the result file
//   snp/mk_slct_env_design.cpp  the environment designs of the environment models
//   snp/mk_slct_superior.cpp the superior-genotype prediction
//   snp/mk_slct_indgeno.cpp  the genotypic values of the individuals
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "effects/effect_fit.h"
#include "numerics/matrix.h"
#include "numerics/superior_search.h"
#include "record/individual_values.h"
#include "record/prediction_field.h"
#include "record/trait_record.h"
#include "result_text/all_peaks_text.h"
#include "result_text/variance_text.h"
#include "settings/analysis_settings.h"

class data;
class Hend3_ST;
class mixed_model;

class mk_slct {
 public:
  // The effect lists that the prediction stages read, each [locus] for one trait: the main
  // effects of the records, or main effects plus the interaction terms of one environment.
  struct EnvEffects;
  struct EffectSet {
    const std::vector<TraitRecord>* records = nullptr;  // the main effects
    const EnvEffects* in_env = nullptr;                 // else the effects in one environment
    // The list of trait t of kind 0 A, 1 D, 2 AA, 3 AD, 4 DA, 5 DD or 6 AAA; empty when the
    // trait has none.
    const dvector& List(int kind, int t) const;
  };

  // The model of a run with the run's settings; the population stays the caller's.
  mk_slct(const data* pop, const AnalysisSettings& settings);
  mk_slct(const mk_slct&) = delete;
  mk_slct& operator=(const mk_slct&) = delete;

  // ---- Virtual operations, in slot order ----
  virtual ~mk_slct();
  // The whole result file: header, one block per trait, configuration section.
  virtual void OutputResult(std::ostream& out, int precision, int width, bool, bool plots);
  // A Henderson III object with the trait's values and design blocks: plain when
  // permutations <= 0, a permutation test object otherwise.
  virtual std::unique_ptr<Hend3_ST> CreateHend3(int trait, int permutations) const;
  // The search stage: here the one-dimensional scan.
  virtual void GenomeScan();
  // Coefficient columns of a putative QTL pos cM right of the interval's left marker, and the
  // observations of the trait whose genotype at that marker is missing. Reads the model only
  // (the scan calls it from several threads).
  virtual ivector CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const;
  // Dominance coefficient column; nothing in the root.
  virtual void CalcuPosCoeffD(dvector& out, int trait, int interval, double pos) const;
  virtual void EstimateEffect(int precision);
  virtual void CalcuHeritability(int trait);
  virtual void OutputTexts(int precision, int width);
  virtual void OutputVarComp(int precision, int width);
  virtual void OutputEffectTable(std::ostream& out, int trait, int precision, int width);
  virtual void OutputEffectHead(std::ostream& out, int trait, int w, int v);
  virtual void OutputHeritability(std::ostream& out, int trait, int precision, int width);
  virtual int EpiNum(int trait) const;
  virtual int TriNum(int trait) const;

  // ---- The run ----
  // Imports the data, scans, estimates the effects and composes the texts. Calling it again
  // starts the run afresh.
  void Run(int permutations);
  void ImportData(int permutations);
  // With several environments, every trait's environment design with one column per
  // environment of the data file, in the file's order; a trait without records in one of the
  // environments is refused, naming the trait and the environment.
  void ImportEnvDesigns();

  // ---- One-dimensional scan ----
  void GenomeScan1D();
  void GetScanIntervals(ivector& out);
  void Scan1D();
  // Drops the values n_t - 1, ..., n_t - count from every permutation list of the trait: each
  // list stays a random order of the count fewer observations.
  void DelPermuObs(std::vector<ivector>& orders, int trait, int count) const;
  // The elements of in at the positions not listed in drop (ascending, no repeats).
  static void DelElements(const dvector& in, const ivector& drop, dvector& out);
  // The rows not listed in drop of every column of in; raises "Invalid covariate matrix!
  // mk_slct::DelElements" for a matrix without columns.
  static void DelElements(const matrix& in, const ivector& drop, matrix& out);
  // The test points of an interval of the given length at the walk speed: 0, w, 2w, ...
  // below the length, none within the same-position distance of the right marker.
  static void WalkPositions(double length, double walk_speed, dvector& out);

  // ---- Critical values, peaks and selection ----
  void CalcuCriticalF();
  // Fills the locus list `peaks` of every trait's record with the peaks of its profile.
  void SearchPeak(std::vector<Locus> QtlLoci::*peaks, bool use_critical);
  // The scan intervals and the positions of a locus list.
  static ivector LocusIntervals(const std::vector<Locus>& loci);
  static dvector LocusPositions(const std::vector<Locus>& loci);
  void QtlModelSlct();
  void FindMissObs();

  // ---- Effects and heritabilities ----
  std::unique_ptr<mixed_model> CreateMixedModel(int trait, const ivector& drop) const;
  void CalcuVarComp(int trait);
  void CalcuCoeff();
  void CalcuQtlHerit(int trait);
  void CalcuQtlHeritGE(int trait);

  // ---- Texts ----
  void OutputQtlTexts(int precision, int width);
  void OutputQtlPos(int interval, double pos, std::ostream& out, int w, int v, bool range) const;
  bool OutputEffect(double estimate, double se, double p, std::ostream& out, int precision,
                    int v) const;
  // One estimate triple per environment; true when any P-value is below the level of
  // putative QTL.
  bool OutputEffects(const dvector& estimates, const dvector& ses, const dvector& ps,
                     std::ostream& out, int precision, int v) const;
  void OutputInterval(std::ostream& out, int w, int interval) const;
  void OutputPlotInterval(int trait, std::ostream& out, int precision) const;
  void OutputPlotQtl(int trait, std::ostream& out, int precision) const;
  void OutputConfig(std::ostream& out, int precision) const;
  void OutputAllPeaks1D(int precision);
  // An all-peaks text of a scan over `dimension` SNPs (result_text/all_peaks_text.h), each SNP
  // written as the effect rows write it.
  std::string ComposeAllPeaks(int dimension, double critical_f, const std::vector<PeakRow>& peaks,
                              int precision) const;
  // The width of the marker-name cells: twice the longest marker name plus 5, at least 12.
  int NameWidth() const;

  // ---- Superior genotypes (mk_slct_superior.cpp) ----
  void PredictSuperior();
  void PrepPredictQtl();
  void PrepEffectTables();
  void PrepEffectTablesGE();
  void FilterEffects();
  void FilterEffectsGE();
  int QtlNum(int trait) const;
  // out = main, plus in every locus the environment term of environment env (one trait).
  static void EffectsInEnv(int env, const dvector& main, const std::vector<dvector>& by_env,
                           dvector& out);
  // The effect lists of every kind in one environment, [trait][locus], for the routines that
  // take an EffectSet.
  struct EnvEffects {
    std::vector<dvector> A, D, AA, AD, DA, DD, AAA;
    EffectSet Set() const { return {nullptr, this}; }
  };
  // out = the filtered effects plus their interaction terms with environment env.
  void AllEffectsInEnv(int env, EnvEffects& out) const;
  // One trait's genotypic value as the terms of its effect lists over a genotype of `loci`
  // codes; pairs and triplets name their loci by rows of prediction-locus indices.
  static SuperiorSearch::GenotypeValue GenoValueTerms(int loci, const dvector& A, const dvector& D,
                                                      const dvector& AA, const dvector& AD,
                                                      const dvector& DA, const dvector& DD,
                                                      const std::vector<ivector>& pairs,
                                                      const dvector& AAA,
                                                      const std::vector<ivector>& triplets);
  // The genotypic value of one genotype (one code per prediction locus) from one trait's
  // effect lists; pairs and triplets name their loci by rows of prediction-locus indices.
  static double CalcuGenoValue(const ivector& genotype, const dvector& A, const dvector& D,
                               const dvector& AA, const dvector& AD, const dvector& DA,
                               const dvector& DD, const std::vector<ivector>& pairs,
                               const dvector& AAA, const std::vector<ivector>& triplets);
  // The genotypic value of a fixed line (P1, P2) of every trait under the effects, into the
  // general entry (env < 0) or that of environment env of each record.
  void CalcuLineValue(const PredictionField<ivector>& line, const EffectSet& effects,
                      const PredictionField<double>& value, int env);
  // The homozygous genotype of highest (lowest) value of every trait from the start line.
  void SearchSuperiorLine(const PredictionField<ivector>& start, const EffectSet& effects,
                          const PredictionField<double>& value,
                          const PredictionField<ivector>& genotype, int env, bool highest);
  // P1, P2 and the two superior lines under the effects, general (env < 0) or of environment
  // env.
  void PredictLines(const EffectSet& effects, int env);
  // One step of the line search: 3 (a tie of the homozygotes) when the values are equal, the
  // other homozygote when the new value is better, else the old code with the old value.
  static int CmpGenoValue(int code, double old_value, double& new_value, bool highest);
  static void GenoClassLabel(int code, std::ostream& out, int width);
  static void OutputLabelNum(const std::string& label, int number, std::ostream& out, int width);
  void OutputSuperior(int precision, int width);

  // ---- Genotypic values of the individuals (mk_slct_indgeno.cpp) ----
  void EstimateIndGeno();
  void PrepIndGeno();
  // The trait's records (all when env is negative, else those of the env-th environment of
  // the data file), ascending.
  void RecordsInEnv(int trait, int env, ivector& records, int& count) const;
  // The values of every trait's listed records under the effects, with every QTL's, pair's and
  // triplet's contribution: the general lists (env < 0) or those of environment env of each
  // record.
  void CalcuIndGenoValue(const EffectSet& effects, int env);
  void SortGenoValue(int env);
  // The design of a trait's individual values: its QTL, pairs and triplets and the model's
  // coefficients at a locus (record/individual_values.h).
  IndGeno::Design IndGenoDesign(int trait) const;
  void OutputIndGeno(int precision, int width);
  // The rows of one listing: descending with ties in record order, ascending in sorted order.
  void OutputGenoRows(const IndGeno::Lists& lists, int start, int stop, std::ostream& out,
                      int width, bool descending) const;
  void OutputQtlLabel(int locus, std::ostream& out, int width) const;
  void OutputQtlPairLabel(int locus1, int locus2, std::ostream& out, int width) const;
  void OutputQtlTripletLabel(int locus1, int locus2, int locus3, std::ostream& out,
                             int width) const;

  // ---- Results read by the tests and the writers ----
  int TraitNum() const { return _trait_num; }
  bool WalkMode() const { return _walk_mode; }
  // What the run found for one trait, and the number of records (one per trait).
  const TraitRecord& Record(int trait) const;
  const std::vector<TraitRecord>& Records() const { return _records; }
  int RecordCount() const { return static_cast<int>(_records.size()); }
  double CoeffA() const { return _coeff_a; }
  double CoeffD() const { return _coeff_d; }
  const std::vector<matrix>& EnvDesigns() const { return _x_env; }

 protected:
  // For the classes that hold the root as a virtual base: the most derived class builds it.
  mk_slct();

  // Effect estimation shared by every class: per QTL the A column (and its environment block
  // when environment), then, with dominance, per QTL the D column (and its block), then the
  // pairs' and triplets' columns that the design adds (pair kinds, triplets), each a random
  // component, fitted by the shared effect fit; then every trait's heritabilities and the texts.
  void EstimateSingleLocus(int precision, bool dominance, bool environment,
                           EffectDesign design = {});
  // The marker coding of the shared effect fit: the additive and dominance coefficients of a
  // locus over the trait's records not missing at the QTL, and the environment indicators of
  // those records (the caller's, when given).
  EffectColumns EffectColumnsOf(int trait, const matrix* environments) const;
  // The fitting road: Gibbs sampling, or the jackknife predicting the random effects.
  FitRoad EffectRoad(int trait) const;
  // The heritabilities of one locus's environment terms: its share in each environment,
  // x_e^2 c / ((E - 1) V(P)), after the total over the environments.
  static dvector EnvShares(const dvector& effects, int env_num, double coeff, double vp);
  // The coefficient columns of a putative QTL in several environments: the additive column
  // (and, with dominance, then the dominance column) times each environment indicator; the
  // records of the trait missing at the interval's left marker.
  ivector EnvCoeffBlock(int trait, int interval, double pos, bool dominance, matrix& out) const;
  // The single-locus effect table, its header and the heritability table, with the dominance
  // columns when dominance.
  void WriteEffectTable(std::ostream& out, int trait, int precision, bool dominance);
  void WriteEffectHead(std::ostream& out, int w, int v, bool dominance) const;
  void WriteHeritability(std::ostream& out, int trait, int width, bool dominance) const;
  // Every trait's variance text: the shares of V(P), then the heritability totals of the tables
  // that have rows (QTL, with dominance their D share; pairs; triplets; then the environment
  // shares of each). The totals lines stand in the text of a trait with QTL rows, and with
  // `totals_always` (the models with pairs) in every trait's text.
  void WriteVarComp(int precision, int width, bool dominance, bool totals_always = false);
  // The heritability totals of a trait, in heading order.
  HeritTotals VarCompTotals(const TraitRecord& record, bool dominance) const;

  // The whole result file: header, the block of every trait, configuration section. `plots`
  // writes a trait's plot sections; none when it is empty.
  void WriteResult(std::ostream& out, const std::function<void(int, std::ostream&)>& plots);

  // The refusal of a permutation count too small for the level of putative QTL.
  static const char* const kTooFewPermutations;

  // Writes a stage text to the standard output, followed by an empty line.
  static void StageText(const char* text);
  // Whether replications enter the tests and effect models as a design block.
  bool RepBlocks() const;
  // The additive coefficient of a putative QTL pos cM right of the interval's left marker.
  void CalcuPosCoeffA(dvector& out, int trait, int interval, double pos) const;
  // Henderson III object of the trait over the observations not listed in drop (with its own
  // copies of the shortened values and blocks, which it keeps alive).
  std::unique_ptr<Hend3_ST> CreateHend3Without(int trait, const ivector& drop,
                                               int permutations) const;
  // The first three lines of a trait's variance-components text: the population mean and the
  // phenotypic variance, then the labels and values of the genotypic and residual shares.
  void VarCompLines(std::ostream& text, int trait, int width) const;

  // Run data and per-trait working data.
  const data* _data = nullptr;
  AnalysisSettings _settings;
  int _trait_num = 0;
  int _rep_num = 1;
  int _env_num = 1;
  int _interval_num = 0;
  bool _walk_mode = false;
  ivector _intervals;
  std::vector<ivector> _miss_obs;
  ivector _obs_num;
  std::vector<dvector> _y;
  std::vector<matrix> _x_pop;
  std::vector<matrix> _x_rep;
  std::vector<matrix> _x_env;
  int _permu_num = 0;

  // The intervals that the one-dimensional scan visits.
  ivector _scan_intervals;

  // What the run found, one record per trait.
  std::vector<TraitRecord> _records;

  // The effect kinds the run estimates beside A: dominance, the environment terms of A and of
  // D, the pair kinds AD, DA, DD and their environment terms, and the environment term of AAA.
  // The records leave the fields of the other kinds empty.
  bool _has_d = false;
  bool _has_ae = false;
  bool _has_de = false;
  bool _has_ad = false;
  bool _has_ade = false;
  bool _has_aaae = false;

  // Variances of the additive and dominance genotype coefficients of the population.
  double _coeff_a = 0.0;
  double _coeff_d = 0.0;

  // Superior genotypes and the genotypic values of the records are the records' superior and
  // individuals: the prediction loci _pred_interval, the parental lines _line_p1, _line_p2
  // (code 0 resp. 1 at every locus) and the loci of every pair and triplet _pred_pair,
  // _pred_triplet as superior.pred_interval, pred_code_p1, pred_code_p2, pred_pair,
  // pred_triplet; _p1_value, _p2_value, _sl_plus_value, _sl_plus_geno ... as superior.p1_value,
  // p2_value, sl_plus_value, sl_plus_code ... and their forms of every environment as the
  // fields ..._env[e]; the labels _ind_label, the order lists _ind_order (row 0 ascending,
  // row 1 for the descending listing), _ind_value and the contributions _ind_qtl_value,
  // _ind_epi_value, _ind_tri_value as individuals.ind_label, ind_records, ind_value,
  // ind_qtl_part, ind_epi_part, ind_tri_part, and their forms of every environment as the
  // fields ..._env[e] (following the environment's own records).
};
