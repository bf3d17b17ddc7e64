// The joint fit of every effect of a trait in one mixed linear model, shared by the model
// families: the design (which effect columns enter and how), the layout of the fitted
// estimates, the family's coefficient columns at a locus, the fitting road (Gibbs sampling or
// the jackknife), and the step that pushes the columns, fits the model and fills the trait's
// record with the estimates, their standard errors and P values.
#pragma once

#include <functional>
#include <string>

#include "numerics/matrix.h"
#include "record/locus.h"
#include "record/trait_record.h"

class mixed_model;

// The effects that effect estimation fits in one mixed model per trait.
struct EffectDesign {
  bool additive = true;    // the QTL's additive columns (off: dominance effects only)
  bool dominance = false;  // the QTL's dominance columns after their additive columns
  int pair_kinds = 0;      // columns per epistatic pair: 0, 1 (AA) or 4 (AA, AD, DA, DD)
  // Each effect column followed by its products with the environment indicators as a random
  // component (AE, DE, AAE, ADE, DAE, DDE, AAAE), predicted by the jackknife as well.
  bool environment = false;
  // Puts the header row first in the trait's epistasis rows; called for a trait with pairs by
  // the families that write their rows as they read the estimates.
  std::function<void(int trait, int name_width, int value_width)> pair_head;
  // Fits the triplets' AAA columns after the pairs' columns (triplet models).
  bool triplets = false;
  // Puts the header row first in the trait's triplet rows; called for a trait with triplets.
  std::function<void(int trait, int name_width, int value_width)> triplet_head;
  // How the effects enter the model: fixed columns (the interval models), whose estimates and
  // standard errors are those of fixed effects; or random components of one column each (the
  // SNP models), whose predictions and their standard errors are read instead.
  bool random_effects = false;
};

// Where the estimates of one trait's fit stand. Effect columns follow the base design in the
// order A of every QTL, D of every QTL, then AA, AD, DA and DD of every pair, then AAA of every
// triplet; the methods give an effect's place counted back from the last effect column
// (place 0). With m QTL, P pairs, K = P or 4P pair columns and T triplets, A of QTL k sits at
// m + K + T - 1 - k (2m + K + T - 1 - k with dominance), D at m + K + T - 1 - k, AA of pair k
// at K + T - 1 - k and AD, DA, DD at 3P + T - 1 - k, 2P + T - 1 - k, P + T - 1 - k, AAA of
// triplet k at T - 1 - k.
// As fixed columns, the mixed model reads a fixed effect at its place and the interaction
// component that directly follows it one place further, counted back from the last component
// (place 1). As random components, every effect takes one component, or two with its
// interaction, counted back from the last component: the effect at (place + 1) x parts and
// its interaction one before, parts being 1, or 2 with the environments.
struct EffectLayout {
  EffectLayout(const EffectDesign& design, int qtl_num, int pair_num, int triplet_num = 0);
  int qtl;         // m
  int pairs;       // P
  int pair_kinds;  // columns per pair: 0, 1 or 4
  bool additive;
  bool dominance;
  int triplets;             // T
  int PairColumns() const;  // K
  int QtlColumns() const;   // m, or 2m with both additive and dominance columns
  int Additive(int k) const;
  int Dominance(int k) const;
  int Pair(int kind, int k) const;  // kind 0 AA, 1 AD, 2 DA, 3 DD
  int Triplet(int k) const;
};

// The coefficient columns of a family's coding for one trait, over the records that enter the
// trait's model (in their order): the additive and dominance columns of a locus, of which the
// fit builds the pair (products of two loci's columns) and triplet (products of three additive
// columns) columns, and the trait's environment indicators, one column per environment.
struct EffectColumns {
  std::function<void(const Locus& locus, dvector& out)> additive;
  std::function<void(const Locus& locus, dvector& out)> dominance;  // with dominance or 4 kinds
  const matrix* environments = nullptr;                             // with the environments
};

// How a trait's effect model is fitted: Gibbs sampling with the given sample size, or, when
// that size is 0, the grouped delete-d jackknife with groups of `groups` records (the
// environment count), which predicts the random effects with their standard errors when
// `predict` is set.
struct FitRoad {
  int gibbs_size = 0;
  int groups = 1;
  bool predict = false;
  // The text that follows the jackknife's refusal of too few records (naming the trait and its
  // record count); called only then.
  std::function<std::string()> too_few_records;
};

// Fits the model by the road.
void FitMixedModel(mixed_model& model, const FitRoad& road);

// Fits one trait's effects: pushes the design's columns of the record's QTL, pairs (with pair
// kinds) and triplets (with triplets) onto the model, which holds the trait's values and base
// design, each column followed by its environment interaction when asked; fits the model by the
// road; and fills the record: the counts of QTL (and of pairs and triplets when the design has
// them), the population mean, and per effect kind of the design the estimates, standard errors
// and P values (and per environment those of the interactions). The lists of A always cover the
// QTL (zeros without additive columns); those of other kinds are assigned only when the design
// has them, and the others are left as they were.
void FitTraitEffects(const EffectDesign& design, const EffectColumns& columns, const FitRoad& road,
                     mixed_model& model, TraitRecord& record);
