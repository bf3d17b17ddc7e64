// The tolerance EPSILON (2^-52) and the small comparison helpers shared by all numeric code.
#pragma once

#include <cmath>

inline constexpr double EPSILON = 2.220446049250313e-16;  // 2^-52

inline double Abs(const double& x) { return std::fabs(x); }
// Equal within EPSILON; the test is strict, so values exactly EPSILON apart differ.
inline bool IsEqual(double a, double b) { return std::fabs(a - b) < EPSILON; }
inline bool NotEqual(double a, double b) { return !IsEqual(a, b); }
inline double Sqr(const double& x) { return x * x; }
// Max and Min return the first argument on ties.
inline double Max(const double& a, const double& b) { return b > a ? b : a; }
inline double Min(const double& a, const double& b) { return b < a ? b : a; }
// |a| with the sign of b; b = -0.0 counts as non-negative.
inline double Sign(const double& a, const double& b) {
  return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
}
// A mean square of an F test that vanishes beside the mean square of the observations
// (within the rounding of their sums of squares) or exceeds it more than 1e28 times: the test
// is degenerate. Relative to the observations, so that the test does not depend on the
// trait's units.
inline bool DegenerateMeanSquare(double ms, double observed_mean_square) {
  return !(std::fabs(ms) > EPSILON * observed_mean_square) ||
         std::fabs(ms) > 1e28 * observed_mean_square;
}
