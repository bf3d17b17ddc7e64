// Peaks of the scan profile of a multiway model: the peak rule of every interval-mapping model,
// and a mean F of the peak and its neighbours that reaches the critical value, so that a single
// spike above the threshold is not taken for a QTL.
#include <cassert>

#include "multiway/mcim_mt.h"
#include "numerics/critical_value.h"
#include "numerics/peaks.h"

bool MCIM_MT::NeighbourMeanReaches(const dvector& f, int i, double critical) {
  const int n = static_cast<int>(f.size());
  assert(i >= 0 && i < n);
  double sum = f[i];
  int count = 1;
  if (i > 0) {
    sum += f[i - 1];
    ++count;
  }
  if (i + 1 < n) {
    sum += f[i + 1];
    ++count;
  }
  return sum >= count * critical;
}

void MCIM_MT::SearchPeak(std::vector<std::vector<Locus>>& peaks, bool against_critical) {
  const int window = PeakHalfWidth(_settings.filtration_window, _settings.walk_speed);
  peaks.assign(_trait_num, std::vector<Locus>());
  for (int t = 0; t < _trait_num; ++t) {
    const dvector& f = _records[t].scan.f_value;
    const ivector& tp = _records[t].scan.tp_interval;
    const int n = static_cast<int>(f.size());
    for (int i = 0; i < n; ++i) {
      if (against_critical && !CriticalValue::Reaches(f[i], _records[t].scan.crit_f)) continue;
      int lo = 0, hi = 0;
      PeakWindow(tp, i, window, &lo, &hi);
      if (!IsProfilePeak(f, i, lo, hi)) continue;
      if (!NeighbourMeanReaches(f, i, _records[t].scan.crit_f)) continue;
      peaks[t].push_back(
          {.point = i, .interval = tp[i], .position = _records[t].scan.tp_distance[i]});
    }
  }
}
