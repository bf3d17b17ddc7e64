// The multiway epistasis model with environments: one additive effect per parent allele at every
// QTL and one additive-by-additive effect per pair of parent alleles at every epistatic pair,
// each with its interaction with every environment (A, AE, AA, AAE). Its epistasis stage tests
// the environment forms of the pair blocks; its result file holds the AA and the AAE table of a
// trait's pairs under one "_epistasis_effect" heading.
//
// Where the operations are defined:
//   multiway/mcim_mt_i_ge.cpp  construction, the environment forms of the pair blocks, effect
//                              estimation, the epistasis texts and the result file
#pragma once

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "multiway/mcim_mt_ge.h"
#include "multiway/mcim_mt_i.h"

class MCIM_MT_I_GE : public virtual MCIM_MT_I, public virtual MCIM_MT_GE {
 public:
  MCIM_MT_I_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of the full model, whose constructor builds MCIM and does the set-up.
  MCIM_MT_I_GE();

 public:
  ~MCIM_MT_I_GE() override;

  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  // The block of a locus pair tested by the epistasis stage: the products of the two loci's
  // merged columns (first locus outer), each times every environment indicator (environment
  // outer). Refuses an empty locus matrix.
  void constr_epi_mat(int trait, const matrix& Ci, const matrix& Cj, matrix& X) const override;
  void EstimateEffect(int precision) override;
  void CalcuHeritability(int trait) override;
  // The position cells of both loci, then the AA header and the AAE header, each put first in
  // its table ("P-value" in the AAE cells).
  void OutputEpiEffectHead(int trait, int name_width, int value_width) override;
  // The QTL heritabilities with their environment shares, and "_epistasis_heritability" with
  // q^2(aa), q^2(aae) and q^2(aae) of every environment.
  void OutputHeritability(int precision, int width) override;

  const std::vector<std::vector<std::string>>& EpiEffectText() const { return _epi_effect_text; }
  const std::vector<std::vector<std::string>>& EpiEffectTextGE() const {
    return _epi_effect_text_GE;
  }

 protected:
  void PairScanColumns(int trait, const matrix& Ai, const matrix& Aj, matrix& scratch,
                       matrix& X) const override;
  // Reads every pair's AA effects and AAE predictions of trait t and writes the rows of both
  // tables (and of the full list: position, AA and AAE cells).
  void ReadEpiTable(int t, const MultiwayDesign& design, mixed_model_MT& model,
                    std::ostringstream& row, int precision, int name_width,
                    int cell_width) override;

  // Per trait: the rows of the AA table and of the AAE table (position cells of both loci,
  // then the cells), header first.
  std::vector<std::vector<std::string>> _epi_effect_text;
  std::vector<std::vector<std::string>> _epi_effect_text_GE;
};
