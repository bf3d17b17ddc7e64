// Tests of the Jacobi eigenvalues of small symmetric matrices and of the orthonormal bases of
// test blocks built on them: eigen-pairs of known matrices, a tiny eigenvalue kept to its own
// relative precision, exact and near dependencies on either side of the rank tolerance, and
// the same span and rank for columns of either sign.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "numerics/orthonormal_span.h"

namespace {

constexpr double kTol = 1e-8;  // the rank tolerance of the F tests

double Dot(const dvector& a, const dvector& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

// Columns of 6 records: three orthonormal directions.
const dvector kU1 = {0.5, 0.5, 0.5, 0.5, 0.0, 0.0};
const dvector kU2 = {0.5, -0.5, 0.5, -0.5, 0.0, 0.0};
const dvector kU3 = {0.0, 0.0, 0.0, 0.0, std::sqrt(0.5), -std::sqrt(0.5)};

dvector Combine(double a, const dvector& x, double b, const dvector& y) {
  dvector out(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) out[i] = a * x[i] + b * y[i];
  return out;
}

// Q'Q = I and Q Q' v = v for every original column v (the span is kept).
void ExpectBasisOf(const matrix& basis, const matrix& columns, const std::string& what) {
  for (std::size_t i = 0; i < basis.size(); ++i) {
    for (std::size_t j = 0; j < basis.size(); ++j) {
      EXPECT_NEAR(Dot(basis[i], basis[j]), i == j ? 1.0 : 0.0, 1e-12) << what;
    }
  }
  for (const dvector& v : columns) {
    dvector rest = v;
    for (const dvector& q : basis) rest = Combine(1.0, rest, -Dot(q, v), q);
    EXPECT_LT(std::sqrt(Dot(rest, rest)), 1e-4 * std::sqrt(Dot(v, v)) + 1e-12) << what;
  }
}

TEST(OrthonormalSpan, EigenPairsOfSymmetricMatrices) {
  const struct {
    const char* name;
    matrix a;
    dvector values;
  } cases[] = {
      {"2 x 2", {{2.0, 1.0}, {1.0, 2.0}}, {3.0, 1.0}},
      {"diagonal, largest first",
       {{1.0, 0.0, 0.0}, {0.0, 3.0, 0.0}, {0.0, 0.0, 2.0}},
       {3.0, 2.0, 1.0}},
      {"rank one", {{1.0, 2.0, 3.0}, {2.0, 4.0, 6.0}, {3.0, 6.0, 9.0}}, {14.0, 0.0, 0.0}},
      {"4 x 4",
       {{4, 1, 0, 0}, {1, 4, 1, 0}, {0, 1, 4, 1}, {0, 0, 1, 4}},
       // 4 + 2 cos(k pi / 5), k = 1 .. 4
       {4 + 2 * std::cos(M_PI / 5), 4 + 2 * std::cos(2 * M_PI / 5), 4 + 2 * std::cos(3 * M_PI / 5),
        4 + 2 * std::cos(4 * M_PI / 5)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dvector values;
    matrix vectors;
    OrthonormalSpan::SymmetricEigen(c.a, values, vectors);
    ASSERT_EQ(values.size(), c.values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
      EXPECT_NEAR(values[k], c.values[k], 1e-13) << k;
      // a v = lambda v, |v| = 1.
      EXPECT_NEAR(Dot(vectors[k], vectors[k]), 1.0, 1e-13);
      for (std::size_t r = 0; r < values.size(); ++r) {
        EXPECT_NEAR(Dot(c.a[r], vectors[k]), values[k] * vectors[k][r], 1e-12) << k << ", " << r;
      }
    }
  }
}

// ((1, 1e-6), (1e-6, 2e-12)) has determinant 1e-12: its small eigenvalue is 1e-12 / (1 + 1e-12)
// to full relative precision, far below the resolution of a decomposition that treats all
// elements below 1e-8 as zero.
TEST(OrthonormalSpan, TinyEigenvalueKeepsItsRelativePrecision) {
  dvector values;
  matrix vectors;
  OrthonormalSpan::SymmetricEigen({{1.0, 1e-6}, {1e-6, 2e-12}}, values, vectors);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[0], 1.0 + 1e-12, 1e-15);
  EXPECT_NEAR(values[1] / (1e-12 / (1.0 + 1e-12)), 1.0, 1e-9);
}

// Two columns u1 + s u3 and u1 - s u3: X'X has the eigenvalues 2 and 2 s^2. With 2 s^2 = 2e-8
// the direction is kept, with 0.5e-8 it is dropped; columns that are sums of others drop out;
// columns of either sign give the same rank and span.
TEST(OrthonormalSpan, RankOnEigenvaluesAboveTheToleranceForColumnsOfEitherSign) {
  const double kept = std::sqrt(1e-8);
  const double dropped = std::sqrt(0.25e-8);
  const struct {
    const char* name;
    matrix columns;
    int rank;
  } cases[] = {
      {"near dependency above the tolerance",
       {Combine(1, kU1, kept, kU3), Combine(1, kU1, -kept, kU3)},
       2},
      {"near dependency below the tolerance",
       {Combine(1, kU1, dropped, kU3), Combine(1, kU1, -dropped, kU3)},
       1},
      {"a column the sum of two others",
       {Combine(2, kU1, 1, kU2), kU3, Combine(2, kU1, 2, kU2), Combine(4, kU1, 3, kU2)},
       3},
      {"a zero column", {dvector(6, 0.0), kU2}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const double sign : {1.0, -1.0}) {
      SCOPED_TRACE(sign);
      // The first column with its sign changed.
      matrix columns = c.columns;
      for (double& value : columns[0]) value *= sign;
      matrix basis = columns;
      EXPECT_EQ(OrthonormalSpan::Orthonormalise(basis, kTol), c.rank);
      ASSERT_EQ(static_cast<int>(basis.size()), c.rank);
      if (c.rank == static_cast<int>(columns.size())) ExpectBasisOf(basis, columns, c.name);
      for (const dvector& q : basis) EXPECT_EQ(q.size(), 6u);
    }
  }
  matrix none;
  EXPECT_EQ(OrthonormalSpan::Orthonormalise(none, kTol), 0);
}

}  // namespace
