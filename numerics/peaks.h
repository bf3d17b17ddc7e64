// Peaks of a scan's F profile and F grid: the window of test points a candidate peak is
// compared with, cut at the ends of its segment, and the peak tests on a profile and a grid.
#pragma once

#include <vector>

#include "numerics/matrix.h"

// The window of test point i among the points whose interval numbers are idx: up to
// half_width points on either side, cut at the first segment end met on each side.
void PeakWindow(const std::vector<int>& idx, int i, int half_width, int* low, int* high);

// The number of test points on either side of a peak that its window spans: the filtration
// window in cM over the walk speed, rounded down.
int PeakHalfWidth(double filtration_window, double walk_speed);

// Whether point i of the profile f is a peak within its window [low, high]: no point of the
// window has a larger F, and, when the window holds another point, F is at least 1.
bool IsProfilePeak(const dvector& f, int i, int low, int high);

// Whether cell (r, c) of the grid f (rows outer) is a peak within the rectangle of rows
// [r_low, r_high] and columns [c_low, c_high]: the rule of IsProfilePeak over the rectangle.
bool IsGridPeak(const std::vector<dvector>& f, int r, int c, int r_low, int r_high, int c_low,
                int c_high);

// The same rule over a grid given by its cell values: f(u, v) is the F of row u, column v.
template <typename CellF>
bool IsGridPeakOf(const CellF& f, int r, int c, int r_low, int r_high, int c_low, int c_high) {
  const double value = f(r, c);
  bool compared = false;
  for (int u = r_low; u <= r_high; ++u) {
    for (int v = c_low; v <= c_high; ++v) {
      if (u == r && v == c) continue;
      compared = true;
      if (f(u, v) > value) return false;
    }
  }
  return !compared || value >= 1.0;
}
