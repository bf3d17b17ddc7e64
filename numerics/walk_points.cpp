// The walk of test points along a marker interval.
#include "numerics/walk_points.h"

#include <cassert>
#include <cmath>

void WalkPoints(double length, double walk_speed, bool with_right_marker, dvector& points) {
  assert(walk_speed > 0.0);
  points.clear();
  // Each point is a running sum of steps, so length 1 with speed 0.3 gives 0, 0.3, 0.6 and 0.9.
  for (double d = 0.0; d < length; d += walk_speed) points.push_back(d);
  // A length that is not positive leaves no points, so no right marker is added either.
  if (with_right_marker && !points.empty() && length - points.back() > kSamePosition) {
    points.push_back(length);
  }
}

double WalkPointBound(double length, double walk_speed) {
  return length > 0.0 ? std::floor(length / walk_speed) + 1.0 : 0.0;
}
