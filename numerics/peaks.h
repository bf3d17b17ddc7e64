// Peaks of a scan's F profile and F grid: the window of test points a candidate peak is
// compared with, cut at the ends of its segment, and the peak tests on a profile and a grid.
#pragma once

#include <algorithm>
#include <array>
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

// Whether cell `at` of a three-dimensional grid is a local maximum of F within the box [low,
// high] of its three axes: no cell of the box has a strictly greater F (f(x, y, z) is the F of
// a cell). Every cell of the 3 x 3 x 3 cube around it lies in the box, so the cube is read
// first: a cell exceeded there is no peak, and only the maxima of their cube pay for reading
// the whole box.
template <typename CellF>
bool IsBoxPeakOf(const CellF& f, const std::array<int, 3>& at, const std::array<int, 3>& low,
                 const std::array<int, 3>& high) {
  const double value = f(at[0], at[1], at[2]);
  std::array<int, 3> near_low{}, near_high{};
  for (int d = 0; d < 3; ++d) {
    near_low[d] = std::max(low[d], at[d] - 1);
    near_high[d] = std::min(high[d], at[d] + 1);
  }
  for (int pass = 0; pass < 2; ++pass) {
    const std::array<int, 3>& lo = pass == 0 ? near_low : low;
    const std::array<int, 3>& hi = pass == 0 ? near_high : high;
    for (int x = lo[0]; x <= hi[0]; ++x) {
      for (int y = lo[1]; y <= hi[1]; ++y) {
        for (int z = lo[2]; z <= hi[2]; ++z) {
          if (f(x, y, z) > value) return false;
        }
      }
    }
  }
  return true;
}
