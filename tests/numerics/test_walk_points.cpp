// The test points of a marker interval and their bound.
#include <gtest/gtest.h>

#include "numerics/walk_points.h"

namespace {

TEST(WalkPoints, StepsFromTheLeftMarkerBelowTheLength) {
  struct Case {
    double length;
    double walk_speed;
    dvector expected;
  } cases[] = {
      {3.0, 1.0, {0.0, 1.0, 2.0}},  // the right marker at 3 cM is no test point
      {2.5, 1.0, {0.0, 1.0, 2.0}},
      {0.5, 1.0, {0.0}},
      {0.0, 1.0, {}},  // markers at one position: no test point
      {-1.0, 1.0, {}},
      // Positions by repeated addition: the fourth point is 0.3 + 0.3 + 0.3, just below 0.9.
      {1.0, 0.3, {0.0, 0.3, 0.3 + 0.3, 0.3 + 0.3 + 0.3}},
  };
  dvector points = {99.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << ", speed " << c.walk_speed);
    WalkPoints(c.length, c.walk_speed, points);
    ASSERT_EQ(points.size(), c.expected.size());
    for (std::size_t k = 0; k < points.size(); ++k) EXPECT_EQ(points[k], c.expected[k]) << k;
  }
}

TEST(WalkPoints, BoundCoversEveryPoint) {
  EXPECT_EQ(WalkPointBound(3.0, 1.0), 4.0);
  EXPECT_EQ(WalkPointBound(2.5, 1.0), 3.0);
  EXPECT_EQ(WalkPointBound(0.0, 1.0), 0.0);
  dvector points;
  for (double length : {0.5, 1.0, 2.5, 3.0, 10.0, 17.3}) {
    WalkPoints(length, 0.7, points);
    EXPECT_LE(static_cast<double>(points.size()), WalkPointBound(length, 0.7)) << length;
  }
}

}  // namespace
