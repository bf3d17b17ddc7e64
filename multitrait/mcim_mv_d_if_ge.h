// The full epistasis-by-environment model of trait groups (F2, IF2RI, RIX) in several
// environments: every QTL of a group has on each trait of the group fixed A and D effects with
// their interactions AE and DE, every epistatic pair the four two-locus effects AA, AD, DA and DD
// with their interactions AAE, ADE, DAE and DDE, each interaction one random component whose
// levels are the environments. The two-dimensional search tests a pair by all four two-locus
// columns within every environment, the effects the estimation fits. Every pair kept for a trait
// adds its heterosis Hr(qq), and Hr(qqe) in every environment, to the trait's heterosis.
#pragma once

#include <memory>

#include "multitrait/mcim_mv_d_i_ge.h"

class MCIM_MV_D_IF_GE : public MCIM_MV_D_I_GE {
 public:
  // The complete model of a run on a trait-group population (data_MV).
  MCIM_MV_D_IF_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                  const AnalysisSettings& settings);

 protected:
  // For a derived class, whose most-derived object builds the virtual bases.
  MCIM_MV_D_IF_GE();

 public:
  ~MCIM_MV_D_IF_GE() override;

  // ---- Root operations ----
  // A, D, AE and DE of every QTL, AA, AD, DA, DD and their interactions of every pair, for every
  // trait of every group, with the heterosis of every trait.
  void EstimateEffect(int precision) override;
  // "_QTL_heritability" of the dominance-by-environment model; "_epistasis_heritability" with
  // the four pair heritabilities, then each interaction heritability and its environment shares.
  void OutputHeritability(int precision, int width) override;

  // ---- Epistasis interface ----
  // 4E columns, kind first and environment second: AA = a_i a_j, AD = a_i d_j, DA = d_i a_j and
  // DD = d_i d_j, each times every environment indicator of the group's records.
  void CalcuEpiCoeff(int group, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                     const dvector& d_j, matrix& X) const override;

  // ---- The family's own interface ----
  // The header row of the trait's "_epistasis_effect" table: AA, AD, DA and DD, then AAE1 ...,
  // ADE1 ..., DAE1 ..., DDE1 ... .
  void OutputTraitEpiHead(int group, int trait, int name_width, int value_width);

  // ---- Heterosis ----
  // HMP(q), HBP(q) of every QTL and Hr(qq) = -AA of every pair kept for the trait.
  void CalcuQtlHeterosis(int group, int trait) override;
  // HMP(qe), HBP(qe) of every QTL and Hr(qqe) = -AAE of every pair kept, in every environment.
  void CalcuQtlHeterosisGE(int group, int trait) override;
  // "_QTL_heterosis" and "_epistasis_heterosis" with their columns by environment.
  void OutputQtlHeterosis(int precision, int width) override;
};
