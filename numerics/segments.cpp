// Segment tests of a scan profile.
#include "numerics/segments.h"

#include <cassert>
#include <cstdlib>

bool IsSegBegin(const std::vector<int>& idx, int i) {
  assert(i >= 0 && i < static_cast<int>(idx.size()));
  // The absolute difference also cuts where numbers fall: idx {2, 3, 5} opens a segment at point
  // 2.
  return i == 0 || std::abs(idx[i] - idx[i - 1]) > 1;
}

bool IsSegEnd(const std::vector<int>& idx, int i) {
  assert(i >= 0 && i < static_cast<int>(idx.size()));
  return i + 1 == static_cast<int>(idx.size()) || std::abs(idx[i + 1] - idx[i]) > 1;
}
