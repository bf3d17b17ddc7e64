// The dominance model with additive epistasis for two-parent populations with dominance (F2,
// IF2RI, RIX) measured in several environments: every QTL has A and D (fixed) with AE and DE
// (random, one prediction per environment), every epistatic pair AA (fixed) with AAE (random).
// It joins the dominance by environment model (scan block, QTL table, heritabilities,
// heterosis, prediction) with the additive epistasis by environment model (the epistasis stage
// and its pair block) on one shared model root, environment part and epistasis part.
#pragma once

#include <memory>
#include <ostream>

#include "epistasis/mcim_i_ge.h"
#include "mcim/mcim_d_ge.h"

class MCIM_D_I_GE : public virtual MCIM_D_GE, public virtual MCIM_I_GE {
 public:
  // The complete model of a run: builds the shared model root with the population (which
  // stays the caller's) and the selector (which the model owns).
  MCIM_D_I_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the full-epistasis model with environments, whose constructor builds the shared bases.
  MCIM_D_I_GE();

 public:
  ~MCIM_D_I_GE() override;

  // ---- Model interface: the operations both bases replace ----
  // The epistasis models' result file with the heterosis texts of the dominance models.
  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  // A, D, AE and DE of every QTL and AA and AAE of every pair, fitted together per trait; the
  // heterosis covers the QTL.
  void EstimateEffect(int precision) override;
  // The epistasis heritability text with AAE by environment, then the dominance by environment
  // form of the QTL heritability text.
  void OutputHeritability(int precision, int width) override;
  // The epistasis models' variance components with the D, DE and interaction totals.
  void OutputVarComp(int precision, int width) override;
};
