// The result file of a mapping run: the header, one block per trait with the selector's and
// the scan's plot sections and the texts the stages composed, and the configuration section.
#include <cassert>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include "mcim/mcim.h"
#include "numerics/result_text.h"
#include "population/data.h"
#include "settings/analysis_settings.h"

namespace {

// Width of the labels and of the values of the configuration section.
constexpr int kConfigLabelWidth = 50;
constexpr int kConfigValueWidth = 10;

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// One line of the configuration section: the label and the value in their cells.
template <typename T>
void ConfigLine(std::ostream& os, const char* label, const T& value) {
  os << std::setw(kConfigLabelWidth) << label << std::setw(kConfigValueWidth) << value << std::endl;
}

}  // namespace

void MCIM::OutputResult(std::ostream& os, int precision, int, bool plot_interval, bool plot_qtl) {
  assert(_data != nullptr || _trait_num == 0);
  SetNumberFormat(os, precision);
  os << "// Result file of Coravel" << std::endl << std::endl << std::endl;
  for (int t = 0; t < _trait_num; ++t) {
    os << "_trait " << t + 1 << " " << _data->TraitName(t) << std::endl << std::endl;
    if (plot_interval && _slct != nullptr) _slct->OutputResult(t, os, 2);
    if (plot_qtl) OutputPlotQtl(t, os, 2);

    const std::vector<std::string>& rows = _records[t].effects.effect_rows;
    if (!rows.empty()) os << _records[t].texts.var_comp_text << std::endl;
    if (_settings.show_all_peaks) os << _records[t].texts.all_peaks_text;
    if (rows.size() >= 2) {
      os << "_QTL_effect" << std::endl;
      for (const std::string& row : rows) os << row << ";" << std::endl;
    }
    os << std::endl << _records[t].texts.herit_text << std::endl;
    if (_settings.superior_prediction) os << _records[t].texts.superior_text << std::endl;
    if (_settings.individual_genotype) os << _records[t].texts.ind_text << std::endl;
  }
  OutputConfig(os, 2);
}

// The F profile of the trait's one-dimensional scan: critical value, then the interval,
// the position within it and the F value of every test point in scan order.
void MCIM::OutputPlotQtl(int trait, std::ostream& os, int precision) {
  SetNumberFormat(os, precision);
  static const ScanProfile kNotScanned;
  const ScanProfile& scan =
      trait >= 0 && trait < static_cast<int>(_records.size()) ? _records[trait].scan : kNotScanned;
  const ivector& intervals = scan.tp_interval;
  const dvector& distances = scan.tp_distance;
  const dvector& f_values = scan.f_value;
  const double critical_f = scan.crit_f;

  os << "_plot_QTL" << std::endl;
  os << "_critical_value " << critical_f << std::endl;
  os << "_interval ";
  for (int interval : intervals) os << interval << " ";
  os << ";" << std::endl;
  os << "_distance ";
  for (double distance : distances) os << distance << " ";
  os << ";" << std::endl;
  for (double f : f_values) os << f << " ";
  os << ";\n" << std::endl;
}

// The settings the run used: what was mapped, the permutation and Gibbs counts, the
// significance levels and the scan windows.
void MCIM::OutputConfig(std::ostream& os, int precision) { WriteConfig(os, precision, false); }

void MCIM::WriteConfig(std::ostream& os, int precision, bool with_triplets) {
  SetNumberFormat(os, precision);
  os << "_Configuration_setting_in_computation" << std::endl;
  os << std::setw(10) << "_General"
     << "This process performed putative QTLs mapping and their effects estimation";
  if (_settings.epistasis) os << "," << std::endl << " as well as epistatic QTLs detection";
  if (_settings.high_order_epistasis) os << " and high-order epistasis effects estimation";
  if (_settings.scan_2d) os << " by 2D genomic scan";
  if (with_triplets && _settings.triplet) {
    os << "," << std::endl << " triplet interaction QTLs detection";
  }
  if (with_triplets && _settings.scan_3d) os << " by 3D genomic scan";
  os << "." << std::endl;
  ConfigLine(os, "Replication is considered as block", YesNo(_settings.rep_as_block));
  if (_settings.permutation_times != 0) {
    ConfigLine(os, "Permutation times", _settings.permutation_times);
  }
  if (_settings.gibbs_size != 0) {
    ConfigLine(os, "Gibbs Sampling Size", _settings.gibbs_size);
  }
  ConfigLine(os, "Superior Genotype Prediction", YesNo(_settings.superior_prediction));

  os << std::endl
     << std::setw(kConfigLabelWidth) << "_Significance_Level_Configuration" << std::endl;
  ConfigLine(os, "Candidate Interval and Interval Pairs", LevelText(_settings.sl_candidate));
  ConfigLine(os, "Putative QTLs and Epistatic QTLs Detection", LevelText(_settings.sl_putative));
  ConfigLine(os, "QTL Effects (to present significant QTL effects)",
             LevelText(_settings.sl_effect));

  os << std::endl << std::setw(kConfigLabelWidth) << "_Genome_Scan_Configuration" << std::endl;
  ConfigLine(os, "Testing Window", _settings.testing_window);
  ConfigLine(os, "Walk Speed", _settings.walk_speed);
  ConfigLine(os, "Filtration Window", _settings.filtration_window);
  os << std::endl;
}
