// The epistasis-by-environment model of trait groups (backcrosses, doubled haploids, recombinant
// inbred lines) in several environments: every QTL of a group has on each trait of the group a
// fixed additive effect A and its interaction with the environments AE, every epistatic pair a
// fixed additive-by-additive effect AA and its interaction AAE, each interaction one random
// component whose levels are the environments of the data file in its order. The two-
// dimensional search tests a pair by its AA column within every environment, jointly over the
// traits of the group.
//
// Where the operations are defined:
//   multitrait/mcim_mv_i_ge.cpp      construction, the pair block by environment, the fit of
//                                    every trait and the heritability texts
//   multitrait/mcim_mv_i_ge_fit.cpp  the fit shared by the epistasis-by-environment models of
//                                    trait groups: QTL and pair effects with their interactions
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_ge.h"
#include "multitrait/mcim_mv_i.h"

class MCIM_MV_I_GE : public virtual MCIM_MV_I, public virtual MCIM_MV_GE {
 public:
  // The complete model of a run on a trait-group population (data_MV).
  MCIM_MV_I_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose most-derived object builds the virtual bases.
  MCIM_MV_I_GE();

 public:
  ~MCIM_MV_I_GE() override;

  // ---- Root operations ----
  // A and AE of every QTL, AA and AAE of every pair, for every trait of every group.
  void EstimateEffect(int precision) override;
  // The QTL heritabilities by environment, then the "_epistasis_heritability" texts with
  // q^2(aa), q^2(aae) and q^2(aae<k>).
  void OutputHeritability(int precision, int width) override;

  // ---- Epistasis interface ----
  // E columns: a_i x a_j times each environment indicator of the group's records.
  void CalcuEpiCoeff(int group, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                     const dvector& d_j, matrix& X) const override;

  // ---- The family's own interface ----
  void CalcuTraitHeritability(int group, int trait) override;
  // Puts the header row of the trait's "_epistasis_effect" table (AA, then AAE1 ... AAEE) first
  // in its rows.
  void OutputTraitEpiHead(int group, int trait, int name_width, int value_width);

 protected:
  // The two-locus effects of the epistasis-by-environment models: AA only, or AA, AD, DA, DD.
  // Their labels in the effect tables and their estimate tables with those of their
  // interactions.
  struct PairKind {
    const char* label;  // "AA", "AD", "DA", "DD"
    dvector PairEffects::*effect;
    dvector PairEffects::*p_value;
    std::vector<dvector> PairEffects::*by_env;
    std::vector<dvector> PairEffects::*by_env_p;
  };
  std::vector<PairKind> PairKinds(bool full_epistasis);
  // Puts the header row of the trait's "_epistasis_effect" table first in its rows: the cells
  // of both loci, a group per two-locus effect of the kinds (AA, or AA, AD, DA, DD), then for
  // every kind one group per environment (AAE1, AAE2, ..., then ADE1, ...).
  void InsertEpiHeadByEnv(int group, int trait, int name_width, int value_width,
                          bool full_epistasis);
  // Effect estimation of every trait of every group with the QTL's A (and D) columns and the
  // pairs' two-locus columns, each with its interaction with the environments as a random
  // component; the trait's effect and epistasis rows, its heritabilities (CalcuTraitHeritability)
  // and then after_trait (group, trait) when given; the group's correlations after its last
  // trait. The result texts are left to the caller.
  void EstimatePairEffectsByEnv(int precision, bool dominance, bool full_epistasis,
                                const std::function<void(int, int)>& after_trait);
  // The "_epistasis_heritability" text of every trait: the pair heritabilities of the kinds
  // (q^2(aa), or q^2(aa), q^2(ad), q^2(da), q^2(dd)), then for every kind the interaction
  // heritability and its share in every environment.
  void ComposeEpiHeritTextByEnv(int precision, int width, bool full_epistasis);
};
