// Pairwise recombination fractions and the linkage test: estimates on small fixtures with
// known answers, the test's level, progress and repeatability across thread counts.
#include <gtest/gtest.h>

#include <cmath>

#include "linkage/linkage_dh.h"
#include "linkage/linkage_f2.h"
#include "linkage_test_util.h"
#include "numerics/error.h"
#include "numerics/parallel.h"
#include "numerics/random.h"
#include "platform/run_status.h"

namespace {

using linkage_test::Repeat;
using linkage_test::SetRows;

constexpr double kSmallestGridR = 0.00048828125;
constexpr double kLargestGridR = 0.49951171875;

void Pairwise(linkage& model, const std::vector<std::string>& rows) {
  SetRows(model, rows);
  model.set_marker_type();
  model.linked.assign(static_cast<int>(rows.size()));
  model.calcu_pairwise_r(model.genotypes);
}

TEST(PairwiseR, DoubledHaploidsWithoutRecombinants) {
  linkage_DH model;
  const std::string m = Repeat({{'A', 10}, {'B', 10}});
  Pairwise(model, {m, m});
  EXPECT_EQ(model.r_matrix(0, 1), kSmallestGridR);
  EXPECT_EQ(model.r_matrix(1, 0), kSmallestGridR);
  EXPECT_EQ(model.r_matrix(0, 0), 0.0);
  EXPECT_EQ(model.linked(0, 1), 1);
  // LOD = N log10(((1 - r) / 2) / 0.25) for N parental individuals.
  PairCounts counts{10, 0, 0, 0, 0, 0, 0, 0, 10};
  EXPECT_NEAR(model.lod_score(counts, 0, kSmallestGridR),
              20.0 * std::log10(2.0 * (1.0 - kSmallestGridR)), 1e-12);
}

// The linkage test compares the pair's LOD score with the threshold of the grouping level.
// Doubled haploids typed at two markers, n parental and k recombinant individuals: the
// estimate is the grid point nearest k / (n + k), and LOD = n log10(2 (1 - r)) + k log10(2 r).
TEST(PairwiseR, TheLinkageTestComparesTheLodScoreWithTheLevelsThreshold) {
  const struct {
    double level;
    double threshold;
    int parental;
    int recombinant;
    bool linked;
  } cases[] = {
      // Without recombinants each individual adds log10(2 (1 - 1/2048)) = 0.30082.
      {0.05, 3.841, 13, 0, true},    // 3.9107
      {0.05, 3.841, 12, 0, false},   // 3.6099
      {0.025, 5.024, 17, 0, true},   // 5.1140
      {0.025, 5.024, 16, 0, false},  // 4.8132
      {0.01, 6.635, 23, 0, true},    // 6.9189
      {0.01, 6.635, 22, 0, false},   // 6.6181
      {0.005, 7.879, 27, 0, true},   // 8.1222
      {0.005, 7.879, 26, 0, false},  // 7.8214
      // 4 recombinants of 20: LOD 1.67, not linked at any level (its likelihood-ratio
      // statistic 2 ln 10 x 1.67 = 7.7 would pass the 0.01 level's 6.635).
      {0.05, 3.841, 16, 4, false},
      {0.01, 6.635, 16, 4, false},
      // 10 recombinants of 100: LOD 16.9.
      {0.005, 7.879, 90, 10, true},
  };
  for (const auto& c : cases) {
    const int n = c.parental + c.recombinant;
    // Marker 1: P1 for the first half of the parental individuals and of the recombinants.
    std::string first, second;
    for (int k = 0; k < c.parental; ++k) {
      const char code = k < c.parental / 2 ? 'A' : 'B';
      first += code, second += code;
    }
    for (int k = 0; k < c.recombinant; ++k) {
      first += k < c.recombinant / 2 ? 'A' : 'B';
      second += k < c.recombinant / 2 ? 'B' : 'A';
    }
    linkage_DH model;
    model.grouping_level = c.level;
    EXPECT_EQ(lod_threshold(c.level), c.threshold);
    EXPECT_EQ(model.linkage_critical_value(), c.threshold);
    Pairwise(model, {first, second});
    const double r = model.r_matrix(0, 1);
    EXPECT_NEAR(r, static_cast<double>(c.recombinant) / n, 1.0 / 1024);
    const double hand = c.parental * std::log10(2.0 * (1.0 - r)) +
                        (c.recombinant > 0 ? c.recombinant * std::log10(2.0 * r) : 0.0);
    PairCounts counts{};
    counts[0] = c.parental / 2 + 0.0, counts[8] = c.parental - c.parental / 2;
    counts[2] = c.recombinant / 2, counts[6] = c.recombinant - c.recombinant / 2;
    EXPECT_NEAR(model.lod_score(counts, 0, r), hand, 1e-9) << c.parental << " " << c.recombinant;
    EXPECT_EQ(model.linked(0, 1), c.linked ? 1 : 0)
        << "level " << c.level << ", " << c.parental << " + " << c.recombinant;
    EXPECT_EQ(model.linkage_test(counts, 0, r), c.linked);
  }
  // Levels within the tolerance of a listed level take its threshold; any other level takes
  // the strictest one.
  EXPECT_EQ(lod_threshold(0.0500000005), 3.841);
  EXPECT_EQ(lod_threshold(0.02), 7.879);
}

TEST(PairwiseR, EqualClassesGiveTheLargestGridPoint) {
  linkage_DH model;
  Pairwise(model, {Repeat({{'A', 10}, {'B', 10}}), Repeat({{'A', 5}, {'B', 10}, {'A', 5}})});
  EXPECT_EQ(model.r_matrix(0, 1), kLargestGridR);
  EXPECT_EQ(model.linked(0, 1), 0);
}

TEST(PairwiseR, EstimateIsTheRecombinantShareOnTheGrid) {
  // 4 recombinants of 20 doubled haploids: the likelihood is highest at r = 0.2; the grid
  // point nearest to it wins.
  linkage_DH model;
  Pairwise(model,
           {Repeat({{'A', 10}, {'B', 10}}), Repeat({{'A', 8}, {'B', 2}, {'A', 2}, {'B', 8}})});
  EXPECT_NEAR(model.r_matrix(0, 1), 0.2, 0.5 / 1024);
}

TEST(PairwiseR, APairWithoutCommonIndividualsIsUnlinked) {
  linkage_DH model;
  Pairwise(model, {"AB..", "..AB"});
  EXPECT_EQ(model.r_matrix(0, 1), kLargestGridR);
  EXPECT_EQ(model.linked(0, 1), 0);
}

// Markers of the F2 with every marker type; the tournament of the pair loop must give exactly
// what search_r gives.
std::vector<std::string> MixedF2Rows(int markers, int individuals) {
  int seed = FIXED_SEED;
  std::vector<std::string> rows(markers, std::string(individuals, '.'));
  for (int ind = 0; ind < individuals; ++ind) {
    int genotype = static_cast<int>(StatFunc::UniformRan(&seed) * 3);
    for (int m = 0; m < markers; ++m) {
      if (StatFunc::UniformRan(&seed) < 0.15)
        genotype = static_cast<int>(StatFunc::UniformRan(&seed) * 3);
      const char* codes = m % 3 == 0 ? "AHB" : m % 3 == 1 ? "CCB" : "ADD";
      rows[m][ind] = StatFunc::UniformRan(&seed) < 0.05 ? '.' : codes[genotype];
    }
  }
  return rows;
}

TEST(PairwiseR, PairLoopAgreesWithTheRecursiveTournament) {
  linkage_F2 model;
  model.generations = {{1, 1}};
  model.pop_code = 3;
  const std::vector<std::string> rows = MixedF2Rows(7, 60);
  Pairwise(model, rows);
  for (int i = 0; i < 7; ++i) {
    for (int j = i + 1; j < 7; ++j) {
      linkage_F2 single;
      single.generations = model.generations;
      single.pop_code = 3;
      // Counts of the pair in its case's class order, from the row characters.
      const int ti = model.marker_types[i], tj = model.marker_types[j];
      const bool swapped = (ti != 1 && tj == 1);
      const int first_type = swapped ? tj : ti, second_type = swapped ? ti : tj;
      const int pair_case = first_type == 1   ? (second_type == 1   ? 0
                                                 : second_type == 2 ? 1
                                                                    : 2)
                            : first_type == 2 ? (second_type == 2 ? 3 : 5)
                                              : (second_type == 3 ? 4 : 6);
      const auto class_of = [](char c, int type) {
        const std::string order = type == 1 ? "AHB" : type == 2 ? "CB" : "DA";
        const std::size_t k = order.find(c);
        return k == std::string::npos ? -1 : static_cast<int>(k);
      };
      PairCounts counts{};
      const std::string& a = rows[swapped ? j : i];
      const std::string& b = rows[swapped ? i : j];
      for (std::size_t k = 0; k < a.size(); ++k) {
        const int x = class_of(a[k], first_type), y = class_of(b[k], second_type);
        if (x >= 0 && y >= 0) counts[x * (second_type == 1 ? 3 : 2) + y] += 1.0;
      }
      const double r = single.search_r(0.0, 0.5, pair_case, counts);
      EXPECT_EQ(model.r_matrix(i, j), r) << i << " " << j;
      EXPECT_EQ(model.linked(i, j), single.linkage_test(counts, pair_case, r) ? 1 : 0);
    }
  }
}

TEST(PairwiseR, OrderOfACodominantAndADominantMarkerDoesNotMatter) {
  linkage_F2 forward, backward;
  for (linkage_F2* m : {&forward, &backward}) m->generations = {{1, 1}}, m->pop_code = 3;
  const std::vector<std::string> rows = MixedF2Rows(2, 80);  // codominant, P1-dominant
  Pairwise(forward, rows);
  Pairwise(backward, {rows[1], rows[0]});
  EXPECT_EQ(forward.r_matrix(0, 1), backward.r_matrix(0, 1));
  EXPECT_EQ(forward.linked(0, 1), backward.linked(0, 1));
}

// Unlinked doubled-haploid markers: the LOD threshold of even the loosest level, 3.841,
// links no pair of 2415 by chance (about 1e-5 of unlinked pairs of 100 individuals pass it),
// while a likelihood-ratio statistic compared with the same numbers would link about one pair
// in 40.
TEST(PairwiseR, UnlinkedMarkersStayUnlinkedAtEveryLevel) {
  const int markers = 70, individuals = 100;
  int seed = FIXED_SEED;
  std::vector<std::string> rows(markers, std::string(individuals, 'A'));
  for (std::string& row : rows) {
    for (char& c : row) c = StatFunc::UniformRan(&seed) < 0.5 ? 'A' : 'B';
  }
  for (const double level : {0.05, 0.025, 0.01, 0.005}) {
    linkage_DH model;
    model.grouping_level = level;
    Pairwise(model, rows);
    int accepted = 0, pairs = 0, statistic_accepted = 0;
    double largest_lod = 0.0;
    for (int i = 0; i < markers; ++i) {
      for (int j = i + 1; j < markers; ++j) {
        ++pairs;
        accepted += model.linked(i, j);
        PairCounts counts{};
        for (int k = 0; k < individuals; ++k) {
          counts[(rows[i][k] == 'B' ? 6 : 0) + (rows[j][k] == 'B' ? 2 : 0)] += 1.0;
        }
        const double lod = model.lod_score(counts, 0, model.r_matrix(i, j));
        largest_lod = std::max(largest_lod, lod);
        statistic_accepted += 2.0 * std::log(10.0) * lod > lod_threshold(level) ? 1 : 0;
      }
    }
    EXPECT_EQ(accepted, 0) << level << ", largest LOD " << largest_lod;
    EXPECT_LT(largest_lod, 3.841) << level;
    if (level == 0.05) {
      EXPECT_GT(statistic_accepted, pairs / 100) << level;
    }
  }
}

TEST(PairwiseR, ReportsProgressPerPair) {
  std::vector<std::pair<int, long long>> messages;
  std::string text;
  const ScopedRunStatusReceiver receiver([&](int code, long long value) {
    messages.emplace_back(code, value);
    if (code == RUNSTATUS_TEXT) text = RunStatusText();
  });
  linkage_DH model;
  Pairwise(model, {"AB", "AB", "BA", "AA", "BB"});
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(text, "Linkage Grouping ......");
  EXPECT_EQ(messages[0].first, RUNSTATUS_TEXT);
  EXPECT_EQ(messages[1], std::make_pair(static_cast<int>(RUNSTATUS_RANGE), 10LL));
  EXPECT_EQ(messages.back(), std::make_pair(static_cast<int>(RUNSTATUS_POSITION), 10LL));
}

TEST(PairwiseR, SameBitsOnAnyNumberOfThreads) {
  const std::vector<std::string> rows = MixedF2Rows(60, 90);
  PairMatrix<float> r_one;
  PairMatrix<std::uint8_t> linked_one;
  for (const int threads : {1, 4}) {
    SetThreadCount(threads);
    linkage_F2 model;
    model.generations = {{1, 1}};
    model.pop_code = 3;
    Pairwise(model, rows);
    if (threads == 1) {
      r_one = model.r_matrix;
      linked_one = model.linked;
    } else {
      EXPECT_EQ(model.r_matrix, r_one);
      EXPECT_EQ(model.linked, linked_one);
    }
  }
  SetThreadCount(0);
}

TEST(PairwiseR, IterativeEstimateNeedsTypedIndividuals) {
  linkage_DH model;
  PairCounts counts{8, 0, 2, 0, 0, 0, 2, 0, 8};
  EXPECT_NEAR(model.estimate_r_em(counts, 0), 0.2, 1e-12);
  EXPECT_THROW(model.estimate_r_em(PairCounts{}, 0), Error);
}

}  // namespace

