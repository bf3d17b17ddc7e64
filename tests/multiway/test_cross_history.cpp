// Tests of the founder-allele pair frequencies of a cross history against the hand-computed
// matrices of a four-way doubled-haploid and recombinant-inbred population.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "multiway/cross_history.h"
#include "numerics/error.h"

namespace {

// Whether founders i and j were crossed first (one of the first half with one of the second).
bool Crossed(int i, int j, int n) { return (i < n / 2) != (j < n / 2); }

}  // namespace

TEST(CrossHistoryTest, FounderPairFrequenciesOfDoubledHaploidsAndInbredLines) {
  const double tail = std::ldexp(1.0, -10);
  struct Case {
    const char* name;
    int founders;
    ivector history;
    double homozygote;  // every M[i][i]
    double crossed;     // M[i][j] of a crossed pair
  } cases[] = {
      {"four-way doubled haploids", 4, {-1}, 0.25, 0.0},
      {"four-way inbred lines, ten selfings", 4, ivector(10, 0), 0.25 * (1.0 - tail), 0.25 * tail},
      {"eight-way doubled haploids", 8, {-1}, 0.125, 0.0},
      // The IF2RI and RIX codes count as one generation of selfing: each founder's homozygote
      // gains a quarter of its heterozygous share 2 x 1/4, and the pair frequencies halve.
      {"four-way cross, one IF2RI generation", 4, {-2}, 0.125, 0.125},
      {"four-way cross, one RIX generation", 4, {-5}, 0.125, 0.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const matrix M = FounderPairFreq(c.founders, {c.history}, {1.0});
    ASSERT_EQ(static_cast<int>(M.size()), c.founders);
    for (int i = 0; i < c.founders; ++i) {
      for (int j = 0; j < c.founders; ++j) {
        const double expected = i == j ? c.homozygote : Crossed(i, j, c.founders) ? c.crossed : 0.0;
        EXPECT_NEAR(M[i][j], expected, 1e-15) << i << "," << j;
      }
    }
  }
}

TEST(CrossHistoryTest, HistoriesAreWeightedByTheirShares) {
  const matrix dh = FounderPairFreq(4, {{-1}}, {1.0});
  const matrix ril = FounderPairFreq(4, {ivector(10, 0)}, {1.0});
  const matrix mix = FounderPairFreq(4, {{-1}, ivector(10, 0)}, {0.25, 0.75});
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(mix[i][j], 0.25 * dh[i][j] + 0.75 * ril[i][j], 1e-15);
  }
}

TEST(CrossHistoryTest, AnUnknownGenerationCodeIsRefused) {
  try {
    FounderPairFreq(4, {{0, 3}}, {1.0});
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Invalid cross information! cross_simu_MT::CalcuCoeff");
  }
}
