// Tests of the model factory: the class choice for every branch and the model it builds.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>

#include "../mcim/scan_fixture.h"
#include "epistasis/epistasis_part.h"
#include "epistasis/mcim_d_i.h"
#include "epistasis/mcim_d_i_ge.h"
#include "epistasis/mcim_d_if.h"
#include "epistasis/mcim_d_if_ge.h"
#include "epistasis/mcim_i.h"
#include "epistasis/mcim_i_ge.h"
#include "factory/model_factory.h"
#include "mcim/environment_part.h"
#include "mcim/heterosis_part.h"
#include "mcim/mcim.h"
#include "mcim/mcim_d.h"
#include "mcim/mcim_d_ge.h"
#include "mcim/mcim_ge.h"
#include "mcim/mcim_h.h"
#include "multitrait/mcim_mv.h"
#include "multitrait/mcim_mv_d.h"
#include "multitrait/mcim_mv_d_ge.h"
#include "multitrait/mcim_mv_d_i.h"
#include "multitrait/mcim_mv_d_if.h"
#include "multitrait/mcim_mv_ge.h"
#include "multitrait/mcim_mv_i.h"
#include "multiway/mcim_mt.h"
#include "multiway/mcim_mt_d.h"
#include "multiway/mcim_mt_d_ge.h"
#include "multiway/mcim_mt_d_i.h"
#include "multiway/mcim_mt_d_i_ge.h"
#include "multiway/mcim_mt_ge.h"
#include "multiway/mcim_mt_i.h"
#include "multiway/mcim_mt_i_ge.h"
#include "numerics/error.h"
#include "selection/intv_slct.h"
#include "selection/intv_slct_d.h"
#include "selection/intv_slct_d_ge.h"
#include "selection/intv_slct_d_i.h"
#include "selection/intv_slct_d_i_ge.h"
#include "selection/intv_slct_d_if.h"
#include "selection/intv_slct_d_if_ge.h"
#include "selection/intv_slct_ge.h"
#include "selection/intv_slct_h.h"
#include "selection/intv_slct_i.h"
#include "selection/intv_slct_i_ge.h"
#include "selection/intv_slct_mt.h"
#include "selection/intv_slct_mt_d.h"
#include "selection/intv_slct_mt_d_ge.h"
#include "selection/intv_slct_mt_d_i.h"
#include "selection/intv_slct_mt_d_i_ge.h"
#include "selection/intv_slct_mt_ge.h"
#include "selection/intv_slct_mt_i.h"
#include "selection/intv_slct_mt_i_ge.h"
#include "selection/intv_slct_mv.h"
#include "selection/intv_slct_mv_d.h"
#include "selection/intv_slct_mv_d_ge.h"
#include "selection/intv_slct_mv_d_i.h"
#include "selection/intv_slct_mv_d_if.h"
#include "selection/intv_slct_mv_ge.h"
#include "selection/intv_slct_mv_i.h"
#include "selection/intv_slct_t.h"
#include "selection/intv_slct_t_ge.h"
#include "settings/analysis_settings.h"
#include "triplet/mcim_t.h"
#include "triplet/mcim_t_ge.h"

