// Which QTL belong to an interaction that the effect tables show. Effects are kept by hierarchy:
// a locus of a shown pair or triplet keeps its QTL row beside the interaction whatever the P of
// its own effect, for its effect is part of the interaction's model. With uncentred genotype
// codes (a backcross: 1 and 0) the QTL's estimate in that model is its effect where the other
// locus has code 0, which can be small although the QTL's average effect is large.
#pragma once

#include "record/trait_record.h"

// True when QTL q of the record stands at a locus (same interval, equal position) of a pair or
// triplet whose row the effect tables keep (pairs.epi_sig, triplets.tri_sig).
bool StandsInShownInteraction(const TraitRecord& record, int q);
