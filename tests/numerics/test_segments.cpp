// Tests of the segment tests of a scan profile.
#include <gtest/gtest.h>

#include <vector>

#include "numerics/segments.h"

namespace {

TEST(Segments, BeginAndEndFollowGapsInTheIntervalNumbers) {
  // Intervals 1 to 4 of a first chromosome (interval 3 without points), then 6 and 7 of the
  // next one: a gap of 2 opens a new segment.
  const std::vector<int> idx = {1, 1, 2, 2, 4, 4, 6, 7, 7};
  const bool begins[] = {true, false, false, false, true, false, true, false, false};
  const bool ends[] = {false, false, false, true, false, true, false, false, true};
  for (int i = 0; i < static_cast<int>(idx.size()); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(IsSegBegin(idx, i), begins[i]);
    EXPECT_EQ(IsSegEnd(idx, i), ends[i]);
  }
}

TEST(Segments, OnePointIsBothBeginAndEnd) {
  const std::vector<int> idx = {5};
  EXPECT_TRUE(IsSegBegin(idx, 0));
  EXPECT_TRUE(IsSegEnd(idx, 0));
}

}  // namespace
