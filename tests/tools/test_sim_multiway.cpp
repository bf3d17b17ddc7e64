// Tests of the multiway-cross simulation: repeatable draws, founders of the funnel only,
// lines fixed for one founder per locus, and the trait built from the planted founder effects,
// allele-pair dominance effects and the cells of an epistatic pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "tools/sim_multiway.h"

TEST(SimMultiway, FunnelFoundersAndPlantedEffects) {
  for (int parents : {4, 8}) {
    sim::MultiwayConfig config;
    config.parents = parents;
    config.individuals = 60;
    config.residual_sd = 0.0;
    config.qtl_effects.assign(parents, 0.0);
    config.qtl_effects[1] = 1.5;
    const sim::MultiwayCross a = sim::SimulateMultiway(config);
    const sim::MultiwayCross b = sim::SimulateMultiway(config);
    EXPECT_EQ(a.founders, b.founders);
    EXPECT_EQ(a.values, b.values);
    std::set<int> seen;
    for (const auto& chromosome : a.founders[0]) {
      for (const auto& line : chromosome) seen.insert(line.begin(), line.end());
    }
    // Lines: both homologues alike.
    EXPECT_EQ(a.founders[0], a.founders[1]);
    EXPECT_EQ(static_cast<int>(seen.size()), parents);
    EXPECT_GE(*seen.begin(), 0);
    EXPECT_LT(*seen.rbegin(), parents);
    for (int line = 0; line < config.individuals; ++line)
      EXPECT_EQ(a.values[line], 10.0 + (a.qtl_founder[line].first == 1 ? 3.0 : 0.0));
    std::ostringstream data;
    sim::WriteMultiwayData(a, data);
    EXPECT_NE(data.str().find("_MultiwayCross\t" + std::to_string(parents) + "\n"),
              std::string::npos);
    EXPECT_NE(data.str().find("Conjunction=/\n"), std::string::npos);
  }
}

TEST(SimMultiway, RefusesWhatCannotBeSimulated) {
  sim::MultiwayConfig config;
  config.parents = 6;
  config.qtl_effects.assign(6, 0.0);
  EXPECT_THROW(sim::SimulateMultiway(config), std::exception);
  config.parents = 4;
  config.qtl_effects.assign(3, 0.0);
  EXPECT_THROW(sim::SimulateMultiway(config), std::exception);
}

// Crosses of two lines carry two founders; the genotypic value adds both alleles' effects, the
// pair's dominance effect and the mean of the epistatic cells of the homologues.
TEST(SimMultiway, IntercrossesWithDominanceAndAnEpistaticPair) {
  sim::MultiwayConfig config;
  config.parents = 4;
  config.individuals = 80;
  config.residual_sd = 0.0;
  config.intercross = true;
  config.shared_allele_every = 0;
  config.qtl_effects = {0.5, 0.0, -0.5, 0.0};
  config.effects.dominance = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
  ASSERT_TRUE(sim::ReadMultiwayEffectOption("--epi", "2,15,3,45,0.8", config.effects));
  EXPECT_EQ(config.effects.epi_chr_i, 1);
  EXPECT_EQ(config.effects.epi_pos_j, 45.0);
  const sim::MultiwayCross cross = sim::SimulateMultiway(config);
  int heterozygous = 0;
  for (int line = 0; line < config.individuals; ++line) {
    const sim::FounderPair q = cross.qtl_founder[line];
    const sim::FounderPair i = cross.epi_founder_i[line];
    const sim::FounderPair j = cross.epi_founder_j[line];
    double expected = 10.0 + config.qtl_effects[q.first] + config.qtl_effects[q.second];
    if (q.first != q.second) {
      ++heterozygous;
      expected += config.effects.dominance[sim::FounderPairIndex(std::min(q.first, q.second),
                                                                 std::max(q.first, q.second), 4)];
    }
    // s = +1 for P1, P2 and -1 for P3, P4.
    auto s = [](int founder) { return founder < 2 ? 1.0 : -1.0; };
    expected += 0.8 * (s(i.first) + s(i.second)) * (s(j.first) + s(j.second)) / 4.0;
    EXPECT_DOUBLE_EQ(cross.values[line], expected) << line;
  }
  EXPECT_GT(heterozygous, 0);
  EXPECT_EQ(sim::FounderPairIndex(2, 3, 4), 5);
  EXPECT_EQ(sim::FounderPairIndex(6, 7, 8), 27);
  std::ostringstream data, truth;
  sim::WriteMultiwayData(cross, data);
  EXPECT_NE(data.str().find("_Population\tIF2RI\n"), std::string::npos);
  sim::WriteMultiwayTruth(cross, "cmd", truth);
  EXPECT_NE(truth.str().find("QTL\tD12\tD13\tD14\tD23\tD24\tD34\n"), std::string::npos);
  EXPECT_NE(truth.str().find("E1\tChr2\t15.0000\tChr3\t45.0000\t0.8000\n"), std::string::npos)
      << truth.str();
  config.effects.dominance.pop_back();
  EXPECT_THROW(sim::SimulateMultiway(config), std::exception);
  EXPECT_THROW(sim::ReadMultiwayEffectOption("--epi", "1,2,3", config.effects), std::exception);
}
