// The interval-triplet selector of the triplet interaction models: after the pair stage it tests
// interval triplets for additive-by-additive-by-additive interaction against the trait's
// cofactor intervals and selected pairs, keeps the significant local maxima of the triplet F
// array, thins them by stepwise selection, and hands the triplet stage its candidate triplets
// (the support box of every selected triplet) and the cofactor blocks of the selected triplets.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "selection/intv_slct_i.h"

class intv_slct_T : public virtual intv_slct_I {
 public:
  // The complete selector of a run: builds the shared selector root with the population, which
  // stays the caller's.
  intv_slct_T(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived selector, whose constructor builds the shared root itself.
  intv_slct_T();

 public:
  ~intv_slct_T() override;

  // The triplet stage of every trait: Scan3D, CalcuCriticalF3D, SearchPeak3D, ModelSlct3D. Needs
  // the one-dimensional selection and the pair stage to have run.
  void IntervalSlct3D() override;
  // Per trait three parallel lists: every interval triple (ascending) of the support box of
  // every selected triplet, sorted by first, second, third interval, without repeats.
  void GetCandidateTriplets(std::vector<std::vector<ivector>>& out) const override;
  // The blocks of the trait's selected triplets that do not lie on the tested triplet (a, b, c).
  // False when the trait has no selected triplet. Safe to call from several threads at once.
  bool GetCofactorsTriplet(int trait, int a, int b, int c, matrix& out) const override;
  // The pair selector's sections, then "_plot_interval_triplet_interaction".
  void OutputResult(int trait, std::ostream& os, int precision) const override;

  // ---- Own virtual operations ----
  // F test of every interval triplet of every trait drawn from one run of candidate pairs.
  virtual void Scan3D();
  // Block of the interval triplet (a, b, c): A_L(a).A_L(b).A_L(c), A_R(a).A_R(b).A_R(c).
  virtual void TripletCoeff(int trait, int a, int b, int c, matrix& out) const;
  // Stepwise selection among each trait's selected triplets.
  virtual void ModelSlct3D();

  // ---- Steps of the triplet stage ----
  // Critical F per trait: from the permutation maxima, or the q-value FDR rule.
  void CalcuCriticalF3D();
  // Cells at or above the critical F not exceeded within two intervals along every axis, of
  // intervals pairwise neither equal nor adjacent; their blocks.
  void SearchPeak3D();
  // Axis A (distinct first intervals of the candidate pairs) and axis B (distinct second ones).
  void PrepareTripletAxes(int trait);
  // From position k, the run of candidate pairs whose first intervals climb by at most 1: its
  // first intervals (list A) and second intervals (list B), ascending without repeats; k is
  // left at the first pair not taken.
  void NextIntervalRun(int trait, int& k, ivector& A, ivector& B) const;
  // Whether a step down (up) along the axis from position i would leave the chromosome or skip
  // an interval.
  bool IsAxisLeftEnd(const ivector& axis, int i) const;
  bool IsAxisRightEnd(const ivector& axis, int i) const;

  // ---- Read access for the tests ----
  // F of the cell (position i on axis A, j on axis B, interval position k); 0.0 where no test
  // ran.
  double F3D(int trait, int i, int j, int k) const;
  const std::vector<ivector>& PairAxes(int trait) const { return _pair_axes[trait]; }
  const std::vector<ivector>& SelectedTriplets(int trait) const { return _slct_triplets[trait]; }
  double CriticalF3D(int trait) const { return _critical_f_value_3d[trait]; }

  // The most cells of the triplet F array one trait may hold in memory. A scan that would test
  // more is refused before it starts.
  static constexpr long long kMaxTripletCells = 100000000;

 protected:
  // Per trait: the candidate pairs of the pair stage (first, second interval) and the two axes.
  std::vector<std::vector<ivector>> _cand_pairs;
  std::vector<std::vector<ivector>> _pair_axes;
  // Per trait, the F value of every tested cell in test order (runs without permutations), the
  // partner of _p_value_3d for the false-discovery-rate rule.
  std::vector<dvector> _f_tested_3d;
};
