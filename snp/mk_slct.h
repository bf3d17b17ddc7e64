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
//   snp/mk_slct_effects.cpp  effect estimation, variance components and heritabilities
//   snp/mk_slct_output.cpp   the per-trait texts and the result file
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "numerics/matrix.h"
#include "settings/analysis_settings.h"

class data;
class Hend3_ST;
class mixed_model;

class mk_slct {
 public:
  // The model of a run with the run's settings; the population stays the caller's.
  mk_slct(const data* pop, const AnalysisSettings& settings);
  mk_slct(const mk_slct&) = delete;
  mk_slct& operator=(const mk_slct&) = delete;

 protected:
  // For the models of the family, whose most derived class builds the root with the
  // population and the settings.
  mk_slct() = default;

 public:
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
  void SearchPeak(std::vector<ivector>& idx, std::vector<ivector>& interval,
                  std::vector<dvector>& pos, bool use_critical) const;
  void QtlModelSlct();
  void FindMissObs();

  // ---- Effects and heritabilities ----
  std::unique_ptr<mixed_model> CreateMixedModel(int trait, const ivector& drop) const;
  void CalcuVarComp(int trait);
  void CalcuCoeff();
  void CalcuQtlHerit(int trait);

  // ---- Texts ----
  void OutputQtlTexts(int precision, int width);
  void OutputQtlPos(int interval, double pos, std::ostream& out, int w, int v, bool range) const;
  bool OutputEffect(double estimate, double se, double p, std::ostream& out, int precision,
                    int v) const;
  void OutputInterval(std::ostream& out, int w, int interval) const;
  void OutputPlotInterval(int trait, std::ostream& out, int precision) const;
  void OutputPlotQtl(int trait, std::ostream& out, int precision) const;
  void OutputConfig(std::ostream& out, int precision) const;
  void OutputAllPeaks1D(int precision);
  // The width of the marker-name cells: twice the longest marker name plus 5, at least 12.
  int NameWidth() const;

  // ---- Results read by the tests and the writers ----
  int TraitNum() const { return _trait_num; }
  bool WalkMode() const { return _walk_mode; }
  const std::vector<dvector>& FValues() const { return _f_value; }
  const std::vector<ivector>& TestIntervals() const { return _test_interval; }
  const std::vector<dvector>& TestPositions() const { return _test_pos; }
  const std::vector<dvector>& PermutationMaxima() const { return _permu_max_f; }
  const dvector& CriticalF() const { return _critical_f; }
  const std::vector<ivector>& QtlIntervals() const { return _qtl_interval; }
  const std::vector<dvector>& QtlPositions() const { return _qtl_pos; }
  const std::vector<dvector>& AdditiveEffects() const { return _a_eff; }
  const std::vector<dvector>& AdditiveHeritabilities() const { return _a_herit; }
  double CoeffA() const { return _coeff_a; }
  double CoeffD() const { return _coeff_d; }

 protected:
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
  // Sizes the per-trait effect, heritability and text containers of the QTL for estimation.
  void SizeEffects();
  // The first three lines of a trait's variance-components text: the population mean and the
  // phenotypic variance, then the labels and values of the genotypic and residual shares.
  void VarCompLines(std::ostream& text, int trait, int width) const;
  // Fits the effect model by Gibbs sampling, or by the jackknife when the sample size is 0.
  void FitEffectModel(mixed_model& model, int trait) const;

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
  std::vector<std::vector<matrix>> _qtl_coeff;
  int _permu_num = 0;

  // Scan results.
  std::vector<dvector> _permu_max_f;
  ivector _scan_intervals;
  std::vector<dvector> _f_value;
  std::vector<dvector> _p_value;
  std::vector<ivector> _test_interval;
  std::vector<dvector> _test_pos;
  dvector _df1;
  dvector _df2;
  dvector _critical_p;
  dvector _critical_f;

  // Loci.
  ivector _qtl_num;
  ivector _effect_row_num;
  std::vector<ivector> _all_peak_idx;
  std::vector<ivector> _all_peak_interval;
  std::vector<dvector> _all_peak_pos;
  std::vector<ivector> _qtl_idx;
  std::vector<ivector> _qtl_interval;
  std::vector<dvector> _qtl_pos;

  // Report texts, one per trait.
  std::vector<std::string> _all_peaks_text;
  std::vector<std::string> _qtl_text;
  std::vector<std::string> _var_comp_text;
  std::vector<std::string> _superior_text;
  std::vector<std::string> _ind_geno_text;

  // Variance components and heritability totals per trait.
  dvector _pop_mean;
  dvector _vp;
  dvector _vg_ratio;
  dvector _vge_ratio;
  dvector _ve_ratio;
  dvector _va_ratio;
  dvector _vae_ratio;

  // Additive effects [trait][QTL]; their environment terms [trait][QTL][environment] (the
  // heritability entry of an environment term holds the total first).
  std::vector<dvector> _a_eff;
  std::vector<dvector> _a_p;
  std::vector<dvector> _a_se;
  std::vector<dvector> _a_herit;
  std::vector<std::vector<dvector>> _ae_eff;
  std::vector<std::vector<dvector>> _ae_se;
  std::vector<std::vector<dvector>> _ae_p;
  std::vector<std::vector<dvector>> _ae_herit;

  // Variances of the additive and dominance genotype coefficients of the population.
  double _coeff_a = 0.0;
  double _coeff_d = 0.0;

  // One entry per row of the single-locus effect table.
  std::vector<ivector> _qtl_rows;
};
