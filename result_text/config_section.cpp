// The configuration section of the result file.
#include "result_text/config_section.h"

#include <algorithm>
#include <cassert>

#include "result_text/text_format.h"

const ConfigLine& ConfigLineOf(std::string_view label) {
  const auto line = std::find_if(std::begin(kConfigLines), std::end(kConfigLines),
                                 [label](const ConfigLine& l) { return l.label == label; });
  assert(line != std::end(kConfigLines));
  return *line;
}

namespace {

// Width of the labels and of the values of the section.
constexpr int kLabelWidth = 50;
constexpr int kValueWidth = 10;

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// One line of the section: the label and the value in their cells.
template <typename T>
void SettingLine(std::ostream& os, std::string_view label, const T& value) {
  os << Cell(ConfigLineOf(label).label, kLabelWidth) << Cell(value, kValueWidth) << "\n";
}

void PartKey(std::ostream& os, std::string_view label) {
  os << "\n" << Cell(ConfigLineOf(label).label, kLabelWidth) << "\n";
}

}  // namespace

void WriteConfigSection(std::ostream& os, const AnalysisSettings& settings, int precision,
                        bool with_triplets) {
  SetNumberFormat(os, precision);
  os << kConfigurationKey << "\n";
  os << Cell(kConfigGeneral, 10)
     << "This process performed putative QTLs mapping and their effects estimation";
  if (settings.epistasis) os << ",\n as well as " << kEpistasisPhrase;
  if (settings.high_order_epistasis) os << " and high-order epistasis effects estimation";
  if (settings.scan_2d) os << " by 2D genomic scan";
  if (with_triplets && settings.triplet) os << ",\n " << kTripletPhrase;
  if (with_triplets && settings.scan_3d) os << " by 3D genomic scan";
  os << ".\n";
  SettingLine(os, "Replication is considered as block", YesNo(settings.rep_as_block));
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
