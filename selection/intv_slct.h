// The marker-interval selector: the root of the selector family. It tests every marker interval
// once with a Henderson III F test of its marker coefficients, keeps each trait's significant
// intervals as candidates and hands them to the models' scans as cofactors; it also holds the
// data of the pair, triplet, multiway-cross and multiple-trait selectors derived from it.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "numerics/matrix.h"
#include "settings/analysis_settings.h"

class data;
class Hend3_ST;

class intv_slct {
 public:
  // The complete selector of a run with the run's settings. The population data object stays
  // the caller's: the selector only reads it and never deletes it.
  intv_slct(const data* pop, const AnalysisSettings& settings);

 protected:
  // For the base-part constructors of derived selectors: the data object is left unset and the
  // complete object's constructor sets it through the virtual base.
  intv_slct();

 public:
  intv_slct(const intv_slct&) = delete;
  intv_slct& operator=(const intv_slct&) = delete;

  // ---- Virtual operations ----
  virtual ~intv_slct();
  // Interval-pair selection (pair selectors); nothing here.
  virtual void IntervalSlct2D();
  // Interval-triplet selection (triplet selectors); nothing here.
  virtual void IntervalSlct3D();
  // out = a copy of the interval list.
  virtual void GetIntervals(ivector& out) const;
  // Per trait two parallel lists (first, second interval number) of the candidate pairs;
  // nothing here.
  virtual void GetCandidatePairs(std::vector<std::vector<ivector>>& out) const;
  // Per trait three parallel lists of the candidate triplets; nothing here.
  virtual void GetCandidateTriplets(std::vector<std::vector<ivector>>& out) const;
  // Cofactor columns of the selected triplets for a tested triplet; false here.
  virtual bool GetCofactorsTriplet(int trait, int a, int b, int c, matrix& out) const;
  // Cofactor columns of the selected pairs for a tested pair; false here.
  virtual bool GetCofactorsPair(int trait, int a, int b, matrix& out) const;
  // Cofactor columns of the trait's candidate intervals for a tested interval: the testing-
  // window rule. False when the trait has no candidate. Safe to call from several threads at
  // once (it only reads).
  virtual bool GetCofactors(int trait, int interval, matrix& out) const;
  // Profile writers of the multiple-trait selectors; nothing here.
  virtual void OutputResultMV2D(int trait, std::vector<ivector> pairs, std::ostream& os,
                                int precision) const;
  virtual void OutputResultMV(int trait, ivector intervals, std::ostream& os, int precision) const;
  // The trait's "_plot_interval" section.
  virtual void OutputResult(int trait, std::ostream& os, int precision) const;
  // Interval list, trait values, designs and marker coefficients of every trait.
  virtual void Prepare(int permutations);
  // F test of every interval of every trait (with permutation maxima or P values).
  virtual void Scan1D();
  // A Henderson III object holding the trait's values and base blocks: a plain test object
  // when permutations <= 0, a permutation test object otherwise.
  virtual std::unique_ptr<Hend3_ST> NewHend3(int trait, int permutations) const;
  // Coefficient block of an interval: the additive columns of its two flanking markers.
  virtual void IntervalCoeff(int trait, int interval, matrix& out) const;
  // Critical F per trait: from the permutation maxima, or the q-value FDR rule.
  virtual void CalcuCriticalF();
  // Candidates: intervals at or above the critical F not exceeded within two intervals.
  virtual void SearchPeak();
  // Stepwise selection among each trait's candidates.
  virtual void IntervalModelSlct();

  // ---- Plain operations ----
  // The whole one-dimensional selection of a run: Prepare, Scan1D, CalcuCriticalF,
  // SearchPeak, IntervalModelSlct.
  void IntervalSlct(int permutations);