namespace {

using scan_test::FakeCross;

// Each test gets a new fixture, so a change to settings lasts only within one test; within a test
// it carries from one loop pass to the next unless a case sets that option again.
class ModelFactoryTest : public ::testing::Test {
 protected:
  // The run options handed to choose_model and create_model; it starts default-constructed in
  // every test.
  AnalysisSettings settings;
};

// Aggregate initialization fills these fields in declaration order. {} keeps every default,
// {false} turns only epistasis off, and {true, true, false} turns only the 2D scan off. Triplets
// and the 3D scan stay off unless all five values are given, as in {true, true, true, true, true}.
struct Setting {
  bool epistasis = true;
  bool high_order = true;
  bool scan_2d = true;
  bool triplet = false;
  bool scan_3d = false;
};

// Only code has no default. So {5} means code 5 with two parents, one environment, no heterosis
// data and one trait; {2, 2, 3} is code 2 in three environments; and {5, 2, 3, true, true} also
// sets heterosis and several traits.
struct Population {
  int code;
  int parents = 2;
  int envs = 1;
  bool heterosis = false;
  bool multi_trait = false;
};

// For every case, choose_model must give the expected model and selector names, and create_model
// must build a model exactly when that pair has a class. Rows with empty names, such as the
// four-parent backcross or code 7 of two parents, are combinations for which no class is chosen.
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
      {"several traits, backcross, no epistasis",
       {2, 2, 1, false, true},
       {false},
       "MCIM_MV",
       "intv_slct_MV"},
      {"several traits, F2", {5, 2, 1, false, true}, {}, "MCIM_MV_D_IF", "intv_slct_MV_D_IF"},
      {"several traits, RIX, no 2D scan",
       {9, 2, 1, false, true},
       {true, true, false},
       "MCIM_MV_D_IF",
       "intv_slct_MV_D"},
      {"several traits, IF2RI, no high-order epistasis",
       {6, 2, 1, false, true},
       {true, false},
       "MCIM_MV_D_I",
       "intv_slct_MV_D_I"},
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
  // The population is rebuilt and all five options are rewritten in every pass, so no case takes
  // population fields or these options from the case before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCross pop({{0.0, 10.0}});
    pop.pop_type = c.pop.code;
    pop.parents = c.pop.parents;
    pop.envs = c.pop.envs;
    pop.heterosis = c.pop.heterosis;
    pop.multi_trait = c.pop.multi_trait;
    settings.epistasis = c.set.epistasis;
    settings.high_order_epistasis = c.set.high_order;
    settings.scan_2d = c.set.scan_2d;
    settings.triplet = c.set.triplet;
    settings.scan_3d = c.set.scan_3d;
    // choose_model returns only the two names; the build is checked further down against the same
    // pair.
    const ModelChoice choice = choose_model(pop, settings);
    EXPECT_EQ(choice.model, c.model);
    EXPECT_EQ(choice.selector, c.selector);
    // The classes built so far, one pair a line.
    static const std::set<std::pair<std::string, std::string>> kBuilt = {
        {"MCIM", "intv_slct"},
        {"MCIM_D", "intv_slct_D"},
        {"MCIM_H", "intv_slct_H"},
        {"MCIM_I", "intv_slct_I"},
        {"MCIM_I", "intv_slct"},
        {"MCIM_D_I", "intv_slct_D_I"},
        {"MCIM_D_I", "intv_slct_D"},
        {"MCIM_D_IF", "intv_slct_D_IF"},
        {"MCIM_D_IF", "intv_slct_D"},
        {"MCIM_GE", "intv_slct_GE"},
        {"MCIM_D_GE", "intv_slct_D_GE"},
        {"MCIM_I_GE", "intv_slct_I_GE"},
        {"MCIM_I_GE", "intv_slct_GE"},
        {"MCIM_D_I_GE", "intv_slct_D_I_GE"},
        {"MCIM_D_I_GE", "intv_slct_D_GE"},
        {"MCIM_D_IF_GE", "intv_slct_D_IF_GE"},
        {"MCIM_D_IF_GE", "intv_slct_D_GE"},
        {"MCIM_MT", "intv_slct_MT"},
        {"MCIM_MT_D", "intv_slct_MT_D"},
        {"MCIM_MT_I", "intv_slct_MT_I"},
        {"MCIM_MT_I", "intv_slct_MT"},
        {"MCIM_MT_D_I", "intv_slct_MT_D_I"},
        {"MCIM_MT_D_I", "intv_slct_MT_D"},
        {"MCIM_MT_GE", "intv_slct_MT_GE"},
        {"MCIM_MT_D_GE", "intv_slct_MT_D_GE"},
        {"MCIM_MT_I_GE", "intv_slct_MT_I_GE"},
        {"MCIM_MT_I_GE", "intv_slct_MT_GE"},
        {"MCIM_MT_D_I_GE", "intv_slct_MT_D_I_GE"},
        {"MCIM_MT_D_I_GE", "intv_slct_MT_D_GE"},
        {"MCIM_MV", "intv_slct_MV"},
        {"MCIM_MV_D", "intv_slct_MV_D"},
        {"MCIM_MV_GE", "intv_slct_MV_GE"},
        {"MCIM_MV_D_GE", "intv_slct_MV_D_GE"},
        {"MCIM_MV_I", "intv_slct_MV_I"},
        {"MCIM_MV_I", "intv_slct_MV"},
        {"MCIM_MV_D_I", "intv_slct_MV_D_I"},
        {"MCIM_MV_D_I", "intv_slct_MV_D"},
        {"MCIM_MV_D_IF", "intv_slct_MV_D_IF"},
        {"MCIM_MV_D_IF", "intv_slct_MV_D"},
        {"MCIM_T", "intv_slct_T"},
        {"MCIM_T", "intv_slct_I"},
        {"MCIM_T", "intv_slct"},
        {"MCIM_T_GE", "intv_slct_T_GE"},
        {"MCIM_T_GE", "intv_slct_I_GE"},
        {"MCIM_T_GE", "intv_slct_GE"},
    };
    // Trait groups whose epistasis class is still to come are mapped by the class without
    // epistasis.
    const bool trait_group_fallback =
        c.pop.multi_trait && !c.pop.heterosis && !choice.model.empty();
    // A model is expected when the chosen pair is listed in kBuilt or the trait-group fallback
    // applies. The heterosis row sets multi_trait but also heterosis, so it rests on kBuilt alone,
    // where MCIM_H with intv_slct_H is listed. The empty-name rows match neither: an empty model
    // name rules out the fallback, and no empty pair is listed.
    const bool buildable =
        kBuilt.count({choice.model, choice.selector}) > 0 || trait_group_fallback;
    // create_model takes the population by pointer and returns an owning pointer, or null when no
    // class is built. Comparing its null test with buildable makes every row check the build as
    // well as the choice.
    EXPECT_EQ(create_model(&pop, settings) != nullptr, buildable);
  }
}

