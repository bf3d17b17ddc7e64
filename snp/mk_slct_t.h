// The SNP model with additive effects of single loci (A), additive-by-additive effects of locus
// pairs (AA) and additive-by-additive-by-additive effects of locus triplets (AAA). After the
// one-dimensional scan of the root and the pair stage of the epistasis model it scans every
// triple of scan intervals in three dimensions, takes the significant peaks of the F grid and
// the triplets that an epistatic pair forms with a further locus of the model as candidates and
// selects among them stepwise; all effects of a trait are then estimated in one mixed model.
//
// Where the operations are defined:
//   snp/mk_slct_t.cpp          construction, the stage driver, the triple columns, the bound
//   snp/mk_slct_t_scan3d.cpp   the three-dimensional scan over all triples of scan intervals
//   snp/mk_slct_t_select.cpp   critical value, peaks, detection among the model's loci,
//                              model selection, missing observations
//   snp/mk_slct_t_effects.cpp  effect estimation and the triplet heritabilities
//   snp/mk_slct_t_output.cpp   the triplet texts, the plots and the result file
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "snp/mk_slct_i.h"
#include "scan/tri_grid.h"

class mk_slct_T : public mk_slct_I {
 public:
  // The complete model of a run; the population stays the caller's.
  mk_slct_T(const data* pop, const AnalysisSettings& settings);

  // The most cells the grids of a run's triple scan may hold over all traits: the F value of
  // every cell is kept for the peak search and the result file.
  static constexpr long long kMaxTripleCells = 50000000;

 protected:
  // For a more derived model, whose constructor builds the shared root itself.
  mk_slct_T();

 public:
  ~mk_slct_T() override;

  // ---- Slots of the root ----
  void OutputResult(std::ostream& out, int precision, int width, bool, bool plots) override;
  // The one-dimensional scan, the pair stage, then the triplet stage; a triple scan beyond
  // kMaxTripleCells is refused before the first scan starts.
  void GenomeScan() override;
  void EstimateEffect(int precision) override;
  // The heritabilities of the QTL and the pairs, then those of the triplets.
  void CalcuHeritability(int trait) override;
  void OutputTexts(int precision, int width) override;
  void OutputVarComp(int precision, int width) override;
  int TriNum(int trait) const override;

  // ---- Own interface ----
  // The coefficient columns of a locus triple from the additive (a) and dominance (d) columns
  // of its three loci, and the observations of the trait whose genotype is missing at the left
  // marker of any of the three intervals. Here one column, a_i x a_j x a_k element by element.
  // Reads the model only (the scan calls it from several threads).
  virtual ivector constr_tri_coeff(int trait, int interval_i, int interval_j, int interval_k,
                                   const dvector& a_i, const dvector& d_i, const dvector& a_j,
                                   const dvector& d_j, const dvector& a_k, const dvector& d_k,
                                   matrix& X) const;
  // The header line of the triplet effect table.
  virtual void tri_effect_head(std::ostream& out, int trait, int w, int v);

  // ---- The triplet stage ----
  void map_triplet();
  // Number of triples of scan intervals the scan tests for every trait: n(n - 1)(n - 2)/6.
  long long ScanTripleCount() const;
  // Refuses a triple scan whose grids would hold more than kMaxTripleCells cells.
  void CheckTripleScanSize() const;
  void partial_3D_scan();
  void init_grid_3D(int trait);
  void critical_value_3D();
  // Peaks of every trait's F grid, each a triplet of the loci along the first, second and third
  // axis: the significant ones become the trait's triplets, else every peak is kept apart.
  void find_peaks_3D(bool significant_only);
  // The triplets of an epistatic pair and a further locus of the trait's model (QTL or pair
  // locus, neither on nor next to the pair's intervals) that stepwise selection keeps; in
  // marker mode every locus lies at its left marker.
  void detect_triplet();
  void insert_detected_triplets();
  void tri_model_slct();
  void find_miss_obs();

  // ---- Texts ----
  void OutputTriTexts(int precision, int width);
  void tri_effect_table(std::ostream& out, int trait, int precision, int width);
  void tri_heritability(std::ostream& out, int trait, int precision, int width);
  void OutputPlotInteraction3D(int trait, std::ostream& out) const;
  void OutputPlotEpistasis3D(int trait, std::ostream& out) const;
  void all_peaks_3D(int precision);

  // ---- Results read by the tests ----
  const TriGrid& FGrid3D(int trait) const { return Record(trait).tri_scan.tri_grid; }

 protected:
  // The columns of the triple at (interval_i, pos_i), (interval_j, pos_j), (interval_k, pos_k)
  // over all of the trait's observations, and the observations missing at any left marker.
  ivector TripleBlock(int trait, int interval_i, double pos_i, int interval_j, double pos_j,
                      int interval_k, double pos_k, matrix& X) const;
  // Stepwise selection among a trait's candidate triple blocks over its design, QTL and pair
  // blocks, every one without the dropped observations, at 1 - (1 - sl_putative)^(1/m).
  std::vector<bool> SelectTriplets(int trait, const std::vector<matrix>& candidates,
                                   const ivector& drop) const;
  // The estimation of the model's classes: the QTL and pair terms, then per triplet the AAA
  // column and, when environment, its environment block.
  void EstimateWithTriplets(int precision, bool environment);
  // q^2(aaa) = aaa^2 Va^3 / V(P) of every triplet and the totals V(T)/V(P), V(A+AA+AAA)/V(P).
  void CalcuTriHerit(int trait);
  // The environment shares of the triplet effects and V(TE)/V(P), V(AE+AAE+AAAE)/V(P).
  void CalcuTriHeritGE(int trait);
  // The scan of one trait: each pair of first and second interval (the triples it opens) one
  // task.
  void ScanTrait3D(int trait, const std::vector<ivector>& orders, long long& progress);
};
