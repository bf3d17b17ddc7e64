// The walk over the effect kinds of a record (each kind with its own P-values and interaction
// estimates, in the order A, D, AA, AD, DA, DD, AAA) and the effects of one environment.
#include <gtest/gtest.h>

#include <vector>

#include "record/effect_kinds.h"

namespace {

// Every list of kind k holds k + 1 and its P-values k + 0.5; its interaction estimates one
// entry (k + 1) * 10 and theirs k + 0.25.
TraitRecord Planted() {
  TraitRecord r;
  dvector* main[] = {&r.effects.qtl_a, &r.effects.qtl_d, &r.pairs.epi_aa,    &r.pairs.epi_ad,
                     &r.pairs.epi_da,  &r.pairs.epi_dd,  &r.triplets.tri_aaa};
  dvector* p[] = {&r.effects.qtl_a_p, &r.effects.qtl_d_p, &r.pairs.epi_aa_p,    &r.pairs.epi_ad_p,
                  &r.pairs.epi_da_p,  &r.pairs.epi_dd_p,  &r.triplets.tri_aaa_p};
  std::vector<dvector>* ie[] = {&r.effects.qtl_ae,   &r.effects.qtl_de, &r.pairs.epi_aae,
                                &r.pairs.epi_ade,    &r.pairs.epi_dae,  &r.pairs.epi_dde,
                                &r.triplets.tri_aaae};
  std::vector<dvector>* iep[] = {&r.effects.qtl_ae_p,   &r.effects.qtl_de_p, &r.pairs.epi_aae_p,
                                 &r.pairs.epi_ade_p,    &r.pairs.epi_dae_p,  &r.pairs.epi_dde_p,
                                 &r.triplets.tri_aaae_p};
  for (int k = 0; k < kEffectKinds; ++k) {
    *main[k] = {k + 1.0};
    *p[k] = {k + 0.5};
    *ie[k] = {{(k + 1) * 10.0}};
    *iep[k] = {{k + 0.25}};
  }
  return r;
}

TEST(EffectKinds, EveryKindOnceWithItsOwnLists) {
  TraitRecord record = Planted();
  std::vector<int> kinds;
  ForEachEffectKind(
      record, [&](int kind, dvector& estimates, const dvector& p_values,
                  std::vector<dvector>& interaction, const std::vector<dvector>& interaction_p) {
        kinds.push_back(kind);
        EXPECT_EQ(estimates, (dvector{kind + 1.0})) << kind;
        EXPECT_EQ(p_values, (dvector{kind + 0.5})) << kind;
        EXPECT_EQ(interaction, (std::vector<dvector>{{(kind + 1) * 10.0}})) << kind;
        EXPECT_EQ(interaction_p, (std::vector<dvector>{{kind + 0.25}})) << kind;
        estimates[0] = -kind;  // written through to the record
      });
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(record.effects.qtl_d, (dvector{-1.0}));
  EXPECT_EQ(record.triplets.tri_aaa, (dvector{-6.0}));
  const TraitRecord& read_only = record;
  int count = 0;
  ForEachEffectKind(read_only, [&](int, const dvector&, const dvector&, const std::vector<dvector>&,
                                   const std::vector<dvector>&) { ++count; });
  EXPECT_EQ(count, kEffectKinds);
}

TEST(EffectKinds, EffectsOfOneEnvironment) {
  // Locus 0 has terms for two environments, locus 1 for one, locus 2 none; a fourth term has no
  // main effect and is not read.
  const dvector main = {1.0, 2.0, 3.0};
  const std::vector<dvector> interaction = {{0.5, -0.25}, {0.125}, {}, {9.0, 9.0}};
  dvector out;
  AddInteractionInEnv(0, main, interaction, out);
  EXPECT_EQ(out, (dvector{1.5, 2.125, 3.0}));
  AddInteractionInEnv(1, main, interaction, out);
  EXPECT_EQ(out, (dvector{0.75, 2.0, 3.0}));
  AddInteractionInEnv(1, main, {}, out);
  EXPECT_EQ(out, main);
}

}  // namespace
