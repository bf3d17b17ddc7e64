// The F grid of the SNP pair scan, stored by the cells that can hold a test: a locus pair is
// tested only when the column locus lies in a scan interval after the row locus's, so every
// row keeps the cells from its first such column on, and all others read as 0. The memory
// grows with the number of tested cells, not with the square of the axes.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

#include "numerics/matrix.h"

class PairGrid {
 public:
  // An empty grid of no rows.
  PairGrid() = default;

  // The grid of the given axes (the scan interval of every row point and of every column
  // point, both ascending), every stored cell 0.
  void Assign(const ivector& row_intervals, const ivector& column_intervals);

  int Rows() const { return static_cast<int>(_first.size()); }
  int Columns() const { return _columns; }
  bool Empty() const { return _first.empty(); }
  // The first stored column of row r (Columns() when the row stores none).
  int FirstColumn(int r) const {
    assert(r >= 0 && r < Rows());
    return _first[r];
  }
  // Number of stored cells.
  std::size_t StoredCells() const { return _values.size(); }

  // F of the cell; 0 for a cell that holds no test.
  double At(int r, int c) const {
    assert(r >= 0 && r < Rows() && c >= 0 && c < _columns);
    return c < _first[r] ? 0.0 : _values[_offset[r] + static_cast<std::size_t>(c - _first[r])];
  }
  // The stored cell (row r, column c); c must not lie before the row's first stored column.
  double& Cell(int r, int c) {
    assert(r >= 0 && r < Rows() && c >= _first[r] && c < _columns);
    return _values[_offset[r] + static_cast<std::size_t>(c - _first[r])];
  }

 private:
  int _columns = 0;
  ivector _first;
  std::vector<std::size_t> _offset;
  dvector _values;
};