namespace {

linkage_F2 F2Model() {
  linkage_F2 model;
  model.generations = {{1, 1}};
  model.pop_code = 3;
  return model;
}

}  // namespace

// A class that holds individuals counts at every r: where its probability is next to nothing
// (the P2·P1 class of a P1-dominant and a P2-dominant marker of an F2, r^2/4, or the P1·P2
// class of two codominant ones), that r cannot be the estimate. Leaving such a class out near
// r = 0 made every C and D marker of an F2 look tightly linked and joined all chromosomes.
TEST(PairwiseR, AClassWithIndividualsCountsAtEveryR) {
  struct Case {
    const char* what;
    int pair_case;
    PairCounts counts;
    double low, high;  // the estimate lies between
    bool linked;
  };
  const Case cases[] = {
      // Independent 9 : 3 : 3 : 1 of 48 individuals: the likelihood is largest at r = 0.5.
      {"C x D, independent", 5, {27, 9, 9, 3}, kLargestGridR, kLargestGridR, false},
      {"D x C, independent", 6, {27, 9, 9, 3}, kLargestGridR, kLargestGridR, false},
      // Expected counts of 2000 individuals at r = 0.1: P2·P1 r^2/4 = 0.0025, F1P1·P1 and
      // P2·F1P2 1/4 - r^2/4, F1P1·F1P2 1/2 + r^2/4; the likelihood is largest at r = 0.1.
      {"C x D at r = 0.1", 5, {1005, 495, 495, 5}, 0.0995, 0.1005, true},
      // One double recombinant (P1·P2, r^2/4) among 200 codominant F2 individuals otherwise
      // without recombinant: about 2/r = 400 gives r near 0.005, not the smallest grid point.
      {"one P1·P2 of 201", 0, {50, 0, 1, 0, 100, 0, 0, 0, 50}, 0.003, 0.008, true},
  };
  for (const Case& c : cases) {
    linkage_F2 model = F2Model();
    const double r = model.search_r(0.0, 0.5, c.pair_case, c.counts);
    EXPECT_GE(r, c.low) << c.what;
    EXPECT_LE(r, c.high) << c.what;
    EXPECT_EQ(model.linkage_test(c.counts, c.pair_case, r), c.linked) << c.what;
  }
  // The pair loop agrees: the C and D markers of 48 individuals of independent classes.
  linkage_F2 model = F2Model();
  const std::string c = Repeat({{'C', 27}, {'C', 9}, {'B', 9}, {'B', 3}});
  const std::string d = Repeat({{'D', 27}, {'A', 9}, {'D', 9}, {'A', 3}});
  Pairwise(model, {c, d});
  EXPECT_EQ(model.r_matrix(0, 1), kLargestGridR);
  EXPECT_EQ(model.linked(0, 1), 0);
}

// Classes a pair cannot show whatever r (F1 at a doubled-haploid marker) hold only errors and
// still add nothing.
TEST(PairwiseR, ImpossibleClassesStillAddNothing) {
  linkage_DH model;
  PairCounts counts{};
  counts[0] = counts[8] = 20;
  counts[4] = 3;  // F1·F1: no class of doubled haploids
  EXPECT_EQ(model.search_r(0.0, 0.5, 0, counts), 1.0 / 2048.0);
  EXPECT_TRUE(model.linkage_test(counts, 0, 1.0 / 2048.0));
}
