// The sparse F grid of a three-dimensional genome scan.
#include "scan/tri_grid.h"

#include <algorithm>

// Flattens each axis's places (sorted intervals) into one point list. For intervals {2, 5} with
// points {{0, 1, 2}, {0, 3}}, interval becomes 2,2,2,5,5, place_first becomes {0, 3} and
// place_points becomes {3, 2}. Stored cells are dropped, so a Store call must follow.
void TriGrid::SetAxes(const std::array<ivector, 3>& intervals,
                      const std::array<std::vector<dvector>, 3>& points) {
  for (int a = 0; a < 3; ++a) {
    Axis& axis = _axis[a];
    assert(intervals[a].size() == points[a].size());
    assert(std::is_sorted(intervals[a].begin(), intervals[a].end()));
    axis = Axis();
    axis.place_interval = intervals[a];
    for (std::size_t p = 0; p < intervals[a].size(); ++p) {
      axis.place_first.push_back(static_cast<int>(axis.interval.size()));
      axis.place_points.push_back(static_cast<int>(points[a][p].size()));
      for (double d : points[a][p]) {
        axis.interval.push_back(intervals[a][p]);
        axis.distance.push_back(d);
        axis.place.push_back(static_cast<int>(p));
      }
    }
  }
  _pair_block.clear();
  _blocks.clear();
  _rows.clear();
  _one_block_per_pair = true;
  _values.clear();
}

// Binary search, valid only because SetAxes asserts sorted intervals. The interval must be one of
// the axis's places.
int TriGrid::PlaceOf(int axis, int interval) const {
  const ivector& list = _axis[axis].place_interval;
  const auto it = std::lower_bound(list.begin(), list.end(), interval);
  assert(it != list.end() && *it == interval);
  return static_cast<int>(it - list.begin());
}

// The first place whose interval is strictly greater, or the number of places if there is none.
// This yields triples with x < y < z intervals.
int TriGrid::FirstPlaceAbove(int axis, int interval) const {
  const ivector& list = _axis[axis].place_interval;
  return static_cast<int>(std::upper_bound(list.begin(), list.end(), interval) - list.begin());
}

int TriGrid::FirstIndex(int axis, int interval) const {
  return _axis[axis].place_first[PlaceOf(axis, interval)];
}

// Each triple adds the product of its three places' point counts, for example 3 * 2 * 4 = 24
// cells.
long long TriGrid::CountTriples(const std::vector<Triple>& triples) const {
  long long cells = 0;
  for (const Triple& triple : triples) {
    long long count = 1;
    for (int a = 0; a < 3; ++a) count *= _axis[a].place_points[PlaceOf(a, triple[a])];
    cells += count;
  }
  return cells;
}

// The triples must arrive sorted by place pair, then by z place. Adjacent z places of one pair
// merge into one block: z places 4,5 give one block [4, 6), while 4,6 give two blocks.
void TriGrid::StoreTriples(const std::vector<Triple>& triples) {
  _blocks.clear();
  std::vector<std::size_t> pairs;
  for (const Triple& triple : triples) {
    const int px = PlaceOf(0, triple[0]), py = PlaceOf(1, triple[1]), pz = PlaceOf(2, triple[2]);
    const std::size_t pair = PairOf(px, py);
    const int z_end = _axis[2].place_first[pz] + _axis[2].place_points[pz];
    if (!_blocks.empty() && pairs.back() == pair && _blocks.back().z_place_end == pz) {
      _blocks.back().z_place_end = pz + 1;
      _blocks.back().z_end = z_end;
      continue;
    }
    assert(_blocks.empty() || pair > pairs.back() ||
           (pair == pairs.back() && pz > _blocks.back().z_place_end));
    _blocks.push_back({pz, pz + 1, _axis[2].place_first[pz], z_end, 0});
    pairs.push_back(pair);
  }
  FinishBlocks(pairs);
}

long long TriGrid::CountIncreasing() const {
  const int x_places = static_cast<int>(_axis[0].place_interval.size());
  const int y_places = static_cast<int>(_axis[1].place_interval.size());
  long long cells = 0;
  for (int px = 0; px < x_places; ++px) {
    for (int py = FirstPlaceAbove(1, _axis[0].place_interval[px]); py < y_places; ++py) {
      const int pz = FirstPlaceAbove(2, _axis[1].place_interval[py]);
      // All z points from the first place above the y interval to the axis's end are counted.
      const long long nz =
          pz < static_cast<int>(_axis[2].place_interval.size()) ? Size(2) - _axis[2].place_first[pz] : 0;
      cells += static_cast<long long>(_axis[0].place_points[px]) * _axis[1].place_points[py] * nz;
    }
  }
  return cells;
}

