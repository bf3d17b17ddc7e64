// The test points of a genome scan within one marker interval, a walk from its left marker in
// steps of the walk speed.
#pragma once

#include "numerics/matrix.h"

// Two test points closer than this (cM) are the same position.
constexpr double kSamePosition = 1e-6;

// The test points of an interval of the given length (cM): 0, w, 2w, ... cM from its left
// marker for the walk speed w, each below the length, every point the sum of the steps before
// it. The walk stops short of the right marker, which the next interval tests at its start;
// with_right_marker (the last interval of a chromosome, which has no next one) adds the right
// marker as a point of its own, unless the walk has come within kSamePosition of it already.
// None when the length is not positive.
void WalkPoints(double length, double walk_speed, bool with_right_marker, dvector& points);

// The number of test points of an interval of the given length that the check refusing a scan
// too large for memory counts: floor(length / w) + 1 for a positive length, else 0 (the right
// marker of a chromosome's last interval can add one more).
double WalkPointBound(double length, double walk_speed);
