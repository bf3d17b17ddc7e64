// The multiway dominance and epistasis model: additive and dominance effects of every QTL as the
// dominance model has them, and the additive-by-additive epistasis of QTL pairs with the whole
// epistasis stage of the epistasis model.
#pragma once

#include <memory>

#include "multiway/mcim_mt_d.h"
#include "multiway/mcim_mt_i.h"

class MCIM_MT_D_I : public MCIM_MT_D, public MCIM_MT_I {
 public:
  MCIM_MT_D_I(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);
  ~MCIM_MT_D_I() override;

  // The scan tests the parent-allele and allele-pair columns.
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override {
    MCIM_MT_D::CalcuPosCoeff(trait, interval, position, out);
  }
  double ScanCommonDf1() const override { return MCIM_MT_D::ScanCommonDf1(); }
  void OutputEffectHead(int trait, int name_width, int value_width) override {
    MCIM_MT_D::OutputEffectHead(trait, name_width, value_width);
  }
  void EstimateEffect(int precision) override;
  void CalcuHeritability(int trait) override;
  // q^2(a) and q^2(d) of the QTL; the epistasis heritabilities of the two-locus model.
  void OutputHeritability(int precision, int width) override;
  // Q^2(A), Q^2(D) under a QTL table with rows, Q^2(I), Q^2(A+AA) under a pair table with rows.
  void OutputVarComp(int precision, int width) override;
};
