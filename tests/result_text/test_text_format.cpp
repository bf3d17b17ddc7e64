// The per-trait entry of a result list, the number format of table cells, the cell writer of the
// result tables and the overlap of support ranges.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/support_range.h"
#include "result_text/text_format.h"

namespace {

TEST(ResultText, TraitEntryIsEmptyBeyondTheList) {
  const std::vector<std::string> texts = {"first", "second"};
  EXPECT_EQ(TraitEntry(texts, 1), "second");
  EXPECT_EQ(TraitEntry(texts, 2), "");
  EXPECT_EQ(TraitEntry(texts, -1), "");
  const std::vector<std::vector<int>> rows = {{1, 2}};
  EXPECT_TRUE(TraitEntry(rows, 3).empty());
}

TEST(ResultText, LevelKeepsTheDecimalsItNeeds) {
  const std::vector<std::pair<double, std::string>> cases = {{0.05, "0.05"},   {0.1, "0.10"},
                                                             {0.001, "0.001"}, {0.0005, "0.0005"},
                                                             {0.0, "0.00"},    {1.0, "1.00"}};
  for (const auto& [level, text] : cases) EXPECT_EQ(LevelText(level), text) << level;
}

TEST(ResultText, NumberFormatIsFixedAndLeftAligned) {
  std::ostringstream os;
  SetNumberFormat(os, 3);
  os.width(8);
  os << 1.5;
  EXPECT_EQ(os.str(), "1.500   ");
}

// The text of a number as a fixed-point stream with the given decimals writes it.
std::string Fixed(double value, int precision) {
  std::ostringstream text;
  text.setf(std::ios::fixed, std::ios::floatfield);
  text.precision(precision);
  text << value;
  return text.str();
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Cells that fit are plain fixed-width cells; a cell as wide as its column or wider keeps one
// blank after it, or before it when right-aligned; labels and counts alike.
TEST(ResultText, CellsFitOrKeepOneBlank) {
  std::ostringstream os;
  SetNumberFormat(os, 4);
  os << Cell(1.5, 10) << Cell(-386656404957.8, 15) << Cell(58.4508, 15) << "|\n";
  os << Cell(123456789.0, 12) << Cell("label", 8) << Cell("a_long_label", 8) << Cell(1000, 6)
     << Cell(1234567, 6) << "|\n";
  os.setf(std::ios::right, std::ios::adjustfield);
  os << "row" << Cell("NA", 6) << Cell(2.0, 6) << Cell(-25.0, 6) << Cell(1.0, 8) << "|\n";
  EXPECT_EQ(os.str(),
            "1.5000    -386656404957.8000 58.4508        |\n"
            "123456789.0000 label   a_long_label 1000  1234567 |\n"
            "row    NA 2.0000 -25.0000  1.0000|\n");
}

// The property of every table of the result file: whatever the size of its numbers (1e-10 to
// 1e15, either sign), the precision (0 to 15 decimals) and the alignment, a row of a label and
// cells splits into the label and the cells written, each reading back as the number the stream
// formats, and a cell that fits its column is exactly as wide as the column.
TEST(ResultText, CellsNeverRunTogether) {
  const int widths[] = {10, 12, 15};
  std::vector<double> magnitudes;
  for (int exponent = -10; exponent <= 15; ++exponent) {
    for (double mantissa : {1.0, 1.234567890123456, 4.5, 9.999999999999999}) {
      magnitudes.push_back(mantissa * std::pow(10.0, exponent));
    }
  }
  int rows = 0;
  for (const bool right : {false, true}) {
    for (int precision = 0; precision <= 15; ++precision) {
      for (int width : widths) {
        for (double magnitude : magnitudes) {
          const double row[] = {magnitude, -magnitude, magnitude / 3.0, -magnitude * 7.0};
          std::ostringstream os;
          SetNumberFormat(os, precision);
          if (right) os.setf(std::ios::right, std::ios::adjustfield);
          // A row label: in a cell of its own before left-aligned cells, written as it stands
          // before right-aligned ones (the correlation matrices).
          if (right) {
            os << "trait";
          } else {
            os << Cell("trait", 8);
          }
          std::string expected = right ? "trait" : "trait   ";
          for (double value : row) {
            os << Cell(value, width);
            const std::string text = Fixed(value, precision);
            const std::string blanks(
                text.size() < static_cast<std::size_t>(width) ? width - text.size() : 1, ' ');
            expected += right ? blanks + text : text + blanks;
          }
          const std::string line = os.str();
          ASSERT_EQ(line, expected);
          const std::vector<std::string> cells = Words(line);
          ASSERT_EQ(cells.size(), 5u) << line;
          EXPECT_EQ(cells[0], "trait");
          for (std::size_t k = 0; k < 4; ++k) {
            const std::string& cell = cells[k + 1];
            double read = 0.0;
            const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), read);
            ASSERT_TRUE(error == std::errc() && end == cell.data() + cell.size()) << line;
            EXPECT_EQ(read, std::strtod(Fixed(row[k], precision).c_str(), nullptr)) << line;
          }
          ++rows;
        }
      }
    }
  }
  EXPECT_EQ(rows, 2 * 16 * 3 * 26 * 4);
}

TEST(SupportRange, RangesOverlapWhenAnEndLiesInTheOther) {
  struct Case {
    double a_low, a_high, b_low, b_high;
    bool overlap;
  } cases[] = {
      {0.0, 10.0, 5.0, 15.0, true},   // partly
      {0.0, 10.0, 2.0, 3.0, true},    // b within a
      {2.0, 3.0, 0.0, 10.0, true},    // a within b
      {0.0, 10.0, 10.0, 12.0, true},  // ends touch
      {0.0, 10.0, 10.5, 12.0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RangesOverlap(c.a_low, c.a_high, c.b_low, c.b_high), c.overlap) << c.b_low;
    EXPECT_EQ(RangesOverlap(c.b_low, c.b_high, c.a_low, c.a_high), c.overlap) << c.b_low;
  }
  EXPECT_TRUE(Within(1.0, 1.0, 2.0));
  EXPECT_FALSE(Within(2.5, 1.0, 2.0));
}

}  // namespace
