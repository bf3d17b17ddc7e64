// The support-range rule of a peak: P values within a factor of the peak's, compared where
// they cannot underflow.
#include "numerics/support_range.h"

#include <cmath>
#include <limits>

#include "numerics/critical_value.h"
#include "numerics/distributions.h"

SupportRangeRule::SupportRangeRule(double df1, double df2, double peak_f, double factor)
    : _df1(df1),
      _df2(df2),
      _usable(CriticalValue::UsableDF(df1, df2)),
      _in_logs(false),
      _bound(0.0),
      _log_bound(0.0) {
  const double p0 = CriticalValue::TailProb(df1, df2, peak_f);
  _bound = factor * p0;
  // Below the smallest normal double a P value keeps few or no digits: the comparison moves to
  // logarithms, which hold every digit whatever the size of F.
  if (_usable && p0 < std::numeric_limits<double>::min()) {
    _in_logs = true;
    _log_bound = std::log(factor) + StatFunc::LogFProb(df1, df2, peak_f);
  }
}

int SupportRangeRule::Compare(double f) const {
  if (_in_logs) {
    const double log_p = StatFunc::LogFProb(_df1, _df2, f);
    return log_p > _log_bound ? 1 : (log_p < _log_bound ? -1 : 0);
  }
  const double p = CriticalValue::TailProb(_df1, _df2, f);
  return p > _bound ? 1 : (p < _bound ? -1 : 0);
}
