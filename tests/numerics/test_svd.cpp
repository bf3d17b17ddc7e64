// Tests of the SVD pseudo-inverse, the decomposition itself, pythag and Crout's LU factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "numerics/svd.h"

namespace {

constexpr double kTol = 1e-8;  // the rank threshold every caller passes

// Product of column-stored matrices: (A B)(r, c) = sum_k A(r, k) B(k, c).
matrix Multiply(const matrix& A, const matrix& B) {
  const std::size_t rows = A[0].size();
  matrix out(B.size(), dvector(rows, 0.0));
  for (std::size_t c = 0; c < B.size(); ++c) {
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t k = 0; k < A.size(); ++k) out[c][r] += A[k][r] * B[c][k];
    }
  }
  return out;
}

matrix Transpose(const matrix& A) {
  matrix out(A[0].size(), dvector(A.size(), 0.0));
  for (std::size_t c = 0; c < A.size(); ++c) {
    for (std::size_t r = 0; r < A[0].size(); ++r) out[r][c] = A[c][r];
  }
  return out;
}

void ExpectMatrixNear(const matrix& actual, const matrix& expected, double tolerance,
                      const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t c = 0; c < expected.size(); ++c) {
    ASSERT_EQ(actual[c].size(), expected[c].size()) << what;
    for (std::size_t r = 0; r < expected[c].size(); ++r) {
      EXPECT_NEAR(actual[c][r], expected[c][r], tolerance)
          << what << " at (" << r << ", " << c << ")";
    }
  }
}

// The four Moore-Penrose conditions: A G A = A, G A G = G, A G and G A symmetric.
void ExpectMoorePenrose(const matrix& A, const matrix& G, double tolerance) {
  ExpectMatrixNear(Multiply(Multiply(A, G), A), A, tolerance, "A G A = A");
  ExpectMatrixNear(Multiply(Multiply(G, A), G), G, tolerance, "G A G = G");
  const matrix AG = Multiply(A, G);
  const matrix GA = Multiply(G, A);
  ExpectMatrixNear(AG, Transpose(AG), tolerance, "A G symmetric");
  ExpectMatrixNear(GA, Transpose(GA), tolerance, "G A symmetric");
}

// Checks a[i][j] = sum_k u[i][k] w[k] v[j][k] and the orthonormal columns of v.
void ExpectDecomposition(const matrix& original, const matrix& u, const dvector& w, const matrix& v,
                         double tolerance) {
  const std::size_t n = w.size();
  for (std::size_t i = 0; i < original.size(); ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      double sum = 0.0;
      for (std::size_t k = 0; k < n; ++k) sum += u[i][k] * w[k] * v[j][k];
      EXPECT_NEAR(sum, original[i][j], tolerance) << "entry " << i << ", " << j;
    }
  }
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t l = 0; l < n; ++l) {
      double dot = 0.0;
      for (std::size_t j = 0; j < n; ++j) dot += v[j][k] * v[j][l];
      EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, 1e-12) << "v columns " << k << ", " << l;
    }
  }
}

struct InverseCase {
  const char* name;
  matrix A;
  matrix inverse;
  double rank;
};

TEST(InverseSvdcmp, SmallMatricesGiveTheirPseudoInverseAndRank) {
  const InverseCase cases[] = {
      {"1 x 1", {{4.0}}, {{0.25}}, 1.0},
      {"1 x 1 below the tolerance", {{1e-9}}, {{0.0}}, 0.0},
      {"2 x 2 of ones", {{1.0, 1.0}, {1.0, 1.0}}, {{0.25, 0.25}, {0.25, 0.25}}, 1.0},
      {"diagonal (3, 1, 2)",
       {{3.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 2.0}},
       {{1.0 / 3.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 0.5}},
       3.0},
      {"general 2 x 2", {{4.0, 2.0}, {7.0, 6.0}}, {{0.6, -0.2}, {-0.7, 0.4}}, 2.0},
  };
  for (const auto& c : cases) {
    matrix A = c.A;
    EXPECT_EQ(mat_function::inverse_svdcmp(A, kTol), c.rank) << c.name;
    ExpectMatrixNear(A, c.inverse, 1e-14, c.name);
  }
}

