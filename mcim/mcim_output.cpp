// The result file of a mapping run: the header, one block per trait with the selector's and
// the scan's plot sections and the texts the stages composed, and the configuration section.
#include <cassert>
#include <ostream>
#include <string>
#include <vector>

#include "mcim/mcim.h"
#include "result_text/text_format.h"
#include "population/data.h"
#include "result_text/config_section.h"
#include "result_text/plot_sections.h"
#include "settings/analysis_settings.h"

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
  WriteQtlPlot(os, scan.crit_f, scan.tp_interval, scan.tp_distance, scan.f_value);
}

// The settings the run used: what was mapped, the permutation and Gibbs counts, the
// significance levels and the scan windows.
void MCIM::OutputConfig(std::ostream& os, int precision) { WriteConfig(os, precision, false); }

void MCIM::WriteConfig(std::ostream& os, int precision, bool with_triplets) {
  WriteConfigSection(os, _settings, precision, with_triplets);
}
