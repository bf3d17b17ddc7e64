// Support ranges of QTL on a chromosome (closed ranges in cM): whether a position lies in a
// range and whether two ranges overlap, the test by which nearby QTL are merged.
#pragma once

// Whether value lies within the closed range [low, high].
inline bool Within(double value, double low, double high) { return value >= low && value <= high; }

// Whether the closed ranges [a_low, a_high] and [b_low, b_high] overlap: an end of either lies
// within the other.
inline bool RangesOverlap(double a_low, double a_high, double b_low, double b_high) {
  return Within(a_low, b_low, b_high) || Within(a_high, b_low, b_high) ||
         Within(b_low, a_low, a_high) || Within(b_high, a_low, a_high);
}
