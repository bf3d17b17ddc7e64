// The configuration section: the lines a reader of the result file finds for a run's settings.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "result_text/config_section.h"

namespace {

// Every optional line is switched on so that each one appears in the text. triplet and scan_3d are
// also on, which lets BackcrossExampleAsStored show that they are left out when the triplet flag
// passed to the writer is false.
AnalysisSettings ExampleSettings() {
  AnalysisSettings settings;
  settings.epistasis = true;
  settings.high_order_epistasis = true;
  settings.scan_2d = true;
  settings.rep_as_block = false;
  settings.permutation_times = 100;
  settings.gibbs_size = 1000;
  settings.superior_prediction = true;
  settings.sl_candidate = 0.05;
  settings.sl_putative = 0.05;
  settings.sl_effect = 0.05;
  settings.testing_window = 10.0;
  settings.walk_speed = 1.0;
  settings.filtration_window = 10.0;
  settings.triplet = true;
  settings.scan_3d = true;
  return settings;
}

// Every test passes the same 2 as the third argument, so only the settings and the triplet flag
// vary between cases.
std::string Section(const AnalysisSettings& settings, bool with_triplets) {
  std::ostringstream text;
  WriteConfigSection(text, settings, 2, with_triplets);
  return text.str();
}

// The section of the stored result of the backcross example (100 permutations, 1000 Gibbs
// samples, every other option at its default).
const char kBackcrossSection[] =
    "_Configuration_setting_in_computation\n"
    "_General  This process performed putative QTLs mapping and their effects estimation,\n"
    " as well as epistatic QTLs detection and high-order epistasis effects estimation by 2D "
    "genomic scan.\n"
    "Replication is considered as block                no        \n"
    "Permutation times                                 100       \n"
    "Gibbs Sampling Size                               1000      \n"
    "Superior Genotype Prediction                      yes       \n"
    "\n"
    "_Significance_Level_Configuration                 \n"
    "Candidate Interval and Interval Pairs             0.05      \n"
    "Putative QTLs and Epistatic QTLs Detection        0.05      \n"
    "QTL Effects (to present significant QTL effects)  0.05      \n"
    "\n"
    "_Genome_Scan_Configuration                        \n"
    "Testing Window                                    10.00     \n"
    "Walk Speed                                        1.00      \n"
    "Filtration Window                                 10.00     \n"
    "\n";

// The whole section is compared character by character, including the 50-wide label cells, the
// 10-wide value cells and the blank line after each block.
TEST(ConfigSection, BackcrossExampleAsStored) {
  // Models without triplets leave the triplet settings out, whatever they are.
  EXPECT_EQ(Section(ExampleSettings(), false), kBackcrossSection);
}

// Only the joint is checked: the 2D clause ends with a comma, and the triplet clause follows on
// its own line, just before the first setting line.
TEST(ConfigSection, TripletModelsAddTheirSentence) {
  const std::string text = Section(ExampleSettings(), true);
  EXPECT_NE(text.find("effects estimation by 2D genomic scan,\n triplet interaction QTLs "
                      "detection by 3D genomic scan.\nReplication"),
            std::string::npos)
      << text;
}

// Each case changes one or two settings, then checks that one text is found and one is not. The
// strict level case checks that 0.001 is not cut to the two decimals 0.05 shows.
TEST(ConfigSection, OptionalLinesAndLevels) {
  struct Case {
    const char* name;
    void (*change)(AnalysisSettings&);
    const char* present;
    const char* absent;
  };
  const Case cases[] = {
      {"false-discovery rule: no permutation line",
       [](AnalysisSettings& s) { s.permutation_times = 0; }, "Gibbs Sampling Size",
       "Permutation times"},
      {"jackknife: no Gibbs line", [](AnalysisSettings& s) { s.gibbs_size = 0; },
       "Permutation times", "Gibbs Sampling Size"},
      {"single-locus run: the first sentence alone",
       [](AnalysisSettings& s) {
         s.epistasis = false;
         s.high_order_epistasis = false;
         s.scan_2d = false;
       },
       "their effects estimation.\nReplication", "epistatic"},
      {"a strict level keeps its decimals", [](AnalysisSettings& s) { s.sl_putative = 0.001; },
       "Putative QTLs and Epistatic QTLs Detection        0.001     \n", "0.00      "},
      {"replications as blocks, no prediction",
       [](AnalysisSettings& s) {
         s.rep_as_block = true;
         s.superior_prediction = false;
       },
       "Replication is considered as block                yes       \n"
       "Permutation times",
       "Superior Genotype Prediction                      yes"},
  };
  // Each case starts from a new copy of the example settings, so no change carries into the next
  // case.
  for (const Case& c : cases) {
    AnalysisSettings settings = ExampleSettings();
    c.change(settings);
    const std::string text = Section(settings, false);
    // On a failure the case name and the whole section are printed.
    EXPECT_NE(text.find(c.present), std::string::npos) << c.name << "\n" << text;
    EXPECT_EQ(text.find(c.absent), std::string::npos) << c.name << "\n" << text;
  }
}

}  // namespace
