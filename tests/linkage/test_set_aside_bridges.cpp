// Markers the segregation filter sets aside: the independence test of their pairs, and the
// groups they join (the two ends of their own chromosome) and do not join (two chromosomes
// distorted towards the same parent).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "linkage/linkage.h"
#include "linkage/linkage_data.h"
#include "linkage_test_util.h"
#include "settings/linkage_settings.h"
#include "tools/sim_cross.h"
#include "tools/sim_linkage.h"

namespace {

// Tables of joint class counts, the first marker's classes as rows; the chance from R's
// pchisq(G, df, lower.tail = FALSE) with G = 2 sum n ln(n / expected) over the classes that
// occur.
TEST(IndependenceTest, HandComputedTables) {
  const struct {
    const char* what;
    PairCounts counts;
    int rows, columns;
    double p;
  } cases[] = {
      // G = 2 (60 ln 1.5 + 20 ln 0.5) = 20.9299, one degree of freedom.
      {"2 x 2", {30, 10, 10, 30}, 2, 2, 4.76393847956547e-06},
      // G = 58.2206, four degrees of freedom.
      {"3 x 3", {20, 10, 0, 10, 20, 10, 0, 10, 20}, 3, 3, 6.85907347056850e-12},
      // The third class of the second marker never occurs: a 3 x 2 table, G = 6.7960, 2 df.
      {"3 x 3, one class empty", {20, 10, 0, 10, 20, 0, 5, 5, 0}, 3, 3, 0.0334407274903544},
      // Codominant by dominant, G = 13.2475, 2 df.
      {"3 x 2", {12, 3, 20, 25, 4, 16}, 3, 2, 0.00132844083842105},
      // Rows in the ratio of the margins.
      {"independent", {10, 20, 10, 10, 20, 10}, 2, 3, 1.0},
      {"one class each", {0, 0, 0, 7}, 2, 2, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(independence_p(c.counts, c.rows, c.columns), c.p, c.p * 1e-9) << c.what;
  }
}

// A simulated backcross of 200 individuals and three chromosomes of 21 markers over 100 cM,
// with selection on the heterozygote at the middle of chromosomes 1 and 2: the markers around
// it depart from 1:1, the more the nearer they lie.
struct DistortedCross {
  linkage_test::Scratch scratch;
  sim::SimulatedCross cross;
  std::unique_ptr<linkage> analysis;

  DistortedCross(double grouping_level, double heterozygote_fitness, std::uint64_t seed) {
    sim::SimConfig config;
    config.cross = sim::CrossType::kBC1;
    config.individuals = 200;
    config.chromosomes = 3;
    config.markers = {21};
    config.lengths = {100.0};
    config.missing_rate = 0.03;
    config.seed = seed;
    for (const int chromosome : {0, 1}) {
      sim::DistortingLocus locus;
      locus.chromosome = chromosome;
      locus.position = 50.0;
      locus.fitness[1] = heterozygote_fitness;
      config.distorting.push_back(locus);
    }
    cross = sim::SimulateCross(config);
    const std::string data = scratch.File("markers.txt");
    {
      std::ofstream out(data);
      sim::WriteLinkageData(cross, out);
    }
    const linkage_data reader(data);
    analysis = create_linkage(reader);
    LinkageSettings settings;
    settings.grouping_level = grouping_level;
    analysis->init(reader, scratch.File("g.map"), scratch.File("g.txt"), settings);
  }

  // The chromosome of a marker of the map (1 to 3); 0 for the distorted markers D1 to D3.
  int ChromosomeOf(const std::string& name) const {
    for (std::size_t c = 0; c < cross.map.marker_names.size(); ++c) {
      const std::vector<std::string>& on = cross.map.marker_names[c];
      if (std::find(on.begin(), on.end(), name) != on.end()) return static_cast<int>(c) + 1;
    }
    return 0;
  }

  // The chromosomes of the kept markers of every group, as a set per group.
  std::vector<std::set<int>> ChromosomesOfGroups() const {
    std::vector<std::set<int>> out;
    for (const std::vector<int>& group : analysis->groups) {
      std::set<int>& in = out.emplace_back();
      for (const int m : group) in.insert(ChromosomeOf(analysis->marker_names[m]));
    }
    return out;
  }
};

// Groups holding at least two kept markers of the chromosome.
int PiecesOf(const DistortedCross& run, int c) {
  int pieces = 0;
  for (const std::vector<int>& group : run.analysis->groups) {
    int on = 0;
    for (const int m : group) on += run.ChromosomeOf(run.analysis->marker_names[m]) == c;
    pieces += on >= 2 ? 1 : 0;
  }
  return pieces;
}

// At the heterozygote's fitness 0.55 (65 % P1 homozygotes in the middle), the filter removes
// C1M08 to C1M19 and C2M05 to C2M16: the kept ends lie 65 cM apart.
TEST(LinkageGrouping, SetAsideMarkersJoinTheEndsOfTheirChromosomeAndNoOther) {
  for (const double level : {0.05, 0.005}) {
    // Without the set-aside markers each distorted chromosome is left in two pieces: no pair
    // across the removed run is linked beyond chance.
    DistortedCross apart(level, 0.55, 13);
    linkage& without = *apart.analysis;
    without.set_marker_type();
    without.filter_markers();
    without.set_aside_genotypes.clear();
    without.set_aside_types.clear();
    without.pair_kept_and_set_aside();
    without.grouping();
    for (const int c : {1, 2}) EXPECT_EQ(PiecesOf(apart, c), 2) << "chromosome " << c;

    DistortedCross run(level, 0.55, 13);
    run.analysis->run();
    linkage& with = *run.analysis;
    // The filter removed the middle of chromosomes 1 and 2 and the three distorted markers.
    EXPECT_GE(with.set_aside_genotypes.size(), 10u) << level;
    std::map<int, int> kept_on;
    for (const std::string& name : with.marker_names) ++kept_on[run.ChromosomeOf(name)];
    EXPECT_LE(kept_on[1], 11);
    EXPECT_LE(kept_on[2], 11);
    // Each chromosome's kept markers are one group of their own.
    for (const std::set<int>& chromosomes : run.ChromosomesOfGroups()) {
      EXPECT_EQ(chromosomes.size(), 1u) << level;
    }
    for (const int c : {1, 2, 3})
      EXPECT_EQ(PiecesOf(run, c), 1) << "chromosome " << c << ", " << level;
    // Written in the true order of the map (or its reverse).
    for (const linkage::WrittenGroup& group : with.written_groups()) {
      std::vector<int> numbers;
      for (const linkage::WrittenMarker& marker : group.markers) {
        const int c = run.ChromosomeOf(*marker.name);
        const std::vector<std::string>& on = run.cross.map.marker_names[c - 1];
        numbers.push_back(
            static_cast<int>(std::find(on.begin(), on.end(), *marker.name) - on.begin()));
      }
      EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()) ||
                  std::is_sorted(numbers.rbegin(), numbers.rend()))
          << level;
    }
  }
}

