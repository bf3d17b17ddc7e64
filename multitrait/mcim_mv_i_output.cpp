// The result file of the epistasis models of trait groups: per group its correlation text, then
// one block per trait with the group's profiles and pair grid (adjusted for the trait) and the
// trait's own QTL, pair, heritability, variance-component and prediction texts.
#include <algorithm>
#include <cassert>
#include <ostream>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_i.h"
#include "result_text/text_format.h"
#include "numerics/segments.h"
#include "population/data.h"
#include "selection/intv_slct.h"

void MCIM_MV_I::OutputResult(std::ostream& os, int precision, int, bool plot_interval,
                             bool plot_qtl) {
  WriteEpiTraitBlocks(os, precision, plot_interval, plot_qtl, false, false);
}

void MCIM_MV_I::WriteEpiTraitBlocks(std::ostream& os, int precision, bool plot_interval,
                                    bool plot_qtl, bool with_heterosis, bool with_epi_heterosis) {
  SetNumberFormat(os, precision);
  OutputTraitBlocks(os, plot_interval, plot_qtl, with_heterosis, with_epi_heterosis);
}

void MCIM_MV_I::OutputTraitPlot(int group, int trait, bool plot_interval, bool plot_qtl,
                                std::ostream& os, int precision) const {
  OutputTraitPlotEpi(group, trait, plot_interval, plot_qtl, os, precision);
}

// A pair is lowered in a trait's plots by the rule of the QTL: when this trait does not report
// it and another trait of the group does. Every trait then shows the pairs it reports and the
// pairs no trait reports, as it shows its own QTL and the QTL no trait reports.
ivector MCIM_MV_I::MaskedPairs(int group, int trait) const {
  ivector masked;
  const ivector& sig = RecordOf(group, trait).pairs.epi_sig;
  const ivector& unreported = GroupOf(group).pair_unreported;
  const int pairs = static_cast<int>(_records[group].pairs.epi_pair.size());
  for (int z = 0; z < pairs; ++z) {
    const bool kept = z < static_cast<int>(sig.size()) && sig[z] != 0;
    if (kept || std::find(unreported.begin(), unreported.end(), z) != unreported.end()) continue;
    masked.push_back(z);
  }
  return masked;
}

void MCIM_MV_I::OutputTraitPlotEpi(int group, int trait, bool plot_interval, bool plot_qtl,
                                   std::ostream& os, int precision) const {
  ivector masked_qtl, qtl_intervals;
  const std::vector<Locus>& qtl = QtlLoci(group);
  const ivector& qtl_sig = RecordOf(group, trait).effects.qtl_sig;
  const ivector& qtl_unreported = GroupOf(group).qtl_unreported;
  for (int q = 0; q < static_cast<int>(qtl.size()); ++q) {
    const bool kept = q < static_cast<int>(qtl_sig.size()) && qtl_sig[q] != 0;
    if (kept ||
        std::find(qtl_unreported.begin(), qtl_unreported.end(), q) != qtl_unreported.end()) {
      continue;
    }
    masked_qtl.push_back(q);
    qtl_intervals.push_back(qtl[q].interval);
  }
  const ivector masked_pairs = MaskedPairs(group, trait);
  const std::vector<LocusPair>& pairs = _records[group].pairs.epi_pair;
  std::vector<ivector> pair_intervals(2);
  for (int z : masked_pairs) {
    pair_intervals[0].push_back(pairs[z][0].interval);
    pair_intervals[1].push_back(pairs[z][1].interval);
  }
  if (plot_interval && _slct != nullptr) {
    _slct->OutputResultMV(group, qtl_intervals, os, precision);
    _slct->OutputResultMV2D(group, pair_intervals, os, precision);
  }
  if (plot_qtl) {
    OutputTraitPlotQtl(group, masked_qtl, os, precision);
    if (_settings.scan_2d) OutputPlotEpistasis(group, masked_pairs, os, precision);
  }
}

// Each listed pair lowers the region around the first peak of its two intervals: from the peak
// cell up and down its column and left and right along its row while the grid lies above the
// critical F, stopping at the grid's edges and at the start (end) of a chromosome that also
// starts (ends) a run of adjacent intervals; the rectangle these bound becomes the critical F.
void MCIM_MV_I::OutputPlotEpistasis(int group, ivector pairs, std::ostream& os,
                                    int precision) const {
  if (group >= static_cast<int>(_records.size()) || group >= static_cast<int>(_records.size()) ||
      group >= static_cast<int>(_records.size()) ||
      _records[group].pair_scan.epi_tp_interval.size() < 2 ||
      _records[group].pair_scan.epi_tp_distance.size() < 2 ||
      _records[group].pair_scan.epi_tp_interval[0].empty() ||
      _records[group].pair_scan.epi_tp_interval[1].empty()) {
    return;
  }
  const std::vector<dvector>& G = _records[group].pair_scan.epi_f_value;
  std::vector<dvector> C = G;
  const double critical = _records[group].pair_scan.epi_crit_f;
  const ivector& rows = _records[group].pair_scan.epi_tp_interval[0];
  const ivector& columns = _records[group].pair_scan.epi_tp_interval[1];
  const int nr = static_cast<int>(G.size());
  const int nc = nr > 0 ? static_cast<int>(G[0].size()) : 0;
  assert(nr == static_cast<int>(rows.size()) && nc == static_cast<int>(columns.size()));
  auto above = [&](int r, int c) {
    return r >= 0 && r < nr && c >= 0 && c < nc && G[r][c] > critical;
  };
  const std::vector<LocusPair>& pair_list = _records[group].pairs.epi_pair;
  const std::vector<LocusPair>& peaks = _records[group].pairs.epi_peak_interval;
  for (int z : pairs) {
    if (z < 0 || z >= static_cast<int>(pair_list.size())) continue;
    const auto peak = std::find_if(peaks.begin(), peaks.end(), [&](const LocusPair& p) {
      return p[0].interval == pair_list[z][0].interval && p[1].interval == pair_list[z][1].interval;
    });
    if (peak == peaks.end()) continue;
    const int r = (*peak)[0].point;
    const int c = (*peak)[1].point;
    if (r < 0 || r >= nr || c < 0 || c >= nc || G[r][c] < critical) continue;
    int r0 = r;
    while (above(r0 - 1, c) && !(_data->IsChrFirstMk(rows[r0]) && IsSegBegin(rows, r0))) {
      --r0;
    }
    int r1 = r;
    while (above(r1 + 1, c) && !(_data->IsChrLastMk(rows[r1] + 1) && IsSegEnd(rows, r1))) {
      ++r1;
    }
    int c0 = c;
    while (above(r, c0 - 1) && !(_data->IsChrFirstMk(columns[c0]) && IsSegBegin(columns, c0))) {
      --c0;
    }
    int c1 = c;
    while (above(r, c1 + 1) && !(_data->IsChrLastMk(columns[c1] + 1) && IsSegEnd(columns, c1))) {
      ++c1;
    }
    for (int i = r0; i <= r1; ++i) {
      for (int j = c0; j <= c1; ++j) C[i][j] = critical;
    }
  }
  os.precision(precision);
  WritePlotEpistasis(group, C, os);
}
