// The full multiway model: for crosses with heterozygous individuals measured in several
// environments, with epistasis mapped, the additive and dominance effects of every QTL and the
// additive-by-additive effects of every epistatic pair, each with its environment interactions
// (A, D, AE, DE, AA, AAE). The QTL part is the dominance model's with environments, the
// epistasis stage, the pair tables and the result file the epistasis model's with environments.
#pragma once

#include <memory>
#include <ostream>

#include "multiway/mcim_mt_d_ge.h"
#include "multiway/mcim_mt_i_ge.h"

class MCIM_MT_D_I_GE : public MCIM_MT_D_GE, public MCIM_MT_I_GE {
 public:
  MCIM_MT_D_I_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                 const AnalysisSettings& settings);
  ~MCIM_MT_D_I_GE() override;

  // One "_QTL_effect" table of the full QTL rows, then the epistasis tables.
  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override {
    MCIM_MT_I_GE::OutputResult(os, precision, width, plot_interval, plot_qtl);
  }
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override {
    MCIM_MT_D_GE::CalcuPosCoeff(trait, interval, position, out);
  }
  double ScanCommonDf1() const override { return MCIM_MT_D_GE::ScanCommonDf1(); }
  void OutputEffectHead(int trait, int name_width, int value_width) override {
    MCIM_MT_D_GE::OutputEffectHead(trait, name_width, value_width);
  }
  void EstimateEffect(int precision) override;
  void CalcuHeritability(int trait) override;
  // The QTL heritabilities of the dominance model with environments; the epistasis
  // heritabilities of the epistasis model with environments.
  void OutputHeritability(int precision, int width) override;
  // Q^2(A), Q^2(D), Q^2(I), Q^2(A+AA), then their environment forms, each under its table.
  void OutputVarComp(int precision, int width) override;
};
