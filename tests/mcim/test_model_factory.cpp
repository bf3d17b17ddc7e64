// Tests of the model factory: the class choice for every branch and the model it builds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "mcim/analysis_settings.h"
#include "mcim/mcim.h"
#include "mcim/model_factory.h"
#include "numerics/error.h"
#include "scan_fixture.h"

namespace {

using scan_test::FakeCross;

class ModelFactoryTest : public ::testing::Test {
 protected:
  // AnalysisSettings fields are static and the cases below overwrite them, so defaults are
  // restored before and after each test to keep one test's flags out of the next.
  void SetUp() override { AnalysisSettings::RestoreDefaults(); }
  void TearDown() override { AnalysisSettings::RestoreDefaults(); }
};

// Members are in aggregate order, so a brace list such as {true, true, false} sets epistasis,
// high-order epistasis and scan_2d, leaving the rest at these defaults.
struct Setting {
  bool epistasis = true;
  bool high_order = true;
  bool scan_2d = true;
  bool triplet = false;
  bool scan_3d = false;
};

// A case such as {5} is code 5 with two parents and one environment; {2, 2, 3} gives code 2 with
// three environments.
struct Population {
  int code;
  int parents = 2;
  int envs = 1;
  bool heterosis = false;
  bool multi_trait = false;
};

TEST_F(ModelFactoryTest, ChoosesTheModelAndSelectorOfEveryBranch) {
  struct Case {
    const char* name;
    Population pop;
    Setting set;
    const char* model;
    const char* selector;
  } cases[] = {
      {"F2 with all defaults", {5}, {}, "MCIM_D_IF", "intv_slct_D_IF"},
      {"F2 without the 2D scan", {5}, {true, true, false}, "MCIM_D_IF", "intv_slct_D"},
      {"F2 without high-order epistasis", {5}, {true, false}, "MCIM_D_I", "intv_slct_D_I"},
      {"backcross, three environments, no epistasis",
       {2, 2, 3},
       {false},
       "MCIM_GE",
       "intv_slct_GE"},
      {"backcross, one environment, no epistasis", {2}, {false}, "MCIM", "intv_slct"},
      {"doubled haploid with epistasis", {0}, {}, "MCIM_I", "intv_slct_I"},
      {"RI with epistasis, no 2D scan, two environments",
       {1, 2, 2},
       {true, true, false},
       "MCIM_I_GE",
       "intv_slct_GE"},
      {"RIX without epistasis", {9}, {false}, "MCIM_D", "intv_slct_D"},
      {"IF2RI, two environments, no epistasis", {6, 2, 2}, {false}, "MCIM_D_GE", "intv_slct_D_GE"},
      {"heterosis data whatever else", {5, 2, 3, true, true}, {}, "MCIM_H", "intv_slct_H"},
      {"several traits, backcross", {2, 2, 1, false, true}, {}, "MCIM_MV_I", "intv_slct_MV_I"},
      {"several traits, F2, no epistasis, environments",
       {5, 2, 2, false, true},
       {false},
       "MCIM_MV_D_GE",
       "intv_slct_MV_D_GE"},
      {"several traits, four parents", {0, 4, 1, false, true}, {}, "", ""},
      {"four-parent cross of code 0", {0, 4}, {false}, "MCIM_MT", "intv_slct_MT"},
      {"eight-parent RIX with epistasis", {9, 8}, {}, "MCIM_MT_D_I", "intv_slct_MT_D_I"},
      {"four-parent backcross", {2, 4}, {}, "", ""},
      {"code 7 of two parents", {7}, {}, "", ""},
      {"triplets with the 3D scan", {2}, {true, true, true, true, true}, "MCIM_T", "intv_slct_T"},
      {"triplets with the 2D scan only",
       {2, 2, 2},
       {true, true, true, true, false},
       "MCIM_T_GE",
       "intv_slct_I_GE"},
      {"triplets without scans", {2}, {true, true, false, true, false}, "MCIM_T", "intv_slct"},
      {"triplet token without epistasis", {2}, {false, true, true, true}, "MCIM", "intv_slct"},
  };
  // An empty model and selector mean choose_model found no class: four-parent backcrosses, several
  // traits with four parents, code 7. Heterosis wins over every other flag, and the triplet flag
  // is ignored without epistasis.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCross pop({{0.0, 10.0}});
    pop.pop_type = c.pop.code;
    pop.parents = c.pop.parents;
    pop.envs = c.pop.envs;
    pop.heterosis = c.pop.heterosis;
    pop.multi_trait = c.pop.multi_trait;
    AnalysisSettings::epistasis = c.set.epistasis;
    AnalysisSettings::high_order_epistasis = c.set.high_order;
    AnalysisSettings::scan_2d = c.set.scan_2d;
    AnalysisSettings::triplet = c.set.triplet;
    AnalysisSettings::scan_3d = c.set.scan_3d;
    // The choice depends on the population fields and the static flags set just above, so those
    // must be assigned first.
    const ModelChoice choice = choose_model(pop);
    EXPECT_EQ(choice.model, c.model);
    EXPECT_EQ(choice.selector, c.selector);
    // The classes built so far, one pair a line.
    static const std::set<std::pair<std::string, std::string>> kBuilt = {
        {"MCIM", "intv_slct"},       {"MCIM_D", "intv_slct_D"},       {"MCIM_H", "intv_slct_H"},
        {"MCIM_I", "intv_slct_I"},   {"MCIM_I", "intv_slct"},         {"MCIM_D_I", "intv_slct_D_I"},
        {"MCIM_D_I", "intv_slct_D"}, {"MCIM_D_IF", "intv_slct_D_IF"}, {"MCIM_D_IF", "intv_slct_D"},
        {"MCIM_GE", "intv_slct_GE"}, {"MCIM_D_GE", "intv_slct_D_GE"},
        {"MCIM_I_GE", "intv_slct_I_GE"}, {"MCIM_I_GE", "intv_slct_GE"},
        {"MCIM_D_I_GE", "intv_slct_D_I_GE"}, {"MCIM_D_I_GE", "intv_slct_D_GE"},
        {"MCIM_D_IF_GE", "intv_slct_D_IF_GE"}, {"MCIM_D_IF_GE", "intv_slct_D_GE"},
    };
    // create_model yields a model only for the pairs listed. An empty choice or an unlisted pair
    // such as MCIM_T gives nullptr.
    const bool buildable = kBuilt.count({choice.model, choice.selector}) > 0;
    EXPECT_EQ(create_model(&pop) != nullptr, buildable);
  }
}

// Code 5 with triplets switched on makes create_model throw an Error with this message, in one
// environment and in two.
TEST_F(ModelFactoryTest, TripletsOfADominancePopulationAreRefused) {
  FakeCross pop({{0.0, 10.0}});
  pop.pop_type = 5;
  AnalysisSettings::triplet = true;
  for (bool env : {false, true}) {
    pop.envs = env ? 2 : 1;
    try {
      create_model(&pop);
      // Reached only when create_model returns without throwing.
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Invalid triplet interaction model selection!");
    }
  }
}

TEST_F(ModelFactoryTest, TheBuiltModelHoldsItsSelector) {
  FakeCross pop({{0.0, 10.0}});
  pop.pop_type = 2;
  // A backcross without epistasis chooses MCIM with intv_slct, a listed pair, so a model is built.
  AnalysisSettings::epistasis = false;
  std::unique_ptr<MCIM> model = create_model(&pop);
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model->Selector(), nullptr);
}

}  // namespace
