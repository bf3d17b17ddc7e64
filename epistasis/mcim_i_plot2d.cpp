// The texts of the epistasis stage: the "_all_peaks_2D" list of every peak of a trait's pair
// grid and the "_plot_epistasis" section with the grid and its axes.
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "epistasis/mcim_i.h"

void MCIM_I::OutputAllPeaks2D(int precision) {
  _all_peaks_text_2d.clear();
  const int name_width = NameWidth();
  const int value_width = precision + 8;
  for (int t = 0; t < _trait_num; ++t) {
    if (_all_epi_pair[t].empty()) {
      _all_peaks_text_2d.emplace_back();
      continue;
    }
    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os << "_all_peaks_2D\n";
    os << "_critical_value " << std::setprecision(2) << _epi_crit_f[t] << "\n";
    os << std::setw(10) << "QTL_i" << std::setw(name_width) << "interval_i" << std::setw(12)
       << "position_i" << std::setw(10) << "QTL_j" << std::setw(name_width) << "interval_j"
       << std::setw(12) << "position_j"
       << "\n";
    for (const LocusPair& pair : _all_epi_pair[t]) {
      OutputQtlPos(pair[0].interval, pair[0].position, 0.0, 0.0, os, name_width, value_width,
                   false);
      OutputQtlPos(pair[1].interval, pair[1].position, 0.0, 0.0, os, name_width, value_width,
                   false);
      const double f = _epi_f_value[t][pair[0].point][pair[1].point];
      os << std::setprecision(2) << std::setw(10) << f << "\n";
    }
    os << "\n";
    _all_peaks_text_2d.push_back(os.str());
  }
}

void MCIM_I::OutputPlotEpistasis(int trait, std::ostream& os) const {
  if (trait >= static_cast<int>(_epi_f_value.size()) ||
      trait >= static_cast<int>(_cand_pairs.size()) || _cand_pairs[trait][0].empty()) {
    return;
  }
  WritePlotEpistasis(trait, _epi_f_value[trait], os);
}

void MCIM_I::WritePlotEpistasis(int trait, const std::vector<dvector>& grid,
                                std::ostream& os) const {
  const ivector& rows = _epi_tp_interval[trait][0];
  const ivector& columns = _epi_tp_interval[trait][1];
  os << "_plot_epistasis" << std::endl;
  os << "_critical_value " << _epi_crit_f[trait] << std::endl;
  os << "_interval_x ";
  for (int interval : columns) os << interval << " ";
  os << ";" << std::endl << "_interval_y ";
  for (int interval : rows) os << interval << " ";
  os << ";" << std::endl << "_distance_x ";
  for (double d : _epi_tp_distance[trait][1]) os << d << " ";
  os << ";" << std::endl << "_distance_y ";
  for (double d : _epi_tp_distance[trait][0]) os << d << " ";
  os << ";" << std::endl;
  for (const dvector& row : grid) {
    for (double f : row) os << f << " ";
    os << ";" << std::endl;
  }
  os << std::endl;
}
