// Peak windows cut at segment ends, and the peak tests of a profile, a grid and a box.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "numerics/peaks.h"

namespace {

TEST(PeakWindow, HalfWidthOnEachSideCutAtSegmentEnds) {
  // Intervals 1 and 2 form one segment (points 0 .. 5), interval 4 the next (points 6 .. 9).
  const std::vector<int> idx = {1, 1, 1, 2, 2, 2, 4, 4, 4, 4};
  struct Case {
    int i;
    int half_width;
    int low;
    int high;
  } cases[] = {
      {1, 3, 0, 4},                // cut at the segment's first point
      {4, 3, 1, 5},                // cut at the segment's last point
      {2, 2, 0, 4},                // whole window within the segment
      {7, 1, 6, 8}, {7, 5, 6, 9},  // cut at both ends
      {9, 0, 9, 9},                // no window
      {5, 2, 3, 5},                // the point itself closes the segment
      {6, 2, 6, 8},                // the point itself opens the segment
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.i << ", half width " << c.half_width);
    int low = -1, high = -1;
    PeakWindow(idx, c.i, c.half_width, &low, &high);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
}

TEST(PeakWindow, HalfWidthIsTheFiltrationWindowInWalkSteps) {
  EXPECT_EQ(PeakHalfWidth(10.0, 1.0), 10);
  EXPECT_EQ(PeakHalfWidth(10.0, 3.0), 3);  // 3.33 rounded down
  EXPECT_EQ(PeakHalfWidth(0.0, 1.0), 0);
  EXPECT_EQ(PeakHalfWidth(1.0, 2.0), 0);
}

TEST(ProfilePeak, NotExceededWithinTheWindowAndAtLeastOneWhenCompared) {
  const dvector f = {0.5, 2.0, 1.0, 3.0, 0.2, 0.4};
  EXPECT_TRUE(IsProfilePeak(f, 1, 0, 2));
  EXPECT_FALSE(IsProfilePeak(f, 1, 0, 3));  // 3.0 exceeds it
  EXPECT_TRUE(IsProfilePeak(f, 3, 0, 5));
  EXPECT_FALSE(IsProfilePeak(f, 5, 4, 5));          // highest of its window, but below 1
  EXPECT_TRUE(IsProfilePeak(f, 5, 5, 5));           // alone in its window: no comparison, any F
  EXPECT_TRUE(IsProfilePeak({2.0, 2.0}, 0, 0, 1));  // a tie does not exceed
}

TEST(GridPeak, TheProfileRuleOverTheRectangle) {
  const std::vector<dvector> f = {{1.0, 2.0, 0.5}, {4.0, 3.0, 0.1}, {0.2, 0.3, 0.9}};
  EXPECT_TRUE(IsGridPeak(f, 1, 0, 0, 2, 0, 2));
  EXPECT_FALSE(IsGridPeak(f, 1, 1, 0, 2, 0, 2));  // 4.0 beside it
  EXPECT_TRUE(IsGridPeak(f, 1, 1, 0, 2, 1, 2));   // the rectangle leaves column 0 out
  EXPECT_FALSE(IsGridPeak(f, 2, 2, 1, 2, 2, 2));  // highest of its rectangle, but below 1
  EXPECT_TRUE(IsGridPeak(f, 2, 2, 2, 2, 2, 2));   // alone: no comparison
}

}  // namespace

// A 5 x 5 x 5 box around (2, 2, 2): exceeded inside the near cube, exceeded only at the far
// corner of the box, tied (a plateau is a peak), and a larger cell outside the box.
TEST(BoxPeak, NoCellOfTheBoxHasAGreaterF) {
  const std::array<int, 3> centre{2, 2, 2}, low{0, 0, 0}, high{4, 4, 4};
  struct Case {
    std::array<int, 3> other;
    double other_f;
    bool peak;
  };
  const Case cases[] = {{{1, 3, 2}, 6.0, false}, {{4, 0, 4}, 6.0, false},
                        {{4, 4, 4}, 5.0, true},  {{5, 2, 2}, 9.0, true}};
  for (const Case& c : cases) {
    const auto f = [&](int x, int y, int z) {
      if (std::array<int, 3>{x, y, z} == c.other) return c.other_f;
      return std::array<int, 3>{x, y, z} == centre ? 5.0 : 1.0;
    };
    EXPECT_EQ(IsBoxPeakOf(f, centre, low, high), c.peak)
        << c.other[0] << "," << c.other[1] << "," << c.other[2];
  }
}
