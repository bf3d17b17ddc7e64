// The fit of the epistasis-by-environment models of trait groups: the group's QTL as fixed
// additive (and dominance) columns and its epistatic pairs as fixed two-locus columns (AA, or AA,
// AD, DA and DD), each column followed by its interaction with the environments as one random
// component whose levels are the environments of the data file in its order.
#include <string>
#include <vector>

#include "multitrait/mcim_mv_i_ge.h"

void MCIM_MV_I_GE::EstimatePairEffectsByEnv(int precision, bool dominance, bool full_epistasis,
                                            const std::function<void(int, int)>& after_trait) {
  TraitEffectKinds kinds;
  kinds.dominance = dominance;
  kinds.environment = true;
  for (const PairKind& kind : PairKinds(full_epistasis)) kinds.pair_effects.push_back(kind.label);
  kinds.pair_head = EpiEffectHead(NameWidth(), ValueWidth(precision), kinds.pair_effects, true);
  EstimateGroupEffects(precision, kinds, after_trait);
}
