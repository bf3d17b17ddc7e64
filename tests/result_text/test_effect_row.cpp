// Cells of the rows of the effect tables, against rows of stored example results.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "result_text/text_format.h"
#include "result_text/effect_row.h"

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

}  // namespace
