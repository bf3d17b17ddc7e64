// The permutation and false-discovery-rate rules that turn a scan into its critical F value.
#include "numerics/critical_value.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "numerics/distributions.h"
#include "numerics/error.h"
#include "numerics/fdr.h"

namespace CriticalValue {

namespace {

// Below this tail probability the quantile search of StatFunc::CriticalF no longer resolves
// the F value: its first probe at F = 100 already counts as a hit.
constexpr double kQuantileResolution = 1e-8;

// The largest F of a scan, 0 for a scan without an F above 0.
double LargestF(const dvector& f_values) {
  double largest = 0.0;
  for (double f : f_values) {
    if (f > largest) largest = f;
  }
  return largest;
}

}  // namespace

bool UsableDF(double df1, double df2) {
  return std::isfinite(df1) && std::isfinite(df2) && df1 > 0.0 && df2 > 0.0;
}

bool Reaches(double f, double critical) { return f >= critical && f > 0.0; }

double TailProb(double df1, double df2, double F) {
  return UsableDF(df1, df2) ? StatFunc::FProb(df1, df2, F) : 1.0;
}

double PermutationF(dvector maxima, double alpha) {
  const int B = static_cast<int>(maxima.size());
  if (B == 0) return 0.0;
  std::sort(maxima.begin(), maxima.end());
  const double quantile = (1.0 - alpha) * static_cast<double>(B);
  // Held within the list before the conversion, so no level can overflow the integer.
  const int k = static_cast<int>(std::clamp(quantile, 0.0, static_cast<double>(B)));
  const int lower = std::clamp(k - 1, 0, B - 1);
  const int upper = std::clamp(k, 0, B - 1);
  return (maxima[lower] + maxima[upper]) / 2.0;
}

void FromPermutations(const dvector& maxima, double alpha, double df1, double df2, double* crit_f,
                      double* crit_p) {
  *crit_f = PermutationF(maxima, alpha);
  *crit_p = TailProb(df1, df2, *crit_f);
}

void FromFalseDiscoveryRate(const dvector& p_values, const dvector& f_values, double alpha,
                            double df1, double df2, double* crit_p, double* crit_f) {
  assert(p_values.size() == f_values.size());
  dvector sorted = p_values;
  dvector q_values;
  double fdr = 0.0;
  *crit_p = StatFunc::QValueFDR(sorted, q_values, alpha, &fdr);
  const bool usable = UsableDF(df1, df2);
  if (usable && *crit_p >= kQuantileResolution && *crit_p < 1.0) {
    *crit_f = StatFunc::CriticalF(df1, df2, *crit_p);
    return;
  }
  if (*crit_p >= 1.0) {
    *crit_f = 0.0;
    return;
  }
  const double none = std::numeric_limits<double>::infinity();
  *crit_f = none;
  for (std::size_t i = 0; i < p_values.size(); ++i) {
    if (p_values[i] <= *crit_p) *crit_f = std::min(*crit_f, f_values[i]);
  }
  if (*crit_f != none) return;
  // No test passes: a critical F above every F of the scan. The quantile of the threshold,
  // where the degrees of freedom carry a distribution and it lies above them; else twice the
  // largest F, so that the threshold line stands clear above the highest peak of the profile
  // and no rounding of the written numbers brings the two together. A scan without an F above
  // 0 gets 0, which an F of 0 does not reach.
  const double largest = LargestF(f_values);
  if (usable && *crit_p > 0.0) {
    const double quantile = StatFunc::FOfTail(df1, df2, *crit_p, 1.0);
    if (std::isfinite(quantile) && quantile > largest) {
      *crit_f = quantile;
      return;
    }
  }
  *crit_f = 2.0 * largest;
}

bool PermutationsResolve(int B, double alpha) {
  const int k = static_cast<int>((1.0 - alpha) * B);
  return k >= 1 && k < B;
}

void OfScan(int permutations, const dvector& maxima, const dvector& p_values,
            const dvector& f_values, double alpha, double df1, double df2,
            const std::string& refusal, double* crit_f, double* crit_p) {
  if (permutations > 0) {
    if (!PermutationsResolve(permutations, alpha)) throw Error(refusal);
    FromPermutations(maxima, alpha, df1, df2, crit_f, crit_p);
  } else {
    FromFalseDiscoveryRate(p_values, f_values, alpha, df1, df2, crit_p, crit_f);
  }
}

double PerTestLevel(double alpha, int m) {
  assert(m >= 1);
  return 1.0 - std::pow(1.0 - alpha, 1.0 / m);
}

double PairDetectionLevel(double alpha, bool with_scan) {
  return with_scan ? PerTestLevel(alpha, 4) : alpha;
}

}  // namespace CriticalValue
