// The per-trait entry of a result list, the number format of table cells and the overlap of
// support ranges.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "result_text/text_format.h"
#include "numerics/support_range.h"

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
