/*
 * Decides whether QTL q shares a locus with any pair or triplet whose mark in epi_sig or tri_sig
 * is nonzero. Positions match through IsEqual, so values within its tolerance count as equal.
 */
#include "record/shown_interactions.h"

#include <cassert>
#include <cstddef>

#include "numerics/tolerance.h"

namespace {

template <typename Loci>
bool HasLocus(const Loci& loci, const Locus& qtl) {
  for (const Locus& locus : loci) {
    if (locus.interval == qtl.interval && IsEqual(locus.position, qtl.position)) return true;
  }
  return false;
}

template <typename Interactions>
bool StandsIn(const Interactions& interactions, const ivector& shown, const Locus& qtl) {
  // Stops at the shorter of the two lists, so an interaction without a mark counts as not shown.
  for (std::size_t k = 0; k < interactions.size() && k < shown.size(); ++k) {
    if (shown[k] != 0 && HasLocus(interactions[k], qtl)) return true;
  }
  return false;
}

}  // namespace

bool StandsInShownInteraction(const TraitRecord& record, int q) {
  assert(q >= 0 && q < static_cast<int>(record.loci.qtl.size()));
  const Locus& qtl = record.loci.qtl[q];
  return StandsIn(record.pairs.epi_pair, record.pairs.epi_sig, qtl) ||
         StandsIn(record.triplets.triplets, record.triplets.tri_sig, qtl);
}
