// Peak windows and peak tests of scan profiles and grids.
#include "numerics/peaks.h"

#include <cassert>

#include "numerics/segments.h"

// Each bound walks out from i itself and stops at the first segment begin (or end) it meets. Point
// 0 is always a segment begin and the last point always an end, so low never drops below 0 and
// high never passes the last point. Example: idx {3, 4, 5, 8, 9}, i 3, half_width 2 gives low 3
// and high 4.
void PeakWindow(const std::vector<int>& idx, int i, int half_width, int* low, int* high) {
  assert(i >= 0 && i < static_cast<int>(idx.size()) && half_width >= 0);
  *low = i - half_width;
  for (int j = i; j >= i - half_width; --j) {
    if (IsSegBegin(idx, j)) {
      *low = j;
      break;
    }
  }
  *high = i + half_width;
  for (int j = i; j <= i + half_width; ++j) {
    if (IsSegEnd(idx, j)) {
      *high = j;
      break;
    }
  }
}

int PeakHalfWidth(double filtration_window, double walk_speed) {
  // The cast truncates toward zero: a window of 10 over a speed of 3 gives 3.
  return static_cast<int>(filtration_window / walk_speed);
}

bool IsProfilePeak(const dvector& f, int i, int low, int high) {
  assert(low >= 0 && high < static_cast<int>(f.size()) && low <= i && i <= high);
  bool compared = false;
  for (int j = low; j <= high; ++j) {
    if (j == i) continue;
    compared = true;
    // Only a strictly larger neighbour rejects, so a tie still counts as a peak.
    if (f[j] > f[i]) return false;
  }
  return !compared || f[i] >= 1.0;
}

bool IsGridPeak(const std::vector<dvector>& f, int r, int c, int r_low, int r_high, int c_low,
                int c_high) {
  assert(r_low >= 0 && r_high < static_cast<int>(f.size()) && r_low <= r && r <= r_high);
  assert(c_low <= c && c <= c_high);
  return IsGridPeakOf(
      [&f, c_low, c_high](int u, int v) {
        // Each row is checked on its own. The casts keep the captures used when NDEBUG removes the
        // assert.
        assert(c_low >= 0 && c_high < static_cast<int>(f[u].size()));
        (void)c_low;
        (void)c_high;
        return f[u][v];
      },
      r, c, r_low, r_high, c_low, c_high);
}
