// The result file of a mapping run: the header, one block per trait with the selector's and
// the scans' plot sections and the texts the stages composed, and the configuration section.
#include <cassert>
#include <ostream>
#include <string>
#include <vector>

#include "mcim/mcim.h"
#include "population/data.h"
#include "record/record_block.h"
#include "result_text/config_section.h"
#include "result_text/plot_sections.h"
#include "result_text/text_format.h"
#include "result_text/trait_block.h"
#include "settings/analysis_settings.h"

void MCIM::OutputResult(std::ostream& os, int precision, int, bool plot_interval, bool plot_qtl) {
  WriteResult(os, precision, plot_interval, plot_qtl, false, false);
}

void MCIM::WriteResult(std::ostream& os, int precision, bool plot_interval, bool plot_qtl,
                       bool with_heterosis, bool with_epi_heterosis) {
  assert(_data != nullptr || _trait_num == 0);
  SetNumberFormat(os, precision);
  WriteResultHeader(os);
  for (int t = 0; t < _trait_num; ++t) {
    const BlockParts parts{EpiNum(t) > 0, TriNum(t) > 0, with_heterosis, with_epi_heterosis};
    WriteTraitBlock(os, RecordBlock(t, plot_interval, plot_qtl, parts));
  }
  OutputConfig(os, 2);
}

TraitBlock MCIM::RecordBlock(int t, bool plot_interval, bool plot_qtl, const BlockParts& parts) {
  TraitBlock block = RecordTraitBlock(_records[t], _records[t], _settings, parts);
  block.number = t + 1;
  block.name = _data->TraitName(t);
  block.plots = [this, t, plot_interval, plot_qtl](std::ostream& out) {
    if (plot_interval && _slct != nullptr) _slct->OutputResult(t, out, 2);
    if (plot_qtl) {
      OutputPlotQtl(t, out, 2);
      OutputInteractionPlots(t, out);
    }
  };
  return block;
}

void MCIM::OutputInteractionPlots(int, std::ostream&) {}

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
