// The heterosis step of every dominance model, two-parent or trait group: the mid-parent and
// better-parent heterosis of each QTL, the heterosis of each epistatic pair, each also in every
// environment, the heterosis of the whole trait, and the "_heterosis", "_QTL_heterosis" and
// "_epistasis_heterosis" texts. A model calls it with its design: which environments it has and
// which QTL and pairs count.
#pragma once

#include <string>
#include <vector>

#include "record/trait_record.h"

class MCIM;

// The heterosis of one QTL. Under the coding of the effects (additive coefficient +1 QQ, 0 Qq,
// -1 qq; dominance coefficient -0.5 QQ, +0.5 Qq, -0.5 qq) the genotypic values of a QTL are
// P1 = a - d/2, P2 = -a - d/2 and F1 = d/2: the mid-parent heterosis F1 - (P1 + P2)/2 is d and
// the better-parent heterosis F1 - max(P1, P2) is d - |a|, never above the mid-parent one.
struct QtlHeterosis {
  double mid_parent = 0.0;
  double better_parent = 0.0;
};
QtlHeterosis HeterosisOfQtl(double a, double d);
// The heterosis of a QTL in one environment less its general heterosis: there the QTL has the
// effects a + ae and d + de.
QtlHeterosis HeterosisOfQtlInEnv(double a, double ae, double de);

// What a model computes its heterosis from.
struct HeterosisDesign {
  // Environments of the model; components and totals by environment are computed with
  // environment set (the environment models).
  int env_num = 1;
  bool environment = false;
  // Only the QTL and pairs with a row in the trait's effect tables count, with their estimates
  // as fitted (trait groups); otherwise every QTL and pair counts, with the effects as the
  // record holds them (the two-parent models pass them filtered at the level of the effects).
  bool kept_only = false;
};

namespace HeterosisStep {

// HMP(q) = d and HBP(q) = d - |a| of the first qtl_num QTL of the record.
void QtlComponents(const TraitRecord& record, int qtl_num, const HeterosisDesign& design,
                   Heterosis& out);
// HMP(qe) and HBP(qe) of the first qtl_num QTL in every environment (HeterosisOfQtlInEnv).
void QtlComponentsByEnv(const TraitRecord& record, int qtl_num, const HeterosisDesign& design,
                        Heterosis& out);
// The pair's share of F1 - (P1 + P2)/2. With the pair columns AA = x_i x_j, AD = x_i z_j,
// DA = z_i x_j and DD = z_i z_j of the locus coefficients x (+1 QQ, 0 Qq, -1 qq) and z (+0.5 Qq,
// -0.5 QQ and qq), the pair adds AA - AD/2 - DA/2 + DD/4 to P1 (QQ at both loci),
// AA + AD/2 + DA/2 + DD/4 to P2 and DD/4 to F1: Hr(qq) = -AA, whatever the recombination between
// its loci (the parents' difference -AD - DA enters the better-parent heterosis through
// ParentHalfGap). Of the first pair_num pairs.
void PairComponents(const TraitRecord& record, int pair_num, const HeterosisDesign& design,
                    Heterosis& out);
// Hr(qqe) = -AAE of the first pair_num pairs in every environment: the pair's heterosis there
// less the general one. where names the caller in the message of a missing entry.
void PairComponentsByEnv(const TraitRecord& record, int pair_num, const HeterosisDesign& design,
                         Heterosis& out, const char* where);
// Half the difference between the genotypic values of the two parents, |P1 - P2| / 2, over the
// QTL and pairs that count: the parents differ by 2a at every QTL and by -AD and -DA at every
// pair (AA and DD add the same to both). With env >= 0 the interaction predictions of that
// environment are added to the effects.
double ParentHalfGap(const TraitRecord& record, int qtl_num, const HeterosisDesign& design,
                     int env);
// The sums of the components the record's heterosis holds and the trait's heterosis: the
// mid-parent heterosis is the sum over QTL and pairs, the better-parent heterosis that less
// ParentHalfGap, general and, in the environment models, in every environment (where the
// environment's components add to the general heterosis).
void TraitHeterosis(const TraitRecord& record, int qtl_num, const HeterosisDesign& design,
                    Heterosis& out);

// The "_QTL_heterosis" text of a trait: HMP and HBP of every QTL with a row, general and, with
// several environments, by environment; empty for a trait without QTL rows. qtl is the list of
// the QTL the record's effects belong to; the model writes the interval labels.
std::string QtlText(const TraitRecord& record, const std::vector<Locus>& qtl, const MCIM& model,
                    int env_num, int precision, int width, const char* where);
// The "_heterosis" text of a trait: the general mid-parent and better-parent heterosis, or one
// column per environment with several environments.
std::string TraitText(const Heterosis& heterosis, int env_num, int precision, int width,
                      const char* where);
// The "_epistasis_heterosis" text of a trait: Hr(qq) of every pair with a row and, where the
// record holds them, Hr(qqe) in every environment; empty for a trait without pair rows.
std::string EpiText(const TraitRecord& record, const std::vector<LocusPair>& pairs,
                    const MCIM& model, int env_num, int precision, int width, const char* where);

}  // namespace HeterosisStep
