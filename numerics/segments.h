// Segment tests of a scan profile: a segment is a maximal run of test points whose interval
// numbers differ by at most 1 from point to point (one chromosome, cut wherever an interval
// without test points lies between two intervals). Peak windows and support ranges stop at
// segment ends; every model family uses these two tests.
#pragma once

#include <vector>

// True when point i opens a segment: i is 0, or the interval numbers of points i and i - 1
// differ by more than 1.
bool IsSegBegin(const std::vector<int>& idx, int i);
// True when point i closes a segment: i is the last point, or the interval numbers of points
// i and i + 1 differ by more than 1.
bool IsSegEnd(const std::vector<int>& idx, int i);
