// Distances, grouping by the linkage test and by distance, ordering and removal of small
// groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "linkage/linkage_dh.h"
#include "linkage_test_util.h"
#include "numerics/error.h"
#include "tools/sim_cross.h"
#include "tools/sim_linkage.h"

namespace {

using Matrix = std::vector<std::vector<double>>;
using linkage_test::DistancesOf;
using linkage_test::GroupIntoChromosomes;
using linkage_test::Scratch;

TEST(LinkageDistance, MapFunctionsAndTheCapOfUnlinkedPairs) {
  EXPECT_NEAR(linkage_distance(0.25, 0), -50.0 * std::log(0.5), 1e-12);  // 34.657
  EXPECT_NEAR(linkage_distance(0.25, 1), 25.0 * std::log(3.0), 1e-12);   // 27.465
  EXPECT_EQ(linkage_distance(0.4995, 0), 120.0);
  EXPECT_EQ(linkage_distance(0.4995, 1), 120.0);
  EXPECT_EQ(linkage_distance(5e-7, 0), 0.0);
  EXPECT_EQ(linkage_distance(0.0, 1), 0.0);
  // Haldane passes 120 cM near r = 0.4955: the distance stays at the cap instead of giving
  // 306 cM at r = 0.4989, more than r above 0.499 gets.
  EXPECT_EQ(linkage_distance(0.4989, 0), 120.0);
  for (const int map_function : {0, 1}) {
    double previous = 0.0;
    for (int k = 0; k <= 5000; ++k) {
      const double d = linkage_distance(k * 0.0001, map_function);
      EXPECT_GE(d, previous) << "r " << k * 0.0001;
      previous = d;
    }
  }
}

// Doubled haploids typed at 64 individuals.
constexpr int kIndividuals = 64;

// An analysis of n markers whose links are the listed pairs. Every pair is estimated at
// r = 0.4995, nearly free recombination, so that its LOD score is nearly 0 whatever the
// genotypes (A and B in turn).
linkage_DH Linked(int n, const std::vector<std::pair<int, int>>& links) {
  linkage_DH model;
  std::string row;
  for (int k = 0; k < kIndividuals; ++k) row += k % 2 == 0 ? 'A' : 'B';
  linkage_test::SetRows(model, std::vector<std::string>(n, row));
  model.marker_types.assign(n, 1);
  model.r_matrix.assign(n);
  for (int a = 0; a < n; ++a) {
    for (int b = a + 1; b < n; ++b) model.r_matrix.set(a, b, 0.4995f);
  }
  model.linked.assign(n);
  for (const auto& [a, b] : links) model.linked.set(a, b, 1);
  return model;
}

// Gives the linked pair (a, b) of the analysis the genotypes of a pair estimated at r:
// b differs from a in `recombinants` of the individuals.
void SetPair(linkage& model, int a, int b, int recombinants, float r) {
  model.genotypes[b] = model.genotypes[a];
  for (int k = 0; k < recombinants; ++k) {
    char& code = model.genotypes[b][static_cast<std::size_t>(k)];
    code = code == 'A' ? 'B' : 'A';
  }
  model.r_matrix.set(a, b, r);
}

TEST(LinkageGrouping, ByTheLinkageTest) {
  const struct {
    int n;
    std::vector<std::pair<int, int>> links;
    std::vector<std::vector<int>> groups;
  } cases[] = {
      // A chain: the third marker joins through the second (1 link of 2 members).
      {3, {{0, 1}, {1, 2}}, {{0, 1, 2}}},
      // A marker linked to nothing forms a group of one.
      {4, {{0, 2}, {1, 3}}, {{0, 2}, {1, 3}}},
      {3, {}, {{0}, {1}, {2}}},
      // Marker 3 is linked only with marker 4: 0-1, 0-2 and 3-4 join first (share 1), then
      // 0, 1, 2 and 3, 4 (1 linked pair of 6).
      {5, {{0, 1}, {0, 2}, {3, 4}, {1, 4}}, {{0, 1, 2, 3, 4}}},
      // A chain 0-5-4-3-2-1, whatever the order of its markers.
      {6, {{0, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}}, {{0, 1, 2, 3, 4, 5}}},
  };
  for (const auto& c : cases) {
    linkage_DH model = Linked(c.n, c.links);
    model.grouping();
    EXPECT_EQ(model.groups, c.groups);
  }
}

// Every pair among the markers first to last is linked.
std::vector<std::pair<int, int>> Clique(int first, int last) {
  std::vector<std::pair<int, int>> links;
  for (int a = first; a <= last; ++a) {
    for (int b = a + 1; b <= last; ++b) links.emplace_back(a, b);
  }
  return links;
}

// Two chromosomes of nine markers, 0 to 8 and 9 to 17, with one chance link between them.
TEST(LinkageGrouping, AChanceLinkJoinsNoChromosomes) {
  const std::vector<std::vector<int>> apart = {{0, 1, 2, 3, 4, 5, 6, 7, 8},
                                               {9, 10, 11, 12, 13, 14, 15, 16, 17}};
  for (const std::pair<int, int>& chance : {std::pair<int, int>{3, 17}, {8, 17}, {0, 13}}) {
    std::vector<std::pair<int, int>> links = Clique(0, 8);
    for (const auto& link : Clique(9, 17)) links.push_back(link);
    links.push_back(chance);
    linkage_DH model = Linked(18, links);
    model.grouping();
    // Marker 17 (or 13) joins the first group in the pass with 1 link of 9 members; it then
    // has all 8 other members of its own chromosome's group against 1 of 9 and moves there.
    std::vector<std::vector<int>> groups = model.groups;
    for (std::vector<int>& group : groups) std::sort(group.begin(), group.end());
    EXPECT_EQ(groups, apart) << chance.first << "-" << chance.second;
  }
  // Two markers of one group, each linked with a tenth of the other group's pairs: the groups
  // stay apart below a share of 1/10 of the pairs between them and join at it.
  for (const int chance_links : {8, 9}) {
    std::vector<std::pair<int, int>> links = Clique(0, 8);
    for (const auto& link : Clique(9, 17)) links.push_back(link);
    for (int k = 0; k < chance_links; ++k) links.emplace_back(k, 9 + k);
    linkage_DH model = Linked(18, links);
    model.grouping();
    EXPECT_EQ(model.groups.size(), chance_links == 8 ? 2u : 1u) << chance_links;
  }
}

// The LOD of a pair linked far beyond chance: the strictest level's 7.879 while the unlinked
// pairs of a run pass it by chance less than once in 10,000 runs, else the LOD at which they
// do once in 10,000 runs: n (n - 1) / 2 erfc(sqrt(t ln 10)) / 2 = 1e-4.
TEST(LinkageGrouping, StrongLinkThresholdGrowsWithTheNumberOfPairs) {
  const auto chance_links = [](int n, double lod) {
    return n * (n - 1.0) / 2.0 * 0.5 * std::erfc(std::sqrt(lod * std::log(10.0)));
  };
  for (const int n : {2, 18, 240, 400}) EXPECT_EQ(strong_link_threshold(n), 7.879) << n;
  // The pairs of 600 markers pass 7.879 by chance about 1.5e-4 times per run.
  for (const int n : {600, 1000, 5003, 20000}) {
    const double t = strong_link_threshold(n);
    EXPECT_GT(t, 7.879) << n;
    EXPECT_NEAR(chance_links(n, t), 1e-4, 1e-9) << n;
  }
  EXPECT_NEAR(strong_link_threshold(5003), 9.9, 0.05);
}

// Two groups of nine markers, 0 to 8 and 9 to 17, with 3 linked pairs of 81 between them (a
// share below a tenth): the two ends of one chromosome linked across a gap by their nearest
// markers, 8 and 9, or two chromosomes with chance links.
TEST(LinkageGrouping, APairLinkedFarBeyondChanceJoinsTwoGroups) {
  const struct {
    const char* what;
    int recombinants;  // of 64 individuals between markers 8 and 9
    float r;
    double lod;  // 64 (1 - r) log10(2 (1 - r)) + 64 r log10(2 r)
    std::size_t groups;
  } cases[] = {
      // No recombinant: LOD 64 log10(2 (1 - 1/2048)) = 19.2520; one chromosome.
      {"strong pair", 0, 1.0f / 2048.0f, 64.0 * std::log10(2.0 * (1.0 - 1.0 / 2048.0)), 1},
      // 12 recombinants: LOD 52 log10(1.625) + 12 log10(0.375) = 5.8528, linked at the
      // default level but within chance for so many pairs; the groups stay apart.
      {"chance pair", 12, 0.1875f, 52.0 * std::log10(1.625) + 12.0 * std::log10(0.375), 2},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int, int>> links = Clique(0, 8);
    for (const auto& link : Clique(9, 17)) links.push_back(link);
    for (const auto& link : {std::pair<int, int>{8, 9}, {7, 9}, {8, 10}}) links.push_back(link);
    linkage_DH model = Linked(18, links);
    SetPair(model, 8, 9, c.recombinants, c.r);
    EXPECT_NEAR(model.pair_lod(8, 9), c.lod, 1e-9) << c.what;
    EXPECT_NEAR(model.pair_lod(9, 8), c.lod, 1e-9) << c.what;
    // Marker 7 has the rows of 8: nearly 0 at r = 0.4995.
    const double free_r = 0.4995f;
    EXPECT_NEAR(model.pair_lod(7, 9),
                (64 - c.recombinants) * std::log10(2.0 * (1.0 - free_r)) +
                    c.recombinants * std::log10(2.0 * free_r),
                1e-9)
        << c.what;
    model.grouping();
    EXPECT_EQ(model.groups.size(), c.groups) << c.what;
    // The share of linked pairs alone leaves every case in two groups.
    model.strong_link_lod = std::numeric_limits<double>::infinity();
    model.grouping();
    EXPECT_EQ(model.groups.size(), 2u) << c.what;
  }
}

// One chromosome of 16 doubled-haploid markers typed at 100 individuals with one crossover
// each, r being the distance in hundredths: seven markers at 45 (0 to 6), one at 30 (7), one
// at 15 (8) and seven at 0 (9 to 15). Markers 7 and 8 join their seven neighbours (r 0.15,
// 7 links of 7); across the gap only the pair 7-8 is linked (r 0.3 between a marker and the
// other block, LOD 3.574, below 3.841), 1 pair of 64, but with LOD
// 85 log10(1.7) + 15 log10(0.3) = 11.74. The pairwise step and the grouping give one group;
// without the strong-link rule the two blocks stay apart.
TEST(LinkageGrouping, AChromosomeLinkedAcrossAGapIsOneGroup) {
  std::vector<double> at(16);
  for (int m = 0; m < 16; ++m) at[m] = m < 7 ? 45.0 : m == 7 ? 30.0 : m == 8 ? 15.0 : 0.0;
  std::vector<std::string> rows;
  for (const double x : at) {
    std::string row;
    for (int i = 0; i < 100; ++i) {
      const bool before_crossover = x < i + 0.5;
      row += before_crossover == (i % 2 == 0) ? 'A' : 'B';
    }
    rows.push_back(row);
  }
  for (const double strong_lod : {10.0, std::numeric_limits<double>::infinity()}) {
    linkage_DH model;
    linkage_test::SetRows(model, rows);
    model.marker_types.assign(rows.size(), 1);
    model.calcu_pairwise_r(model.genotypes);
    EXPECT_NEAR(model.pair_lod(7, 8), 85.0 * std::log10(1.7) + 15.0 * std::log10(0.3), 0.05);
    int linked_across = 0;
    for (int a = 0; a < 8; ++a) {
      for (int b = 8; b < 16; ++b) linked_across += model.linked(a, b);
    }
    EXPECT_EQ(linked_across, 1);
    model.strong_link_lod = strong_lod;
    model.grouping();
    EXPECT_EQ(model.groups.size(), std::isinf(strong_lod) ? 2u : 1u) << strong_lod;
  }
}

// Under the distance criterion a pair is linked when it is closer than the critical distance
// and passes the linkage test (the pairs `linked` marks).
TEST(LinkageGrouping, ByDistanceBelowTheCriticalDistance) {
  linkage_DH model = Linked(3, {{0, 1}, {0, 2}, {1, 2}});
  model.grouping_criterion = 1;
  // A pair exactly at the critical distance is not linked; one just below it is.
  model.r_matrix = {{0, 0.25f, 0.2495f}, {0.25f, 0, 0.4995f}, {0.2495f, 0.4995f, 0}};
  model.critical_distance = linkage_distance(0.25f, model.map_function);
  model.grouping();
  EXPECT_EQ(model.groups, (std::vector<std::vector<int>>{{0, 2}, {1}}));
  // A pair below the critical distance whose LOD score does not pass the test is not linked.
  model.linked.set(0, 2, 0);
  model.grouping();
  EXPECT_EQ(model.groups, (std::vector<std::vector<int>>{{0}, {1}, {2}}));
}

// The pairwise step marks the pairs that pass the test at LOD 3.841 under the distance
// criterion as well: 64 doubled haploids, marker 1 differing from marker 0 in individuals 1 to
// 20 (r = 0.3125, LOD 44 log10(1.375) + 20 log10(0.625) = 2.002) and marker 2 in individuals 21
// to 32 (r = 0.1875, LOD 5.853; from marker 1 it differs in 32, r = 0.5). The pairs 0-1 and 0-2
// are closer than 50 cM; only 0-2 is linked.
TEST(LinkageGrouping, TheDistanceCriterionAsksTheLinkageTestToo) {
  std::string row;
  for (int k = 0; k < kIndividuals; ++k) row += k % 2 == 0 ? 'A' : 'B';
  const auto differing = [&](int first, int count) {
    std::string other = row;
    for (int k = first; k < first + count; ++k) other[k] = other[k] == 'A' ? 'B' : 'A';
    return other;
  };
  linkage_DH model;
  linkage_test::SetRows(model, {row, differing(0, 20), differing(20, 12)});
  model.marker_types.assign(3, 1);
  model.grouping_criterion = 1;
  model.critical_distance = 50.0;
  model.grouping_level = 0.005;  // not the level of the distance criterion
  model.calcu_pairwise_r(model.genotypes);
  EXPECT_LT(model.distance(0, 1), 50.0);
  EXPECT_NEAR(model.pair_lod(0, 1), 44.0 * std::log10(1.375) + 20.0 * std::log10(0.625), 0.01);
  EXPECT_EQ(model.linked(0, 1), 0);
  EXPECT_EQ(model.linked(0, 2), 1);
  model.grouping();
  std::vector<std::vector<int>> groups = model.groups;
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(groups, (std::vector<std::vector<int>>{{0, 2}, {1}}));
}

TEST(LinkageOrdering, NearestEndInsertion) {
  // Markers A 0, B 10, C 30 cM as rows 0, 1, 2, in the group order B, C, A.
  const Matrix d = {{0, 10, 30}, {10, 0, 20}, {30, 20, 0}};
  linkage_DH model;
  EXPECT_EQ(model.order_markers({{1, 2, 0}}, DistancesOf(d)),
            (std::vector<std::vector<int>>{{2, 1, 0}}));
  EXPECT_EQ(model.order_markers({{2}}, DistancesOf(d)), (std::vector<std::vector<int>>{{2}}));
  // Five markers on a line at 0, 5, 15, 30, 50 cM, given in a scrambled order.
  const std::vector<double> at = {30, 0, 50, 5, 15};
  Matrix line(5, std::vector<double>(5));
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) line[i][j] = std::fabs(at[i] - at[j]);
  }
  const std::vector<std::vector<int>> ordered =
      model.order_markers({{0, 1, 2, 3, 4}}, DistancesOf(line));
  const std::vector<int> forward = {1, 3, 4, 0, 2}, backward = {2, 0, 4, 3, 1};
  EXPECT_TRUE(ordered[0] == forward || ordered[0] == backward);
  // Six markers at 2, 23, 30, 49, 55 and 64 cM, pairs more than 30 cM apart unlinked (120 cM):
  // the insertion from the nearest pair (2, 3) ends with 1, 2, 3, 4, 5, 0, a map of 161 cM
  // with marker 0 at the far end; reversing the stretch 1 to 5 shortens it to 62 cM.
  const std::vector<double> spread = {2, 23, 30, 49, 55, 64};
  Matrix capped(6, std::vector<double>(6));
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      const double apart = std::fabs(spread[i] - spread[j]);
      capped[i][j] = apart <= 30.0 ? apart : 120.0;
    }
  }
  const std::vector<int> in_order = model.order_markers({{0, 1, 2, 3, 4, 5}}, DistancesOf(capped))[0];
  const std::vector<int> up = {0, 1, 2, 3, 4, 5}, down = {5, 4, 3, 2, 1, 0};
  EXPECT_TRUE(in_order == up || in_order == down);
}

