// The stored cells of the SNP pair scan's F grid.
#include "scan/pair_grid.h"

void PairGrid::Assign(const ivector& row_intervals, const ivector& column_intervals) {
  _columns = static_cast<int>(column_intervals.size());
  const int rows = static_cast<int>(row_intervals.size());
  // _first defaults to _columns, so a row with no later column stores nothing.
  _first.assign(rows, _columns);
  _offset.assign(rows, 0);
  std::size_t cells = 0;
  int first = 0;
  for (int r = 0; r < rows; ++r) {
    assert(r == 0 || row_intervals[r - 1] <= row_intervals[r]);
    while (first < _columns && column_intervals[first] <= row_intervals[r]) ++first;
    _first[r] = first;
    _offset[r] = cells;
    cells += static_cast<std::size_t>(_columns - first);
  }
  _values.assign(cells, 0.0);
}