TEST(InverseSvdcmp, RankDeficientDesignsSatisfyMoorePenrose) {
  // X'X of an intercept with two group indicators (2 and 3 records): the intercept is the sum
  // of the indicators, so the rank is 2.
  const matrix cross_products = {{5.0, 2.0, 3.0}, {2.0, 2.0, 0.0}, {3.0, 0.0, 3.0}};
  // Columns 1..9 in order: the third column is twice the second minus the first.
  const matrix collinear = {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 9.0}};
  // Two identical design columns inside a 4 x 4 system, rank 3.
  const matrix repeated = {
      {4.0, 1.0, 1.0, 2.0}, {1.0, 3.0, 3.0, 0.5}, {1.0, 3.0, 3.0, 0.5}, {2.0, 0.5, 0.5, 5.0}};
  const struct {
    const char* name;
    const matrix& A;
    double rank;
  } cases[] = {{"indicator cross products", cross_products, 2.0},
               {"collinear columns", collinear, 2.0},
               {"repeated column", repeated, 3.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    matrix G = c.A;
    EXPECT_EQ(mat_function::inverse_svdcmp(G, kTol), c.rank);
    // The absolute split tolerance 1e-8 of the QR sweeps bounds the accuracy near 1e-11.
    ExpectMoorePenrose(c.A, G, 1e-10);
  }
  // The pseudo-inverse of the symmetric indicator system is itself symmetric and, applied to
  // X'y, gives the group means split evenly with the intercept (minimum-norm solution).
  matrix G = cross_products;
  mat_function::inverse_svdcmp(G, kTol);
  ExpectMatrixNear(G, Transpose(G), 1e-14, "symmetric");
  const matrix beta = Multiply(G, matrix{{10.0, 4.0, 6.0}});  // X'y for means 2 and 2
  EXPECT_NEAR(beta[0][0], 4.0 / 3.0, 1e-12);
  EXPECT_NEAR(beta[0][1], 2.0 / 3.0, 1e-12);
  EXPECT_NEAR(beta[0][2], 2.0 / 3.0, 1e-12);
}

TEST(InverseSvdcmp, NonSquareOrEmptyMatrixIsRejected) {
  const matrix bad[] = {{}, {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}}, {{1.0, 2.0}, {3.0}}};
  for (const auto& m : bad) {
    matrix A = m;
    try {
      mat_function::inverse_svdcmp(A, kTol);
      ADD_FAILURE() << "no error for a matrix with " << m.size() << " columns";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Can not inverse this matrix! mat_function::inverse_svdcmp");
    }
  }
}

TEST(Svdcmp, SingularValuesStayInPositionOrder) {
  matrix a = {{3.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 2.0}};
  dvector w(3);
  matrix v(3, dvector(3));
  nr_function::svdcmp(a, w, v, kTol);
  EXPECT_DOUBLE_EQ(w[0], 3.0);
  EXPECT_DOUBLE_EQ(w[1], 1.0);
  EXPECT_DOUBLE_EQ(w[2], 2.0);
}

TEST(Svdcmp, RectangularMatricesAreReconstructed) {
  const matrix tall = {{1.0, 2.0, 0.5}, {-1.0, 0.0, 3.0}, {2.0, 1.0, 1.0}, {0.0, 4.0, -2.0}};
  const matrix wide = {{1.0, 2.0, 3.0}, {-2.0, 0.5, 1.0}};
  const matrix rank_one = {{1.0, 2.0, 3.0}, {2.0, 4.0, 6.0}, {-1.0, -2.0, -3.0}};
  // A split tolerance far below the callers' 1e-8 shows the accuracy of the sweeps themselves.
  for (double tol : {1e-13, kTol}) {
    for (const matrix* original : {&tall, &wide, &rank_one}) {
      matrix u = *original;
      dvector w;
      matrix v;
      nr_function::svdcmp(u, w, v, tol);
      ASSERT_EQ(w.size(), (*original)[0].size());
      for (double value : w) EXPECT_GE(value, 0.0);
      ExpectDecomposition(*original, u, w, v, tol == kTol ? 1e-10 : 1e-14);
    }
  }
  // The squared singular values of the wide matrix are the eigenvalues of A A' =
  // ((14, 2), (2, 5.25)), with a third singular value 0.
  matrix u = wide;
  dvector w;
  matrix v;
  nr_function::svdcmp(u, w, v, 1e-13);
  std::sort(w.begin(), w.end());
  const double mid = 19.25 / 2;
  const double half_gap = std::sqrt(8.75 * 8.75 + 16.0) / 2;
  EXPECT_NEAR(w[0], 0.0, 1e-15);
  EXPECT_NEAR(w[1] * w[1], mid - half_gap, 1e-13);
  EXPECT_NEAR(w[2] * w[2], mid + half_gap, 1e-13);
}

