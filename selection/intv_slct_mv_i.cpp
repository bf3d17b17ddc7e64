// The multiple-trait interval-pair selector: construction and the writer of the pair profile.
#include "selection/intv_slct_mv_i.h"

#include <algorithm>
#include <cassert>

#include "population/data.h"
#include "result_text/plot_sections.h"

intv_slct_MV_I::intv_slct_MV_I(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_MV_I::intv_slct_MV_I() = default;

intv_slct_MV_I::~intv_slct_MV_I() = default;

// pairs[0] holds the first and pairs[1] the second interval of each pair. Only as many pairs as
// the shorter list are read, and none when fewer than two lists are given. precision is unused
// because the values go out through the plot helpers.
void intv_slct_MV_I::OutputResultMV2D(int grp, std::vector<ivector> pairs, std::ostream& os,
                                      int /*precision*/) const {
  assert(grp >= 0 && grp < static_cast<int>(_f_value_2d.size()));
  const double critical = _critical_f_value_2d[grp];
  const matrix& F = _f_value_2d[grp];
  matrix W = F;
  // Gives -1 for an interval outside the list, which the check below skips.
  auto position = [&](int x) {
    const auto at = std::find(_intervals.begin(), _intervals.end(), x);
    return at == _intervals.end() ? -1 : static_cast<int>(at - _intervals.begin());
  };
  const std::size_t count = pairs.size() < 2 ? 0 : std::min(pairs[0].size(), pairs[1].size());
  const int n = static_cast<int>(F.size());
  for (std::size_t k = 0; k < count; ++k) {
    const int a = position(pairs[0][k]);
    const int b = position(pairs[1][k]);
    // The cell must lie inside the n x n grid and reach the critical value; NaN fails the test.
    if (a < 0 || b < 0 || a >= n || b >= n || !(F[a][b] >= critical)) continue;
    // Rows along column b, columns along row a, each within its chromosome.
    int top = a, bottom = a, left = b, right = b;
    while (top > 0 && !_data->IsChrFirstMk(_intervals[top]) && F[top - 1][b] > critical) --top;
    while (bottom + 1 < n && !_data->IsChrLastMk(_intervals[bottom] + 1) &&
           F[bottom + 1][b] > critical) {
      ++bottom;
    }
    while (left > 0 && !_data->IsChrFirstMk(_intervals[left]) && F[a][left - 1] > critical) --left;
    while (right + 1 < n && !_data->IsChrLastMk(_intervals[right] + 1) &&
           F[a][right + 1] > critical) {
      ++right;
    }
    // The flattened area is the product of the run down column b and the run along row a. Rows 3
    // to 5 in column 7 and columns 6 to 8 in row 4 give a 3 x 3 square set to the critical value,
    // though corner cells were never checked.
    for (int row = top; row <= bottom; ++row) {
      for (int col = left; col <= right; ++col) W[row][col] = critical;
    }
  }
  WritePlotKeyword(os, "_plot_interval_interaction", critical);
  for (const dvector& row : W) WriteValueLine(os, row);
  EndGrid(os);
}
