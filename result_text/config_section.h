// The configuration section that closes every result file: what the run mapped, its
// permutation and Gibbs counts, its significance levels and its scan windows.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "settings/analysis_settings.h"

// What the value of a setting line is.
enum class ConfigValue { yes_no, count, level, distance };

// A line of the section after its "_General" sentence: a setting with its label and value, or
// the key of one of its two parts (no value).
struct ConfigLine {
  std::string_view label;
  bool part_key;
  ConfigValue value;
  // Left out when the setting is 0: the permutation count (no permutations: the critical
  // values of another rule) and the Gibbs sample size (0: the jackknife).
  bool left_out_at_zero;
};

inline constexpr std::string_view kConfigurationKey = "_Configuration_setting_in_computation";
inline constexpr std::string_view kConfigGeneral = "_General";
// The parts of the "_General" sentence that name the scans of pairs and of the triplets of the
// interval models: a file holds the sections of those scans only when its sentence names them.
inline constexpr std::string_view kEpistasisPhrase = "epistatic QTLs detection";
inline constexpr std::string_view kTripletPhrase = "triplet interaction QTLs detection";

// What the "_General" sentence says the run mapped.
struct GeneralScans {
  bool epistasis = false;
  bool high_order = false;
  bool scan_2d = false;
  bool triplet = false;
  bool scan_3d = false;
};

// The "_General" sentence of those scans as the writer writes it, one string per line of the
// file: "_General" in a cell of 10, then "This process performed putative QTLs mapping and their
// effects estimation", with epistasis ",", then on a line of its own " as well as epistatic QTLs
// detection", " and high-order epistasis effects estimation", " by 2D genomic scan", with the
// triplets "," and " triplet interaction QTLs detection" on a further line, " by 3D genomic
// scan", and "." at the end.
std::vector<std::string> GeneralSentence(const GeneralScans& scans);

// Every "_General" sentence a run writes, each once.
std::vector<std::vector<std::string>> WrittenGeneralSentences();

// The lines of the section in the order the writer writes them; every line but those left
// out at 0 stands in every result file.
inline constexpr ConfigLine kConfigLines[] = {
    {"Replication is considered as block", false, ConfigValue::yes_no, false},
    {"Permutation times", false, ConfigValue::count, true},
    {"Gibbs Sampling Size", false, ConfigValue::count, true},
    {"Superior Genotype Prediction", false, ConfigValue::yes_no, false},
    {"_Significance_Level_Configuration", true, ConfigValue::yes_no, false},
    {"Candidate Interval and Interval Pairs", false, ConfigValue::level, false},
    {"Putative QTLs and Epistatic QTLs Detection", false, ConfigValue::level, false},
    {"QTL Effects (to present significant QTL effects)", false, ConfigValue::level, false},
    {"_Genome_Scan_Configuration", true, ConfigValue::yes_no, false},
    {"Testing Window", false, ConfigValue::distance, false},
    {"Walk Speed", false, ConfigValue::distance, false},
    {"Filtration Window", false, ConfigValue::distance, false},
};

// The line of kConfigLines with the label.
const ConfigLine& ConfigLineOf(std::string_view label);

// Writes the section for the given settings: labels in cells of 50 characters, values in cells
// of 10, numbers with the given decimals. The stream is left in fixed notation with left
// alignment. `with_triplets` adds the triplet-detection sentence of the triplet models.
void WriteConfigSection(std::ostream& os, const AnalysisSettings& settings, int precision,
                        bool with_triplets);
