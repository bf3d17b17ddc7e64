// The full epistasis model of trait groups (F2, IF2RI, RIX) in one environment: every QTL of a
// group has A and D effects on each trait of the group and every epistatic pair the four
// effects AA, AD, DA and DD. The two-dimensional search tests a pair with the same four
// columns, and every pair kept for a trait adds its heterosis Hr(qq) = -AA to the trait's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_d_i.h"

class MCIM_MV_D_IF : public MCIM_MV_D_I {
 public:
  // The complete model of a run on a trait-group population (data_MV).
  MCIM_MV_D_IF(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);
  ~MCIM_MV_D_IF() override;

  // ---- Root operations ----
  void EstimateEffect(int precision) override;
  // "_QTL_heritability" with q^2(a) and q^2(d), "_epistasis_heritability" with q^2(aa),
  // q^2(ad), q^2(da) and q^2(dd).
  void OutputHeritability(int precision, int width) override;

  // ---- Epistasis interface ----
  // Four columns: AA = a_i a_j, AD = a_i d_j, DA = d_i a_j, DD = d_i d_j.
  void CalcuEpiCoeff(int group, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                     const dvector& d_j, matrix& X) const override;

  // ---- Heterosis ----
  // HMP(q), HBP(q) of every QTL and Hr(qq) of every pair kept for the trait.
  void CalcuQtlHeterosis(int group, int trait) override;
  // "_QTL_heterosis", then "_epistasis_heterosis" of every trait.
  void OutputQtlHeterosis(int precision, int width) override;
};