// At the fitness 0.15 (87 % P1 homozygotes in the middle) the filter removes nearly all
// of chromosomes 1 and 2, and two of their markers agree in most individuals: their LOD score
// under the population's ratios passes the strong link, while the independence test, which
// leaves each marker's own ratio free, finds nothing; joined by that LOD, the two
// chromosomes would be one group.
TEST(LinkageGrouping, DistortedMarkersOfTwoChromosomesJoinNothing) {
  DistortedCross run(0.05, 0.15, 6413);
  linkage& analysis = *run.analysis;
  analysis.set_marker_type();
  analysis.filter_markers();
  analysis.pair_kept_and_set_aside();
  const int kept = static_cast<int>(analysis.genotypes.size());
  const int rows = kept + static_cast<int>(analysis.set_aside_genotypes.size());
  const double chance = 0.5 * std::erfc(std::sqrt(analysis.strong_link_lod * std::log(10.0)));
  const auto chromosome_of_set_aside = [&](int row) {
    return run.ChromosomeOf(analysis.set_aside_names[row - kept]);
  };
  double strongest_across = 0.0;
  for (int f = kept; f < rows; ++f) {
    for (int g = f + 1; g < rows; ++g) {
      const int cf = chromosome_of_set_aside(f), cg = chromosome_of_set_aside(g);
      if (cf == 0 || cg == 0 || cf == cg) continue;
      const double lod = analysis.pair_lod(f, g);
      strongest_across = std::max(strongest_across, lod);
      if (lod >= analysis.strong_link_lod) {
        // Backcross markers are read as codominant, the P2 homozygote never occurring.
        EXPECT_GT(independence_p(analysis.pair_counts(f, g), 3, 3), chance);
      }
    }
  }
  EXPECT_GE(strongest_across, analysis.strong_link_lod);
  analysis.grouping();
  for (const std::set<int>& chromosomes : run.ChromosomesOfGroups()) {
    EXPECT_EQ(chromosomes.size(), 1u);
  }
}

}  // namespace
