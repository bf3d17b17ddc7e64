// The configuration section of the result file.
#include "result_text/config_section.h"

#include <algorithm>
#include <cassert>
#include <sstream>

#include "result_text/text_format.h"

// Writes the configuration section from the analysis settings and looks every label up in
// kConfigLines, so the written labels and the table share the same strings. GeneralSentence builds
// the opening sentence from five scan flags and breaks it onto new lines at the epistasis and
// triplet phrases. WrittenGeneralSentences tries every flag combination and keeps each distinct
// sentence once. WriteConfigSection sets the number format, writes the sentence and the run's
// settings, then writes the two keyed parts.
const ConfigLine& ConfigLineOf(std::string_view label) {
  const auto line = std::find_if(std::begin(kConfigLines), std::end(kConfigLines),
                                 [label](const ConfigLine& l) { return l.label == label; });
  // Labels come only from this file, so a label missing from the twelve entries trips the assert;
  // the search is linear.
  assert(line != std::end(kConfigLines));
  return *line;
}

namespace {

// The fixed parts of the "_General" sentence.
constexpr std::string_view kGeneralStart =
    "This process performed putative QTLs mapping and their effects estimation";
constexpr std::string_view kGeneralEpistasis = "as well as ";
constexpr std::string_view kGeneralHighOrder = " and high-order epistasis effects estimation";
constexpr std::string_view kGeneralScan2d = " by 2D genomic scan";
constexpr std::string_view kGeneralScan3d = " by 3D genomic scan";

// Width of the labels and of the values of the section.
constexpr int kLabelWidth = 50;
constexpr int kValueWidth = 10;

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// One line of the section: the label and the value in their cells.
template <typename T>
void SettingLine(std::ostream& os, std::string_view label, const T& value) {
  // The written label is the table's copy, not the argument, so every line goes through the
  // kConfigLines lookup.
  os << Cell(ConfigLineOf(label).label, kLabelWidth) << Cell(value, kValueWidth) << "\n";
}

void PartKey(std::ostream& os, std::string_view label) {
  // A part key opens with an empty line and stands alone in its label cell, with no value.
  os << "\n" << Cell(ConfigLineOf(label).label, kLabelWidth) << "\n";
}

}  // namespace

std::vector<std::string> GeneralSentence(const GeneralScans& scans) {
  std::ostringstream first;
  first.setf(std::ios::left, std::ios::adjustfield);
  first << Cell(kConfigGeneral, 10) << kGeneralStart;
  std::vector<std::string> sentence = {first.str()};
  if (scans.epistasis) {
    // With epistasis the first line ends in a comma and the epistasis phrase opens a new line with
    // a leading blank; later phrases are appended to whichever line is last.
    sentence.back() += ",";
    sentence.push_back(std::string(" ") + std::string(kGeneralEpistasis) +
                       std::string(kEpistasisPhrase));
  }
  if (scans.high_order) sentence.back() += kGeneralHighOrder;
  if (scans.scan_2d) sentence.back() += kGeneralScan2d;
  if (scans.triplet) {
    sentence.back() += ",";
    sentence.push_back(" " + std::string(kTripletPhrase));
  }
  if (scans.scan_3d) sentence.back() += kGeneralScan3d;
  // Example: epistasis with scan_2d only gives two lines, the second " as well as epistatic QTLs
  // detection by 2D genomic scan.".
  sentence.back() += ".";
  return sentence;
}

std::vector<std::vector<std::string>> WrittenGeneralSentences() {
  std::vector<std::vector<std::string>> sentences;
  // Bit 0 is epistasis, bit 1 high_order, bit 2 scan_2d, bit 3 triplet and bit 4 scan_3d; a linear
  // search skips any sentence already kept and preserves first-seen order.
  for (int bits = 0; bits < 32; ++bits) {
    GeneralScans scans;
    scans.epistasis = (bits & 1) != 0;
    scans.high_order = (bits & 2) != 0;
    scans.scan_2d = (bits & 4) != 0;
    scans.triplet = (bits & 8) != 0;
    scans.scan_3d = (bits & 16) != 0;
    std::vector<std::string> sentence = GeneralSentence(scans);
    if (std::find(sentences.begin(), sentences.end(), sentence) == sentences.end()) {
      sentences.push_back(std::move(sentence));
    }
  }
  return sentences;
}

void WriteConfigSection(std::ostream& os, const AnalysisSettings& settings, int precision,
                        bool with_triplets) {
  SetNumberFormat(os, precision);
  os << kConfigurationKey << "\n";
  GeneralScans scans;
  scans.epistasis = settings.epistasis;
  scans.high_order = settings.high_order_epistasis;
  scans.scan_2d = settings.scan_2d;
  // The triplet and 3D flags count only when the caller asks for triplets, so without it the
  // sentence never names those scans, whatever the settings hold.
  scans.triplet = with_triplets && settings.triplet;
  scans.scan_3d = with_triplets && settings.scan_3d;
  for (const std::string& line : GeneralSentence(scans)) os << line << "\n";
  SettingLine(os, "Replication is considered as block", YesNo(settings.rep_as_block));
  // A zero permutation count or Gibbs size leaves its line out, as left_out_at_zero marks in
  // kConfigLines.
  if (settings.permutation_times != 0) {
    SettingLine(os, "Permutation times", settings.permutation_times);
  }
  if (settings.gibbs_size != 0) SettingLine(os, "Gibbs Sampling Size", settings.gibbs_size);
  SettingLine(os, "Superior Genotype Prediction", YesNo(settings.superior_prediction));

  // Levels keep the decimals they need, so that a reader finds the level the run used.
  PartKey(os, "_Significance_Level_Configuration");
  SettingLine(os, "Candidate Interval and Interval Pairs", LevelText(settings.sl_candidate));
  SettingLine(os, "Putative QTLs and Epistatic QTLs Detection", LevelText(settings.sl_putative));
  SettingLine(os, "QTL Effects (to present significant QTL effects)",
              LevelText(settings.sl_effect));

  PartKey(os, "_Genome_Scan_Configuration");
  SettingLine(os, "Testing Window", settings.testing_window);
  SettingLine(os, "Walk Speed", settings.walk_speed);
  SettingLine(os, "Filtration Window", settings.filtration_window);
  os << "\n";
}