// With the triplet option on, code 5 is refused by an Error thrown from create_model, both in one
// environment and in two, rather than by a null model.
TEST_F(ModelFactoryTest, TripletsOfADominancePopulationAreRefused) {
  FakeCross pop({{0.0, 10.0}});
  pop.pop_type = 5;
  settings.triplet = true;
  // One environment and two environments cover both the plain branch and the environment branch of
  // the triplet choice.
  for (bool env : {false, true}) {
    pop.envs = env ? 2 : 1;
    try {
      create_model(&pop, settings);
      // FAIL is a fatal failure, so it ends the test if create_model returns instead of throwing.
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Invalid triplet interaction model selection!");
    }
  }
}

// As the first table shows, code 2 without epistasis builds MCIM with intv_slct; the model must
// then hand out a non-null selector through Selector().
TEST_F(ModelFactoryTest, TheBuiltModelHoldsItsSelector) {
  FakeCross pop({{0.0, 10.0}});
  pop.pop_type = 2;
  settings.epistasis = false;
  std::unique_ptr<MCIM> model = create_model(&pop, settings);
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model->Selector(), nullptr);
}

// Every multiway combination of the factory's table builds its class with its selector: lines
// and crosses with heterozygotes, with and without epistasis and the 2D scan, in one and in two
// environments, of four and of eight parents.
TEST_F(ModelFactoryTest, MultiwayCrossesGetTheClassesOfTheirTable) {
  // One population is shared by all rows. Each row rewrites pop_type and envs, and the outer loop
  // sets parents, so these three fields are fully set before each build.
  FakeCross pop({{0.0, 10.0}});
  struct Case {
    int code;
    int envs;
    bool epistasis;
    bool scan_2d;
    // These are compared with the dynamic type of the built objects, so a subclass of the expected
    // class fails the check.
    const std::type_info& model;
    const std::type_info& selector;
  } cases[] = {
      {1, 1, true, true, typeid(MCIM_MT_I), typeid(intv_slct_MT_I)},
      {0, 1, true, false, typeid(MCIM_MT_I), typeid(intv_slct_MT)},
      {1, 1, false, true, typeid(MCIM_MT), typeid(intv_slct_MT)},
      {6, 1, true, true, typeid(MCIM_MT_D_I), typeid(intv_slct_MT_D_I)},
      {9, 1, true, false, typeid(MCIM_MT_D_I), typeid(intv_slct_MT_D)},
      {6, 1, false, true, typeid(MCIM_MT_D), typeid(intv_slct_MT_D)},
      {0, 2, false, true, typeid(MCIM_MT_GE), typeid(intv_slct_MT_GE)},
      {1, 3, true, true, typeid(MCIM_MT_I_GE), typeid(intv_slct_MT_I_GE)},
      {0, 2, true, false, typeid(MCIM_MT_I_GE), typeid(intv_slct_MT_GE)},
      {9, 2, false, true, typeid(MCIM_MT_D_GE), typeid(intv_slct_MT_D_GE)},
      {6, 2, true, true, typeid(MCIM_MT_D_I_GE), typeid(intv_slct_MT_D_I_GE)},
      {9, 2, true, false, typeid(MCIM_MT_D_I_GE), typeid(intv_slct_MT_D_GE)},
  };
  // The same twelve rows run for four parents and for eight, so both parent counts must lead to
  // the same classes.
  for (int parents : {4, 8}) {
    pop.parents = parents;
    for (const Case& c : cases) {
      // For the row {9, 2, true, false} with eight parents, the trace reads "8 parents, code 9, 2
      // environments, epistasis".
      SCOPED_TRACE(std::to_string(parents) + " parents, code " + std::to_string(c.code) + ", " +
                   std::to_string(c.envs) + " environments" + (c.epistasis ? ", epistasis" : "") +
                   (c.scan_2d ? ", 2D" : ""));
      pop.pop_type = c.code;
      pop.envs = c.envs;
      settings.epistasis = c.epistasis;
      settings.scan_2d = c.scan_2d;
      std::unique_ptr<MCIM> model = create_model(&pop, settings);
      ASSERT_NE(model, nullptr);
      // typeid applied to a reference of a polymorphic class reports the most derived class of the
      // object, not MCIM.
      const MCIM& built = *model;
      EXPECT_EQ(typeid(built), c.model);
      // The selector's exact class is checked too: without the 2D scan, row {0, 1, true, false}
      // must give intv_slct_MT, not intv_slct_MT_I.
      EXPECT_EQ(typeid(*built.Selector()), c.selector);
    }
  }
}

