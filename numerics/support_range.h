// Support ranges of QTL on a chromosome (closed ranges in cM): the rule that bounds a peak's
// range by its P value, whether a position lies in a range and whether two ranges overlap, the
// test by which nearby QTL are merged.
#pragma once

// Whether value lies within the closed range [low, high].
inline bool Within(double value, double low, double high) { return value >= low && value <= high; }

// Whether the closed ranges [a_low, a_high] and [b_low, b_high] overlap: an end of either lies
// within the other.
inline bool RangesOverlap(double a_low, double a_high, double b_low, double b_high) {
  return Within(a_low, b_low, b_high) || Within(a_high, b_low, b_high) ||
         Within(b_low, a_low, a_high) || Within(b_high, a_low, a_high);
}

// The support-range rule of one peak: a test point stays within the peak's support range while
// its P value is at most `factor` times the peak's. Every support range and candidate region of
// the scans (one, two and three loci, and the selectors' candidate regions) applies it through
// this class. Where the peak's P value is a normal double the two P values are compared as
// they are; where it underflows (a strong QTL in a large population, whose P is 0 in double
// precision) they are compared as logarithms, which keeps the factor's meaning: without that
// every point of P 0 would count as within the range, and the range would grow with the data.
// Degrees of freedom that carry no F distribution give every point the P value 1.
class SupportRangeRule {
 public:
  SupportRangeRule(double df1, double df2, double peak_f, double factor);
  // Whether the P value of F exceeds factor times the peak's: the point ends a range.
  bool Exceeds(double f) const { return Compare(f) > 0; }
  // Whether the P value of F lies below factor times the peak's: the point keeps a candidate
  // region open.
  bool Below(double f) const { return Compare(f) < 0; }
  // Whether the comparison runs on logarithms (the peak's P value underflows).
  bool InLogs() const { return _in_logs; }

 private:
  // The sign of P(F) - factor P(peak).
  int Compare(double f) const;

  double _df1, _df2;
  bool _usable;
  bool _in_logs;
  double _bound;      // factor times the peak's P value
  double _log_bound;  // its logarithm, when the comparison runs on logarithms
};
