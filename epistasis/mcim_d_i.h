// The dominance model with additive epistasis for two-parent populations with dominance (F2,
// IF2RI, RIX) in one environment: every QTL has an additive and a dominance effect and every
// epistatic pair an additive-by-additive effect. It joins the dominance model (coefficients,
// effect heading, heterosis, superior hybrids) with the additive epistasis model (the scan
// stages and prediction loci) on one shared model root.
#pragma once

#include <memory>
#include <ostream>

#include "epistasis/mcim_i.h"
#include "mcim/mcim_d.h"

class MCIM_D_I : public virtual MCIM_D, public virtual MCIM_I {
 public:
  // The complete model of a run: builds the shared model root with the population (which
  // stays the caller's) and the selector (which the model owns).
  MCIM_D_I(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the full-epistasis model, whose constructor builds the shared bases itself.
  MCIM_D_I();

 public:
  ~MCIM_D_I() override;

  // ---- Model interface: the operations both bases replace, and this model's own ----
  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override;
  void CalcuPosCoeffD(dvector& out, int trait, int interval, double position) const override;
  void GenomeScan() override;
  void EstimateEffect(int precision) override;
  void OutputEffectHead(int trait, int name_width, int value_width) override;
  // The epistasis heritability text of the additive epistasis model, then the dominance form of
  // the QTL heritability text.
  void OutputHeritability(int precision, int width) override;
  void OutputVarComp(int precision, int width) override;
  void PredictSuperior() override;
  void PrepPredictQtl() override;
};
