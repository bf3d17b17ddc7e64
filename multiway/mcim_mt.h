// The additive model of multiway crosses (four or eight inbred parents): a QTL has one effect
// per parent allele, parents that the markers cannot tell apart at the QTL share one effect, and
// the QTL heritabilities follow from the founder-allele frequencies of the cross history.
//
// Where the operations are defined:
//   multiway/mcim_mt.cpp          construction, the mixed model of a trait, the refusal of
//                                 individual genotypic values
//   multiway/parent_coeff.cpp     parent-allele coefficients, merging of identical parents,
//                                 parent groups, design-block record
//   multiway/mcim_mt_herit.cpp    variance coefficients of the effect groups and heritabilities
//   multiway/mcim_mt_effects.cpp  effect estimation of every class of the family
//   multiway/mcim_mt_tables.cpp   the parent-allele effect tables
//   multiway/mcim_mt_peaks.cpp    the peak search of the scan profile
// The dominance (allele-pair), epistasis (allele-pair cells of two QTL) and environment classes
// add to it in multiway/mcim_mt_d*.{h,cpp}, multiway/mcim_mt_i*.{h,cpp} and
// multiway/mcim_mt*_ge*.{h,cpp}; their working lists live here, their group effects in the
// multiway block of every trait's record.
#pragma once

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "mcim/mcim.h"
#include "numerics/matrix.h"

class mixed_model_MT;

class MCIM_MT : public virtual MCIM {
 public:
  // Parent groups of one QTL: each group the 0-based parents sharing one effect, ascending.
  using ParentGroups = std::vector<ivector>;

