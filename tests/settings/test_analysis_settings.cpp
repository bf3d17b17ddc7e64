// Tests of the run options: defaults, the reset on loading a population, the refusal of values
// that would hang or break a run, and the program-wide instance.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "settings/analysis_settings.h"

namespace {

// Checks every field against its default; the tests run it on a fresh value, on the program-wide
// instance and on a value reassigned from AnalysisSettings(), so a new field needs a line here and
// in ChangeEveryField.
void ExpectDefaults(const AnalysisSettings& settings) {
  EXPECT_TRUE(settings.interval_mapping);
  EXPECT_TRUE(settings.epistasis);
  EXPECT_TRUE(settings.high_order_epistasis);
  EXPECT_TRUE(settings.scan_2d);
  EXPECT_EQ(settings.filtration_window, 10.0);
  EXPECT_EQ(settings.sl_candidate, 0.05);
  EXPECT_EQ(settings.testing_window, 10.0);
  EXPECT_EQ(settings.walk_speed, 1.0);
  EXPECT_EQ(settings.permutation_times, 1000);
  EXPECT_TRUE(settings.superior_prediction);
  EXPECT_EQ(settings.display_scale, 0.1);
  EXPECT_EQ(settings.sl_putative, 0.05);
  EXPECT_EQ(settings.range_factor, 10);
  EXPECT_EQ(settings.gibbs_size, 20000);
  EXPECT_EQ(settings.sl_effect, 0.05);
  EXPECT_EQ(settings.precision, 4);
  EXPECT_FALSE(settings.snp_mapping);
  EXPECT_FALSE(settings.triplet);
  EXPECT_FALSE(settings.rep_as_block);
  EXPECT_FALSE(settings.scan_3d);
  EXPECT_FALSE(settings.individual_genotype);
  EXPECT_FALSE(settings.show_all_peaks);
  EXPECT_TRUE(settings.write_config);
  EXPECT_FALSE(settings.f_plot_for_r);
  EXPECT_TRUE(settings.show_f_values);
}

// Moves every field away from its default.
void ChangeEveryField(AnalysisSettings& settings) {
  settings.interval_mapping = false;
  settings.epistasis = false;
  settings.high_order_epistasis = false;
  settings.scan_2d = false;
  settings.filtration_window = 5.0;
  settings.sl_candidate = 0.01;
  settings.testing_window = 20.0;
  settings.walk_speed = 2.0;
  // Zero permutations passes Validate (see the boundary test), so this changed set still validates
  // in the first test.
  settings.permutation_times = 0;
  settings.superior_prediction = false;
  settings.display_scale = 0.25;
  settings.sl_putative = 0.01;
  settings.range_factor = 5;
  settings.gibbs_size = 0;
  settings.sl_effect = 0.01;
  settings.precision = 6;
  settings.snp_mapping = true;
  settings.triplet = true;
  settings.rep_as_block = true;
  settings.scan_3d = true;
  settings.individual_genotype = true;
  settings.show_all_peaks = true;
  settings.write_config = false;
  settings.f_plot_for_r = true;
  settings.show_f_values = false;
}

// Changing every field of a local value leaves program_settings() at its defaults, so a
// default-constructed value is a separate object, and assigning AnalysisSettings() brings every
// field back.
TEST(Settings, DefaultsOfAValueAndOfTheProgramWideInstance) {
  AnalysisSettings settings;
  ExpectDefaults(settings);
  EXPECT_EQ(settings.Validate(), "");
  ChangeEveryField(settings);
  EXPECT_EQ(settings.Validate(), "");  // a usable, non-default set
  ExpectDefaults(program_settings());  // a value of its own: the program-wide one is untouched
  settings = AnalysisSettings();
  ExpectDefaults(settings);
}

// program_settings() returns the same object on each call; a copy taken from it keeps the value it
// had then, 2.5 here, while the instance moves on to 3.0.
TEST(Settings, ProgramWideInstanceIsOneObjectAndCopiesAreIndependent) {
  AnalysisSettings& program = program_settings();
  EXPECT_EQ(&program, &program_settings());
  const AnalysisSettings kept = program;
  program.walk_speed = 2.5;
  const AnalysisSettings snapshot = program;
  program.walk_speed = 3.0;
  EXPECT_EQ(snapshot.walk_speed, 2.5);
  EXPECT_EQ(program_settings().walk_speed, 3.0);
  // Restores the instance so later tests, such as the defaults check of the program-wide instance,
  // see the values it had before this test.
  program = kept;
}

TEST(Settings, LoadingAPopulationResetsOnlyTheDataFileOptions) {
  AnalysisSettings settings;
  ChangeEveryField(settings);
  // Only interval_mapping, snp_mapping, triplet, scan_3d, rep_as_block and individual_genotype go
  // back to their defaults; every other changed value stays.
  settings.ResetDataFileOptions();
  EXPECT_TRUE(settings.interval_mapping);
  EXPECT_FALSE(settings.snp_mapping);
  EXPECT_FALSE(settings.triplet);
  EXPECT_FALSE(settings.scan_3d);
  EXPECT_FALSE(settings.rep_as_block);
  EXPECT_FALSE(settings.individual_genotype);
  // The display scale of an earlier "_Genotypes" line and the sheet's options stay.
  EXPECT_EQ(settings.display_scale, 0.25);
  EXPECT_FALSE(settings.epistasis);
  EXPECT_FALSE(settings.superior_prediction);
  EXPECT_EQ(settings.walk_speed, 2.0);
  EXPECT_EQ(settings.permutation_times, 0);
  EXPECT_EQ(settings.gibbs_size, 0);
  EXPECT_EQ(settings.precision, 6);
}

// One way to break a default set: name labels a failing case, set applies the change and message
// is the exact text Validate must return.
struct RefusalCase {
  const char* name;
  std::function<void(AnalysisSettings&)> set;
  std::string message;
};

// Each case starts from defaults and changes one thing; the expected texts print the offending
// value as Validate gives it, e.g. 1e-09, 1e+12 or nan.
TEST(Settings, ValidateRefusesUnusableValues) {
  using S = AnalysisSettings;
  const RefusalCase cases[] = {
      {"walk speed 0", [](S& s) { s.walk_speed = 0.0; },
       "The walk speed must be at least 0.001 cM (it is 0)."},
      {"walk speed negative", [](S& s) { s.walk_speed = -1.0; },
       "The walk speed must be at least 0.001 cM (it is -1)."},
      {"walk speed tiny", [](S& s) { s.walk_speed = 1e-9; },
       "The walk speed must be at least 0.001 cM (it is 1e-09)."},
      {"walk speed NaN", [](S& s) { s.walk_speed = std::nan(""); },
       "The walk speed must be at least 0.001 cM (it is nan)."},
      {"filtration window negative", [](S& s) { s.filtration_window = -0.5; },
       "The filtration window must lie between 0 and 100000 cM (it is -0.5)."},
      {"filtration window huge", [](S& s) { s.filtration_window = 1e12; },
       "The filtration window must lie between 0 and 100000 cM (it is 1e+12)."},
      {"testing window negative", [](S& s) { s.testing_window = -1.0; },
       "The testing window must lie between 0 and 100000 cM (it is -1)."},
      {"candidate level 0", [](S& s) { s.sl_candidate = 0.0; },
       "The significance level of candidate interval selection must lie between 0 and 1 (it is "
       "0)."},
      {"candidate level 1", [](S& s) { s.sl_candidate = 1.0; },
       "The significance level of candidate interval selection must lie between 0 and 1 (it is "
       "1)."},
      {"putative level negative", [](S& s) { s.sl_putative = -0.05; },
       "The significance level of putative QTL detection must lie between 0 and 1 (it is "
       "-0.05)."},
      {"effect level above 1", [](S& s) { s.sl_effect = 1.5; },
       "The significance level of QTL effects must lie between 0 and 1 (it is 1.5)."},
      {"negative permutations", [](S& s) { s.permutation_times = -1; },
       "The number of permutations must be 0 or more (it is -1)."},
      {"19 permutations at 0.05", [](S& s) { s.permutation_times = 19; },
       "With 19 permutations the significance level 0.05 has no critical value: use at least 20 "
       "permutations."},
      {"99 permutations at putative 0.01",
       [](S& s) {
         // Only the putative level is lowered; the candidate level stays at 0.05, which 99
         // permutations can serve, so the refusal names 0.01 and asks for 100.
         s.permutation_times = 99;
         s.sl_putative = 0.01;
       },
       "With 99 permutations the significance level 0.01 has no critical value: use at least "
       "100 permutations."},
      {"level 0.6 with 2 permutations leaves no lower maximum",
       [](S& s) {
         // Both candidate and putative levels are set to 0.6, so the level in the message is 0.6
         // whichever one Validate checks first; three permutations are accepted in the boundary
         // test.
         s.permutation_times = 2;
         s.sl_candidate = 0.6;
         s.sl_putative = 0.6;
       },
       "With 2 permutations the significance level 0.6 has no critical value: use at least 3 "
       "permutations."},
      {"negative Gibbs sample size", [](S& s) { s.gibbs_size = -5; },
       "The Gibbs sample size must be 0 or more (it is -5)."},
      {"precision too large", [](S& s) { s.precision = 16; },
       "The output precision must lie between 0 and 15 (it is 16)."},
      {"display scale above 1", [](S& s) { s.display_scale = 1.5; },
       "The display scale must lie between 0 and 1 (it is 1.5)."},
  };
  // Every case uses a fresh default value, so an earlier case's change cannot cause or mask a
  // later refusal.
  for (const RefusalCase& c : cases) {
    AnalysisSettings settings;
    c.set(settings);
    EXPECT_EQ(settings.Validate(), c.message) << c.name;
  }
}

// Each setting here sits just inside a refused range: 20, 100 and 3 permutations pair with the
// refused 19, 99 and 2 at levels 0.05, 0.01 and 0.6.
TEST(Settings, ValidateAcceptsBoundaryValues) {
  using S = AnalysisSettings;
  const std::function<void(AnalysisSettings&)> changes[] = {
      [](S& s) { s.permutation_times = 20; },  // k = 19: maxima 18 and 19 of 0..19
      [](S& s) { s.permutation_times = 0; },   // false-discovery-rate rule
      [](S& s) {
        // With zero permutations even the level 0.6 is accepted, so the permutation-count rule
        // only applies when permutations are run.
        s.permutation_times = 0;
        s.sl_putative = 0.6;
      },
      [](S& s) {
        s.permutation_times = 100;
        s.sl_candidate = 0.01;
        s.sl_putative = 0.01;
      },
      [](S& s) {
        s.permutation_times = 3;
        s.sl_candidate = 0.6;
        s.sl_putative = 0.6;
      },
      [](S& s) { s.filtration_window = 0.0; },
      [](S& s) { s.testing_window = 0.0; },
      [](S& s) { s.walk_speed = 0.001; },
      [](S& s) { s.gibbs_size = 0; },
      [](S& s) { s.precision = 0; },
      [](S& s) { s.display_scale = 0.0; },
      [](S& s) { s.display_scale = 1.0; },
  };
  // The lambdas carry no name, so the index in the failure message identifies the change that
  // Validate refused.
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    AnalysisSettings settings;
    changes[i](settings);
    EXPECT_EQ(settings.Validate(), "") << "setting " << i;
  }
}

}  // namespace