 protected:
  // F test of count blocks of trait t against the trait's base model on all cores, bit for bit
  // the same with any thread count: block_of(t, i, out) gives block i. Fills f_value and, without
  // permutations, *p_out (P values), with permutations *permu_max_out (the largest F of every
  // permutation); the degrees of freedom are those of the last usable test. progress counts the
  // blocks tested over the calls. background: blocks added to every test's base model (they
  // must outlive the call).
  void ScanBlocks(int t, int count, const std::function<void(int, int, matrix&)>& block_of,
                  dvector& f_value, dvector* p_out, dvector* permu_max_out, double* df1_out,
                  double* df2_out, long long& progress,
                  const std::vector<matrix>* background = nullptr) const;
  // Whether replications enter the base model as blocks (asked for, and more than one).
  bool RepBlocks() const;
  // The steps of Prepare that every selector shares: the map's intervals and the population's
  // counts; the per-trait lists sized to the traits, empty; the scan results of an earlier
  // run dropped.
  void TakeCounts(int permutations);
  void SizeTraitLists();
  void ClearScanResults();
  // The interval positions a candidate at interval position p is compared with: up to two
  // intervals on each side, never across a chromosome end.
  void NeighbourIntervals(int position, int* low, int* high) const {
    NeighbourPoints(_intervals, 1, position, low, high);
  }
  // The same window among any test points: ids[p] is the marker at point p's left end, and
  // right_end how many markers further its right end lies (1 for intervals, 0 for markers).
  void NeighbourPoints(const ivector& ids, int right_end, int p, int* low, int* high) const;
  // The candidate peaks of one F profile over the test points ids (numbered as for
  // NeighbourPoints): points at or above the critical F not exceeded within their window.
  ivector ProfilePeaks(const dvector& f, double crit_f, const ivector& ids, int right_end) const;
  // Stepwise selection of trait t among its candidates and their blocks, keeping the chosen.
  void SelectAmongCandidates(int t, ivector& candidates, std::vector<matrix>& blocks) const;
  // The refusal of a permutation count that does not resolve the level of candidate intervals.
  static const char* const kTooFewPermutations;

  // The population of the run, not owned.
  const data* _data = nullptr;
  // The settings of the run: significance level of the candidates, testing window, range
  // factor, replications as blocks.
  AnalysisSettings _settings;

  int _mk_num = 0;     // markers of the map
  int _intv_num = 0;   // marker intervals
  ivector _intervals;  // interval numbers (global number of the left marker), map order

  int _trait_num = 0;
  int _rep_num = 0;
  int _env_num = 0;
  int _permu_num = 0;

  // Per trait: observations, designs (one row per non-missing record) and marker coefficients
  // (one column per marker of the map).
  ivector _obs_num;
  std::vector<dvector> _y;
  std::vector<matrix> _x_pop;
  std::vector<matrix> _x_rep;
  std::vector<matrix> _x_env;
  std::vector<matrix> _coeff_a;
  std::vector<matrix> _coeff_d;

  // Per trait, the one-dimensional interval scan: F (and P without permutations) per
  // interval, the permutation maxima, degrees of freedom and critical values.
  std::vector<dvector> _f_value;
  std::vector<dvector> _p_value;
  std::vector<dvector> _permu_max;
  dvector _df1;
  dvector _df2;
  dvector _crit_p;
  dvector _crit_f;

  // Per trait, the selected candidate intervals (interval-list order) and their blocks.
  std::vector<ivector> _cand;
  std::vector<std::vector<matrix>> _cand_coeff;

  // Per trait, the interval-pair selection (pair selectors): the F matrix (row i, column j for
  // interval positions i < j), P values in test order, permutation maxima, degrees of freedom,
  // critical values, the selected pairs (two parallel lists) and their blocks.
  std::vector<matrix> _f_value_2d;
  std::vector<dvector> _p_value_2d;
  std::vector<dvector> _permu_max_2d;
  dvector _df1_2d;
  dvector _df2_2d;
  dvector _critical_p_value_2d;
  dvector _critical_f_value_2d;
  std::vector<std::vector<ivector>> _slct_pairs;
  std::vector<std::vector<matrix>> _pair_coeff;

  // Per trait, the interval-triplet selection (triplet selectors): the F array over axis A x
  // axis B x interval position, held only where tests ran: _f_row_3d[t][i * |B| + j] is the
  // start in _f_value_3d[t] of the n F values of the cells (i, j, 0 .. n - 1), or -1 when no
  // cell of (i, j) was tested (all 0.0 then). Then P values, permutation maxima, degrees of
  // freedom, critical values, the selected triplets (three parallel lists) and their blocks.
  std::vector<std::vector<long long>> _f_row_3d;
  std::vector<dvector> _f_value_3d;
  std::vector<dvector> _p_value_3d;
  std::vector<dvector> _permu_max_3d;
  dvector _df1_3d;
  dvector _df2_3d;
  dvector _critical_p_value_3d;
  dvector _critical_f_value_3d;
  std::vector<std::vector<ivector>> _slct_triplets;
  std::vector<std::vector<matrix>> _triplet_coeff;

  // Per trait, the selected markers of the multiway-cross selectors (0-based marker numbers).
  std::vector<ivector> _cand_mk;
  // Per trait, the selected marker pairs of the multiway-cross pair selectors (two lists).
  std::vector<std::vector<ivector>> _slct_mk_pairs;
};
