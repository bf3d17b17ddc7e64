// Tail probabilities of Fisher's F and Student's t distributions through the regularised
// incomplete beta function, and the critical F value found by a bracketing search.
#include "numerics/distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/error.h"
#include "numerics/tolerance.h"

namespace {

// Lanczos approximation of Gamma with gamma = 5 and six terms (relative error below 2e-10).
constexpr double kLanczosBase = 1.000000000190015;
constexpr double kLanczosTerms[6] = {76.18009172947146,     -86.50532032941677,
                                     24.01409824083091,     -1.231739572450155,
                                     0.1208650973866179e-2, -0.5395239384953e-5};
constexpr double kSqrtTwoPi = 2.5066282746310005;

// Floor for near-zero numerators and denominators of the continued fraction: 2^-970.
constexpr double kFpMin = 1.0020841800044864e-292;
// The continued fraction stops when a full step changes its value by at most this factor.
constexpr double kCfTolerance = 1e-8;
// Rounds of the continued fraction; at the limit the value reached is returned.
constexpr int kCfMaxRounds = 300;

// The critical-value search: first probe, first step, and the step below which it stops.
constexpr double kFirstProbe = 100.0;
constexpr double kFirstStep = 100.0;
constexpr double kSearchResolution = 1e-8;
// After this many steps upward without passing the crossing the step doubles with every
// further step, so that very large quantiles are reached in a bounded number of steps.
constexpr int kStepsBeforeWidening = 1000;
// No search of finite quantile needs nearly this many evaluations.
constexpr int kMaxSearchSteps = 20000;

double FloorAtFpMin(double x) { return Abs(x) < kFpMin ? kFpMin : x; }

}  // namespace