// Trait groups of a population with additive genotypes get the additive epistasis class of
// several traits, with the pair selector when the two-dimensional scan is on, without a note.
TEST_F(ModelFactoryTest, TraitGroupsOfAdditiveGenotypesGetTheEpistasisClass) {
  FakeCross pop({{0.0, 10.0}});
  pop.multi_trait = true;
  pop.envs = 1;
  // Three of the additive codes, each with and without the 2D scan, give six builds. All six must
  // give MCIM_MV_I and differ only in their selector.
  for (int code : {0, 2, 4}) {
    for (bool scan_2d : {true, false}) {
      SCOPED_TRACE(std::to_string(code) + (scan_2d ? " 2D" : ""));
      pop.pop_type = code;
      settings.scan_2d = scan_2d;
      // Capturing standard output around the build shows whether a note was printed; each capture
      // is read back before the next one starts, and an empty text means no note.
      testing::internal::CaptureStdout();
      std::unique_ptr<MCIM> model = create_model(&pop, settings);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
      ASSERT_NE(model, nullptr);
      const MCIM& built = *model;
      EXPECT_EQ(typeid(built), typeid(MCIM_MV_I));
      if (scan_2d) {
        EXPECT_EQ(typeid(*built.Selector()), typeid(intv_slct_MV_I));
      } else {
        EXPECT_EQ(typeid(*built.Selector()), typeid(intv_slct_MV));
      }
    }
  }
}

