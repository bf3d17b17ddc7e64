// Orthonormal bases of test blocks from Jacobi eigenvalues of their cross products.
#include "numerics/orthonormal_span.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace {

// Sweeps of the cyclic Jacobi method; a matrix of a test block converges in well under ten.
constexpr int kMaxSweeps = 60;

// Applies the rotation (c, s) to rows/columns p and q of the symmetric matrix a.
void Rotate(matrix& a, std::size_t p, std::size_t q, double c, double s) {
  const std::size_t k = a.size();
  for (std::size_t r = 0; r < k; ++r) {
    const double ap = a[r][p];
    const double aq = a[r][q];
    a[r][p] = c * ap - s * aq;
    a[r][q] = s * ap + c * aq;
  }
  for (std::size_t r = 0; r < k; ++r) {
    const double ap = a[p][r];
    const double aq = a[q][r];
    a[p][r] = c * ap - s * aq;
    a[q][r] = s * ap + c * aq;
  }
}

}  // namespace

namespace OrthonormalSpan {

void SymmetricEigen(const matrix& a, dvector& values, matrix& vectors) {
  const std::size_t k = a.size();
  matrix work = a;
  matrix v(k, dvector(k, 0.0));
  for (std::size_t i = 0; i < k; ++i) v[i][i] = 1.0;
  for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
    bool rotated = false;
    for (std::size_t p = 0; p + 1 < k; ++p) {
      for (std::size_t q = p + 1; q < k; ++q) {
        const double apq = work[p][q];
        const double app = work[p][p];
        const double aqq = work[q][q];
        // An element that does not change either diagonal element in the last place is zero:
        // this keeps the small eigenvalues to their own relative precision.
        if (apq == 0.0 || (std::fabs(app) + 1e3 * std::fabs(apq) == std::fabs(app) &&
                           std::fabs(aqq) + 1e3 * std::fabs(apq) == std::fabs(aqq))) {
          work[p][q] = 0.0;
          work[q][p] = 0.0;
          continue;
        }
        const double theta = (aqq - app) / (2.0 * apq);
        const double t =
            (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        Rotate(work, p, q, c, s);
        work[p][q] = 0.0;
        work[q][p] = 0.0;
        for (std::size_t r = 0; r < k; ++r) {
          const double vp = v[p][r];
          const double vq = v[q][r];
          v[p][r] = c * vp - s * vq;
          v[q][r] = s * vp + c * vq;
        }
        rotated = true;
      }
    }
    if (!rotated) break;
  }
  // Largest first; equal values keep their order.
  std::vector<std::size_t> order(k);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&work](std::size_t x, std::size_t y) { return work[x][x] > work[y][y]; });
  values.resize(k);
  vectors.resize(k);
  for (std::size_t i = 0; i < k; ++i) {
    values[i] = work[order[i]][order[i]];
    vectors[i] = v[order[i]];
  }
}

int Orthonormalise(matrix& columns, double tol) {
  const std::size_t k = columns.size();
  if (k == 0) return 0;
  const std::size_t n = columns[0].size();
  matrix xtx(k, dvector(k, 0.0));
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (std::size_t rec = 0; rec < n; ++rec) sum += columns[i][rec] * columns[j][rec];
      xtx[i][j] = sum;
      xtx[j][i] = sum;
    }
  }
  dvector values;
  matrix vectors;
  SymmetricEigen(xtx, values, vectors);
  int rank = 0;
  while (rank < static_cast<int>(k) && values[rank] > tol) ++rank;
  matrix basis(rank, dvector(n, 0.0));
  for (int b = 0; b < rank; ++b) {
    dvector& out = basis[b];
    for (std::size_t c = 0; c < k; ++c) {
      const double weight = vectors[b][c];
      for (std::size_t rec = 0; rec < n; ++rec) out[rec] += weight * columns[c][rec];
    }
    // Scaled by its own length rather than by sqrt(lambda): a small lambda carries the rounding
    // of X'X (about 1e-16 of its largest entry), the direction itself far less.
    double sum = 0.0;
    for (const double value : out) sum += value * value;
    const double scale = 1.0 / std::sqrt(sum);
    for (double& value : out) value *= scale;
  }
  columns.swap(basis);
  return rank;
}

}  // namespace OrthonormalSpan
