// The texts of the epistasis stage: the "_all_peaks_2D" list of every peak of a trait's pair
// grid and the "_plot_epistasis" section with the grid and its axes.
#include <ostream>
#include <string>

#include "epistasis/mcim_i.h"
#include "record/peak_rows.h"
#include "result_text/plot_sections.h"

void MCIM_I::OutputAllPeaks2D(int precision) {
  for (TraitRecord& record : _records) {
    const std::vector<dvector>& grid = record.pair_scan.epi_f_value;
    record.texts.all_peaks_text_2d = ComposeAllPeaks(
        2, record.pair_scan.epi_crit_f,
        PeakRows(record.pairs.all_epi_pair,
                 [&grid](const LocusPair& pair) { return grid[pair[0].point][pair[1].point]; }),
        precision);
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
