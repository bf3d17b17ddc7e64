// Tests of the program-wide run options: defaults, the reset on loading a population and the
// refusal of values that would hang or break a run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "mcim/analysis_settings.h"

namespace {

// Every test leaves the record at its defaults.
class Settings : public ::testing::Test {
 protected:
  // The fields are static and shared by every test, so restoring them here stops values set by one
  // test from reaching the next and breaking its default checks.
  void TearDown() override { AnalysisSettings::RestoreDefaults(); }
};

// Checks each field against its default value; it is called at the start of a run of tests and
// again after RestoreDefaults, so both paths must give the same values.
void ExpectDefaults() {
  EXPECT_TRUE(AnalysisSettings::interval_mapping);
  EXPECT_TRUE(AnalysisSettings::epistasis);
  EXPECT_TRUE(AnalysisSettings::high_order_epistasis);
  EXPECT_TRUE(AnalysisSettings::scan_2d);
  EXPECT_EQ(AnalysisSettings::filtration_window, 10.0);
  EXPECT_EQ(AnalysisSettings::sl_candidate, 0.05);
  EXPECT_EQ(AnalysisSettings::testing_window, 10.0);
  EXPECT_EQ(AnalysisSettings::walk_speed, 1.0);
  EXPECT_EQ(AnalysisSettings::permutation_times, 1000);
  EXPECT_TRUE(AnalysisSettings::superior_prediction);
  EXPECT_EQ(AnalysisSettings::display_scale, 0.1);
  EXPECT_EQ(AnalysisSettings::sl_putative, 0.05);
  EXPECT_EQ(AnalysisSettings::range_factor, 10);
  EXPECT_EQ(AnalysisSettings::gibbs_size, 20000);
  EXPECT_EQ(AnalysisSettings::sl_effect, 0.05);
  EXPECT_EQ(AnalysisSettings::precision, 4);
  EXPECT_FALSE(AnalysisSettings::snp_mapping);
  EXPECT_FALSE(AnalysisSettings::triplet);
  EXPECT_FALSE(AnalysisSettings::rep_as_block);
  EXPECT_FALSE(AnalysisSettings::scan_3d);
  EXPECT_FALSE(AnalysisSettings::individual_genotype);
  EXPECT_FALSE(AnalysisSettings::show_all_peaks);
  EXPECT_TRUE(AnalysisSettings::write_config);
  EXPECT_FALSE(AnalysisSettings::f_plot_for_r);
  EXPECT_TRUE(AnalysisSettings::show_f_values);
}

// Moves every field away from its default.
void ChangeEveryField() {
  // Every new value is still one that Validate accepts, as the first test checks; for example, 0
  // permutations and a Gibbs size of 0 are both valid edge values.
  AnalysisSettings::interval_mapping = false;
  AnalysisSettings::epistasis = false;
  AnalysisSettings::high_order_epistasis = false;
  AnalysisSettings::scan_2d = false;
  AnalysisSettings::filtration_window = 5.0;
  AnalysisSettings::sl_candidate = 0.01;
  AnalysisSettings::testing_window = 20.0;
  AnalysisSettings::walk_speed = 2.0;
  AnalysisSettings::permutation_times = 0;
  AnalysisSettings::superior_prediction = false;
  AnalysisSettings::display_scale = 0.25;
  AnalysisSettings::sl_putative = 0.01;
  AnalysisSettings::range_factor = 5;
  AnalysisSettings::gibbs_size = 0;
  AnalysisSettings::sl_effect = 0.01;
  AnalysisSettings::precision = 6;
  AnalysisSettings::snp_mapping = true;
  AnalysisSettings::triplet = true;
  AnalysisSettings::rep_as_block = true;
  AnalysisSettings::scan_3d = true;
  AnalysisSettings::individual_genotype = true;
  AnalysisSettings::show_all_peaks = true;
  AnalysisSettings::write_config = false;
  AnalysisSettings::f_plot_for_r = true;
  AnalysisSettings::show_f_values = false;
}

// A field that is missing from both ChangeEveryField and ExpectDefaults would pass this test even
// if RestoreDefaults skipped it.
TEST_F(Settings, DefaultsAtStartAndAfterRestore) {
  ExpectDefaults();
  EXPECT_EQ(AnalysisSettings::Validate(), "");
  ChangeEveryField();
  EXPECT_EQ(AnalysisSettings::Validate(), "");  // a usable, non-default set
  AnalysisSettings::RestoreDefaults();
  ExpectDefaults();
}

// ResetDataFileOptions puts back only the mapping-mode flags. interval_mapping becomes true, while
// snp_mapping, triplet, scan_3d, rep_as_block and individual_genotype become false. Every other
// field keeps the value that ChangeEveryField gave it.
TEST_F(Settings, LoadingAPopulationResetsOnlyTheDataFileOptions) {
  ChangeEveryField();
  AnalysisSettings::ResetDataFileOptions();
  EXPECT_TRUE(AnalysisSettings::interval_mapping);
  EXPECT_FALSE(AnalysisSettings::snp_mapping);
  EXPECT_FALSE(AnalysisSettings::triplet);
  EXPECT_FALSE(AnalysisSettings::scan_3d);
  EXPECT_FALSE(AnalysisSettings::rep_as_block);
  EXPECT_FALSE(AnalysisSettings::individual_genotype);
  // The display scale of an earlier "_Genotypes" line and the sheet's options stay.
  EXPECT_EQ(AnalysisSettings::display_scale, 0.25);
  EXPECT_FALSE(AnalysisSettings::epistasis);
  EXPECT_FALSE(AnalysisSettings::superior_prediction);
  EXPECT_EQ(AnalysisSettings::walk_speed, 2.0);
  EXPECT_EQ(AnalysisSettings::permutation_times, 0);
  EXPECT_EQ(AnalysisSettings::gibbs_size, 0);
  EXPECT_EQ(AnalysisSettings::precision, 6);
}

// One refused setting: name labels a failing case, set moves fields away from the defaults, and
// message is the exact text Validate must return.
struct RefusalCase {
  const char* name;
  std::function<void()> set;
  std::string message;
};

TEST_F(Settings, ValidateRefusesUnusableValues) {
  using S = AnalysisSettings;
  // Numbers in the messages appear in default stream form, so 1e-9 shows as 1e-09, 1e12 as 1e+12
  // and NaN as nan. The permutation cases pair with the accepted ones below: 19 is refused and 20
  // accepted at 0.05, 99 and 100 at 0.01, and 2 and 3 at 0.6.
  const RefusalCase cases[] = {
      {"walk speed 0", [] { S::walk_speed = 0.0; },
       "The walk speed must be at least 0.001 cM (it is 0)."},
      {"walk speed negative", [] { S::walk_speed = -1.0; },
       "The walk speed must be at least 0.001 cM (it is -1)."},
      {"walk speed tiny", [] { S::walk_speed = 1e-9; },
       "The walk speed must be at least 0.001 cM (it is 1e-09)."},
      {"walk speed NaN", [] { S::walk_speed = std::nan(""); },
       "The walk speed must be at least 0.001 cM (it is nan)."},
      {"filtration window negative", [] { S::filtration_window = -0.5; },
       "The filtration window must lie between 0 and 100000 cM (it is -0.5)."},
      {"filtration window huge", [] { S::filtration_window = 1e12; },
       "The filtration window must lie between 0 and 100000 cM (it is 1e+12)."},
      {"testing window negative", [] { S::testing_window = -1.0; },
       "The testing window must lie between 0 and 100000 cM (it is -1)."},
      {"candidate level 0", [] { S::sl_candidate = 0.0; },
       "The significance level of candidate interval selection must lie between 0 and 1 (it is "
       "0)."},
      {"candidate level 1", [] { S::sl_candidate = 1.0; },
       "The significance level of candidate interval selection must lie between 0 and 1 (it is "
       "1)."},
      {"putative level negative", [] { S::sl_putative = -0.05; },
       "The significance level of putative QTL detection must lie between 0 and 1 (it is "
       "-0.05)."},
      {"effect level above 1", [] { S::sl_effect = 1.5; },
       "The significance level of QTL effects must lie between 0 and 1 (it is 1.5)."},
      {"negative permutations", [] { S::permutation_times = -1; },
       "The number of permutations must be 0 or more (it is -1)."},
      {"19 permutations at 0.05", [] { S::permutation_times = 19; },
       "With 19 permutations the significance level 0.05 has no critical value: use at least 20 "
       "permutations."},
      {"99 permutations at putative 0.01",
       [] {
         // Only the putative level drops to 0.01. The candidate level stays at 0.05, which 99
         // permutations satisfy, so the refusal comes from the 0.01 level.
         S::permutation_times = 99;
         S::sl_putative = 0.01;
       },
       "With 99 permutations the significance level 0.01 has no critical value: use at least "
       "100 permutations."},
      {"level 0.6 with 2 permutations leaves no lower maximum",
       [] {
         // Both the candidate and the putative levels are set to 0.6, so neither default 0.05
         // level is the one named. sl_effect stays at 0.05 and is not the level this message
         // reports.
         S::permutation_times = 2;
         S::sl_candidate = 0.6;
         S::sl_putative = 0.6;
       },
       "With 2 permutations the significance level 0.6 has no critical value: use at least 3 "
       "permutations."},
      {"negative Gibbs sample size", [] { S::gibbs_size = -5; },
       "The Gibbs sample size must be 0 or more (it is -5)."},
      {"precision too large", [] { S::precision = 16; },
       "The output precision must lie between 0 and 15 (it is 16)."},
      {"display scale above 1", [] { S::display_scale = 1.5; },
       "The display scale must lie between 0 and 1 (it is 1.5)."},
  };
  // Each case starts from the defaults, so only its own fields differ and Validate's single
  // message must belong to that case.
  for (const RefusalCase& c : cases) {
    AnalysisSettings::RestoreDefaults();
    c.set();
    // Streaming the name makes a failure show which case returned the wrong text.
    EXPECT_EQ(AnalysisSettings::Validate(), c.message) << c.name;
  }
}

// These are the accepted counterparts of the refusals above: each value sits at or just inside the
// edge of its range.
TEST_F(Settings, ValidateAcceptsBoundaryValues) {
  using S = AnalysisSettings;
  const std::function<void()> settings[] = {
      [] { S::permutation_times = 20; },  // k = 19: maxima 18 and 19 of 0..19
      [] { S::permutation_times = 0; },   // false-discovery-rate rule
      [] {
        // With 0 permutations, the level 0.6 is accepted, because the minimum-count rule for
        // permutations does not apply when no permutations are run.
        S::permutation_times = 0;
        S::sl_putative = 0.6;
      },
      [] {
        // 100 is the smallest count accepted at 0.01, one more than the refused 99.
        S::permutation_times = 100;
        S::sl_candidate = 0.01;
        S::sl_putative = 0.01;
      },
      [] {
        // 3 is the smallest count accepted at 0.6, one more than the refused 2.
        S::permutation_times = 3;
        S::sl_candidate = 0.6;
        S::sl_putative = 0.6;
      },
      [] { S::filtration_window = 0.0; },
      [] { S::testing_window = 0.0; },
      [] { S::walk_speed = 0.001; },
      [] { S::gibbs_size = 0; },
      [] { S::precision = 0; },
      [] { S::display_scale = 0.0; },
      [] { S::display_scale = 1.0; },
  };
  // The lambdas have no names, so the index i labels a failing setting.
  for (std::size_t i = 0; i < std::size(settings); ++i) {
    // Without this reset, a setting from the previous lambda would still be in place and could
    // make Validate refuse the current one.
    AnalysisSettings::RestoreDefaults();
    settings[i]();
    EXPECT_EQ(AnalysisSettings::Validate(), "") << "setting " << i;
  }
}

}  // namespace
