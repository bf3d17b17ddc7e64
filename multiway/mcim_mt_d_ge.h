// The multiway dominance model with environments, for crosses whose individuals carry two
// different parent alleles (immortalised F2 and RIX kinds) measured in several environments:
// per QTL one additive effect per parent allele (A), one dominance effect per pair of different
// parent alleles (D) and the interaction of both with every environment (AE, DE). Its result
// file holds two QTL tables under one "_QTL_effect" heading: the genetic effects, then the
// environment interactions.
//
// Where the operations are defined:
//   multiway/mcim_mt_d_ge.cpp  construction, the scan columns, effect estimation, the table
//                              header, the heritability text and the result file
#pragma once

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "multiway/mcim_mt_d.h"
#include "multiway/mcim_mt_ge.h"

class MCIM_MT_D_GE : public virtual MCIM_MT_D, public virtual MCIM_MT_GE {
 public:
  MCIM_MT_D_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of the full model, whose constructor builds MCIM and does the set-up.
  MCIM_MT_D_GE();

 public:
  ~MCIM_MT_D_GE() override;

  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  // The parent-allele and allele-pair columns of the dominance model, each times every
  // environment indicator (environment outer).
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override;
  double ScanCommonDf1() const override { return _env_num * MCIM_MT_D::ScanCommonDf1(); }
  void EstimateEffect(int precision) override;
  // Position cells; A and D cells; per environment the AE cells, then per environment the DE
  // cells. The genetic and the environment table get their parts, the full rows all three.
  void OutputEffectHead(int trait, int name_width, int value_width) override;
  void CalcuHeritability(int trait) override;
  // q^2(a), q^2(d), q^2(ae) with its environments, q^2(de) with its environments.
  void OutputHeritability(int precision, int width) override;

  const std::vector<std::vector<std::string>>& EffectText() const { return _effect_text; }
  const std::vector<std::vector<std::string>>& EffectTextGE() const { return _effect_text_GE; }

 protected:
  // The QTL rows of trait t: A, D, AE and DE of every QTL into the genetic table, the
  // environment table and the full rows.
  void ReadQtlTable(int t, const MultiwayDesign& design, mixed_model_MT& model,
                    std::ostringstream& row, int precision, int name_width,
                    int cell_width) override;

  // Per trait: the rows of the genetic table (position, A and D cells) and of the environment
  // table (position, AE and DE cells), header first.
  std::vector<std::vector<std::string>> _effect_text;
  std::vector<std::vector<std::string>> _effect_text_GE;
};
