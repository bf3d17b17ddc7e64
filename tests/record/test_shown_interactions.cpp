// Which QTL stand at a locus of a shown pair or triplet: same interval and equal position, and
// only interactions whose rows the tables keep count.
#include <gtest/gtest.h>

#include "record/shown_interactions.h"

namespace {

Locus At(int interval, double position) { return Locus{.interval = interval, .position = position}; }

TEST(ShownInteractions, AQtlStandsInAShownPairOrTripletAtItsLocus) {
  TraitRecord record;
  record.loci.qtl = {At(3, 5.0), At(8, 2.0), At(12, 0.0), At(20, 7.5)};
  // Pair (3 at 5 cM, 8 at 2 cM) shown; pair (12 at 0, 25 at 1) not shown.
  record.pairs.epi_pair = {{At(3, 5.0), At(8, 2.0)}, {At(12, 0.0), At(25, 1.0)}};
  record.pairs.epi_sig = {1, 0};
  // A shown triplet with QTL 20 in its last place, at another position of interval 12.
  record.triplets.triplets = {{At(12, 3.0), At(15, 0.0), At(20, 7.5)}};
  record.triplets.tri_sig = {1};
  struct Case {
    int q;
    bool stands;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, true}}) {
    EXPECT_EQ(StandsInShownInteraction(record, c.q), c.stands) << c.q;
  }
  // Without the marks (no effect table yet) nothing is shown.
  record.pairs.epi_sig.clear();
  record.triplets.tri_sig.clear();
  for (int q = 0; q < 4; ++q) EXPECT_FALSE(StandsInShownInteraction(record, q)) << q;
}

}  // namespace
