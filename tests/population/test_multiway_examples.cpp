// The simulated multiway examples load through the data factory, and the genotype
// probabilities of every line sum to 1 at the markers and between them.
#include <gtest/gtest.h>

#include <memory>

#include "numerics/genetic_map.h"
#include "formats/data_creator.h"
#include "population/data_mt.h"

TEST(MultiwayExamples, LoadWithDistributionsAtEveryPoint) {
  const std::string examples = std::string(CORAVEL_TEST_DATA) + "/../../examples/";
  for (const char* name : {"multiway4", "multiway8"}) {
    SCOPED_TRACE(name);
    AnalysisSettings settings;
    std::unique_ptr<data> pop = data_creator::create(FileDialect::own, examples + name + ".map",
                                                     examples + name + ".txt", settings);
    auto* mt = dynamic_cast<data_MT*>(pop.get());
    ASSERT_NE(mt, nullptr);
    EXPECT_EQ(pop->TotalMkNum(), 33);
    std::vector<matrix> blocks;
    pop->MkCoeffAMT(0, blocks);
    ASSERT_EQ(blocks.size(), 33u);
    // Every fifth marker merges P1 and P2: one parent row fewer.
    EXPECT_EQ(static_cast<int>(blocks[4].size()), pop->ParentNum() - 1);
    EXPECT_EQ(static_cast<int>(blocks[0].size()), pop->ParentNum());
    matrix pos;
    pop->PosCoeffAMT(pos, 0, 1, 3, GenetFunc::r(4.0), GenetFunc::r(6.0));
    ASSERT_EQ(static_cast<int>(pos.size()), pop->ParentNum());
    for (size_t rec = 0; rec < pos[0].size(); ++rec) {
      double sum = 0.0;
      for (const dvector& row : pos) sum += row[rec];
      EXPECT_NEAR(sum, 1.0, 1e-12);
    }
  }
}
