// The rows of an all-peaks text from the peaks of a profile, a pair grid and a triplet grid:
// the loci in their order and the F read at each peak's grid point.
#include <gtest/gtest.h>

#include <vector>

#include "record/locus.h"
#include "record/peak_rows.h"

namespace {

TEST(PeakRows, ProfilePeaksTakeTheFOfTheirPoint) {
  const std::vector<double> profile = {1.0, 7.5, 2.0, 9.25};
  const std::vector<Locus> peaks = {{.point = 1, .interval = 4, .position = 2.0},
                                    {.point = 3, .interval = 6, .position = 0.0}};
  const std::vector<PeakRow> rows =
      PeakRows(peaks, [&profile](const Locus& peak) { return profile[peak.point]; });
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].loci.size(), 1u);
  EXPECT_EQ(rows[0].loci[0].interval, 4);
  EXPECT_EQ(rows[0].loci[0].position, 2.0);
  EXPECT_EQ(rows[0].f, 7.5);
  EXPECT_EQ(rows[1].loci[0].interval, 6);
  EXPECT_EQ(rows[1].f, 9.25);
}

TEST(PeakRows, GridPeaksKeepTheirLociInOrder) {
  // A 2 x 3 pair grid: row = locus i's point, column = locus j's point.
  const std::vector<std::vector<double>> grid = {{0.0, 1.0, 2.0}, {3.0, 4.0, 5.5}};
  const std::vector<LocusPair> pairs = {{Locus{.point = 1, .interval = 3, .position = 1.0},
                                         Locus{.point = 2, .interval = 9, .position = 4.0}}};
  const std::vector<PeakRow> rows = PeakRows(
      pairs, [&grid](const LocusPair& pair) { return grid[pair[0].point][pair[1].point]; });
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].loci.size(), 2u);
  EXPECT_EQ(rows[0].loci[0].interval, 3);
  EXPECT_EQ(rows[0].loci[1].interval, 9);
  EXPECT_EQ(rows[0].loci[1].position, 4.0);
  EXPECT_EQ(rows[0].f, 5.5);

  const std::vector<LocusTriplet> triplets = {
      {Locus{.interval = 2}, Locus{.interval = 5}, Locus{.interval = 11, .position = 3.0}}};
  const std::vector<PeakRow> triplet_rows =
      PeakRows(triplets, [](const LocusTriplet&) { return 3.25; });
  ASSERT_EQ(triplet_rows[0].loci.size(), 3u);
  EXPECT_EQ(triplet_rows[0].loci[2].interval, 11);
  EXPECT_EQ(triplet_rows[0].loci[2].position, 3.0);
  EXPECT_EQ(triplet_rows[0].f, 3.25);
  EXPECT_TRUE(PeakRows(std::vector<Locus>{}, [](const Locus&) { return 0.0; }).empty());
}

}  // namespace
