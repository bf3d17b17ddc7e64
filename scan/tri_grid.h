// The F grid of a three-dimensional genome scan: three axes of test points (the scan interval of
// each point and its distance from the interval's left marker) and the F values of the stored
// interval triples only. A triple's cells are one per point of each of its three intervals; a
// cell outside the stored triples reads 0 and nothing is held for it, so the memory grows with
// the tested cells, not with the cube of the axes.
//
// The triples of one pair of first and second interval whose third intervals follow each other
// on the third axis form one block; the cells of a pair of first- and second-axis points are
// stored together, their blocks one after the other along the third axis. A cell is found in
// constant time when no pair of intervals has more than one block (every grid of the full
// triple scan), otherwise by a short search among its pair's blocks.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <vector>

#include "numerics/matrix.h"

class TriGrid {
 public:
  // Three interval numbers, one per axis.
  using Triple = std::array<int, 3>;
  // The cells of one interval triple: per axis its first grid index and its number of points.
  using Box = std::array<std::array<int, 2>, 3>;

  // The axes: for each of x, y, z the distinct intervals (ascending) and the test points of
  // each (cM from its left marker; an interval may have none). No cell is stored yet.
  void SetAxes(const std::array<ivector, 3>& intervals,
               const std::array<std::vector<dvector>, 3>& points);
  // The cells that the listed interval triples would hold, and that StoreTriples stores.
  long long CountTriples(const std::vector<Triple>& triples) const;
  // Stores the cells of the listed triples, all 0: ascending by x, then y, then z interval,
  // each interval on its axis.
  void StoreTriples(const std::vector<Triple>& triples);
  // The cells that every triple of strictly increasing intervals would hold, and that
  // StoreIncreasing stores; counted in 64 bits without building anything.
  long long CountIncreasing() const;
  // Stores the cells of every triple whose x, y and z intervals increase strictly, all 0.
  void StoreIncreasing();

  int Size(int axis) const { return static_cast<int>(_axis[axis].interval.size()); }
  bool Empty() const { return Size(0) == 0 && Size(1) == 0 && Size(2) == 0; }
  std::size_t StoredCells() const { return _values.size(); }
  int Interval(int axis, int index) const { return _axis[axis].interval[index]; }
  double Distance(int axis, int index) const { return _axis[axis].distance[index]; }
  const ivector& Intervals(int axis) const { return _axis[axis].interval; }
  const dvector& Distances(int axis) const { return _axis[axis].distance; }
  // The first grid index of an interval of the axis.
  int FirstIndex(int axis, int interval) const;

  // F at grid point (x, y, z): 0 outside the stored triples.
  double At(int x, int y, int z) const {
    const std::size_t at = Find(x, y, z);
    return at == kNone ? 0.0 : _values[at];
  }
  // The stored cell (x, y, z). Several threads may write different cells at once.
  double& Cell(int x, int y, int z) {
    const std::size_t at = Find(x, y, z);
    assert(at != kNone);
    return _values[at];
  }
  // Calls visit(x, y, z, F) for every stored cell, ascending by x, then y, then z.
  template <typename Visit>
  void ForEachStored(Visit visit) const;
  // The boxes of the stored interval triples, ascending by x, then y, then z interval.
  std::vector<Box> StoredBoxes() const;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  struct Axis {
    ivector interval;     // per grid index: its interval
    dvector distance;     // per grid index: cM from the interval's left marker
    ivector place;        // per grid index: its interval's place among the axis intervals
    ivector place_interval;  // per place: the interval
    ivector place_first;     // per place: its first grid index
    ivector place_points;    // per place: its number of points
  };
  // Stored triples of one place pair (x, y) whose z places follow each other: the z places
  // [z_place, z_place_end) and their grid indexes [z_first, z_end), whose cells begin at
  // `row_pos` within the cells of every point pair of the place pair.
  struct Block {
    int z_place;
    int z_place_end;
    int z_first;
    int z_end;
    std::size_t row_pos;
  };
  // The cells of one pair of x and y points: they begin at `start` in the values and span the
  // grid indexes [z_first, z_end) of the third axis (with gaps between the blocks of a place
  // pair of several blocks).
  struct Row {
    std::size_t start;
    int z_first;
    int z_end;
  };

  int PlaceOf(int axis, int interval) const;
  std::size_t PairOf(int x_place, int y_place) const {
    return static_cast<std::size_t>(x_place) * _axis[1].place_interval.size() +
           static_cast<std::size_t>(y_place);
  }
  std::size_t RowOf(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(Size(1)) +
           static_cast<std::size_t>(y);
  }
  // Gives every place pair its range of blocks (the blocks ascending, `pairs` their place
  // pairs), every point pair its row, and stores the cells, all 0.
  void FinishBlocks(const std::vector<std::size_t>& pairs);
  // The place of the axis's first interval above the given one (the number of places when
  // none).
  int FirstPlaceAbove(int axis, int interval) const;
  // Position of cell (x, y, z) in the values, kNone when it is not stored.
  std::size_t Find(int x, int y, int z) const {
    assert(x >= 0 && x < Size(0) && y >= 0 && y < Size(1) && z >= 0 && z < Size(2));
    if (_rows.empty()) return kNone;
    const Row& row = _rows[RowOf(x, y)];
    if (z < row.z_first || z >= row.z_end) return kNone;
    if (_one_block_per_pair) return row.start + static_cast<std::size_t>(z - row.z_first);
    return FindInBlocks(row, x, y, z);
  }
  // Find for a grid with place pairs of several blocks.
  std::size_t FindInBlocks(const Row& row, int x, int y, int z) const;

  std::array<Axis, 3> _axis;
  // Per place pair (x place * number of y places + y place): its first block; one entry more
  // at the end.
  std::vector<int> _pair_block;
  std::vector<Block> _blocks;
  // Per point pair (x * Size(1) + y).
  std::vector<Row> _rows;
  bool _one_block_per_pair = true;
  dvector _values;
};

template <typename Visit>
void TriGrid::ForEachStored(Visit visit) const {
  if (_rows.empty()) return;
  for (int x = 0; x < Size(0); ++x) {
    for (int y = 0; y < Size(1); ++y) {
      const Row& row = _rows[RowOf(x, y)];
      if (row.z_first == row.z_end) continue;
      const std::size_t pair = PairOf(_axis[0].place[x], _axis[1].place[y]);
      for (int b = _pair_block[pair]; b < _pair_block[pair + 1]; ++b) {
        const Block& block = _blocks[b];
        const std::size_t start = row.start + block.row_pos;
        for (int z = block.z_first; z < block.z_end; ++z) {
          visit(x, y, z, _values[start + static_cast<std::size_t>(z - block.z_first)]);
        }
      }
    }
  }
}