TEST(Svdcmp, LargeEntriesDecomposeToRelativeAccuracy) {
  const matrix A = {{2e12, 1e12, 0.5e12}, {1e12, 3e12, 1e12}, {0.5e12, 1e12, 4e12}};
  matrix u = A;
  dvector w;
  matrix v;
  nr_function::svdcmp(u, w, v, kTol);
  ExpectDecomposition(A, u, w, v, 1e-2);  // relative 1e-14 of the entries

  matrix G = A;
  EXPECT_EQ(mat_function::inverse_svdcmp(G, kTol), 3.0);
  ExpectMatrixNear(Multiply(A, G), {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}, 1e-12,
                   "A A+ = I");
}

// Entries below EPSILON in the reflections and rotations: a near-identity cross-product matrix
// (an orthonormal test block) whose first right-hand reflection has an L1 scale just above
// EPSILON and a length just below it, so that the reflection is made and must be accumulated;
// and a matrix with three singular values far below its others, whose bulge chase meets a
// rotation with both elements below EPSILON (which pythag reads as length 0).
TEST(Svdcmp, ReflectionsAndRotationsOfTinyElementsKeepTheDecomposition) {
  const matrix near_identity = {{1.0, -4e-17, 8e-17}, {-4e-17, 1.0, 8e-17}, {8e-17, 8e-17, 1.0}};
  matrix G = near_identity;
  EXPECT_EQ(mat_function::inverse_svdcmp(G, kTol), 3.0);
  ExpectMatrixNear(G, {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}, 1e-12, "inverse of I");

  const matrix nearly_rank_two = {{2.84279, 1.74845, 3.81702, 1.93725, 0.393068},
                                  {1.74845, 2.09595, 1.28756, 1.86033, 2.68684},
                                  {3.81702, 1.28756, 6.22627, 1.90641, -2.01202},
                                  {1.93725, 1.86033, 1.90641, 1.75848, 1.87027},
                                  {0.393068, 2.68684, -2.01202, 1.87027, 5.91235}};
  matrix u = nearly_rank_two;
  dvector w;
  matrix v;
  nr_function::svdcmp(u, w, v, kTol);
  for (double value : w) EXPECT_TRUE(std::isfinite(value)) << value;
  ExpectDecomposition(nearly_rank_two, u, w, v, 1e-10);
  matrix inverse = nearly_rank_two;
  EXPECT_EQ(mat_function::inverse_svdcmp(inverse, kTol), 5.0);
  ExpectMatrixNear(Multiply(Multiply(nearly_rank_two, inverse), nearly_rank_two), nearly_rank_two,
                   1e-6, "A G A = A");
}

TEST(Svdcmp, ValueStillUnsplitAfterThirtySweepsKeepsWhatItReached) {
  // With a zero tolerance only an exact zero splits the bidiagonal matrix; the super-diagonal
  // element of the second value shrinks to about 1e-304 and stalls there, never zero, so its 30
  // sweeps run out. The value reached is kept as it stands, without the change of sign of a
  // converged value, and the decomposition is still exact.
  const matrix A = {{1e20, 1.0}, {1.0, 1.0}};
  matrix u = A;
  dvector w;
  matrix v;
  nr_function::svdcmp(u, w, v, 0.0);
  EXPECT_DOUBLE_EQ(w[0], 1e20);
  EXPECT_NEAR(w[1], -1.0, 1e-15);
  ExpectDecomposition(A, u, w, v, 1e-15);
  // The pseudo-inverse divides by the signed value, so it is still the inverse.
  matrix G = A;
  EXPECT_EQ(mat_function::inverse_svdcmp(G, 0.0), 2.0);
  ExpectMatrixNear(Multiply(A, G), {{1.0, 0.0}, {0.0, 1.0}}, 1e-15, "A A+ = I");

  // Values that are not numbers never split either: the sweeps end and nothing hangs.
  matrix bad = {{1.0, std::nan("")}, {2.0, 3.0}};
  dvector w_bad;
  matrix v_bad;
  nr_function::svdcmp(bad, w_bad, v_bad, kTol);
  EXPECT_EQ(w_bad.size(), 2u);
}