// Trait groups of a population with heterozygotes in one environment get the dominance and
// epistasis classes of several traits: the full one with high-order epistasis, the
// additive-by-additive one without; the pair selector with the two-dimensional scan, the
// dominance selector without; no note of a stand-in class.
TEST_F(ModelFactoryTest, TraitGroupsWithHeterozygotesGetTheDominanceEpistasisClasses) {
  FakeCross pop({{0.0, 10.0}});
  pop.multi_trait = true;
  pop.envs = 1;
  // Three dominance codes, with high-order epistasis on or off and the 2D scan on or off, give
  // twelve builds.
  for (int code : {5, 6, 9}) {
    for (bool high_order : {true, false}) {
      for (bool scan_2d : {true, false}) {
        SCOPED_TRACE(std::to_string(code) + (high_order ? " high-order" : "") +
                     (scan_2d ? " 2D" : ""));
        pop.pop_type = code;
        settings.high_order_epistasis = high_order;
        settings.scan_2d = scan_2d;
        testing::internal::CaptureStdout();
        std::unique_ptr<MCIM> model = create_model(&pop, settings);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_NE(model, nullptr);
        const MCIM& built = *model;
        // The model class follows high_order only, MCIM_MV_D_IF with it and MCIM_MV_D_I without;
        // the 2D scan does not change the model class.
        EXPECT_EQ(typeid(built), high_order ? typeid(MCIM_MV_D_IF) : typeid(MCIM_MV_D_I));
        const intv_slct& selector = *built.Selector();
        // The 2D scan is tested first, so with it off the selector is intv_slct_MV_D whatever
        // high_order says. For example, code 6 with high-order epistasis and no 2D scan gets
        // MCIM_MV_D_IF with intv_slct_MV_D.
        if (!scan_2d) {
          EXPECT_EQ(typeid(selector), typeid(intv_slct_MV_D));
        } else if (high_order) {
          EXPECT_EQ(typeid(selector), typeid(intv_slct_MV_D_IF));
        } else {
          EXPECT_EQ(typeid(selector), typeid(intv_slct_MV_D_I));
        }
      }
    }
  }
}

