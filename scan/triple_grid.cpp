// The stored cells of the SNP triple scan's F grid.
#include "scan/triple_grid.h"

namespace {

// For every point of axis `from`, the first point of axis `to` whose interval lies after its
// own (to.size() when none); both axes ascending.
ivector FirstLater(const ivector& from, const ivector& to) {
  ivector first(from.size(), static_cast<int>(to.size()));
  std::size_t next = 0;
  for (std::size_t p = 0; p < from.size(); ++p) {
    assert(p == 0 || from[p - 1] <= from[p]);
    while (next < to.size() && to[next] <= from[p]) ++next;
    first[p] = static_cast<int>(next);
  }
  return first;
}

}  // namespace

long long TripleGrid::CellCount(const ivector& first, const ivector& second,
                                const ivector& third) {
  const ivector first_y = FirstLater(first, second);
  const ivector first_z = FirstLater(second, third);
  // Cells of every second-axis point and of every suffix of the second axis.
  std::vector<long long> suffix(second.size() + 1, 0);
  for (std::size_t y = second.size(); y-- > 0;) {
    suffix[y] = suffix[y + 1] + static_cast<long long>(third.size()) - first_z[y];
  }
  long long cells = 0;
  for (int y0 : first_y) cells += suffix[y0];
  return cells;
}

void TripleGrid::Assign(const ivector& first, const ivector& second, const ivector& third) {
  _size0 = static_cast<int>(first.size());
  _size1 = static_cast<int>(second.size());
  _size2 = static_cast<int>(third.size());
  _first_y = FirstLater(first, second);
  _first_z = FirstLater(second, third);
  _offset.assign(static_cast<std::size_t>(_size0) * static_cast<std::size_t>(_size1), 0);
  std::size_t cells = 0;
  for (int x = 0; x < _size0; ++x) {
    for (int y = _first_y[x]; y < _size1; ++y) {
      _offset[static_cast<std::size_t>(x) * _size1 + y] = cells;
      cells += static_cast<std::size_t>(_size2 - _first_z[y]);
    }
  }
  _values.assign(cells, 0.0);
}
