// Peaks of the scan profile of a multiway model: the peak rule of every interval-mapping model,
// and a mean F of the peak and its neighbours that reaches the critical value, so that a single
// spike above the threshold is not taken for a QTL.
#include <cassert>

#include "multiway/mcim_mt.h"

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
  SearchProfilePeaks(peaks, against_critical, NeighbourMeanReaches);
}
