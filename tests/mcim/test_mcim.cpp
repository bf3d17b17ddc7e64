// Tests of the model root: the coefficient of a putative QTL, the import of the trait designs,
// ownership of the selector and the settings check before a run.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/hend3.h"
#include "numerics/mixed_model.h"
#include "scan_fixture.h"
#include "settings/analysis_settings.h"

namespace {

using scan_test::FakeCross;
using scan_test::ListingSelector;
using scan_test::OpenModel;

class McimTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_map_function_ = g_map_function; }
  void TearDown() override { g_map_function = saved_map_function_; }

 private:
  int saved_map_function_ = 0;
};

// Records the arguments of the last coefficient request.
class RecordingCross : public FakeCross {
 public:
  using FakeCross::FakeCross;
  void PosCoeffA(std::vector<double>& out, int trait, int chr, int left, double rL,
                 double rR) const override {
    last_trait = trait;
    last_chr = chr;
    last_left = left;
    last_rL = rL;
    last_rR = rR;
    out.assign(3, 0.25);
  }
  mutable int last_trait = -1, last_chr = -1, last_left = -1;
  mutable double last_rL = -1.0, last_rR = -1.0;
};

TEST_F(McimTest, PositionCoefficientUsesTheFlankingMarkersAndTheirRecombinationFractions) {
  // Interval 4 is the second interval of the second chromosome, 20 cM long (5 to 25 cM).
  RecordingCross pop({{0.0, 10.0}, {0.0, 5.0, 25.0}});
  OpenModel model(&pop, std::make_unique<ListingSelector>(&pop));
  g_map_function = 0;  // Haldane: r = (1 - exp(-2d/100)) / 2
  dvector out;
  model.CalcuPosCoeffA(out, 2, 4, 7.5);
  EXPECT_EQ(pop.last_trait, 2);
  EXPECT_EQ(pop.last_chr, 1);
  EXPECT_EQ(pop.last_left, 1);
  EXPECT_NEAR(pop.last_rL, 0.0696460117, 1e-9);  // 7.5 cM
  EXPECT_NEAR(pop.last_rR, 0.1105996085, 1e-9);  // 12.5 cM
  EXPECT_EQ(out, dvector(3, 0.25));

  matrix block;
  model.CalcuPosCoeff(2, 4, 0.0, block);
  ASSERT_EQ(block.size(), 1u);
  EXPECT_EQ(block[0], dvector(3, 0.25));
  EXPECT_EQ(pop.last_rL, 0.0);

  dvector dominance = {1.0};
  model.CalcuPosCoeffD(dominance, 0, 4, 1.0);
  EXPECT_TRUE(dominance.empty());
  EXPECT_EQ(model.EpiNum(0), 0);
  EXPECT_EQ(model.TriNum(0), 0);
}

TEST_F(McimTest, ImportBuildsTheBaseDesignsThatApply) {
  struct Case {
    int reps, envs;
    bool rep_as_block;
    std::size_t rep_cols, env_cols;
  } cases[] = {{1, 1, false, 0, 0},
               {2, 1, false, 0, 0},
               {2, 1, true, 2, 0},
               {1, 3, false, 0, 3},
               {2, 3, true, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reps * 10 + c.envs);
    FakeCross pop({{0.0, 10.0}});
    pop.SetTraits({{1, 2, 3, 4, 5, 6}, {7, 8, 9}});
    pop.reps = c.reps;
    pop.envs = c.envs;
    AnalysisSettings settings;
    settings.rep_as_block = c.rep_as_block;
    OpenModel model(&pop, std::make_unique<ListingSelector>(&pop), settings);
    model.ImportData(17);
    EXPECT_EQ(model._trait_num, 2);
    EXPECT_EQ(model._permu_num, 17);
    EXPECT_EQ(model._obs_num, (ivector{6, 3}));
    EXPECT_EQ(model._y[1], (dvector{7, 8, 9}));
    // One population label: the population design is a column of ones.
    EXPECT_EQ(model._x_pop[0], matrix{dvector(6, 1.0)});
    EXPECT_EQ(model._x_rep[0].size(), c.rep_cols);
    EXPECT_EQ(model._x_env[0].size(), c.env_cols);
    if (c.env_cols > 0) {
      EXPECT_EQ(model._x_env[1][0], (dvector{1, 0, 0}));
    }
    // The test objects hold the population design and these blocks in this order.
    std::ostringstream dump;
    model.CreateHend3(0, 0)->Print(dump);
    std::string blocks = "1 ";
    if (c.rep_cols > 0) blocks += std::to_string(c.rep_cols) + " ";
    if (c.env_cols > 0) blocks += std::to_string(c.env_cols) + " ";
    EXPECT_NE(dump.str().find("Factor level number: \n" + blocks + "\n"), std::string::npos)
        << dump.str();
    // The mixed models take replications (as blocks) and environments as random components,
    // then the residual of the six records.
    ivector random;
    if (c.rep_cols > 0) random.push_back(static_cast<int>(c.rep_cols));
    if (c.env_cols > 0) random.push_back(static_cast<int>(c.env_cols));
    random.push_back(6);
    EXPECT_EQ(model.CreateMixedModel(0)->size(), random);
  }
}

int g_selectors_destroyed = 0;

class CountingSelector : public ListingSelector {
 public:
  using ListingSelector::ListingSelector;
  ~CountingSelector() override { ++g_selectors_destroyed; }
};

TEST_F(McimTest, DeletingTheModelDeletesItsSelectorOnceAndLeavesThePopulation) {
  FakeCross pop({{0.0, 10.0}});  // on the stack: a delete of it would be caught
  g_selectors_destroyed = 0;
  {
    auto model = std::make_unique<OpenModel>(&pop, std::make_unique<CountingSelector>(&pop));
    EXPECT_NE(model->Selector(), nullptr);
  }
  EXPECT_EQ(g_selectors_destroyed, 1);
  EXPECT_EQ(pop.TotalMkNum(), 2);
}

TEST_F(McimTest, RunRefusesSettingsThatWouldHangOrIndexOutOfRange) {
  FakeCross pop({{0.0, 10.0}});
  pop.SetTraits({{1, 2, 3}});
  struct Case {
    const char* name;
    double walk_speed;
    int permutations;
  } cases[] = {{"walk speed 0", 0.0, 0}, {"too few permutations", 1.0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisSettings settings;
    settings.walk_speed = c.walk_speed;
    settings.permutation_times = c.permutations;
    const std::string expected = settings.Validate();
    ASSERT_FALSE(expected.empty());
    settings.permutation_times = 1000;
    OpenModel model(&pop, std::make_unique<ListingSelector>(&pop), settings);
    try {
      model.Run(c.permutations);
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
    EXPECT_EQ(model._trait_num, 0);               // nothing imported
    EXPECT_EQ(settings.permutation_times, 1000);  // the caller's value stays
  }
}

}  // namespace
