// The multiway epistasis model: one additive effect per parent allele at every QTL and one
// additive-by-additive effect per pair of parent alleles (allele k at the first locus, l at the
// second, n x n cells) between two QTL. Its epistasis stage is the two-parent one, with the
// block of a locus pair formed from the two loci's parent-allele columns.
//
// Where the operations are defined:
//   multiway/mcim_mt_i.cpp          construction, the pair blocks and their cell groups, the
//                                   detection, pair scan and selection of epistatic pairs
//   multiway/mcim_mt_i_effects.cpp  effect estimation, the epistasis table header, the
//                                   heritabilities and the variance components
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "epistasis/mcim_i.h"
#include "multiway/mcim_mt.h"

class mixed_model_MT;

class MCIM_MT_I : public virtual MCIM_MT, public virtual MCIM_I {
 public:
  MCIM_MT_I(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose constructor builds MCIM and does the set-up.
  MCIM_MT_I();

 public:
  ~MCIM_MT_I() override;

  // ---- Pair blocks (mcim_mt_i.cpp) ----
  // The block of a QTL pair: identical parents of each locus merged (a locus matrix of n
  // columns is merged, one of fewer columns is taken as merged already), then one column per
  // column s of the first locus and t of the second, s * b + t, their product record by
  // record. Ci and Cj stay as they are. Refuses an empty locus matrix.
  virtual void constr_epi_mat(int trait, const matrix& Ci, const matrix& Cj, matrix& X) const;
  // The block of two loci whose identical parents are merged already: column s * b + t the
  // product of Ai's column s and Aj's column t. X keeps its storage when its shape fits.
  static void EpiProducts(const matrix& Ai, const matrix& Aj, matrix& X);
  // Ci with its identical parents merged when it has n columns, else Ci itself.
  matrix MergedLocus(const matrix& Ci) const;
  // The cell groups of the block columns: group s * |Gj| + t holds the cells k * n + l of every
  // parent k of Gi[s] and l of Gj[t].
  void GroupEpiEffects(ParentGroups Gi, ParentGroups Gj, ParentGroups& out) const;
  // The parent-allele columns of a locus and their groups, merged so that the columns and the
  // groups agree one to one (at a marker as well as between markers).
  void EpiLocus(int trait, const Locus& locus, matrix& C, ParentGroups& groups) const;

  // ---- Epistasis stage (mcim_mt_i.cpp) ----
  void DetectEpistasis() override;
  // The pair scan: each walk point's parent-allele columns are merged once per interval pair
  // and every grid point only forms their products.
  void ScanIntervalPair(int trait, int a, int b, const std::vector<ivector>& orders,
                        PairScanOut& out) override;
  void EpiModelSlct() override;

  // ---- Estimation and texts (mcim_mt_i_effects.cpp) ----
  void EstimateEffect(int precision) override;
  void OutputEpiEffectHead(int trait, int name_width, int value_width) override;
  void CalcuHeritability(int trait) override;
  void OutputVarComp(int precision, int width) override;

 protected:
  // The block of a pair of loci at their positions (detection and selection).
  void PairBlockAt(int trait, const Locus& i, const Locus& j, matrix& X) const;
  // The block of an epistatic pair (the plain products of its loci's merged columns, also in
  // the environment classes) and its cell groups.
  void CellBlock(int t, const LocusPair& pair, matrix& X, ParentGroups& cells) const override;
  // The columns of one cell of the pair scan from the merged columns of both loci: their
  // products here; scratch is working space that keeps its storage from cell to cell.
  virtual void PairScanColumns(int trait, const matrix& Ai, const matrix& Aj, matrix& scratch,
                               matrix& X) const;
  // The epistasis table of trait t: the head, then every pair's position and cell cells.
  void ReadEpiTable(int t, const MultiwayDesign& design, mixed_model_MT& model,
                    std::ostringstream& row, int precision, int name_width,
                    int cell_width) override;
};