// With the default options trait groups with several environments ask for an epistasis class
// of several traits that is not built yet: the class of several traits without
// epistasis for the population and the environments maps them, with epistasis off in the run's
// settings and a note on the standard output.
TEST_F(ModelFactoryTest, TraitGroupsAreMappedWithoutEpistasisUntilTheEpistasisClassesCome) {
  // The first loop keeps the fixture's default options. multi_trait is set once, and each row sets
  // its code and its environment count.
  FakeCross pop({{0.0, 10.0}});
  pop.multi_trait = true;
  struct Case {
    int code;
    int envs;
    const std::type_info& model;
    const std::type_info& selector;
    const char* name;
  } cases[] = {
      {2, 2, typeid(MCIM_MV_GE), typeid(intv_slct_MV_GE), "MCIM_MV_GE"},
      {5, 2, typeid(MCIM_MV_D_GE), typeid(intv_slct_MV_D_GE), "MCIM_MV_D_GE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pop.pop_type = c.code;
    pop.envs = c.envs;
    // The capture starts just before create_model, so only what the build prints is compared with
    // the note.
    testing::internal::CaptureStdout();
    std::unique_ptr<MCIM> model = create_model(&pop, settings);
    const std::string note = testing::internal::GetCapturedStdout();
    ASSERT_NE(model, nullptr);
    const MCIM& built = *model;
    EXPECT_EQ(typeid(built), c.model);
    EXPECT_EQ(typeid(*built.Selector()), c.selector);
    // The expected note names the class that choose_model gives for this population and these
    // settings, and then the class actually built (c.name). It ends with two newline characters.
    EXPECT_EQ(note, "Note: the model of several traits " + choose_model(pop, settings).model +
                        " is not part of this program yet; the trait groups are mapped by " +
                        c.name + " without epistasis effects.\n\n");
  }
  // The classes without epistasis, the additive one among them, are built without a note.
  settings.epistasis = false;
  // With epistasis off, code 2 and code 5 in one environment must give the plain several-trait
  // classes MCIM_MV and MCIM_MV_D.
  const Case additive{2, 1, typeid(MCIM_MV), typeid(intv_slct_MV), "MCIM_MV"};
  const Case dominance{5, 1, typeid(MCIM_MV_D), typeid(intv_slct_MV_D), "MCIM_MV_D"};
  // The two table rows run again with epistasis off. Now MCIM_MV_GE and MCIM_MV_D_GE are the
  // chosen classes themselves, so the build must print nothing.
  const std::initializer_list<const Case*> built_without_note = {&additive, &dominance, &cases[0],
                                                                 &cases[1]};
  for (const Case* c : built_without_note) {
    SCOPED_TRACE(c->name);
    pop.pop_type = c->code;
    pop.envs = c->envs;
    testing::internal::CaptureStdout();
    std::unique_ptr<MCIM> model = create_model(&pop, settings);
    // Only the silence and the model class are checked in this loop; the selector is not.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(model, nullptr);
    const MCIM& built = *model;
    EXPECT_EQ(typeid(built), c->model);
  }
}

// Puts the population description and the run options of a case in place.
void Apply(FakeCross& pop, AnalysisSettings& settings, const Population& p, const Setting& set) {
  // All five population fields and all five options of a case are written, so a settings object
  // reused across cases keeps none of these from an earlier case.
  pop.pop_type = p.code;
  pop.parents = p.parents;
  pop.envs = p.envs;
  pop.heterosis = p.heterosis;
  pop.multi_trait = p.multi_trait;
  settings.epistasis = set.epistasis;
  settings.high_order_epistasis = set.high_order;
  settings.scan_2d = set.scan_2d;
  settings.triplet = set.triplet;
  settings.scan_3d = set.scan_3d;
}

// The classes create_model builds, by the names choose_model gives them.
const std::type_info& ClassNamed(const std::string& name) {
  // This function-local static is built on the first call and shared by every later call.
  static const std::map<std::string, const std::type_info*> kClasses = {
      {"MCIM", &typeid(MCIM)},
      {"MCIM_D", &typeid(MCIM_D)},
      {"MCIM_H", &typeid(MCIM_H)},
      {"MCIM_GE", &typeid(MCIM_GE)},
      {"MCIM_D_GE", &typeid(MCIM_D_GE)},
      {"MCIM_I", &typeid(MCIM_I)},
      {"MCIM_I_GE", &typeid(MCIM_I_GE)},
      {"MCIM_D_I", &typeid(MCIM_D_I)},
      {"MCIM_D_I_GE", &typeid(MCIM_D_I_GE)},
      {"MCIM_D_IF", &typeid(MCIM_D_IF)},
      {"MCIM_D_IF_GE", &typeid(MCIM_D_IF_GE)},
      {"MCIM_T", &typeid(MCIM_T)},
      {"MCIM_T_GE", &typeid(MCIM_T_GE)},
      {"intv_slct", &typeid(intv_slct)},
      {"intv_slct_D", &typeid(intv_slct_D)},
      {"intv_slct_H", &typeid(intv_slct_H)},
      {"intv_slct_GE", &typeid(intv_slct_GE)},
      {"intv_slct_D_GE", &typeid(intv_slct_D_GE)},
      {"intv_slct_I", &typeid(intv_slct_I)},
      {"intv_slct_I_GE", &typeid(intv_slct_I_GE)},
      {"intv_slct_D_I", &typeid(intv_slct_D_I)},
      {"intv_slct_D_I_GE", &typeid(intv_slct_D_I_GE)},
      {"intv_slct_D_IF", &typeid(intv_slct_D_IF)},
      {"intv_slct_D_IF_GE", &typeid(intv_slct_D_IF_GE)},
      {"intv_slct_T", &typeid(intv_slct_T)},
      {"intv_slct_T_GE", &typeid(intv_slct_T_GE)},
  };
  // at throws std::out_of_range for a name that is not in the map. Tests that use ClassNamed can
  // therefore name only the listed two-parent, heterosis and triplet classes; a multiway or
  // several-trait name would end the test with an exception.
  return *kClasses.at(name);
}

// Every combination of the options of a two-parent single-trait cross without heterosis data:
// additive or dominance code, one or several environments, epistasis, high-order epistasis and
// the 2D scan. The codes 2 (BC1) and 5 (F2) carry most rows; the other additive codes
// (DH, RI, BC2, BxFy) and dominance codes (IF2RI, RIX) take one or two rows each.
TEST_F(ModelFactoryTest, BuildsTheExactClassesOfEveryTwoParentOptionCombination) {
  // The 32 rows are the 2 × 2 × 2 × 2 × 2 combinations of genotype kind, environment count,
  // epistasis, high-order epistasis and 2D scan.
  struct Case {
    Population pop;  // code, parents, environments
    Setting set;     // epistasis, high-order epistasis, 2D scan
    const char* model;
    const char* selector;
  } cases[] = {
      // Additive codes, one environment.
      {{2, 2, 1}, {false, false, false}, "MCIM", "intv_slct"},
      {{0, 2, 1}, {false, false, true}, "MCIM", "intv_slct"},
      {{2, 2, 1}, {false, true, false}, "MCIM", "intv_slct"},
      {{2, 2, 1}, {false, true, true}, "MCIM", "intv_slct"},
      {{2, 2, 1}, {true, false, false}, "MCIM_I", "intv_slct"},
      {{1, 2, 1}, {true, false, true}, "MCIM_I", "intv_slct_I"},
      {{2, 2, 1}, {true, true, false}, "MCIM_I", "intv_slct"},
      {{2, 2, 1}, {true, true, true}, "MCIM_I", "intv_slct_I"},
      // Additive codes, several environments.
      {{2, 2, 2}, {false, false, false}, "MCIM_GE", "intv_slct_GE"},
      {{2, 2, 2}, {false, false, true}, "MCIM_GE", "intv_slct_GE"},
      {{3, 2, 2}, {false, true, false}, "MCIM_GE", "intv_slct_GE"},
      {{2, 2, 2}, {false, true, true}, "MCIM_GE", "intv_slct_GE"},
      {{2, 2, 2}, {true, false, false}, "MCIM_I_GE", "intv_slct_GE"},
      {{2, 2, 2}, {true, false, true}, "MCIM_I_GE", "intv_slct_I_GE"},
      {{4, 2, 2}, {true, true, false}, "MCIM_I_GE", "intv_slct_GE"},
      {{2, 2, 2}, {true, true, true}, "MCIM_I_GE", "intv_slct_I_GE"},
      // Dominance codes, one environment.
      {{5, 2, 1}, {false, false, false}, "MCIM_D", "intv_slct_D"},
      {{5, 2, 1}, {false, false, true}, "MCIM_D", "intv_slct_D"},
      {{6, 2, 1}, {false, true, false}, "MCIM_D", "intv_slct_D"},
      {{5, 2, 1}, {false, true, true}, "MCIM_D", "intv_slct_D"},
      {{5, 2, 1}, {true, false, false}, "MCIM_D_I", "intv_slct_D"},
      {{9, 2, 1}, {true, false, true}, "MCIM_D_I", "intv_slct_D_I"},
      {{5, 2, 1}, {true, true, false}, "MCIM_D_IF", "intv_slct_D"},
      {{5, 2, 1}, {true, true, true}, "MCIM_D_IF", "intv_slct_D_IF"},
      // Dominance codes, several environments.
      {{5, 2, 2}, {false, false, false}, "MCIM_D_GE", "intv_slct_D_GE"},
      {{9, 2, 2}, {false, false, true}, "MCIM_D_GE", "intv_slct_D_GE"},
      {{5, 2, 2}, {false, true, false}, "MCIM_D_GE", "intv_slct_D_GE"},
      {{5, 2, 2}, {false, true, true}, "MCIM_D_GE", "intv_slct_D_GE"},
      {{6, 2, 2}, {true, false, false}, "MCIM_D_I_GE", "intv_slct_D_GE"},
      {{5, 2, 2}, {true, false, true}, "MCIM_D_I_GE", "intv_slct_D_I_GE"},
      {{5, 2, 2}, {true, true, false}, "MCIM_D_IF_GE", "intv_slct_D_GE"},
      {{5, 2, 2}, {true, true, true}, "MCIM_D_IF_GE", "intv_slct_D_IF_GE"},
  };
  for (const Case& c : cases) {
    // std::to_string promotes a bool to int, so the flags show as 0 or 1 in the trace.
    SCOPED_TRACE("code " + std::to_string(c.pop.code) + ", " + std::to_string(c.pop.envs) +
                 " env, epistasis " + std::to_string(c.set.epistasis) + ", high-order " +
                 std::to_string(c.set.high_order) + ", 2D scan " + std::to_string(c.set.scan_2d));
    FakeCross pop({{0.0, 10.0}});
    Apply(pop, settings, c.pop, c.set);
    const ModelChoice choice = choose_model(pop, settings);
    EXPECT_EQ(choice.model, c.model);
    EXPECT_EQ(choice.selector, c.selector);
    const std::unique_ptr<MCIM> model = create_model(&pop, settings);
    // ADD_FAILURE records a non-fatal failure and continue moves to the next row. One missing
    // build therefore does not hide the results of the remaining rows, as an ASSERT would by
    // leaving the test.
    if (model == nullptr) {
      ADD_FAILURE() << "no model built";
      continue;
    }
    const MCIM& built = *model;
    // type_info cannot be printed, so the check is EXPECT_TRUE on ==, and the message adds the
    // implementation's name of the built class next to the expected name.
    EXPECT_TRUE(typeid(built) == ClassNamed(c.model))
        << "model class " << typeid(built).name() << ", expected " << c.model;
    const intv_slct* selector = model->Selector();
    if (selector == nullptr) {
      ADD_FAILURE() << "the model holds no selector";
      continue;
    }
    EXPECT_TRUE(typeid(*selector) == ClassNamed(c.selector))
        << "selector class " << typeid(*selector).name() << ", expected " << c.selector;
  }
}

// Every model class create_model builds reaches the environment, heterosis and epistasis
// interfaces it implements, and only those: a part inherited along two paths without a shared
// virtual base would be ambiguous and the cast would give null. A part found must also lead
// back to the same complete model.
TEST_F(ModelFactoryTest, EveryBuiltModelHoldsOneCopyOfEachOfItsParts) {
  // For each class, the three flags say which parts it must expose. For example, MCIM_D_I_GE has
  // all three, MCIM_H has heterosis alone, and MCIM_T has epistasis alone.
  struct Case {
    const char* model;
    Population pop;
    Setting set;
    bool environment;
    bool heterosis;
    bool epistasis;
  } cases[] = {
      {"MCIM", {2, 2, 1}, {false}, false, false, false},
      {"MCIM_GE", {2, 2, 2}, {false}, true, false, false},
      {"MCIM_I", {2, 2, 1}, {}, false, false, true},
      {"MCIM_I_GE", {2, 2, 2}, {}, true, false, true},
      {"MCIM_D", {5, 2, 1}, {false}, false, true, false},
      {"MCIM_D_GE", {5, 2, 2}, {false}, true, true, false},
      {"MCIM_D_I", {5, 2, 1}, {true, false}, false, true, true},
      {"MCIM_D_I_GE", {5, 2, 2}, {true, false}, true, true, true},
      {"MCIM_D_IF", {5, 2, 1}, {}, false, true, true},
      {"MCIM_D_IF_GE", {5, 2, 2}, {}, true, true, true},
      {"MCIM_H", {5, 2, 1, true}, {}, false, true, false},
      {"MCIM_T", {2, 2, 1}, {true, true, true, true, true}, false, false, true},
      {"MCIM_T_GE", {2, 2, 2}, {true, true, true, true, true}, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    FakeCross pop({{0.0, 10.0}});
    Apply(pop, settings, c.pop, c.set);
    const std::unique_ptr<MCIM> model = create_model(&pop, settings);
    if (model == nullptr) {
      ADD_FAILURE() << "no model built";
      continue;
    }
    MCIM& built = *model;
    EXPECT_TRUE(typeid(built) == ClassNamed(c.model))
        << "model class " << typeid(built).name() << ", expected " << c.model;
    // A dynamic_cast to void* gives the address of the complete object; every part that is found
    // must lead back to this same address.
    const void* whole = dynamic_cast<void*>(&built);

    // A cross cast from MCIM to EnvironmentPart succeeds only when the complete object has exactly
    // one accessible EnvironmentPart. It yields null both when the part is absent and when it is
    // inherited along two paths.
    auto* environment = dynamic_cast<EnvironmentPart*>(&built);
    EXPECT_EQ(environment != nullptr, c.environment);
    if (environment != nullptr) {
      EXPECT_EQ(dynamic_cast<void*>(environment), whole);
      // Casting back from the part to MCIM must give the very MCIM subobject that create_model
      // returned.
      EXPECT_EQ(dynamic_cast<MCIM*>(environment), &built);
    }
    auto* heterosis = dynamic_cast<HeterosisPart*>(&built);
    EXPECT_EQ(heterosis != nullptr, c.heterosis);
    if (heterosis != nullptr) {
      EXPECT_EQ(dynamic_cast<void*>(heterosis), whole);
      EXPECT_EQ(dynamic_cast<MCIM*>(heterosis), &built);
    }
    auto* epistasis = dynamic_cast<EpistasisPart*>(&built);
    EXPECT_EQ(epistasis != nullptr, c.epistasis);
    if (epistasis != nullptr) {
      EXPECT_EQ(dynamic_cast<void*>(epistasis), whole);
      EXPECT_EQ(dynamic_cast<MCIM*>(epistasis), &built);
    }
  }
}

}  // namespace
