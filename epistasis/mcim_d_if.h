// The full two-locus epistasis model for two-parent populations with dominance (F2, IF2RI,
// RIX) in one environment: every QTL has an additive and a dominance effect and every
// epistatic pair the four effects AA, AD, DA and DD. Every pair also adds its heterosis Hr(qq)
// = -AA, its share of F1 less the mid-parent, to the trait's heterosis.
#pragma once

#include <memory>

#include "epistasis/mcim_d_i.h"

class MCIM_D_IF : public MCIM_D_I {
 public:
  // The complete model of a run: builds the shared model root with the population (which
  // stays the caller's) and the selector (which the model owns).
  MCIM_D_IF(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For a more derived model, whose constructor builds the shared root itself.
  MCIM_D_IF();

 public:
  ~MCIM_D_IF() override;

  // ---- Model interface ----
  void EstimateEffect(int precision) override;
  // The dominance form of the QTL heritability text and the four pair heritabilities.
  void OutputHeritability(int precision, int width) override;

  // ---- Epistasis interface ----
  // Four columns: AA = a_i a_j, AD = a_i d_j, DA = d_i a_j, DD = d_i d_j.
  void CalcuEpiCoeff(int trait, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                     const dvector& d_j, matrix& X) const override;
  void OutputEpiEffectHead(int trait, int name_width, int value_width) override;

  // ---- Heterosis interface ----
  // HMP(q), HBP(q) of every QTL and Hr(qq) of every pair.
  void CalcuQtlHeterosis(int trait) override;
  void OutputQtlHeterosis(int precision, int width) override;
};
