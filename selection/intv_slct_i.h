// The interval-pair selector of the additive epistasis models: after the one-dimensional
// selection it tests every pair of marker intervals for additive-by-additive interaction against
// the trait's cofactor intervals, keeps the significant local maxima of the pair F surface,
// thins them by stepwise selection, and hands the epistasis stage its candidate pairs and the
// cofactor blocks of the selected pairs.
#pragma once

#include <ostream>
#include <vector>

#include "selection/intv_slct.h"
#include "selection/main_effect_projection.h"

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
  // F test of every interval pair of every trait against the trait's cofactor intervals, in an
  // F2 or a backcross the pair's interaction taken beside the main effects of both its
  // intervals (InteractionBlock).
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
  // Scratch space of InteractionBlock, one per thread.
  struct InteractionScratch {
    matrix main_a;
    matrix main_b;
    std::vector<const matrix*> basis;
    MainEffectProjection projection;
  };
  // The block that the pair scan tests for the pair (a, b): the pair block (PairCoeff), where
  // InteractionBesideMainEffects holds with each column replaced by its residual on the trait's
  // base blocks and on the main-effect blocks of both intervals (IntervalCoeff).
  // In an F2 the 1/0/-1 product, though uncorrelated with the codes, carries a main effect of
  // its own interval that the cofactor intervals leave in the residual response into the scan,
  // with a spread that permuting the residual response does not reproduce (the square of a code
  // differs between individuals), so that the scan would pass its level; beside the main effects
  // it cannot. In a backcross the product of the 1/0 (or 0/-1) codes is the code of one locus
  // wherever the other's is 1 (or -1): on its own it tests mostly main effects, so that the scan
  // passes its level at pairs of main-effect QTL, and it misses an interaction without main
  // effects (a product of centred codes), which beside both main effects it tests in full.
  // With centred codes of two classes (doubled haploids, recombinant inbred lines) the product is
  // uncorrelated with both codes and its square constant: the block is tested as it is.
  void InteractionBlock(int trait, int a, int b, InteractionScratch& scratch, matrix& out) const;
  // Whether the pair scan tests interactions beside the main effects of both intervals: with
  // three genotype classes or with uncentred additive codes.
  bool InteractionBesideMainEffects() const;
  // Whether a flanking marker of interval x lies on a flanking marker of interval y (distance
  // 0) and whether one lies closer than the testing window; both intervals on one chromosome.
  void IntervalNearness(int x, int y, bool* touching, bool* within) const;
  // Whether a trait's permuted responses are one value per record, so that one set of residual
  // responses can serve every thread of the permuted pair scan; selectors of several traits
  // answer false and permute within their joint test objects.
  virtual bool SingleResponse() const { return true; }
};
