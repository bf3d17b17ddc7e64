// The critical value, peaks and support ranges of the partial 3D genome scan, and the
// "_all_peaks_3D" text.
#include <algorithm>
#include <array>
#include <string>

#include "numerics/critical_value.h"
#include "numerics/peaks.h"
#include "numerics/segments.h"
#include "numerics/support_range.h"
#include "population/data.h"
#include "record/peak_rows.h"
#include "record/scan_critical.h"
#include "settings/analysis_settings.h"
#include "triplet/mcim_t.h"

namespace {

// Whether cell `at` is a local maximum of F within the box [low, high] of the three axes.
bool IsBoxPeak(const TriGrid& grid, const std::array<int, 3>& at,
               const std::array<int, 3>& low, const std::array<int, 3>& high) {
  return IsBoxPeakOf([&grid](int x, int y, int z) { return grid.At(x, y, z); }, at, low,
                     high);
}

}  // namespace

void MCIM_T::CalcuTriCriticalF() {
  for (TraitRecord& record : _records) {
    record.tri_scan.tri_crit_p = 0.0;
    record.tri_scan.tri_crit_f = 0.0;
  }
  for (int t = 0; t < _trait_num; ++t) {
    if (_cand_triplets[t][0].empty()) continue;
    SetTripletCriticalValue(_records[t].tri_scan, _permu_num, _settings.sl_putative,
                            kTooFewPermutations);
  }
}

void MCIM_T::SearchTriPeak(std::vector<std::vector<LocusTriplet>>& peaks, bool against_critical) {
  const int window = PeakHalfWidth(_settings.filtration_window, _settings.walk_speed);
  peaks.assign(_trait_num, std::vector<LocusTriplet>());
  for (int t = 0; t < _trait_num; ++t) {
    if (t >= static_cast<int>(_cand_triplets.size()) || _cand_triplets[t][0].empty()) continue;
    const TriGrid& grid = _records[t].tri_scan.tri_grid;
    std::array<ivector, 3> low, high;
    for (int d = 0; d < 3; ++d) {
      const int size = grid.Size(d);
      low[d].assign(size, 0);
      high[d].assign(size, 0);
      for (int i = 0; i < size; ++i) PeakWindow(grid.Intervals(d), i, window, &low[d][i], &high[d][i]);
    }
    // Cells outside the tested triples read 0 and are never peaks.
    grid.ForEachStored([&](int x, int y, int z, double f) {
      if (against_critical && !(f >= _records[t].tri_scan.tri_crit_f)) return;
      if (!(f >= 1.0)) return;
      if (!IsBoxPeak(grid, {x, y, z}, {low[0][x], low[1][y], low[2][z]},
                     {high[0][x], high[1][y], high[2][z]})) {
        return;
      }
      LocusTriplet& triplet = peaks[t].emplace_back();
      const int at[3] = {x, y, z};
      for (int d = 0; d < 3; ++d) {
        triplet[d].point = at[d];
        triplet[d].interval = grid.Interval(d, at[d]);
        triplet[d].position = grid.Distance(d, at[d]);
      }
    });
  }
}

void MCIM_T::CalcuTriRange() {
  const double factor = _settings.range_factor;
  for (int t = 0; t < _trait_num && t < static_cast<int>(_records.size()); ++t) {
    const TriGrid& grid = _records[t].tri_scan.tri_grid;
    const double df1 = _records[t].tri_scan.tri_df1, df2 = _records[t].tri_scan.tri_df2;
    for (LocusTriplet& triplet : _records[t].triplets.triplets) {
      const std::array<int, 3> at = {triplet[0].point, triplet[1].point, triplet[2].point};
      const SupportRangeRule rule(df1, df2, grid.At(at[0], at[1], at[2]), factor);
      for (int d = 0; d < 3; ++d) {
        const ivector& axis = grid.Intervals(d);
        // Outward along axis d, the other two fixed, to the first point whose P value exceeds
        // the factor times the peak's, or to the end of the run.
        auto walk = [&](int step) {
          std::array<int, 3> cell = at;
          while (step < 0 ? !IsSegBegin(axis, cell[d]) : !IsSegEnd(axis, cell[d])) {
            cell[d] += step;
            if (rule.Exceeds(grid.At(cell[0], cell[1], cell[2]))) break;
          }
          return _data->MkPos(axis[cell[d]]) + grid.Distance(d, cell[d]);
        };
        triplet[d].range[0] = walk(-1);
        triplet[d].range[1] = walk(+1);
      }
    }
  }
}

void MCIM_T::OutputAllPeaks3D(int precision) {
  for (TraitRecord& record : _records) {
    record.texts.all_peaks_text_3d =
        ComposeAllPeaks(3, record.tri_scan.tri_crit_f, TripletPeakRows(record), precision);
  }
}
