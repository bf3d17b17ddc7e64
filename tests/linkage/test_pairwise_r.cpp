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
  model.linked.assign(rows.size(), std::vector<int>(rows.size(), 0));
  model.calcu_pairwise_r(model.genotypes);
}

TEST(PairwiseR, DoubledHaploidsWithoutRecombinants) {
  linkage_DH model;
  const std::string m = Repeat({{'A', 10}, {'B', 10}});
  Pairwise(model, {m, m});
  EXPECT_EQ(model.r_matrix[0][1], kSmallestGridR);
  EXPECT_EQ(model.r_matrix[1][0], kSmallestGridR);
  EXPECT_EQ(model.r_matrix[0][0], 0.0);
  EXPECT_EQ(model.linked[0][1], 1);
  // 2 ln(L(r) / L(0.5)) = 2 N ln(2 (1 - r)) for N parental individuals.
  PairCounts counts{10, 0, 0, 0, 0, 0, 0, 0, 10};
  EXPECT_NEAR(model.linkage_statistic(counts, 0, kSmallestGridR),
              40.0 * std::log(2.0 * (1.0 - kSmallestGridR)), 1e-9);
}

TEST(PairwiseR, EqualClassesGiveTheLargestGridPoint) {
  linkage_DH model;
  Pairwise(model, {Repeat({{'A', 10}, {'B', 10}}), Repeat({{'A', 5}, {'B', 10}, {'A', 5}})});
  EXPECT_EQ(model.r_matrix[0][1], kLargestGridR);
  EXPECT_EQ(model.linked[0][1], 0);
}

TEST(PairwiseR, EstimateIsTheRecombinantShareOnTheGrid) {
  // 4 recombinants of 20 doubled haploids: the likelihood is highest at r = 0.2; the grid
  // point nearest to it wins.
  linkage_DH model;
  Pairwise(model,
           {Repeat({{'A', 10}, {'B', 10}}), Repeat({{'A', 8}, {'B', 2}, {'A', 2}, {'B', 8}})});
  EXPECT_NEAR(model.r_matrix[0][1], 0.2, 0.5 / 1024);
}

TEST(PairwiseR, APairWithoutCommonIndividualsIsUnlinked) {
  linkage_DH model;
  Pairwise(model, {"AB..", "..AB"});
  EXPECT_EQ(model.r_matrix[0][1], kLargestGridR);
  EXPECT_EQ(model.linked[0][1], 0);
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
      EXPECT_EQ(model.r_matrix[i][j], r) << i << " " << j;
      EXPECT_EQ(model.linked[i][j], single.linkage_test(counts, pair_case, r) ? 1 : 0);
    }
  }
}

TEST(PairwiseR, OrderOfACodominantAndADominantMarkerDoesNotMatter) {
  linkage_F2 forward, backward;
  for (linkage_F2* m : {&forward, &backward}) m->generations = {{1, 1}}, m->pop_code = 3;
  const std::vector<std::string> rows = MixedF2Rows(2, 80);  // codominant, P1-dominant
  Pairwise(forward, rows);
  Pairwise(backward, {rows[1], rows[0]});
  EXPECT_EQ(forward.r_matrix[0][1], backward.r_matrix[0][1]);
  EXPECT_EQ(forward.linked[0][1], backward.linked[0][1]);
}

// Unlinked doubled-haploid markers: the test at level alpha accepts linkage for about
// alpha / 2 of the pairs (r is kept at or below 0.5, so half of the unlinked pairs give the
// statistic 0), and never for more than alpha. A LOD score compared with the chi-square
// quantile would accept almost none.
TEST(PairwiseR, TheLinkageTestHoldsItsLevelOnUnlinkedMarkers) {
  const int markers = 70, individuals = 100;
  int seed = FIXED_SEED;
  std::vector<std::string> rows(markers, std::string(individuals, 'A'));
  for (std::string& row : rows) {
    for (char& c : row) c = StatFunc::UniformRan(&seed) < 0.5 ? 'A' : 'B';
  }
  for (const double level : {0.05, 0.01}) {
    linkage_DH model;
    model.grouping_level = level;
    Pairwise(model, rows);
    int accepted = 0, pairs = 0, lod_accepted = 0;
    for (int i = 0; i < markers; ++i) {
      for (int j = i + 1; j < markers; ++j) {
        ++pairs;
        accepted += model.linked[i][j];
        PairCounts counts{};
        for (int k = 0; k < individuals; ++k) {
          counts[(rows[i][k] == 'B' ? 6 : 0) + (rows[j][k] == 'B' ? 2 : 0)] += 1.0;
        }
        const double lod =
            model.linkage_statistic(counts, 0, model.r_matrix[i][j]) / (2.0 * std::log(10.0));
        lod_accepted += lod > model.linkage_critical_value() ? 1 : 0;
      }
    }
    const double share = static_cast<double>(accepted) / pairs;
    EXPECT_LE(share, level) << level;
    EXPECT_GE(share, level / 4) << level;
    EXPECT_LT(lod_accepted, accepted / 5 + 1) << level;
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
  std::vector<std::vector<double>> r_one;
  std::vector<std::vector<int>> linked_one;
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
