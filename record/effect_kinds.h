// The effect kinds of a trait's record as the prediction stages read them: every kind's general
// estimates with their P-values and its estimates of the interaction with the environments
// (per locus, pair or triplet, one per environment) with theirs. The stages that filter the
// effects or form the effects of one environment walk the kinds through one list.
#pragma once

#include <cstddef>
#include <vector>

#include "numerics/matrix.h"
#include "record/trait_record.h"

// The kinds in their order: A, D, AA, AD, DA, DD, AAA.
inline constexpr int kEffectKinds = 7;

// Calls f(kind, estimates, P-values, interaction estimates, their P-values) for every kind of
// the record (a record or a const record), in the order above. A kind the model does not
// estimate has empty lists.
template <typename Record, typename F>
void ForEachEffectKind(Record& record, F&& f) {
  auto& q = record.effects;
  auto& p = record.pairs;
  auto& r = record.triplets;
  f(0, q.qtl_a, q.qtl_a_p, q.qtl_ae, q.qtl_ae_p);
  f(1, q.qtl_d, q.qtl_d_p, q.qtl_de, q.qtl_de_p);
  f(2, p.epi_aa, p.epi_aa_p, p.epi_aae, p.epi_aae_p);
  f(3, p.epi_ad, p.epi_ad_p, p.epi_ade, p.epi_ade_p);
  f(4, p.epi_da, p.epi_da_p, p.epi_dae, p.epi_dae_p);
  f(5, p.epi_dd, p.epi_dd_p, p.epi_dde, p.epi_dde_p);
  f(6, r.tri_aaa, r.tri_aaa_p, r.tri_aaae, r.tri_aaae_p);
}

// The effects of one environment of one kind: out = main, plus at every entry that has an
// interaction estimate for environment env that estimate; an entry without one keeps its main
// effect, and interaction entries beyond the main ones are not read.
inline void AddInteractionInEnv(int env, const dvector& main,
                                const std::vector<dvector>& interaction, dvector& out) {
  out = main;
  for (std::size_t j = 0; j < out.size() && j < interaction.size(); ++j) {
    if (env >= 0 && env < static_cast<int>(interaction[j].size())) out[j] += interaction[j][env];
  }
}
