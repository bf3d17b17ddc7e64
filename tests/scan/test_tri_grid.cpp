// The sparse F grid of the three-dimensional scans: which cells each way of storing keeps, that
// every stored cell holds its own value and every other cell reads 0, the order of the stored
// cells and boxes, and the counts made before anything is stored.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "scan/tri_grid.h"

namespace {

struct Axes {
  std::array<ivector, 3> intervals;
  std::array<std::vector<dvector>, 3> points;
};

// Per axis: intervals with their numbers of points (0.0, 1.0, ...).
Axes AxesOf(const std::array<std::vector<std::array<int, 2>>, 3>& spec) {
  Axes axes;
  for (int a = 0; a < 3; ++a) {
    for (const auto& [interval, count] : spec[a]) {
      axes.intervals[a].push_back(interval);
      axes.points[a].emplace_back();
      for (int p = 0; p < count; ++p) axes.points[a].back().push_back(p);
    }
  }
  return axes;
}

// The interval triples a dense reading should find stored: the listed ones, or with `listed`
// empty every triple of strictly increasing intervals.
bool Stored(const std::set<TriGrid::Triple>& listed, bool increasing, const TriGrid::Triple& t) {
  return increasing ? (t[0] < t[1] && t[1] < t[2]) : listed.count(t) > 0;
}

struct GridCase {
  std::string name;
  std::array<std::vector<std::array<int, 2>>, 3> axes;
  bool increasing;
  std::vector<TriGrid::Triple> triples;  // stored when not increasing
  long long cells;                       // counted by hand
  int boxes;
};

// Every cell of every case: the stored ones take a value of their own through Cell, read back
// by At and visited in order by ForEachStored; all others read 0.
TEST(TriGrid, StoresExactlyItsTriplesAndReadsZeroElsewhere) {
  const std::vector<GridCase> cases = {
      // 2 x 2 x 3 + 1 x 2 x 1 cells.
      {"two listed triples", {{{{2, 2}, {3, 1}}, {{7, 2}}, {{12, 3}, {14, 1}}}}, false,
       {{2, 7, 12}, {3, 7, 14}}, 12 + 2, 2},
      // Third intervals 12, 13 and 14 follow each other on the axis: one block of 6 z points
      // for (2, 7); (3, 7) skips 12 and 13 between 11 and 14: two blocks.
      {"blocks along z", {{{{2, 1}, {3, 2}}, {{7, 1}}, {{11, 1}, {12, 2}, {13, 3}, {14, 1}}}},
       false, {{2, 7, 12}, {2, 7, 13}, {2, 7, 14}, {3, 7, 11}, {3, 7, 14}}, 2 + 3 + 1 + 2 + 2, 5},
      // An interval without points holds a box of no cells.
      {"interval without points", {{{{1, 1}, {4, 0}}, {{6, 2}}, {{9, 1}}}}, false,
       {{1, 6, 9}, {4, 6, 9}}, 2, 2},
      // x 1 (2), 2 (1); y 2 (1), 3 (2); z 3 (2), 4 (1): x 1 with y 2 meets z 3 and 4, y 3 only
      // z 4; x 2 only y 3 with z 4.
      {"every increasing triple", {{{{1, 2}, {2, 1}}, {{2, 1}, {3, 2}}, {{3, 2}, {4, 1}}}}, true,
       {}, 2 * 1 * 3 + 2 * 2 * 1 + 1 * 2 * 1, 4},
      {"no increasing triple", {{{{5, 2}}, {{4, 1}, {5, 1}}, {{1, 1}, {5, 3}}}}, true, {}, 0, 0},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Axes axes = AxesOf(c.axes);
    TriGrid grid;
    grid.SetAxes(axes.intervals, axes.points);
    EXPECT_EQ(grid.StoredCells(), 0u);
    if (c.increasing) {
      EXPECT_EQ(grid.CountIncreasing(), c.cells);
      grid.StoreIncreasing();
    } else {
      EXPECT_EQ(grid.CountTriples(c.triples), c.cells);
      grid.StoreTriples(c.triples);
    }
    EXPECT_EQ(grid.StoredCells(), static_cast<std::size_t>(c.cells));
    EXPECT_EQ(static_cast<int>(grid.StoredBoxes().size()), c.boxes);

    const std::set<TriGrid::Triple> listed(c.triples.begin(), c.triples.end());
    std::vector<std::array<int, 3>> expected;
    double value = 1.0;
    for (int x = 0; x < grid.Size(0); ++x) {
      for (int y = 0; y < grid.Size(1); ++y) {
        for (int z = 0; z < grid.Size(2); ++z) {
          if (!Stored(listed, c.increasing,
                      {grid.Interval(0, x), grid.Interval(1, y), grid.Interval(2, z)})) {
            continue;
          }
          expected.push_back({x, y, z});
          grid.Cell(x, y, z) = value++;
        }
      }
    }
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.cells));
    std::vector<std::array<int, 3>> visited;
    value = 1.0;
    grid.ForEachStored([&](int x, int y, int z, double f) {
      visited.push_back({x, y, z});
      EXPECT_EQ(f, value++);
    });
    EXPECT_EQ(visited, expected);
    std::size_t next = 0;
    for (int x = 0; x < grid.Size(0); ++x) {
      for (int y = 0; y < grid.Size(1); ++y) {
        for (int z = 0; z < grid.Size(2); ++z) {
          const bool stored = next < expected.size() && expected[next] == std::array{x, y, z};
          EXPECT_EQ(grid.At(x, y, z), stored ? static_cast<double>(++next) : 0.0)
              << x << "," << y << "," << z;
        }
      }
    }
  }
}

// The boxes come in the order of their triples, one per triple also where a block joins
// several, with the first grid index and the point count of each interval.
TEST(TriGrid, BoxesFollowTheTriples) {
  const Axes axes = AxesOf({{{{2, 1}, {3, 2}}, {{7, 1}}, {{11, 1}, {12, 2}, {13, 0}, {14, 1}}}});
  TriGrid grid;
  grid.SetAxes(axes.intervals, axes.points);
  grid.StoreTriples({{2, 7, 12}, {2, 7, 13}, {2, 7, 14}, {3, 7, 11}});
  const std::vector<TriGrid::Box> boxes = grid.StoredBoxes();
  const std::vector<TriGrid::Box> expected = {
      {{{0, 1}, {0, 1}, {1, 2}}}, {{{0, 1}, {0, 1}, {3, 0}}}, {{{0, 1}, {0, 1}, {3, 1}}},
      {{{1, 2}, {0, 1}, {0, 1}}}};
  EXPECT_EQ(boxes, expected);
  EXPECT_EQ(grid.FirstIndex(2, 14), 3);
  EXPECT_EQ(grid.Interval(2, 3), 14);
  EXPECT_EQ(grid.Distance(0, 2), 1.0);
}

// Axes without any stored triple: an empty grid reads 0 everywhere.
TEST(TriGrid, AxesAloneStoreNothing) {
  const Axes axes = AxesOf({{{{1, 2}}, {{3, 1}}, {{5, 2}}}});
  TriGrid grid;
  EXPECT_TRUE(grid.Empty());
  grid.SetAxes(axes.intervals, axes.points);
  EXPECT_FALSE(grid.Empty());
  EXPECT_EQ(grid.At(1, 0, 1), 0.0);
  EXPECT_TRUE(grid.StoredBoxes().empty());
  int visits = 0;
  grid.ForEachStored([&](int, int, int, double) { ++visits; });
  EXPECT_EQ(visits, 0);
}

}  // namespace
