// The multiway model with QTL-by-environment interaction: one additive effect per parent allele
// at every QTL and, in every environment, one interaction effect per parent allele (A2E1). It
// is the environment base of the epistasis and dominance classes with environments.
//
// Where the operations are defined:
//   multiway/mcim_mt_ge.cpp          construction, the environment designs, the scan columns
//   multiway/mcim_mt_ge_effects.cpp  effect estimation, the table header, the split tables of
//                                    the subclasses, the environment shares of the
//                                    heritabilities and their text
//   multiway/mcim_mt_ge_output.cpp   the result file of the subclasses
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "multiway/mcim_mt.h"

struct TraitBlock;

class MCIM_MT_GE : public virtual MCIM_MT {
 public:
  MCIM_MT_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose constructor builds MCIM and does the set-up.
  MCIM_MT_GE();

 public:
  ~MCIM_MT_GE() override;

  // The root's import with every trait's environment design; a trait without records in one
  // of the environments is refused before any scan.
  void ImportData(int permutations) override;
  // The parent-allele columns of a putative QTL (identical columns merged between markers),
  // each times every environment indicator: column k * g + c is environment k and column c.
  // Together they span the parent-allele columns, so a test point tests the main effects and
  // their interactions jointly.
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override;
  // In every environment one effect per parent allele, less one for the environment's mean.
  double ScanCommonDf1() const override { return _env_num * (_parent_num - 1.0); }
  void EstimateEffect(int precision) override;
  // The parent cells, then per environment (outer) and parent (inner) "A" i "E" k.
  void OutputEffectHead(int trait, int name_width, int value_width) override;
  void CalcuHeritability(int trait) override;
  // "q^2(a)", "q^2(ae)" and q^2(ae) of every environment.
  void OutputHeritability(int precision, int width) override;

  // The environment shares of the trait's QTL heritabilities (q^2(ae), with dominance q^2(de))
  // and of its epistatic pairs (q^2(aae)), with their totals: in environment k the squared
  // predictions of the effect groups weighted by their variance coefficients, over
  // (m G - 1) V(P); the general share is the sum over the environments. Call it after
  // CalcuQtlHerit of the same trait, while its groups and coefficients are in place.
  void CalcuQtlHeritGE(int trait);
  // The share cells [0] (sum) and [1..m] of one effect: x holds G groups per environment,
  // weight(i) the coefficient of group i.
  dvector EnvShares(const dvector& x, int groups, const std::function<double(int)>& weight,
                    double var_p) const;

 protected:
  // The tables of the environment classes with dominance or pairs keep every row, the head
  // first, three times, each starting with the row's position cells: with its genetic cells (A
  // and D, or AA), with its environment cells, and with both (the trait's rows of record).
  struct SplitTables {
    std::vector<std::string>& genetic;
    std::vector<std::string>& environment;
    std::vector<std::string>& both;
  };
  // Trait t's split tables: the per-trait genetic and environment tables sized to the traits and
  // t's entries emptied; the rows of record as they are.
  SplitTables TraitSplitTables(int t, std::vector<std::vector<std::string>>& genetic,
                               std::vector<std::vector<std::string>>& environment,
                               std::vector<std::string>& both) const;
  // Puts the head first in each of the three tables.
  static void InsertSplitHead(const SplitTables& tables, const std::string& position,
                              const std::string& genetic, const std::string& environment);
  // Appends a row to the three tables when it holds a significant effect; its flag (1 kept,
  // 0 not) goes to `flags` in every case.
  static void KeepSplitRow(const SplitTables& tables, const std::string& position,
                           const std::string& genetic, const std::string& environment,
                           bool significant, ivector& flags);

  // The result file of the subclasses: header, the block of every trait from its record with
  // the section of its split tables set by `split` (trait, block), configuration section when
  // the run writes it.
  void WriteSplitResult(std::ostream& os, int precision, bool plot_interval, bool plot_qtl,
                        const std::function<void(int, TraitBlock&)>& split);
};
