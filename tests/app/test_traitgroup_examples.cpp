// The trait-group example loads as groups of traits, and the multiple-trait selectors find the
// planted QTL on it: the pleiotropic QTL in the group of all traits, the QTL of the first trait
// in the group of the first two.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "population/data_creator.h"
#include "population/data_mv.h"
#include "selection/intv_slct_mv_d.h"
#include "settings/analysis_settings.h"

namespace {

TEST(TraitGroupExample, LoadsItsGroupsAndSelectsThePlantedQtl) {
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup";
  AnalysisSettings settings;
  const std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, prefix + ".map", prefix + ".txt", settings);
  const auto* groups = dynamic_cast<const data_MV*>(pop.get());
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->TraitGroups(), (std::vector<std::vector<int>>{{0, 1, 2}, {0, 1}, {2}}));
  EXPECT_EQ(pop->TraitName(0), "trait1, trait2, trait3");

  intv_slct_MV_D selector(pop.get(), settings);
  selector.IntervalSlct(0);
  const std::vector<ivector>& cand = selector.Candidates();
  ASSERT_EQ(cand.size(), 3u);
  auto has = [&](int grp, int interval) {
    return std::find(cand[grp].begin(), cand[grp].end(), interval) != cand[grp].end();
  };
  // Chromosome 1 at 35 cM lies in interval 4 (markers 4 and 5, 30 and 40 cM); chromosome 2 at
  // 55 cM in interval 17 (11 markers a chromosome).
  EXPECT_TRUE(has(0, 4) || has(0, 3) || has(0, 5));
  EXPECT_TRUE(has(1, 17) || has(1, 16) || has(1, 18));
  // Every group's profile runs over every interval.
  for (const dvector& f : selector.IntervalF()) EXPECT_EQ(f.size(), 30u);
}

}  // namespace
