// The whole result file of the additive model of trait groups on a small backcross with two
// replications (groups (trait1, trait2), (trait1), (trait2)) against its golden copy, and the
// order of its sections: correlations ahead of a group, trait numbers running across groups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "mv_fixture.h"
#include "population/data.h"

namespace {

using mv_test::OpenMV;

// The run of the small cross; the file layout is read from it.
std::string SmallCrossResult() {
  AnalysisSettings settings = mv_test::QuickSettings();
  settings.gibbs_size = 500;
  const std::string prefix = std::string(CORAVEL_TEST_DATA) + "/multitrait/bc1_group";
  const std::unique_ptr<data> pop =
      mv_test::LoadTraitGroups(prefix + ".map", prefix + ".txt", settings);
  OpenMV model(pop.get(), settings);
  testing::internal::CaptureStdout();
  model.Run(0);
  testing::internal::GetCapturedStdout();
  std::ostringstream out;
  model.OutputResult(out, settings.precision, 15, true, true);
  return out.str();
}

TEST(TraitGroupResultTest, ResultFileMatchesTheGoldenCopy) {
  const std::string result = SmallCrossResult();
  const std::string golden_path = std::string(CORAVEL_TEST_DATA) + "/multitrait/bc1_group.crv";
  // CORAVEL_WRITE_GOLDEN=1 writes a new golden copy after a deliberate change of the layout.
  if (std::getenv("CORAVEL_WRITE_GOLDEN") != nullptr) std::ofstream(golden_path) << result;
  std::ifstream golden_file(golden_path);
  std::stringstream golden;
  golden << golden_file.rdbuf();
  EXPECT_EQ(result, golden.str());
}

TEST(TraitGroupResultTest, SectionsComeInTheirOrder) {
  const std::string result = SmallCrossResult();
  auto at = [&](const std::string& text, std::size_t from = 0) { return result.find(text, from); };
  ASSERT_EQ(result.rfind("// Result file of Coravel\n\n\n", 0), 0u);
  // The two-trait group's correlations come first, then its traits 1 and 2; the groups of one
  // trait have no correlations and carry the numbers 3 and 4.
  const std::size_t phen = at("_Phenomenon_correlation_coefficient:\nPhen");
  const std::size_t gene = at("_Genetic_effects_correlation_coefficient:\nGene");
  const std::size_t t1 = at("_trait 1 trait1\n\n_plot_interval\n");
  const std::size_t t2 = at("_trait 2 trait2\n\n_plot_interval\n");
  const std::size_t t3 = at("_trait 3 trait1\n\n_plot_interval\n");
  const std::size_t t4 = at("_trait 4 trait2\n\n_plot_interval\n");
  ASSERT_NE(phen, std::string::npos);
  ASSERT_NE(t4, std::string::npos);
  EXPECT_LT(phen, gene);
  EXPECT_LT(gene, t1);
  EXPECT_LT(t1, t2);
  EXPECT_LT(t2, t3);
  EXPECT_LT(t3, t4);
  EXPECT_EQ(at("_correlation_coefficient", t1), std::string::npos);
  EXPECT_EQ(at("_Gene_by_Environment_effects"), std::string::npos);
  // Two replications in one environment: the genotype component is estimated.
  EXPECT_NE(at("V(G)/V(P)      V(e)/V(P)      \n0."), std::string::npos);
  EXPECT_NE(at("_Configuration_setting_in_computation", t4), std::string::npos);
  EXPECT_EQ(result.find("nan"), std::string::npos);
  EXPECT_EQ(result.find("inf"), std::string::npos);
}

}  // namespace