TEST(Svdcmp, EmptyOrRaggedMatrixIsRejected) {
  const matrix bad[] = {{}, {{1.0, 2.0}, {3.0}}};
  for (const auto& m : bad) {
    matrix a = m;
    dvector w;
    matrix v;
    try {
      nr_function::svdcmp(a, w, v, kTol);
      ADD_FAILURE() << "no error for a matrix with " << m.size() << " rows";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Can not SVD this matrix! nr_function::svdcmp");
    }
  }
}

TEST(Pythag, HypotenuseWithoutOverflowOrUnderflow) {
  const struct {
    double a, b, expected;
  } cases[] = {{3.0, 4.0, 5.0},
               {-4.0, 3.0, 5.0},
               {0.0, 0.0, 0.0},
               {0.0, -2.0, 2.0},
               {1e200, 1e200, std::sqrt(2.0) * 1e200},
               {4e-200, 3e-200, 5e-200},
               // The larger magnitude is taken as zero when it is below 2^-52.
               {3e-200, 4e-200, 0.0},
               {1e-17, 1e-17, 0.0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(nr_function::pythag(c.a, c.b), c.expected, 1e-15 * c.expected)
        << c.a << ", " << c.b;
  }
}

// Determinant from the LU factors: parity times the product of the diagonal.
double Determinant(const matrix& lu, double d) {
  for (std::size_t i = 0; i < lu.size(); ++i) d *= lu[i][i];
  return d;
}

TEST(Ludcmp, FactorsGiveTheDeterminant) {
  const struct {
    matrix a;
    double det;
  } cases[] = {
      {{{2.0, -1.0, 0.0}, {-1.0, 2.0, -1.0}, {0.0, -1.0, 2.0}}, 4.0},
      {{{0.0, 1.0, 2.0}, {1.0, 0.0, 3.0}, {4.0, -3.0, 8.0}}, -2.0},
      {{{5.0}}, 5.0},
  };
  for (const auto& c : cases) {
    matrix a = c.a;
    ivector indx(a.size());
    double d = 0.0;
    ludcmp(a, indx, d);
    EXPECT_NEAR(Determinant(a, d), c.det, 1e-13);
  }
}

TEST(Ludcmp, EqualScaledCandidatesPickTheLastRow) {
  // Both rows have scaled magnitude 1 in the first column: the second row becomes the pivot.
  matrix a = {{1.0, 0.0}, {1.0, 1.0}};
  ivector indx(2);
  double d = 0.0;
  ludcmp(a, indx, d);
  EXPECT_EQ(indx, (ivector{1, 1}));
  EXPECT_EQ(d, -1.0);
  EXPECT_EQ(a, (matrix{{1.0, 1.0}, {1.0, -1.0}}));
}

TEST(Ludcmp, ZeroPivotIsReplacedAndZeroRowIsSingular) {
  matrix a = {{1.0, 2.0}, {2.0, 4.0}};  // singular, no zero row
  ivector indx(2);
  double d = 0.0;
  ludcmp(a, indx, d);
  EXPECT_EQ(indx, (ivector{1, 1}));
  EXPECT_EQ(d, -1.0);
  EXPECT_EQ(a, (matrix{{2.0, 4.0}, {0.5, 1e-8}}));

  matrix zero_row = {{1.0, 2.0}, {0.0, 1e-17}};
  try {
    ludcmp(zero_row, indx, d);
    ADD_FAILURE() << "no error for a zero row";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Singular matrix in routine ludcmp");
  }
}

}  // namespace