TEST(LinkageOrdering, PermutationSearchVisitsEveryOrder) {
  // The shortest order 0, 1, 2 comes before the group's own order 1, 0, 2.
  const Matrix d = {{0, 10, 20}, {10, 0, 10}, {20, 10, 0}};
  linkage_DH model;
  EXPECT_EQ(model.order_permutation({{1, 0, 2}, {2, 1, 0}}, DistancesOf(d)),
            (std::vector<std::vector<int>>{{0, 1, 2}, {0, 1, 2}}));
  EXPECT_THROW(model.order_permutation({std::vector<int>(11, 0)}, DistancesOf(d)), Error);
}

// Groups of one marker go whatever the smallest group size: a mapping run reads no chromosome
// of one marker. Below a size of 2 the run says so.
TEST(LinkageGrouping, SmallGroupsAreRemoved) {
  const struct {
    int min_size;
    std::size_t groups_left;
    int markers_left;
    bool note;
  } cases[] = {
      {3, 1, 4, false}, {2, 2, 6, false}, {1, 2, 6, true}, {0, 2, 6, true}, {5, 0, 0, false}};
  for (const auto& c : cases) {
    linkage_DH model;
    model.ordered_groups = {{0}, {1, 2, 3, 4}, {5, 6}};
    model.marker_count = 7;
    model.min_group_size = c.min_size;
    model.remove_small_group();
    EXPECT_EQ(model.ordered_groups.size(), c.groups_left) << c.min_size;
    EXPECT_EQ(model.marker_count, c.markers_left) << c.min_size;
    ASSERT_EQ(model.notes.size(), c.note ? 1u : 0u) << c.min_size;
    if (c.note) {
      EXPECT_EQ(model.notes[0],
                "1 linkage group(s) of one marker left out: a chromosome of the map needs at "
                "least 2 markers.");
    }
  }
}

// An F2 of four chromosomes with a third of its markers dominant, for P1 (C) or for P2 (D):
// every chromosome in a group of its own, as with codominant markers (a C and a D marker of
// two chromosomes once looked tightly linked and joined them), and the grouped files load in
// a mapping run.
TEST(LinkageGrouping, DominantMarkersOfAnF2KeepTheirChromosomesApart) {
  sim::SimConfig config;
  config.cross = sim::CrossType::kF2;
  config.individuals = 150;
  config.chromosomes = 4;
  config.markers = {8};
  config.spacing = 12.0;
  config.missing_rate = 0.02;
  config.distorted_markers = 0;
  config.dominant_share = 0.35;
  config.seed = 20261216;
  const sim::SimulatedCross cross = sim::SimulateCross(config);
  Scratch scratch;
  {
    std::ofstream out(scratch.File("markers.txt"));
    sim::WriteLinkageData(cross, out);
  }
  const std::unique_ptr<linkage> analysis =
      GroupIntoChromosomes(scratch.File("markers.txt"), LinkageSettings{}, 4, "dominant F2");
  int dominant = 0;
  for (const int type : analysis->marker_types) dominant += type != 1;
  EXPECT_GE(dominant, 6);
}

}  // namespace
