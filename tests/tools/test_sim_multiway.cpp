// Tests of the multiway-cross simulation: repeatable draws, founders of the funnel only,
// lines fixed for one founder per locus, and the trait built from the planted founder effects.
#include <gtest/gtest.h>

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
    for (const auto& chromosome : a.founders) {
      for (const auto& line : chromosome) seen.insert(line.begin(), line.end());
    }
    EXPECT_EQ(static_cast<int>(seen.size()), parents);
    EXPECT_GE(*seen.begin(), 0);
    EXPECT_LT(*seen.rbegin(), parents);
    for (int line = 0; line < config.individuals; ++line)
      EXPECT_EQ(a.values[line], 10.0 + (a.qtl_founder[line] == 1 ? 3.0 : 0.0));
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
