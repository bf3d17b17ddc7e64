// The configuration section of the result file.
#include "result_text/config_section.h"

#include "result_text/text_format.h"

namespace {

// Width of the labels and of the values of the section.
constexpr int kLabelWidth = 50;
constexpr int kValueWidth = 10;

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// One line of the section: the label and the value in their cells.
template <typename T>
void ConfigLine(std::ostream& os, const char* label, const T& value) {
  os << Cell(label, kLabelWidth) << Cell(value, kValueWidth) << "\n";
}

}  // namespace

void WriteConfigSection(std::ostream& os, const AnalysisSettings& settings, int precision,
                        bool with_triplets) {
  SetNumberFormat(os, precision);
  os << "_Configuration_setting_in_computation\n";
  os << Cell("_General", 10)
     << "This process performed putative QTLs mapping and their effects estimation";
  if (settings.epistasis) os << ",\n as well as epistatic QTLs detection";
  if (settings.high_order_epistasis) os << " and high-order epistasis effects estimation";
  if (settings.scan_2d) os << " by 2D genomic scan";
  if (with_triplets && settings.triplet) os << ",\n triplet interaction QTLs detection";
  if (with_triplets && settings.scan_3d) os << " by 3D genomic scan";
  os << ".\n";
  ConfigLine(os, "Replication is considered as block", YesNo(settings.rep_as_block));
  if (settings.permutation_times != 0) {
    ConfigLine(os, "Permutation times", settings.permutation_times);
  }
  if (settings.gibbs_size != 0) ConfigLine(os, "Gibbs Sampling Size", settings.gibbs_size);
  ConfigLine(os, "Superior Genotype Prediction", YesNo(settings.superior_prediction));

  // Levels keep the decimals they need, so that a reader finds the level the run used.
  os << "\n" << Cell("_Significance_Level_Configuration", kLabelWidth) << "\n";
  ConfigLine(os, "Candidate Interval and Interval Pairs", LevelText(settings.sl_candidate));
  ConfigLine(os, "Putative QTLs and Epistatic QTLs Detection", LevelText(settings.sl_putative));
  ConfigLine(os, "QTL Effects (to present significant QTL effects)", LevelText(settings.sl_effect));

  os << "\n" << Cell("_Genome_Scan_Configuration", kLabelWidth) << "\n";
  ConfigLine(os, "Testing Window", settings.testing_window);
  ConfigLine(os, "Walk Speed", settings.walk_speed);
  ConfigLine(os, "Filtration Window", settings.filtration_window);
  os << "\n";
}
