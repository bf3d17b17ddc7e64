// The F grid of the SNP triple scan, stored by the cells that can hold a test: a locus triple is
// tested only when its three scan intervals increase strictly, so for every point of the first
// axis the grid keeps, from the first second-axis point of a later interval on, the third-axis
// points of intervals after the second point's; every other cell reads as 0. The memory grows
// with the number of tested cells, not with the cube of the axes.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

#include "numerics/matrix.h"

class TripleGrid {
 public:
  // An empty grid without points.
  TripleGrid() = default;

  // The number of cells that a grid of these axes stores (the scan interval of every point of
  // the first, second and third axis, each ascending), counted without building it.
  static long long CellCount(const ivector& first, const ivector& second, const ivector& third);

  // The grid of the given axes, every stored cell 0.
  void Assign(const ivector& first, const ivector& second, const ivector& third);

  int Size(int axis) const { return axis == 0 ? _size0 : axis == 1 ? _size1 : _size2; }
  bool Empty() const { return _size0 == 0 && _size1 == 0 && _size2 == 0; }
  std::size_t StoredCells() const { return _values.size(); }
  // The first stored second-axis point of first-axis point x (Size(1) when none), and the
  // first stored third-axis point of second-axis point y (Size(2) when none).
  int FirstSecond(int x) const {
    assert(x >= 0 && x < _size0);
    return _first_y[x];
  }
  int FirstThird(int y) const {
    assert(y >= 0 && y < _size1);
    return _first_z[y];
  }

  // F of the cell (x, y, z); 0 for a cell that holds no test.
  double At(int x, int y, int z) const {
    assert(x >= 0 && x < _size0 && y >= 0 && y < _size1 && z >= 0 && z < _size2);
    if (y < _first_y[x] || z < _first_z[y]) return 0.0;
    return _values[Offset(x, y) + static_cast<std::size_t>(z - _first_z[y])];
  }
  // The stored cell (x, y, z).
  double& Cell(int x, int y, int z) {
    assert(x >= 0 && x < _size0 && y >= _first_y[x] && y < _size1 && z >= _first_z[y] &&
           z < _size2);
    return _values[Offset(x, y) + static_cast<std::size_t>(z - _first_z[y])];
  }

 private:
  std::size_t Offset(int x, int y) const {
    return _offset[static_cast<std::size_t>(x) * static_cast<std::size_t>(_size1) +
                   static_cast<std::size_t>(y)];
  }

  int _size0 = 0, _size1 = 0, _size2 = 0;
  ivector _first_y;  // per first-axis point
  ivector _first_z;  // per second-axis point
  // Start of the stored cells of every (x, y), [x * Size(1) + y]; unused before FirstSecond(x).
  std::vector<std::size_t> _offset;
  dvector _values;
};
