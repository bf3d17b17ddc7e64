// False-discovery-rate rules: the q-value method of Storey and Tibshirani with its spline-
// smoothed estimate of the share of true null hypotheses, and a step-up threshold.
#include "numerics/fdr.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace {

// Ascending order of P values; a NaN P value (from a degenerate test) sorts last, so that the
// sort always sees a strict weak order.
void SortPValues(dvector& p) {
  std::sort(p.begin(), p.end(), [](double x, double y) {
    if (std::isnan(y)) return !std::isnan(x);
    return x < y;
  });
}

// The grid of tuning values lambda = 0, 0.05, ..., 0.90 for the estimate of pi0, accumulated
// in double arithmetic as the rule prescribes (its last value is 0.9000000000000002).
dvector LambdaGrid() {
  dvector grid;
  for (double lambda = 0.0; lambda < 0.9001; lambda += 0.05) grid.push_back(lambda);
  return grid;
}

}  // namespace

namespace StatFunc {

double QValueFDR(dvector& p, dvector& qv, double q, double* fdr) {
  if (p.empty()) return q;
  const dvector lambda = LambdaGrid();
  SortPValues(p);
  const std::size_t m = p.size();
  // A share of true nulls of 0 (no P value reaches the last grid value, as with few tests)
  // would make every q value 0 and declare every test a discovery: take the conservative
  // share 1 instead, the Benjamini-Hochberg rule.
  double pi0 = EstimatePi0(p, lambda);
  if (!(pi0 > 0.0)) pi0 = 1.0;
  // q(i) = min over j >= i of pi0 m p(j) / j, the last one pi0 p(m).
  qv.assign(m, 0.0);
  qv[m - 1] = pi0 * p[m - 1];
  for (std::size_t i = m - 1; i-- > 0;) {
    const double rank = static_cast<double>(i + 1);
    qv[i] = Min(pi0 * static_cast<double>(m) * p[i] / rank, qv[i + 1]);
  }
  // The threshold lies midway between the last P value whose q value is below the level and
  // the next one; without such a crossing it is the smallest P value (at most q).
  // When every q value is below the level, every test is a discovery: the threshold lies
  // midway between the largest P value and 1.
  double threshold = p[0] > q ? q : p[0];
  if (qv[m - 1] < q) threshold = (p[m - 1] + 1.0) / 2.0;
  for (std::size_t i = 0; i + 1 < m; ++i) {
    if (qv[i] < q && q < qv[i + 1]) {
      threshold = (p[i] + p[i + 1]) / 2.0;
      break;
    }
  }
  const auto below = std::count_if(p.begin(), p.end(), [&](double x) { return x < threshold; });
  double estimate = 0.0;
  if (below > 0) {
    estimate = pi0 * static_cast<double>(m) * threshold / static_cast<double>(below);
  }
  *fdr = estimate > 1.0 ? 1.0 : estimate;
  return threshold;
}

double EstimatePi0(const dvector& p, const dvector& lambda) {
  const std::size_t m = p.size();
  const std::size_t grid_size = lambda.size();
  if (m == 0 || grid_size == 0) return 1.0;
  // pi0(lambda) = #{p >= lambda} / ((1 - lambda) m) for every grid value.
  dvector pi0(grid_size, 0.0);
  for (std::size_t j = 0; j < grid_size; ++j) {
    const auto at_or_above =
        std::count_if(p.begin(), p.end(), [&](double x) { return x >= lambda[j]; });
    pi0[j] = static_cast<double>(at_or_above) / ((1.0 - lambda[j]) * static_cast<double>(m));
  }
  double v = pi0[grid_size - 1];
  if (grid_size > 1) {
    dvector y2(grid_size, 0.0);
    spline(lambda, pi0, 0.0, 0.0, y2);
    splint(lambda, pi0, y2, lambda[grid_size - 1], &v);
  }
  return v >= 1.0 ? 1.0 : v;
}

void spline(const dvector& x, const dvector& y, double yp1, double ypn, dvector& y2) {
  const std::size_t n = y2.size();
  assert(x.size() >= n && y.size() >= n);
  if (n < 2) {
    std::fill(y2.begin(), y2.end(), 0.0);
    return;
  }
  // Continuity of the first derivative at the inner knots gives, for 0 < i < n - 1,
  //   h_{i-1}/6 y2_{i-1} + (h_{i-1} + h_i)/3 y2_i + h_i/6 y2_{i+1} = s_i - s_{i-1},
  // with h_i = x_{i+1} - x_i and slopes s_i = (y_{i+1} - y_i) / h_i. An end slope above
  // 9.9e29 leaves that end natural (y2 = 0); otherwise the end equation imposes the slope.
  // The tridiagonal system is solved by forward elimination and back substitution.
  constexpr double kNaturalEnd = 9.9e29;
  dvector upper(n, 0.0);  // super-diagonal after elimination, divided by the pivot
  dvector rhs(n, 0.0);    // right-hand side after elimination, divided by the pivot
  const double h0 = x[1] - x[0];
  if (yp1 > kNaturalEnd) {
    upper[0] = 0.0;
    rhs[0] = 0.0;
  } else {
    // h0/3 y2_0 + h0/6 y2_1 = s_0 - yp1.
    upper[0] = 0.5;
    rhs[0] = (3.0 / h0) * ((y[1] - y[0]) / h0 - yp1);
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h_left = x[i] - x[i - 1];
    const double h_right = x[i + 1] - x[i];
    const double span = x[i + 1] - x[i - 1];
    // Equation i divided by span / 6: sub = h_left / span, diag = 2, super = 1 - sub.
    const double sub = h_left / span;
    const double pivot = 2.0 - sub * upper[i - 1];
    upper[i] = (1.0 - sub) / pivot;
    const double jump = (y[i + 1] - y[i]) / h_right - (y[i] - y[i - 1]) / h_left;
    rhs[i] = (6.0 * jump / span - sub * rhs[i - 1]) / pivot;
  }
  const double hn = x[n - 1] - x[n - 2];
  double last_sub = 0.0;
  double last_rhs = 0.0;
  if (!(ypn > kNaturalEnd)) {
    // hn/6 y2_{n-2} + hn/3 y2_{n-1} = ypn - s_{n-2}, divided by hn / 3.
    last_sub = 0.5;
    last_rhs = (3.0 / hn) * (ypn - (y[n - 1] - y[n - 2]) / hn);
  }
  y2[n - 1] = (last_rhs - last_sub * rhs[n - 2]) / (1.0 - last_sub * upper[n - 2]);
  for (std::size_t i = n - 1; i-- > 0;) y2[i] = rhs[i] - upper[i] * y2[i + 1];
}

void splint(const dvector& xa, const dvector& ya, const dvector& y2a, double x, double* y) {
  const std::size_t n = xa.size();
  if (n == 0) throw Error("Bad xa input to routine splint");
  assert(ya.size() >= n && y2a.size() >= n);
  // Bisection for the knots klo < khi that bracket x.
  std::size_t klo = 0;
  std::size_t khi = n - 1;
  while (khi - klo > 1) {
    const std::size_t k = (khi + klo) / 2;
    if (x < xa[k]) {
      khi = k;
    } else {
      klo = k;
    }
  }
  const double h = xa[khi] - xa[klo];
  if (h == 0.0) throw Error("Bad xa input to routine splint");
  const double a = (xa[khi] - x) / h;
  const double b = (x - xa[klo]) / h;
  *y = a * ya[klo] + b * ya[khi] +
       ((a * a * a - a) * y2a[klo] + (b * b * b - b) * y2a[khi]) * (h * h) / 6.0;
}

double ControlFDR(const dvector& p, double q, bool flag) {
  if (p.empty()) throw Error("Invalid size! StatFunc::ControlFDR");
  if (p.size() == 1) return q;
  dvector sorted = p;
  SortPValues(sorted);
  const std::size_t m = sorted.size();
  // The first crossing of the P values with the line k q / m, from the smallest P value up.
  for (std::size_t k = 1; k < m; ++k) {
    const double t = static_cast<double>(k) * q / static_cast<double>(m);
    if (sorted[k - 1] <= t && t < sorted[k]) return t;
  }
  if (sorted[m - 1] <= q || flag) return q;
  return -1.0;
}

}  // namespace StatFunc
