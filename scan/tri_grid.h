// The grid of test positions of a partial three-dimensional genome scan: three axes of test
// points (interval and distance from its left marker) and the F values of the tested interval
// triples only. A point of an untested triple reads 0; nothing is held for it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "numerics/matrix.h"

class TriGrid {
 public:
  // The axes: for each of x, y, z the distinct intervals (ascending) and the test points of each.
  void SetAxes(const std::array<ivector, 3>& intervals, const std::array<std::vector<dvector>, 3>& points);
  // Reserves the F values of the tested triples, given as (x, y, z) interval numbers in
  // ascending order of their place on the axes; all start at 0.
  void SetTested(const std::vector<std::array<int, 3>>& triples);
  // The number of grid points the tested triples hold (before SetTested: what it would hold).
  static long long PointsOf(const std::array<std::vector<dvector>, 3>& points,
                            const std::array<ivector, 3>& intervals,
                            const std::vector<std::array<int, 3>>& triples);

  int Size(int axis) const { return static_cast<int>(_interval[axis].size()); }
  int Interval(int axis, int index) const { return _interval[axis][index]; }
  double Distance(int axis, int index) const { return _distance[axis][index]; }
  const ivector& Intervals(int axis) const { return _interval[axis]; }
  const dvector& Distances(int axis) const { return _distance[axis]; }
  // The first grid index of an interval on an axis.
  int FirstIndex(int axis, int interval) const;

  // F at grid point (x, y, z): 0 outside the tested triples.
  double F(int x, int y, int z) const;
  // The F values of a tested triple, x outer, y, z inner (points of x times points of y times
  // points of z); several threads may fill different triples at once.
  double* TripleValues(int triple);
  int TripleCount() const { return static_cast<int>(_keys.size()); }
  // The grid points of a tested triple: per axis its first grid index and its number of points.
  std::array<std::array<int, 2>, 3> TripleBox(int triple) const;
  bool Empty() const { return _interval[0].empty() && _interval[1].empty() && _interval[2].empty(); }

 private:
  long long Key(int sx, int sy, int sz) const;

  std::array<ivector, 3> _interval;  // per axis: interval number of every grid index
  std::array<dvector, 3> _distance;  // per axis: cM from the interval's left marker
  std::array<ivector, 3> _slot;      // per axis: the interval's place among the axis intervals
  std::array<ivector, 3> _slot_first;   // per axis and interval place: its first grid index
  std::array<ivector, 3> _slot_points;  // per axis and interval place: its number of points
  std::array<ivector, 3> _slot_interval;
  std::vector<long long> _keys;         // tested triples, ascending
  std::vector<std::size_t> _offset;     // start of each tested triple's values
  dvector _values;
};