namespace StatFunc {

double FProb(double df1, double df2, double F) {
  if (F == 0.0) return 1.0;
  return betai(df2 / 2.0, df1 / 2.0, df2 / (df2 + df1 * F));
}

double LogFProb(double df1, double df2, double F) {
  if (F == 0.0) return 0.0;
  return LogBetai(df2 / 2.0, df1 / 2.0, df2 / (df2 + df1 * F));
}

double TProb(double df, double t, bool twoSided) {
  const double p = betai(df / 2.0, 0.5, df / (df + t * t));
  return twoSided ? p : p * 0.5;
}

double LnGamma(double x) {
  double tmp = x + 5.5;
  tmp -= (x + 0.5) * std::log(tmp);
  double ser = kLanczosBase;
  for (int j = 0; j < 6; ++j) ser += kLanczosTerms[j] / (x + (j + 1));
  return -tmp + std::log(kSqrtTwoPi * ser / x);
}

double BetaCF(double a, double b, double x) {
  // Modified Lentz evaluation of the continued fraction
  // 1 / (1 + d1 / (1 + d2 / (1 + ...))) with
  // d_{2m} = m (b - m) x / ((a + 2m - 1)(a + 2m)),
  // d_{2m+1} = -(a + m)(a + b + m) x / ((a + 2m)(a + 2m + 1)).
  const double a_plus_b = a + b;
  const double a_plus_1 = a + 1.0;
  const double a_minus_1 = a - 1.0;
  double c = 1.0;
  double d = 1.0 / FloorAtFpMin(1.0 - a_plus_b * x / a_plus_1);
  double h = d;
  for (int m = 1; m <= kCfMaxRounds; ++m) {
    const int m2 = 2 * m;
    const double even = m * (b - m) * x / ((a_minus_1 + m2) * (a + m2));
    d = 1.0 / FloorAtFpMin(1.0 + even * d);
    c = FloorAtFpMin(1.0 + even / c);
    h *= d * c;
    const double odd = -(a + m) * (a_plus_b + m) * x / ((a + m2) * (a_plus_1 + m2));
    d = 1.0 / FloorAtFpMin(1.0 + odd * d);
    c = FloorAtFpMin(1.0 + odd / c);
    const double del = d * c;
    h *= del;
    if (Abs(del - 1.0) <= kCfTolerance) break;
  }
  return h;
}

double betai(double a, double b, double x) {
  if (x < 0.0 || x > 1.0) throw Error("Bad x in routine betai!");
  double bt = 0.0;
  if (x != 0.0 && x != 1.0) {
    bt = std::exp(LnGamma(a + b) - LnGamma(a) - LnGamma(b) + a * std::log(x) +
                  b * std::log(1.0 - x));
  }
  // The continued fraction converges fast on the side of the mean; the other side follows
  // from the symmetry I_x(a, b) = 1 - I_{1-x}(b, a).
  if (x < (a + 1.0) / (a + b + 2.0)) return bt * BetaCF(a, b, x) / a;
  return 1.0 - bt * BetaCF(b, a, 1.0 - x) / b;
}

double LogBetai(double a, double b, double x) {
  if (x < 0.0 || x > 1.0) throw Error("Bad x in routine betai!");
  if (x == 0.0) return -std::numeric_limits<double>::infinity();
  if (x == 1.0) return 0.0;
  // The logarithm of the front factor x^a (1 - x)^b / B(a, b), kept as a logarithm.
  const double log_front =
      LnGamma(a + b) - LnGamma(a) - LnGamma(b) + a * std::log(x) + b * std::log1p(-x);
  if (x < (a + 1.0) / (a + b + 2.0)) return log_front + std::log(BetaCF(a, b, x) / a);
  return std::log1p(-std::exp(log_front) * BetaCF(b, a, 1.0 - x) / b);
}

double CriticalF(double df1, double df2, double p) {
  if (!(df1 > 0.0) || !(df2 > 0.0) || !std::isfinite(df1) || !std::isfinite(df2)) {
    throw Error("Invalid degree of freedom! StatFunc::CriticalF");
  }
  if (!(p > 0.0 && p < 1.0)) throw Error("Invalid probability! StatFunc::CriticalF");
  const double tail_at_probe = FProb(df1, df2, kFirstProbe);
  if (Abs(tail_at_probe - p) < kSearchResolution) return kFirstProbe;
  // Walk in steps of 100 until the tail probability crosses p, then halve the step at every
  // change of direction.
  double F = 0.0;
  double last = -1.0;
  if (tail_at_probe > p) {
    F = 2.0 * kFirstProbe;
    last = 1.0;
  }
  double step = kFirstStep;
  bool crossed = false;
  int steps_up = 0;
  for (int iteration = 0; step >= kSearchResolution; ++iteration) {
    if (iteration == kMaxSearchSteps || !std::isfinite(F)) {
      throw Error("No convergence! StatFunc::CriticalF");
    }
    const double direction = FProb(df1, df2, F) > p ? 1.0 : -1.0;
    if (Abs(last - direction) > 1e-8) {
      step *= 0.5;
      crossed = true;
    } else if (!crossed && direction > 0.0 && ++steps_up > kStepsBeforeWidening) {
      step *= 2.0;
    }
    const double next = F + direction * step;
    // Beyond about 1e8 a step of 1e-8 no longer changes F: F is then as close as a double
    // can be.
    if (next == F) return F;
    F = next;
    last = direction;
  }
  return F;
}

double FOfTail(double df1, double df2, double tail, double start) {
  // Bisection on the F value: the tail falls as F grows, and far in the tail only a relative
  // comparison tells tails apart.
  double low = 0.0;
  double high = std::max(1.0, start);
  for (int widen = 0; FProb(df1, df2, high) > tail; ++widen) {
    if (widen == 60) return std::numeric_limits<double>::infinity();
    high *= 2.0;
  }
  for (int step = 0; step < 200 && high - low > 1e-12 * high; ++step) {
    const double middle = 0.5 * (low + high);
    if (FProb(df1, df2, middle) > tail) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return 0.5 * (low + high);
}

double FOnCommonScale(double F, double df1, double df2, double common_df1) {
  if (!(F > 0.0) || df1 == common_df1) return F;
  const double tail = FProb(df1, df2, F);
  if (!(tail < 1.0)) return 0.0;
  if (!(tail > 0.0)) return F * df1 / common_df1;
  const double common = FOfTail(common_df1, df2, tail, F);
  return std::isfinite(common) ? common : F * df1 / common_df1;
}

}  // namespace StatFunc
