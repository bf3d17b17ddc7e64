// The test points of a genome scan within one marker interval, a walk from its left marker in
// steps of the walk speed.
#pragma once

#include "numerics/matrix.h"

// The test points of an interval of the given length (cM): 0, w, 2w, ... cM from its left
// marker for the walk speed w, each below the length, every point the sum of the steps before
// it. None when the length is not positive.
void WalkPoints(double length, double walk_speed, dvector& points);

// An upper bound on the number of test points of an interval of the given length, used to
// refuse a scan that would not fit in memory before it starts: floor(length / w) + 1 for a
// positive length, else 0.
double WalkPointBound(double length, double walk_speed);
