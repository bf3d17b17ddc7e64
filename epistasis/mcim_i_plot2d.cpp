// The texts of the epistasis stage: the "_all_peaks_2D" list of every peak of a trait's pair
// grid and the "_plot_epistasis" section with the grid and its axes.
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "epistasis/mcim_i.h"
#include "result_text/plot_sections.h"

void MCIM_I::OutputAllPeaks2D(int precision) {
  const int name_width = NameWidth();
  const int value_width = precision + 8;
  for (int t = 0; t < _trait_num; ++t) {
    if (_records[t].pairs.all_epi_pair.empty()) {
      _records[t].texts.all_peaks_text_2d.clear();
      continue;
    }
    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os << "_all_peaks_2D\n";
    os << "_critical_value " << std::setprecision(2) << _records[t].pair_scan.epi_crit_f << "\n";
    os << std::setw(10) << "QTL_i" << std::setw(name_width) << "interval_i" << std::setw(12)
       << "position_i" << std::setw(10) << "QTL_j" << std::setw(name_width) << "interval_j"
       << std::setw(12) << "position_j"
       << "\n";
    for (const LocusPair& pair : _records[t].pairs.all_epi_pair) {
      OutputQtlPos(pair[0].interval, pair[0].position, 0.0, 0.0, os, name_width, value_width,
                   false);
      OutputQtlPos(pair[1].interval, pair[1].position, 0.0, 0.0, os, name_width, value_width,
                   false);
      const double f = _records[t].pair_scan.epi_f_value[pair[0].point][pair[1].point];
      os << std::setprecision(2) << std::setw(10) << f << "\n";
    }
    os << "\n";
    _records[t].texts.all_peaks_text_2d = os.str();
  }
}

void MCIM_I::OutputPlotEpistasis(int trait, std::ostream& os) const {
  if (trait >= static_cast<int>(_records.size()) || trait >= static_cast<int>(_records.size()) ||
      _records[trait].pair_scan.cand_pairs[0].empty()) {
    return;
  }
  WritePlotEpistasis(trait, _records[trait].pair_scan.epi_f_value, os);
}

void MCIM_I::WritePlotEpistasis(int trait, const std::vector<dvector>& grid,
                                std::ostream& os) const {
  const PairScan& scan = _records[trait].pair_scan;
  WriteEpistasisPlotHead(os, scan.epi_crit_f, scan.epi_tp_interval[1], scan.epi_tp_interval[0],
                         scan.epi_tp_distance[1], scan.epi_tp_distance[0]);
  for (const dvector& row : grid) WriteValueLine(os, row);
  EndGrid(os);
}
