// The full two-locus epistasis model for two-parent populations with dominance (F2, IF2RI,
// RIX) measured in several environments: every QTL has A and D (fixed) with AE and DE
// (random), every epistatic pair AA, AD, DA and DD (fixed) with AAE, ADE, DAE and DDE (random,
// one prediction per environment each). Every pair adds its heterosis Hr(qq), and Hr(qqe) in
// every environment, to the trait's heterosis.
#pragma once

#include <memory>

#include "epistasis/mcim_d_i_ge.h"

class MCIM_D_IF_GE : public MCIM_D_I_GE {
 public:
  // The complete model of a run: builds the shared model root with the population (which
  // stays the caller's) and the selector (which the model owns).
  MCIM_D_IF_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  MCIM_D_IF_GE();

 public:
  ~MCIM_D_IF_GE() override;

  // ---- Model interface ----
  void EstimateEffect(int precision) override;
  // The dominance by environment QTL heritabilities and the four pair heritabilities with
  // their interactions, general and by environment.
  void OutputHeritability(int precision, int width) override;

  // ---- Epistasis interface ----
  // 4E columns: AA, AD, DA and DD, each times every environment indicator.
  void CalcuEpiCoeff(int trait, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                     const dvector& d_j, matrix& X) const override;
  void OutputEpiEffectHead(int trait, int name_width, int value_width) override;

  // ---- Heterosis interface ----
  // HMP(q), HBP(q) of every QTL and Hr(qq) of every pair.
  void CalcuQtlHeterosis(int trait) override;
  // HMP(qe), HBP(qe) of every QTL and Hr(qqe) of every pair in every environment.
  void CalcuQtlHeterosisGE(int trait) override;
  // "_QTL_heterosis" and "_epistasis_heterosis" with their columns by environment.
  void OutputQtlHeterosis(int precision, int width) override;
};