void TriGrid::StoreIncreasing() {
  const int x_places = static_cast<int>(_axis[0].place_interval.size());
  const int y_places = static_cast<int>(_axis[1].place_interval.size());
  const int z_places = static_cast<int>(_axis[2].place_interval.size());
  _blocks.clear();
  std::vector<std::size_t> pairs;
  for (int px = 0; px < x_places; ++px) {
    for (int py = FirstPlaceAbove(1, _axis[0].place_interval[px]); py < y_places; ++py) {
      const int pz = FirstPlaceAbove(2, _axis[1].place_interval[py]);
      // No z interval lies above this y place, so the pair gets no block.
      if (pz == z_places) continue;
      _blocks.push_back({pz, z_places, _axis[2].place_first[pz], Size(2), 0});
      pairs.push_back(PairOf(px, py));
    }
  }
  FinishBlocks(pairs);
}

// Counting the blocks per pair and then prefix-summing means pair p owns blocks [_pair_block[p],
// _pair_block[p + 1]). This relies on the blocks having been pushed in pair order.
void TriGrid::FinishBlocks(const std::vector<std::size_t>& pairs) {
  const std::size_t pair_num = _axis[0].place_interval.size() * _axis[1].place_interval.size();
  _pair_block.assign(pair_num + 1, 0);
  for (std::size_t pair : pairs) ++_pair_block[pair + 1];
  for (std::size_t p = 1; p <= pair_num; ++p) {
    _one_block_per_pair = _one_block_per_pair && _pair_block[p] <= 1;
    _pair_block[p] += _pair_block[p - 1];
  }
  // The cells of one point pair of every place pair: its blocks one after the other.
  std::vector<std::size_t> width(pair_num, 0);
  for (std::size_t b = 0; b < _blocks.size(); ++b) {
    // row_pos is the block's offset inside a row. A row holds the pair's blocks back to back, with
    // no cells for the z gaps between them.
    _blocks[b].row_pos = width[pairs[b]];
    width[pairs[b]] += static_cast<std::size_t>(_blocks[b].z_end - _blocks[b].z_first);
  }
  // There is one Row per point pair (x, y), laid out x-major, and each row's start is an offset
  // into _values. Pairs without blocks keep an all-zero row and take no cells.
  _rows.assign(static_cast<std::size_t>(Size(0)) * static_cast<std::size_t>(Size(1)), Row{0, 0, 0});
  std::size_t cells = 0;
  for (int x = 0; x < Size(0); ++x) {
    for (int y = 0; y < Size(1); ++y) {
      const std::size_t pair = PairOf(_axis[0].place[x], _axis[1].place[y]);
      const int first = _pair_block[pair], last = _pair_block[pair + 1];
      if (first == last) continue;
      // The row's z range runs from the first block's start to the last block's end. Gaps inside
      // that range have no cells, hence FindInBlocks.
      _rows[RowOf(x, y)] = Row{cells, _blocks[first].z_first, _blocks[last - 1].z_end};
      cells += width[pair];
    }
  }
  _values.assign(cells, 0.0);
}

// Example: blocks [3, 6) at row_pos 0 and [9, 11) at row_pos 3. For z = 10 the second block is
// found and the result is start + 3 + 1. For z = 7 the found block starts at 9, so the result is
// kNone.
std::size_t TriGrid::FindInBlocks(const Row& row, int x, int y, int z) const {
  const std::size_t pair = PairOf(_axis[0].place[x], _axis[1].place[y]);
  const Block* first = _blocks.data() + _pair_block[pair];
  const Block* last = _blocks.data() + _pair_block[pair + 1];
  // The blocks of a pair are ascending along z: the first that ends after z.
  const Block* block =
      std::partition_point(first, last, [z](const Block& b) { return b.z_end <= z; });
  if (block == last || z < block->z_first) return kNone;
  return row.start + block->row_pos + static_cast<std::size_t>(z - block->z_first);
}

std::vector<TriGrid::Box> TriGrid::StoredBoxes() const {
  std::vector<Box> boxes;
  const std::size_t y_places = _axis[1].place_interval.size();
  // The pair index is decoded as px = pair / y_places and py = pair % y_places. Each z place of
  // each block gives one box of first point and point count per axis.
  for (std::size_t pair = 0; pair + 1 < _pair_block.size(); ++pair) {
    const std::size_t px = pair / y_places, py = pair % y_places;
    for (int b = _pair_block[pair]; b < _pair_block[pair + 1]; ++b) {
      for (int pz = _blocks[b].z_place; pz < _blocks[b].z_place_end; ++pz) {
        boxes.push_back({{{_axis[0].place_first[px], _axis[0].place_points[px]},
                          {_axis[1].place_first[py], _axis[1].place_points[py]},
                          {_axis[2].place_first[pz], _axis[2].place_points[pz]}}});
      }
    }
  }
  return boxes;
}
