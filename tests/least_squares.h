// Ordinary least squares for the tests that check the program against an independent fit: the
// normal equations (X'X) b = X'y solved by Gauss-Jordan elimination with partial pivoting, X
// given by its columns, which must be linearly independent.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>

#include "numerics/matrix.h"

namespace least_squares {

inline dvector Coefficients(const matrix& x, const dvector& y) {
  const std::size_t p = x.size();
  matrix a(p, dvector(p + 1, 0.0));  // rows of [X'X | X'y]
  for (std::size_t i = 0; i < p; ++i) {
    for (std::size_t j = 0; j < p; ++j) {
      for (std::size_t rec = 0; rec < y.size(); ++rec) a[i][j] += x[i][rec] * x[j][rec];
    }
    for (std::size_t rec = 0; rec < y.size(); ++rec) a[i][p] += x[i][rec] * y[rec];
  }
  for (std::size_t col = 0; col < p; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < p; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    std::swap(a[col], a[pivot]);
    for (std::size_t row = 0; row < p; ++row) {
      if (row == col) continue;
      const double factor = a[row][col] / a[col][col];
      for (std::size_t j = col; j <= p; ++j) a[row][j] -= factor * a[col][j];
    }
  }
  dvector b(p);
  for (std::size_t i = 0; i < p; ++i) b[i] = a[i][p] / a[i][i];
  return b;
}

inline double ResidualSumOfSquares(const matrix& x, const dvector& y) {
  const dvector b = Coefficients(x, y);
  double rss = 0.0;
  for (std::size_t rec = 0; rec < y.size(); ++rec) {
    double fitted = 0.0;
    for (std::size_t c = 0; c < x.size(); ++c) fitted += x[c][rec] * b[c];
    rss += (y[rec] - fitted) * (y[rec] - fitted);
  }
  return rss;
}

}  // namespace least_squares
