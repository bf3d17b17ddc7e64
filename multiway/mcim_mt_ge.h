// The multiway model with QTL-by-environment interaction: one additive effect per parent allele
// at every QTL and, in every environment, one interaction effect per parent allele (A2E1). It
// is the environment base of the epistasis and dominance classes with environments.
//
// Where the operations are defined:
//   multiway/mcim_mt_ge.cpp          construction, the environment designs, the scan columns
//   multiway/mcim_mt_ge_effects.cpp  effect estimation, the table header, the environment
//                                    shares of the heritabilities and their text
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "multiway/mcim_mt.h"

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
  // The cells "label i E k" (with "SE" and "P-Value") of every environment (outer) and member
  // label (inner).
  void EnvHeadCells(std::ostream& head, const std::vector<std::string>& labels, int value_width,
                    const char* p_label = "P-Value") const;
  // Labels "A1" .. "An" of the parents and "D12" .. of the allele pairs.
  std::vector<std::string> ParentLabels() const;
  std::vector<std::string> PairLabels() const;
};
