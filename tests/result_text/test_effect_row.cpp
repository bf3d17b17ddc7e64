// Cells of the rows of the effect tables, against rows of stored example results.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "result_text/effect_row.h"
#include "result_text/text_format.h"
#include "tests/population/population_test_util.h"

namespace {

TEST(EffectRow, BackcrossQtlRowAsStored) {
  std::ostringstream row;
  SetNumberFormat(row, 4);
  WriteLocusCells(row, "1-4", "C1M04-C1M05", 15, 31.0, 25.0, 35.0);
  WriteEffectCells(row, 0.66031, 0.05719, 3.2e-9, 4, 12);
  EXPECT_EQ(row.str(),
            "1-4       C1M04-C1M05    31.0        25.0-35.0      0.6603      0.0572      "
            "0.000000    ");
  // The table's decimals are back in force for the next cell.
  row << 1.0;
  EXPECT_EQ(row.str().substr(row.str().size() - 6), "1.0000");
}

TEST(EffectRow, SnpRowHasItsPositionAsRange) {
  std::ostringstream row;
  SetNumberFormat(row, 4);
  WriteLocusCells(row, "1-20", "C1M20-C1M21", 15, 38.0, 38.0, 38.0);
  WriteEffectCells(row, 0.599, 0.0394, 0.0, 4, 12);
  EXPECT_EQ(row.str(),
            "1-20      C1M20-C1M21    38.0        38.0-38.0      0.5990      0.0394      "
            "0.000000    ");
}

TEST(EffectRow, PositionCellsKeepTheStreamsFormat) {
  // A row without range (the epistasis rows of some models); the position is rounded to one
  // decimal whatever the stream's decimals, which stay as they were.
  std::ostringstream row;
  SetNumberFormat(row, 3);
  WriteLocusCells(row, "2", "M1-M2", 12, 12.345);
  row << 0.5;
  EXPECT_EQ(row.str(), "2         M1-M2       12.3        0.500");
}

TEST(EffectRow, PValuesShowSixDecimals) {
  std::ostringstream row;
  SetNumberFormat(row, 2);
  WriteEffectCells(row, -1.256, 0.5, 0.0123456, 2, 10);
  EXPECT_EQ(row.str(), "-1.26     0.50      0.012346  ");
}

TEST(EffectRow, ParentAlleleRowAsStored) {
  // The four-parent example: precision 4, cells of 16; estimates with four significant digits
  // and their group numbers, standard errors and P-values with four decimals.
  struct Member {
    int serial;
    double estimate, se, p;
  };
  const Member members[] = {{1, 0.93721, 0.18537, 3.0e-6},
                            {2, 0.623468, 0.17251, 0.00032},
                            {3, -1.42648, 0.15798, 1.0e-9},
                            {4, -0.202613, 0.16041, 0.20671}};
  std::ostringstream row;
  SetNumberFormat(row, 4);
  WriteLocusCells(row, "2-4", "C2M04-C2M05", 15, 33.0, 30.0, 36.0);
  for (const Member& m : members) {
    WriteGroupMemberCells(row, m.serial, m.estimate, m.se, m.p, 4, 16);
  }
  EXPECT_EQ(row.str(),
            "2-4       C2M04-C2M05    33.0        30.0-36.0      0.9372(1)       0.1854          "
            "0.0000          0.6235(2)       0.1725          0.0003          -1.426(3)       "
            "0.1580          0.0000          -0.2026(4)      0.1604          0.2067          ");
}

TEST(EffectRow, GroupMemberCellsInADefaultStream) {
  // The genetic cells of the dominance model with environments, as stored: right-aligned, the
  // general notation for the standard error and the P-value too.
  std::ostringstream cells;
  WriteGroupMemberCells(cells, 1, 1.24e-05, 0.0049063, 0.99801, 4, 16);
  WriteGroupMemberCells(cells, 2, 7.5434e-06, 0.0049058, 0.99880, 4, 16);
  EXPECT_EQ(cells.str(),
            "     1.24e-05(1)        0.004906           0.998    7.543e-06(2)        0.004906"
            "          0.9988");
}

TEST(EffectRow, MemberWithoutAnEffectOfItsOwn) {
  // An allele pair of two merged parents: three dashes, whatever the values; the next member's
  // cells keep the row's precision.
  std::ostringstream row;
  SetNumberFormat(row, 4);
  WriteGroupMemberCells(row, -1, 0.5, 0.1, 0.01, 4, 12);
  WriteGroupMemberCells(row, 3, 0.123456, 0.05, 0.5, 4, 12);
  EXPECT_EQ(row.str(), "---         ---         ---         0.1235(3)   0.0500      0.5000      ");
  // Two members of one group show the same cells.
  std::ostringstream first, second;
  WriteGroupMemberCells(first, 2, -0.75, 0.2, 0.0004, 3, 14);
  WriteGroupMemberCells(second, 2, -0.75, 0.2, 0.0004, 3, 14);
  EXPECT_EQ(first.str(), second.str());
  EXPECT_EQ(first.str().substr(0, 14), "      -0.75(2)");
}

// Where a locus lies on a map of two chromosomes (`SevenMarkers`); intervals are numbered by
// their left marker over the whole map from 1.
TEST(EffectRow, PlaceOnTheMap) {
  const TestPopulation pop = SevenMarkers();
  struct Case {
    int interval;
    double offset;
    const char* markers;
    int chromosome, on_chromosome;
    double position;
  };
  const Case cases[] = {{1, 0.0, "a1-a2", 0, 1, 0.0},
                        {2, 4.0, "a2-a3", 0, 2, 14.0},
                        {5, 2.5, "dup-dup", 1, 2, 7.5},
                        {6, 0.0, "dup-b4long", 1, 3, 12.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    const MapPlace at = PlaceOnMap(pop, c.interval, c.offset);
    EXPECT_EQ(at.markers, c.markers);
    EXPECT_EQ(at.chromosome, c.chromosome);
    EXPECT_EQ(at.interval_on_chromosome, c.on_chromosome);
    EXPECT_DOUBLE_EQ(at.position, c.position);
  }
}

}  // namespace
