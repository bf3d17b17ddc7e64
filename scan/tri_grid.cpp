// The sparse grid of a partial three-dimensional genome scan.
#include "scan/tri_grid.h"

#include <algorithm>
#include <cassert>

void TriGrid::SetAxes(const std::array<ivector, 3>& intervals,
                      const std::array<std::vector<dvector>, 3>& points) {
  for (int axis = 0; axis < 3; ++axis) {
    _interval[axis].clear();
    _distance[axis].clear();
    _slot[axis].clear();
    _slot_interval[axis] = intervals[axis];
    _slot_first[axis].assign(intervals[axis].size(), 0);
    _slot_points[axis].assign(intervals[axis].size(), 0);
    for (std::size_t s = 0; s < intervals[axis].size(); ++s) {
      _slot_first[axis][s] = static_cast<int>(_interval[axis].size());
      _slot_points[axis][s] = static_cast<int>(points[axis][s].size());
      for (double d : points[axis][s]) {
        _interval[axis].push_back(intervals[axis][s]);
        _distance[axis].push_back(d);
        _slot[axis].push_back(static_cast<int>(s));
      }
    }
  }
  _keys.clear();
  _offset.clear();
  _values.clear();
}

long long TriGrid::PointsOf(const std::array<std::vector<dvector>, 3>& points,
                            const std::array<ivector, 3>& intervals,
                            const std::vector<std::array<int, 3>>& triples) {
  long long total = 0;
  for (const std::array<int, 3>& triple : triples) {
    long long count = 1;
    for (int axis = 0; axis < 3; ++axis) {
      const auto it = std::lower_bound(intervals[axis].begin(), intervals[axis].end(), triple[axis]);
      assert(it != intervals[axis].end() && *it == triple[axis]);
      count *= static_cast<long long>(points[axis][it - intervals[axis].begin()].size());
    }
    total += count;
  }
  return total;
}

long long TriGrid::Key(int sx, int sy, int sz) const {
  return (static_cast<long long>(sx) * static_cast<long long>(_slot_interval[1].size()) + sy) *
             static_cast<long long>(_slot_interval[2].size()) +
         sz;
}

void TriGrid::SetTested(const std::vector<std::array<int, 3>>& triples) {
  _keys.clear();
  _offset.clear();
  std::size_t total = 0;
  std::array<int, 3> slot{};
  for (const std::array<int, 3>& triple : triples) {
    for (int axis = 0; axis < 3; ++axis) {
      const ivector& list = _slot_interval[axis];
      slot[axis] = static_cast<int>(std::lower_bound(list.begin(), list.end(), triple[axis]) -
                                    list.begin());
      assert(slot[axis] < static_cast<int>(list.size()) && list[slot[axis]] == triple[axis]);
    }
    const long long key = Key(slot[0], slot[1], slot[2]);
    assert(_keys.empty() || key > _keys.back());
    _keys.push_back(key);
    _offset.push_back(total);
    total += static_cast<std::size_t>(_slot_points[0][slot[0]]) * _slot_points[1][slot[1]] *
             _slot_points[2][slot[2]];
  }
  _values.assign(total, 0.0);
}

int TriGrid::FirstIndex(int axis, int interval) const {
  const ivector& list = _slot_interval[axis];
  const auto it = std::lower_bound(list.begin(), list.end(), interval);
  assert(it != list.end() && *it == interval);
  return _slot_first[axis][it - list.begin()];
}

double TriGrid::F(int x, int y, int z) const {
  assert(x >= 0 && x < Size(0) && y >= 0 && y < Size(1) && z >= 0 && z < Size(2));
  const int sx = _slot[0][x], sy = _slot[1][y], sz = _slot[2][z];
  const long long key = Key(sx, sy, sz);
  const auto it = std::lower_bound(_keys.begin(), _keys.end(), key);
  if (it == _keys.end() || *it != key) return 0.0;
  const std::size_t start = _offset[it - _keys.begin()];
  const int i = x - _slot_first[0][sx];
  const int j = y - _slot_first[1][sy];
  const int k = z - _slot_first[2][sz];
  return _values[start + (static_cast<std::size_t>(i) * _slot_points[1][sy] + j) *
                             _slot_points[2][sz] + k];
}

double* TriGrid::TripleValues(int triple) {
  assert(triple >= 0 && triple < TripleCount());
  return _values.data() + _offset[triple];
}

std::array<std::array<int, 2>, 3> TriGrid::TripleBox(int triple) const {
  assert(triple >= 0 && triple < TripleCount());
  const long long key = _keys[triple];
  const long long ny = static_cast<long long>(_slot_interval[1].size());
  const long long nz = static_cast<long long>(_slot_interval[2].size());
  const int slot[3] = {static_cast<int>(key / (ny * nz)), static_cast<int>(key / nz % ny),
                       static_cast<int>(key % nz)};
  std::array<std::array<int, 2>, 3> box{};
  for (int axis = 0; axis < 3; ++axis) {
    box[axis] = {_slot_first[axis][slot[axis]], _slot_points[axis][slot[axis]]};
  }
  return box;
}
