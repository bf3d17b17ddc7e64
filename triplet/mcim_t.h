// The triplet interaction model of two-parent populations with additive genotypes (DH, RI,
// BC1, BC2, BxFy) in one environment: besides main-effect QTL (A) and epistatic QTL pairs (AA)
// it finds triplets of loci with an additive-by-additive-by-additive effect (AAA), by a partial
// three-dimensional scan over the selector's candidate interval triplets and by detection among
// the loci already found.
//
// Where the operations are defined:
//   triplet/mcim_t.cpp         construction, the scan stages, the triplet block
//   triplet/mcim_t_scan3d.cpp  the partial 3D genome scan (grid, runs, triple tests)
//   triplet/mcim_t_peaks.cpp   critical value, peaks, support ranges, "_all_peaks_3D"
//   triplet/mcim_t_select.cpp  detection among known loci, model selection, merging of loci
//   triplet/mcim_t_effects.cpp effect estimation with the AAA columns, the triplet table
//                              header, heritabilities and their texts
//   triplet/mcim_t_output.cpp  the result file ("_plot_triplet", the triplet block, the
//                              configuration section)
//   triplet/mcim_t_predict.cpp the triplet loci of superior-genotype prediction and the
//                              significance filter of prediction and individual values
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "epistasis/mcim_i.h"
#include "record/locus.h"
#include "scan/tri_grid.h"

class MCIM_T : public virtual MCIM_I {
 public:
  // The complete model of a run: builds the shared model root with the population (which stays
  // the caller's) and the selector (which the model owns).
  MCIM_T(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the model with environment interaction, which builds the shared root itself.
  MCIM_T();

 public:
  ~MCIM_T() override;

  // The one-dimensional scan, the epistasis stage, then the triplet stage.
  void GenomeScan() override;
  int TriNum(int trait) const override;
  // A of every QTL, AA of every pair and AAA of every triplet, fitted together per trait.
  void EstimateEffect(int precision) override;
  // The root's heritabilities, then q^2(aaa) of every triplet with Q^2(T) and Q^2(A+AA+AAA).
  void CalcuQtlHerit(int trait) override;
  // The QTL and pair heritability texts, then the "_triplet_heritability" texts.
  void OutputHeritability(int precision, int width) override;
  // The variance components with the totals of QTL, pairs and triplets.
  void OutputVarComp(int precision, int width) override;
  // Prediction loci: the QTL, then every pair locus and every triplet locus not listed yet.
  void PrepPredictQtl() override;
  // Zeroes every estimate that its effect table does not list: P-value at the level or above.
  void FilterEffects() override;
  // The configuration section with the sentences of the triplet stage.
  void OutputConfig(std::ostream& os, int precision) override;
  // Both tables of individual values list tied values in record order.
  bool LowestTiesInRecordOrder() const override { return true; }

  // ---- Triplet interface ----
  // Coefficient block X of a triplet of loci from their additive (a) and dominance (d) columns:
  // here one column a1 x a2 x a3. Only reads the model (called from several threads at once).
  virtual void CalcuTriCoeff(int trait, const dvector& a1, const dvector& d1, const dvector& a2,
                             const dvector& d2, const dvector& a3, const dvector& d3,
                             matrix& X) const;

  // Puts the header row of the trait's "_triplet_interaction_effect" table first in its rows.
  virtual void OutputTriEffectHead(int trait, int name_width, int value_width);

  // ---- Steps of the triplet stage ----
  void GenomeScan3D();
  void PartialScan3D();
  void InitTriGrid(int trait);
  // From the cursor, the run of candidate triplets whose first intervals climb by at most 1:
  // its first, second and third intervals, each ascending without repeats.
  void NextIntervalRun3D(int trait, int& cursor, ivector& first, ivector& second,
                         ivector& third) const;
  // Tests one interval triple at all its grid points into the trait's grid; P and F values in
  // test order, the running permutation maxima of the worker and the degrees of freedom of the
  // last test go to out.
  void ScanIntervalTriple(int trait, int x, int y, int z, const std::vector<ivector>& orders,
                          PairScanOut& out);
  void CalcuTriCriticalF();
  // Local maxima of every trait's grid (at or above the critical F when asked): grid indexes in
  // Locus::point.
  void SearchTriPeak(std::vector<std::vector<LocusTriplet>>& peaks, bool against_critical);
  void CalcuTriRange();
  void OutputAllPeaks3D(int precision);
  void DetectTriplet();
  void InsertDetectedTriplets();
  void TriModelSlct();
  void MergeTriQtl();
  // A locus takes the first locus of an epistatic pair with a narrower range that lies inside
  // its own support range: true then.
  bool MergeTriWithEpiQtl(int trait, Locus& locus) const;
  // A locus takes every triplet locus inside its own support range that is narrower than the
  // one taken last, met along the triplets.
  void MergeWithTriQtl(int trait, Locus& locus) const;
  // The coefficient block of a triplet of loci.
  void TripletBlock(int trait, const LocusTriplet& triplet, matrix& X) const;

  // ---- Result file (mcim_t_output.cpp) ----
  // The trait's "_plot_triplet" sections: one per tested interval triple, with the axes of its
  // test points and its F grid, so the file holds only F values the scan computed.
  void OutputPlotTriplet(int trait, std::ostream& os) const;

  // ---- Read access for the tests and the result writer ----
  const std::vector<LocusTriplet>& Triplets(int trait) const {
    return _records[trait].triplets.triplets;
  }

  // The most grid points of the 3D scan one trait may hold in memory. A scan that would hold
  // more is refused before it starts.
  static constexpr long long kMaxGridPoints = 100000000;

 protected:
  // The effects of a triplet model: the epistasis design with the triplets' AAA columns.
  EffectDesign TripletDesign(bool environment);
  // Puts the header of the triplet table first in the trait's rows: the cells of three loci,
  // "AAA" and, with environments, one "AAAE" group per environment.
  void InsertTriEffectHead(int trait, int name_width, int value_width, bool environment);
  // The "_triplet_heritability" text of every trait: q^2(aaa), and with environments q^2(aaae),
  // general and by environment.
  void ComposeTriHeritText(int precision, int width, bool environment);
  void OutputTripletPlot(int trait, std::ostream& os) override;

  // Per trait: the candidate triplets of the selector (first, second, third interval). The
  // selector's finding, copied here as the input of the three-dimensional stage only (its scan
  // and peak search); the record keeps what that stage finds.
  std::vector<std::vector<ivector>> _cand_triplets;
};
