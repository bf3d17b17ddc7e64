// The triplet interaction model of two-parent populations with additive genotypes measured in
// several environments: the QTL, pair and triplet effects with their interactions with the
// environments (AE, AAE, AAAE). The triplet stage tests every triplet by its AAA column within
// every environment.
#pragma once

#include <memory>

#include "epistasis/mcim_i_ge.h"
#include "triplet/mcim_t.h"

class MCIM_T_GE : public MCIM_T, public MCIM_I_GE {
 public:
  // The complete model of a run: builds the shared model root with the population (which stays
  // the caller's) and the selector (which the model owns).
  MCIM_T_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For a more derived class, whose constructor builds the shared root itself.
  MCIM_T_GE();

 public:
  ~MCIM_T_GE() override;

  // A, AA and AAA with their interactions AE, AAE and AAAE, fitted together per trait.
  void EstimateEffect(int precision) override;
  // The heritabilities of MCIM_GE (with the triplet terms), then q^2(aaae) of every triplet.
  void CalcuHeritability(int trait) override;
  // The QTL and pair heritability texts with environments, then the triplet texts.
  void OutputHeritability(int precision, int width) override;
  // The "AAA" header with one "AAAE" group per environment.
  void OutputTriEffectHead(int trait, int name_width, int value_width) override;
  // Zeroes every interaction prediction that its table does not list.
  void FilterEffectsGE() override;

  // E columns: a1 x a2 x a3 times each environment indicator.
  void CalcuTriCoeff(int trait, const dvector& a1, const dvector& d1, const dvector& a2,
                     const dvector& d2, const dvector& a3, const dvector& d3,
                     matrix& X) const override;
};