  // The complete model of a run. A multiway cross never predicts superior genotypes: the run's
  // own settings have that option off (the program-wide settings are left as they are).
  // Individual genotypic values of parent-allele effects are not available: a run that asks
  // for them is refused.
  MCIM_MT(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose constructor builds MCIM and does the set-up.
  MCIM_MT();
  // The set-up every complete multiway model does after MCIM is built.
  void SetUpMultiway();

 public:
  ~MCIM_MT() override;

  // ---- Overrides of the model interface ----
  std::unique_ptr<mixed_model> CreateMixedModel(int trait) const override;
  // The same model as its multiway class.
  std::unique_ptr<mixed_model_MT> NewMixedModelMT(int trait) const;
  // The parent-allele columns of a putative QTL, identical columns merged between markers.
  // Only reads the model and the population (the scan calls it from several threads at once).
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override;
  // One effect per parent allele, less one for the population mean.
  double ScanCommonDf1() const override { return _parent_num - 1.0; }
  void SearchPeak(std::vector<std::vector<Locus>>& peaks, bool against_critical) override;
  void EstimateEffect(int precision) override;
  void OutputEffectHead(int trait, int name_width, int value_width) override;
  void CalcuQtlHerit(int trait) override;

  // ---- Parent-allele coefficients (parent_coeff.cpp) ----
  // The unmerged parent-allele columns at a position (one per parent between markers; at a
  // marker one per set of parents it cannot tell apart).
  void CalcuParentCoeff(matrix& X, int trait, int interval, double position) const;
  // S = the correlation matrix of X's columns.
  static void SameColumns(matrix& S, const matrix& X);
  // Collapses every set of identical columns into its first column (their sum).
  void MergeSameParents(matrix& X) const;
  // The parent groups of a QTL; between markers X's identical columns are merged the same way.
  void GroupParents(matrix& X, ParentGroups& groups, int interval, double position) const;
  // Merges X's identical columns (correlation 1) into the first of each set, joining their
  // groups in the same way; groups[i] belongs to column i.
  void MergeIdenticalGroups(matrix& X, ParentGroups& groups) const;
  // Appends X's columns to dest and records their count; refuses an empty block.
  void push_back_X(matrix& dest, const matrix& X);
  const ivector& BlockSizes() const { return _block_size; }

  // ---- Heritabilities (mcim_mt_herit.cpp) ----
  using MCIM::CalcuCoeff;
  // The variance coefficient of every effect group (and pair of groups) of the trait's QTL from
  // the founder-pair frequencies of the cross history.
  void CalcuCoeff(int trait);
  // The additive coefficients of the dominance classes, scaled by the QTL's dominance effects.
  void AdjustForDominance(int trait);
  const std::vector<dvector>& AdditiveCoeff() const { return _A_coeff; }
  // The variance coefficient of the effect group that the serial numbers of QTL q give the
  // parent, from the founder-allele frequencies alone (0.0 when QTL q has no coefficients): the
  // dominance classes' scaling by the ratio of dominance to additive effects belongs to q^2(a)
  // and would blow the shares of tiny additive effects up far beyond V(P).
  double ParentGroupCoeff(int q, int parent) const;
  // The QTL of the trait that the second locus of an epistatic pair stands for: the first at its
  // interval, when their positions lie within the testing window; -1 when there is none.
  int SecondLocusQtl(int trait, const Locus& second) const;
  // The weight of an epistatic cell whose second-locus parent is given: that parent's
  // variance coefficient at QTL b (from the founder-allele frequencies), or 1 / (2n) when the
  // locus is no QTL (b = -1).
  double CellWeight(int b, int parent) const;
  const std::vector<dvector>& PairCoeff() const { return _D_coeff; }

  // ---- Effect tables (mcim_mt_tables.cpp) ----
  // Labels "A1" .. "An" of the parents and "D12" .. "D(n-1)n" of the allele pairs.
  std::vector<std::string> ParentLabels() const;
  std::vector<std::string> PairLabels() const;
  // Appends the cells of one row for the effect groups of one QTL (kind 0: parents, 1: allele
  // pairs) or epistatic pair (kind 2: cells) and tells whether one of its P values lies below
  // the putative-QTL level.
  bool OutputParentEffects(dvector eff, dvector se, dvector p, ivector sn, std::ostream& os,
                           int index, int precision, int cw, int kind) const;
  // The same for effects given per environment (environment by environment, groups inside),
  // of every kind.
  bool OutputParentEffectsGE(dvector eff, dvector se, dvector p, ivector sn, std::ostream& os,
                             int index, int precision, int cw, int kind) const;
  // Reads the environment predictions of QTL (kind 0: parent groups, 1: allele-pair groups) or
  // epistatic pair (kind 2) index of trait t into the model's interaction lists and appends
  // their cells, environment by environment; true when one of them is significant.
  bool ReadEnvCells(int t, int index, mixed_model_MT& model, std::ostream& os, int precision,
                    int cell_width, int kind);

  // ---- The effect fit of every multiway model (mcim_mt_effects.cpp) ----
  // What a multiway model fits for a trait. Every QTL has its block of parent-allele columns;
  // with dominance also its block of allele-pair columns (all parent blocks first, then all
  // allele-pair blocks); with pairs every epistatic pair has its block of parent-allele cells;
  // with environment every block is followed by its products with the environment indicators
  // as a random component of its own.
  struct MultiwayDesign {
    bool dominance = false;
    bool pairs = false;
    bool environment = false;
    // The console line "_QTLNum[i]" with every trait's QTL count (the dominance model alone).
    bool qtl_count_line = false;
  };
  // The estimation of every multiway model: per trait one mixed model with the design's blocks,
  // fitted by FitGroupEffects; the group estimates, serial numbers and table rows of the QTL
  // (and pairs) into the trait's record, its heritabilities; then the heritability and
  // variance-component texts.
  void FitParentAlleleEffects(int precision, const MultiwayDesign& design);

  // Steps of the fit.
  // Empties the per-trait results the design fills and sizes the heritability lists.
  void SizeEffectResults(const MultiwayDesign& design);
  // Fixed notation, left adjustment, the given precision.
  static void SetRowFormat(std::ostringstream& row, int precision);
  // Appends the blocks of trait t to the model and the design record, every kind followed by
  // its groups (`_A_grp`, `_D_grp`, `_AA_grp`).
  void PushEffectBlocks(int t, const MultiwayDesign& design, mixed_model_MT& model, matrix& X);
  // The products of a block's columns with the trait's environment indicators, appended to the
  // model as one random component.
  void PushEnvBlock(int t, const matrix& X, mixed_model_MT& model) const;
  // Reads QTL q's group effects and serial numbers and appends its parent cells to the row;
  // true when one of them is significant.
  bool ReadParentCells(int t, int q, mixed_model_MT& model, std::ostream& row, int precision,
                       int cell_width);
  // The QTL table of trait t: the head, then each QTL's position cells, parent cells (allele-pair
  // cells, environment cells), kept as its effect row; the rows become the trait's first effect
  // table. The dominance model with environments writes its own tables.
  virtual void ReadQtlTable(int t, const MultiwayDesign& design, mixed_model_MT& model,
                            std::ostringstream& row, int precision, int name_width,
                            int cell_width);
  // The formulas of the dominance and epistasis classes (a model without the kind refuses):
  // the allele-pair columns D of a QTL beside its parent columns A, and the groups of both;
  virtual void AllelePairBlock(int t, const Locus& locus, matrix& A, matrix& D,
                               ParentGroups& parent_groups, ParentGroups& pair_groups) const;
  // the cell block X of an epistatic pair and its cell groups;
  virtual void CellBlock(int t, const LocusPair& pair, matrix& X, ParentGroups& cells) const;
  // the epistasis table of trait t.
  virtual void ReadEpiTable(int t, const MultiwayDesign& design, mixed_model_MT& model,
                            std::ostringstream& row, int precision, int name_width,
                            int cell_width);

  // Fits the trait's model: Gibbs sampling with the sample size of the settings and the tests
  // that merge equal group effects, or the jackknife when that size is 0.
  void FitGroupEffects(mixed_model_MT& model, int trait) const;
  // Whether the model has allele-pair (dominance) effects.
  bool FitsDominance() const { return !_geno_index.empty(); }

  // ---- Peak search (mcim_mt_peaks.cpp) ----
  // Whether the mean F of point i and its neighbours in the profile reaches the critical value;
  // at an end of the profile the one neighbour that exists stands in.
  static bool NeighbourMeanReaches(const dvector& f, int i, double critical);

  // ---- Read access for the tests ----
  const std::vector<ParentGroups>& PairGroups() const { return _D_grp; }
  const std::vector<ParentGroups>& CellGroups() const { return _AA_grp; }
  const std::vector<ivector>& SerialNumbers() const { return _A_sn; }
  const std::vector<ParentGroups>& Groups() const { return _A_grp; }
  int ParentNum() const { return _parent_num; }

 protected:
  // The trait being estimated: parent groups and serial numbers of every QTL.
  std::vector<ParentGroups> _A_grp;
  std::vector<ivector> _A_sn;
  // Dominance classes: the same for the allele pairs (group members are genotype classes n + k).
  std::vector<ParentGroups> _D_grp;
  std::vector<ivector> _D_sn;
  // Genotype class of every two parent alleles (dominance classes).
  std::vector<ivector> _geno_index;
  // Epistasis classes: the cell groups and serial numbers of the pairs of the trait being
  // estimated (cell k * n + l).
  std::vector<ParentGroups> _AA_grp;
  std::vector<ivector> _AA_sn;
  // The trait being estimated: variance coefficients per QTL of every effect group, and of
  // every pair of effect groups.
  std::vector<dvector> _A_coeff;
  std::vector<dvector> _D_coeff;
  // The additive coefficients before the dominance classes scale them.
  std::vector<dvector> _A_coeff_freq;
  ivector _block_size;
  int _parent_num = 0;
};
