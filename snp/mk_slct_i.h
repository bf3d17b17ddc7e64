// The SNP model with additive effects of single loci (A) and additive-by-additive effects of
// locus pairs (AA). After the one-dimensional scan of the root it scans every pair of scan
// intervals in two dimensions, takes the significant peaks of the F grid and the interacting
// pairs of main-effect QTL as candidates and selects among them stepwise; all effects of a
// trait are then estimated in one mixed linear model.
//
// Where the operations are defined:
//   snp/mk_slct_i.cpp          construction, the stage driver and the pair coefficients
//   snp/mk_slct_i_scan2d.cpp   the two-dimensional scan over all pairs of scan intervals
//   snp/mk_slct_i_select.cpp   critical value, peaks, detection among QTL, model selection
//   snp/mk_slct_i_effects.cpp  effect estimation and the pair heritabilities
//   snp/mk_slct_i_output.cpp   the epistasis texts, the plots and the result file
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "numerics/hend3.h"
#include "scan/pair_grid.h"
#include "snp/mk_slct.h"

struct ScanBackground;
struct ScanWorker;

class mk_slct_I : public virtual mk_slct {
 public:
  // The complete model of a run; the population stays the caller's.
  mk_slct_I(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived model, whose constructor builds the shared root itself.
  mk_slct_I();

 public:
  ~mk_slct_I() override;

  // ---- Slots of the root ----
  void OutputResult(std::ostream& out, int precision, int width, bool, bool plots) override;
  // The one-dimensional scan, then the pair stage.
  void GenomeScan() override;
  void EstimateEffect(int precision) override;
  // The single-locus heritabilities, then those of the pairs.
  void CalcuHeritability(int trait) override;
  void OutputTexts(int precision, int width) override;
  void OutputVarComp(int precision, int width) override;
  int EpiNum(int trait) const override;

  // ---- Own interface ----
  // The coefficient columns of a locus pair from the additive (a) and dominance (d) columns of
  // its two loci, and the observations of the trait whose genotype is missing at the left
  // marker of either interval. Here one column, a_i x a_j element by element. Reads the model
  // only (the scan calls it from several threads).
  virtual ivector constr_epi_coeff(int trait, int interval_i, int interval_j, const dvector& a_i,
                                   const dvector& d_i, const dvector& a_j, const dvector& d_j,
                                   matrix& X) const;
  virtual void epi_effect_table(std::ostream& out, int trait, int precision, int width);
  virtual void epi_effect_head(std::ostream& out, int trait, int w, int v);
  virtual void epi_heritability(std::ostream& out, int trait, int precision, int width);

  // ---- The pair stage ----
  void map_epistasis();
  void partial_2D_scan();
  void init_grid_2D(int trait);
  void critical_value_2D();
  // Peaks of every trait's F grid: [trait][0] the row locus, [trait][1] the column locus.
  void find_peaks_2D(std::vector<LocusPair> PairEffects::*peaks, bool significant_only);
  void detect_epistasis();
  void insert_detected_pairs();
  void epi_model_slct();
  void find_miss_obs();

  // ---- Texts ----
  void OutputEpiTexts(int precision, int width);
  void OutputPlotInteraction(int trait, std::ostream& out) const;
  void OutputPlotEpistasis(int trait, std::ostream& out) const;
  void all_peaks_2D(int precision);

  // ---- Results read by the tests ----
  // Number of pairs of scan intervals the scan tests for every trait.
  long long ScanPairCount() const;
  const PairGrid& FGrid(int trait) const { return Record(trait).f_grid_2d; }
  const std::vector<ivector>& MissObs() const { return _miss_obs; }

 protected:
  // The test points of a scan interval: positions 0, w, 2w, ... below its length.
  void IntervalPoints(int interval, dvector& out) const;
  // The pair columns of loci at (interval_i, pos_i) and (interval_j, pos_j) over all of the
  // trait's observations, and the observations missing at either left marker.
  ivector PairBlock(int trait, int interval_i, double pos_i, int interval_j, double pos_j,
                    matrix& X) const;
  // Stepwise selection among a trait's candidate pair blocks (of the pairs of loci) over its
  // design blocks, its QTL blocks and the QTL blocks of the pair loci that are no QTL, every one
  // without the dropped observations, at 1 - (1 - alpha)^(1/m).
  std::vector<bool> SelectPairs(int trait, const std::vector<matrix>& candidates,
                                const std::vector<std::array<PairLocus, 2>>& loci,
                                const ivector& drop, double alpha) const;
  // The pair columns AA = a_i a_j, and with high_order also AD = a_i d_j, DA = d_i a_j and
  // DD = d_i d_j, element by element.
  static void PairColumns(const dvector& a_i, const dvector& d_i, const dvector& a_j,
                          const dvector& d_j, bool high_order, matrix& X);
  // Replaces every column of X by its products with the trait's environment indicators.
  void ByEnvironment(int trait, matrix& X) const;
  // One mixed model per trait with the QTL terms of the root (A, with dominance D, each with
  // its environment block when environment) followed by the pair terms: AA of every pair
  // (then AD, DA, DD with high_order), each with its environment block when environment, and
  // then the further terms of the design (the triplets).
  void EstimateWithPairs(int precision, bool dominance, bool high_order, bool environment,
                         EffectDesign design = {});
  // The pair heritabilities of a trait (q^2(aa) = aa^2 Va^2 / V(P); q^2(ad), q^2(da), q^2(dd)
  // with the dominance variance) and the totals V(I)/V(P), V(A+AA)/V(P).
  void CalcuEpiHerit(int trait);
  // The environment shares of the pair effects and the totals V(IE)/V(P), V(AE+AAE)/V(P).
  void CalcuEpiHeritGE(int trait);
  // Sizes the per-trait effect and text containers of the pairs for estimation.
  void SizeEpiEffects(bool high_order, bool environment);
  // The record fields of pair-effect kind 0 AA, 1 AD, 2 DA or 3 DD: estimates, standard errors,
  // P values, heritabilities, and their environment terms.
  static dvector& PairEstimates(TraitRecord& record, int kind);
  static const dvector& PairEstimates(const TraitRecord& record, int kind);
  static dvector& PairErrors(TraitRecord& record, int kind);
  static const dvector& PairErrors(const TraitRecord& record, int kind);
  static dvector& PairPValues(TraitRecord& record, int kind);
  static const dvector& PairPValues(const TraitRecord& record, int kind);
  static dvector& PairHeritabilities(TraitRecord& record, int kind);
  static const dvector& PairHeritabilities(const TraitRecord& record, int kind);
  static std::vector<dvector>& PairEnvEstimates(TraitRecord& record, int kind);
  static const std::vector<dvector>& PairEnvEstimates(const TraitRecord& record, int kind);
  static std::vector<dvector>& PairEnvErrors(TraitRecord& record, int kind);
  static const std::vector<dvector>& PairEnvErrors(const TraitRecord& record, int kind);
  static std::vector<dvector>& PairEnvPValues(TraitRecord& record, int kind);
  static const std::vector<dvector>& PairEnvPValues(const TraitRecord& record, int kind);
  static std::vector<dvector>& PairEnvHeritabilities(TraitRecord& record, int kind);
  static const std::vector<dvector>& PairEnvHeritabilities(const TraitRecord& record, int kind);
  // The writers of the epistasis tables; dominance selects the forms of the dominance classes
  // (pairs listed only with a significant effect, the header closed by ";", the AD, DA and DD
  // columns with high-order epistasis).
  void WriteEpiTable(std::ostream& out, int trait, int precision, bool dominance);
  void WriteEpiHead(std::ostream& out, int w, int v, bool dominance) const;
  void WriteEpiHeritability(std::ostream& out, int trait, int width, bool dominance) const;

  // The scan of one trait: test of every pair of scan intervals, each row interval one task.
  void ScanTrait(int trait, const std::vector<ivector>& orders, long long& progress);

  // ---- The tests of the multi-locus scans, on one worker's scratch space ----
  // The additive and dominance columns of every test point of every scan interval (in marker
  // mode of its left marker only), [interval][point].
  void PointCoefficients(int trait, std::vector<std::vector<dvector>>& a_points,
                         std::vector<std::vector<dvector>>& d_points) const;
  // The worker's background over the observations not listed in drop, built anew when its
  // drop list differs: the design and QTL blocks (and with_pairs the pair blocks), fitted, and
  // with permutation orders the residual responses of every order.
  ScanBackground& UseBackground(ScanWorker& worker, int trait, const ivector& drop,
                                const std::vector<ivector>& orders, bool with_pairs) const;
  // The test of block X against the background into cell: at once without permutations (P
  // and F kept in the worker's task), else queued for the next pass over the responses.
  void TestCell(ScanWorker& worker, ScanBackground& background, const matrix& X,
                double& cell) const;
  // The F values of the queued tests; the permuted ones raise the worker's maxima.
  void FlushTests(ScanWorker& worker) const;
  // Marker mode: the test of the worker's block X into cell over the records that neither the
  // block (missing) nor the trait misses, against the background of those records.
  void TestMarkerCell(ScanWorker& worker, int trait, const ivector& missing,
                      const std::vector<ivector>& orders, bool with_pairs, double& cell) const;

  // ---- Peaks and pairs, per trait ----

  // ---- Texts, per trait ----
};
