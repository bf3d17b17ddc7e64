// The additive epistasis model of two-parent populations with additive genotypes (DH, RI, BC1,
// BC2, BxFy) in one environment: main-effect QTL with an additive effect A and epistatic QTL
// pairs with an additive-by-additive effect AA. It is the common base of every epistasis model
// and holds the epistasis stage: the partial two-dimensional scan over the selector's candidate
// interval pairs, detection among main-effect QTL, model selection and the merging of loci.
//
// Where the operations are defined:
//   epistasis/mcim_i.cpp         construction, effect estimation, texts, prediction loci and
//                                the result file
//   epistasis/mcim_i_scan2d.cpp  the epistasis stage
//   epistasis/mcim_i_plot2d.cpp  its "_plot_epistasis" and "_all_peaks_2D" texts
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "epistasis/epistasis_part.h"
#include "mcim/mcim.h"
#include "result_text/variance_text.h"

class MCIM_I : public virtual MCIM, public EpistasisPart {
 public:
  // The complete model of a run: builds the shared model root with the population (which
  // stays the caller's) and the selector (which the model owns).
  MCIM_I(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For a more derived model, whose constructor builds the shared root itself.
  MCIM_I();

 public:
  ~MCIM_I() override;

  // ---- Model interface ----
  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  // The one-dimensional scan, then the epistasis stage.
  void GenomeScan() override;
  void EstimateEffect(int precision) override;
  // "_QTL_heritability" and "_epistasis_heritability" texts.
  void OutputHeritability(int precision, int width) override;
  void OutputVarComp(int precision, int width) override;
  int EpiNum(int trait) const override;
  // Prediction loci: the QTL, then every pair locus that is not one of them already.
  void PrepPredictQtl() override;

  // ---- Epistasis interface ----
  // One column: a_i x a_j element by element.
  void CalcuEpiCoeff(int trait, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                     const dvector& d_j, matrix& X) const override;
  void GenomeScan2D() override;
  void DetectEpistasis() override;
  void ScanIntervalPair(int trait, int a, int b, const std::vector<ivector>& orders,
                        PairScanOut& out) override;
  void EpiModelSlct() override;
  void OutputEpiEffectHead(int trait, int name_width, int value_width) override;

  // ---- Steps of the epistasis stage (mcim_i_scan2d.cpp) and its texts (mcim_i_plot2d.cpp) ----
  void PartialScan2D();
  void InitEpiGrid(int trait);
  // From the cursor, the run of candidate pairs whose first intervals climb by at most 1 from
  // entry to entry: its first and its second intervals, each ascending without repeats; the
  // cursor is left at the first entry not taken.
  void NextIntervalRun(int trait, int& cursor, ivector& first, ivector& second) const;
  void CalcuEpiCriticalF();
  void SearchEpiPeak(std::vector<std::vector<LocusPair>>& peaks, bool against_critical);
  void CalcuEpiRange();
  void InsertDetectedPairs();
  void MergeEpiQtl();
  // Whether the other locus lies inside the support range of the locus: on its chromosome, its
  // position within the locus's range (ends included). Only such a locus may take the place of
  // a locus, which so never leaves the range around its own peak.
  bool InsideRangeOf(const Locus& locus, const Locus& other) const;
  // A locus takes the interval, position and range of the first main-effect QTL in list order
  // that lies inside its support range: true then.
  bool MergeWithQtl(int trait, Locus& locus) const;
  // A locus takes the narrowest pair locus with a range narrower than its own that lies inside
  // its own support range, met along the pairs (the first of equally narrow ones).
  void MergeWithEpiQtl(int trait, Locus& locus) const;
  void OutputAllPeaks2D(int precision);
  void OutputPlotEpistasis(int trait, std::ostream& os) const;
  // The "_plot_epistasis" section of a trait with the given F grid in place of the trait's own
  // (a copy with some peaks lowered).
  void WritePlotEpistasis(int trait, const std::vector<dvector>& grid, std::ostream& os) const;

  // Removes pair k of a trait and its coefficient block.
  void ErasePair(int trait, int k);

  // The coefficient block of a pair of loci of a trait.
  using PairBlock = std::function<void(int trait, const Locus& i, const Locus& j, matrix& X)>;
  // Detection among each trait's main-effect QTL and stepwise selection among its pairs, with
  // the pair blocks that pair_block builds.
  void DetectPairs(const PairBlock& pair_block);
  void SelectPairs(const PairBlock& pair_block);
  // The block of walk point o of the grid rows' interval and u of the columns' interval; the
  // grid asks for the cells row by row.
  using CellBlock = std::function<void(int o, int u, matrix& X)>;
  // Tests the na x nb point pairs of intervals a and b against the trait's QTL and the pair's
  // cofactors, writing the F values into the trait's grid cells of the pair.
  void ScanPairGrid(int trait, int a, int b, int na, int nb, const std::vector<ivector>& orders,
                    PairScanOut& out, const CellBlock& cell_block);
  // The permutation test of those cells for a trait group (ScansTraitGroups): background holds
  // the group's QTL and the pair's cofactors, fitted as the base.
  void ScanPairGridJoint(int trait, Hend3_ST& background, const matrix& cofactors,
                         const std::vector<ivector>& orders, int na, int nb, int row0, int column0,
                         PairScanOut& out, const CellBlock& cell_block);

 protected:
  // The walk points of an interval (positions 0, w, 2w, ... below its length).
  dvector WalkPoints(int interval) const;
  // The effects of an epistasis model: the QTL's additive (and, with dominance, dominance)
  // columns and the pairs' blocks (AA, or AA, AD, DA and DD), each with its environment
  // interaction when asked; the pair table gets the header of OutputEpiEffectHead.
  EffectDesign EpiDesign(bool dominance, bool full_epistasis, bool environment);
  // The "_epistasis_heritability" text of every trait: q^2(aa), or all four pair heritabilities,
  // and with environments each interaction heritability, general and by environment.
  void ComposeEpiHeritText(int precision, int width, bool full_epistasis, bool environment);
  // The variance-components text of the epistasis models, with or without the D shares; with
  // several environments also the interaction totals.
  void ComposeEpiVarComp(int precision, int width, bool dominance);
  // The heritability totals of the epistasis models in heading order: the QTL shares (Q^2(A),
  // with dominance Q^2(D)) when the trait has a QTL table, the pair shares (Q^2(I),
  // Q^2(A+AA)) when it has a pair table, then with environments their interaction forms.
  // The share labels of the "_epistasis_heritability" table: "q^2(aa)" ... for every kind of
  // pair effect, then with environments the general and per-environment labels of each kind.
  std::vector<std::string> PairHeritLabels(const std::vector<std::string>& kinds,
                                           bool environment) const;
  static HeritTotals EpiHeritTotals(const TraitRecord& record, bool dominance, bool by_env);
  // The variance-components text of one trait: the shares of V(P) in the given layout, then the
  // labels and values of the totals.
  static std::string VarCompText(const TraitRecord& record, int precision, int width,
                                 VarianceLayout layout, const HeritTotals& totals);
  // The variance-components text of every trait with the heritability totals that totals
  // lists for the trait (label and value, in heading order).
  void ComposeVarCompText(int precision, int width,
                          const std::function<HeritTotals(int trait)>& totals);
  // Puts the header row of the trait's "_epistasis_effect" table first in its rows: the cells of
  // both loci, a group per pair effect and, with environments, one group per effect and
  // environment (AAE1, AAE2, ..., then ADE1, ...).
  void InsertEpiEffectHead(int trait, int name_width, int value_width,
                           const std::vector<std::string>& effects, bool environment);
  // That header row as text.
  std::string EpiEffectHead(int name_width, int value_width,
                            const std::vector<std::string>& effects, bool environment) const;
  // "_plot_epistasis" (with the 2D scan), then the triplet models' "_plot_triplet" sections.
  void OutputInteractionPlots(int trait, std::ostream& os) override;
  // The triplet models' "_plot_triplet" sections after the other plot sections. Nothing here.
  virtual void OutputTripletPlot(int trait, std::ostream& os);
};
