// The test points of a marker interval and the count the memory check takes.
#include <gtest/gtest.h>

#include "numerics/walk_points.h"

namespace {

TEST(WalkPoints, StepsFromTheLeftMarkerBelowTheLengthAndTheLastMarkerWhenAsked) {
  struct Case {
    double length;
    double walk_speed;
    dvector without_right_marker;
    dvector with_right_marker;
  } cases[] = {
      {3.0, 1.0, {0.0, 1.0, 2.0}, {0.0, 1.0, 2.0, 3.0}},  // the right marker at 3 cM
      {2.5, 1.0, {0.0, 1.0, 2.0}, {0.0, 1.0, 2.0, 2.5}},
      {0.5, 1.0, {0.0}, {0.0, 0.5}},
      {0.0, 1.0, {}, {}},  // markers at one position: no test point
      {-1.0, 1.0, {}, {}},
      // Positions by repeated addition: the fourth point is 0.3 + 0.3 + 0.3, just below 0.9.
      {1.0,
       0.3,
       {0.0, 0.3, 0.3 + 0.3, 0.3 + 0.3 + 0.3},
       {0.0, 0.3, 0.3 + 0.3, 0.3 + 0.3 + 0.3, 1.0}},
      // The walk ends within 1e-6 cM of the right marker: that point stands for the marker.
      {2.0000005, 1.0, {0.0, 1.0, 2.0}, {0.0, 1.0, 2.0}},
      {2.000002, 1.0, {0.0, 1.0, 2.0}, {0.0, 1.0, 2.0, 2.000002}},
  };
  dvector points = {99.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << ", speed " << c.walk_speed);
    for (const bool with_right_marker : {false, true}) {
      const dvector& expected = with_right_marker ? c.with_right_marker : c.without_right_marker;
      WalkPoints(c.length, c.walk_speed, with_right_marker, points);
      ASSERT_EQ(points.size(), expected.size()) << with_right_marker;
      for (std::size_t k = 0; k < points.size(); ++k) EXPECT_EQ(points[k], expected[k]) << k;
    }
  }
}

TEST(WalkPoints, CountOfTheMemoryCheck) {
  EXPECT_EQ(WalkPointBound(3.0, 1.0), 4.0);
  EXPECT_EQ(WalkPointBound(2.5, 1.0), 3.0);
  EXPECT_EQ(WalkPointBound(0.0, 1.0), 0.0);
  dvector points;
  for (double length : {0.5, 1.0, 2.5, 3.0, 10.0, 17.3}) {
    WalkPoints(length, 0.7, false, points);
    EXPECT_LE(static_cast<double>(points.size()), WalkPointBound(length, 0.7)) << length;
  }
}

}  // namespace
