// The interval-pair selector of the additive epistasis models: after the one-dimensional
// selection it tests every pair of marker intervals for additive-by-additive interaction against
// the trait's cofactor intervals, keeps the significant local maxima of the pair F surface,
// thins them by stepwise selection, and hands the epistasis stage its candidate pairs and the
// cofactor blocks of the selected pairs.
#pragma once

#include <ostream>
#include <vector>

#include "selection/intv_slct.h"

class intv_slct_I : public virtual intv_slct {
 public:
  // The complete selector of a run: builds the shared selector root with the population, which
  // stays the caller's.
  intv_slct_I(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived selector, whose constructor builds the shared root itself.
  intv_slct_I();

 public:
  ~intv_slct_I() override;

  // The pair stage of every trait: Scan2D, CalcuCriticalF2D, SearchPeak2D, ModelSlct2D. Needs
  // the one-dimensional selection to have run.
  void IntervalSlct2D() override;
  // Per trait two parallel lists (first < second) of the interval pairs inside the support
  // rectangle of every selected pair, sorted by (first, second), without repeats.
  void GetCandidatePairs(std::vector<std::vector<ivector>>& out) const override;
  // The blocks of the trait's selected pairs that lie away from the tested pair (a, b). False
  // when the trait has no selected pair. Safe to call from several threads at once.
  bool GetCofactorsPair(int trait, int a, int b, matrix& out) const override;
  // The "_plot_interval" section (two decimals) and the pair F matrix of the trait.
  void OutputResult(int trait, std::ostream& os, int precision) const override;

  // ---- Own virtual operations ----
  // F test of every interval pair of every trait against the trait's cofactor intervals.
  virtual void Scan2D();
  // Block of the interval pair (a, b): A_L(a).A_L(b), A_R(a).A_R(b).
  virtual void PairCoeff(int trait, int a, int b, matrix& out) const;
  // Pairs at or above the critical F not exceeded within two intervals on either axis, of
  // intervals that are neither equal nor adjacent; their blocks.
  virtual void SearchPeak2D();
  // Critical F per trait: from the permutation maxima, or the q-value FDR rule.
  virtual void CalcuCriticalF2D();
  // Stepwise selection among each trait's selected pairs.
  virtual void ModelSlct2D();

 protected:
  // Whether a flanking marker of interval x lies on a flanking marker of interval y (distance
  // 0) and whether one lies closer than the testing window; both intervals on one chromosome.
  void IntervalNearness(int x, int y, bool* touching, bool* within) const;
  // Whether a trait's permuted responses are one value per record, so that one set of residual
  // responses can serve every thread of the permuted pair scan; selectors of several traits
  // answer false and permute within their joint test objects.
  virtual bool SingleResponse() const { return true; }
};
