// Tests of the tolerance helpers and the dense vector and matrix routines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "numerics/matrix.h"

namespace {

// Raises f's message, or "" when f returns normally.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(Tolerance, StrictEpsilonAndTies) {
  // EPSILON is 2^-52. A gap of exactly that size already counts as unequal, so the tolerance test
  // is strict. A gap of 1e-16, below 2^-52 (about 2.2e-16), counts as equal to zero.
  EXPECT_EQ(EPSILON, 0x1p-52);
  EXPECT_FALSE(IsEqual(1.0, 1.0 + 0x1p-52));
  EXPECT_TRUE(NotEqual(1.0, 1.0 + 0x1p-52));
  EXPECT_TRUE(IsEqual(0.0, 1e-16));
  EXPECT_FALSE(NotEqual(0.0, 1e-16));

  const double zero = 0.0;
  const double minus_zero = -0.0;
  // -0.0 and 0.0 compare equal, so signbit shows which argument Max returned. Here it is the first
  // one, -0.0, and likewise the first one, 0.0, from Min below.
  EXPECT_TRUE(std::signbit(Max(minus_zero, zero)));  // ties give the first argument
  EXPECT_FALSE(std::signbit(Min(zero, minus_zero)));
  // Sign returns the magnitude of its first argument with the sign of its second. A zero of either
  // sign counts as non-negative, but any negative value, however tiny, flips the result.
  EXPECT_EQ(Sign(3.0, -0.0), 3.0);
  EXPECT_EQ(Sign(-3.0, 0.0), 3.0);
  EXPECT_EQ(Sign(3.0, -1e-300), -3.0);
  EXPECT_EQ(Sqr(-1.5), 2.25);
  EXPECT_EQ(Abs(-2.0), 2.0);
}

// One table row: a label printed when the row fails, the call to run, and the exact message text
// the call must raise.
struct ErrorCase {
  const char* routine;
  std::function<void()> call;
  const char* message;
};

TEST(MatrixRoutines, ErrorMessages) {
  // Each matrix is a list of columns. empty has no columns, no_rows has one column of length zero,
  // and wide has three columns of length two.
  const matrix empty;
  const matrix sq2 = {{1, 2}, {3, 4}};
  const matrix col3 = {{1, 2, 3}};
  const matrix no_rows = {{}};
  const matrix wide = {{1, 2}, {3, 4}, {5, 6}};
  const dvector v2 = {1, 2};
  const dvector v3 = {1, 2, 3};
  matrix out;
  dvector vout;
  ivector idx;
  dvector keys;

  // Every case must raise an Error whose text matches character for character, so any change to a
  // routine's message shows up here.
  const ErrorCase cases[] = {
      {"vec_multiply_mat, no column", [&] { MatFunc::vec_multiply_mat(v2, empty, vout); },
       "Empty matrix or vector! MatFunc::vec_multiply_mat"},
      {"vec_multiply_mat, empty vector", [&] { MatFunc::vec_multiply_mat({}, sq2, vout); },
       "Empty matrix or vector! MatFunc::vec_multiply_mat"},
      {"vec_multiply_mat, length", [&] { MatFunc::vec_multiply_mat(v3, sq2, vout); },
       "Matrix and vector size mismath! MatFunc::vec_multiply_mat"},
      {"vec_multiply_mat, no rows", [&] { MatFunc::vec_multiply_mat({1}, no_rows, vout); },
       "Illegal matrix! MatFunc::vec_multiply_mat"},
      {"vec_multiply, empty", [&] { MatFunc::vec_multiply({}, v2); },
       "Empty vector! MatFunc::vec_multiply"},
      {"vec_multiply, lengths", [&] { MatFunc::vec_multiply(v2, v3); },
       "Two vector mismatch! MatFunc::vec_multiply"},
      {"comp_product, empty", [&] { MatFunc::comp_product({}, v2, vout); },
       "Empty vector! MatFunc::comp_product"},
      {"comp_product, lengths", [&] { MatFunc::comp_product(v3, v2, vout); },
       "Two vector mismatch! MatFunc::comp_product"},
      {"At_B_A, B empty", [&] { MatFunc::At_B_A(sq2, empty, out); },
       "Empty matrix! MatFunc::At_B_A"},
      {"At_B_A, A empty", [&] { MatFunc::At_B_A(empty, sq2, out); },
       "Empty matrix! MatFunc::At_B_A"},
      {"At_B_A, B not square", [&] { MatFunc::At_B_A(col3, wide, out); },
       "B is not square matrix! MatFunc::At_B_A"},
      {"At_B_A, A rows", [&] { MatFunc::At_B_A(col3, sq2, out); },
       "The size of the two matrix mismatch! MatFunc::At_B_A"},
      {"At_B_A form, B empty", [&] { MatFunc::At_B_A(v2, empty); },
       "Empty matrix! MatFunc::At_B_A"},
      {"At_B_A form, B not square", [&] { MatFunc::At_B_A(v3, wide); },
       "B is not square matrix! MatFunc::At_B_A"},
      {"At_B_A form, length", [&] { MatFunc::At_B_A(v3, sq2); },
       "The size of matrix and vector mismatch! MatFunc::At_B_A"},
      {"At_A, no column", [&] { MatFunc::At_A(empty, out); },
       "The column number of A matrix is zero! MatFunc::At_A"},
      {"At_A, no row", [&] { MatFunc::At_A(no_rows, out); },
       "The row number of A matrix is zero! MatFunc::At_A"},
      {"coeff_X, no label", [&] { MatFunc::coeff_X({}, out); }, "Empty vector! MatFunc::coeff_X"},
      {"coeff_interaction, length", [&] { MatFunc::coeff_interaction(v3, sq2, out); },
       "The sizes of the vector and the matrix mismatch! MatFunc::coeff_interaction"},
      {"coeff_interaction, no column", [&] { MatFunc::coeff_interaction(v2, empty, out); },
       "The sizes of the vector and the matrix mismatch! MatFunc::coeff_interaction"},
      {"interact_coeff, A empty", [&] { MatFunc::interact_coeff(empty, sq2, out); },
       "Empty matrix! MatFunc::interact_coeff"},
      {"interact_coeff, B empty", [&] { MatFunc::interact_coeff(sq2, empty, out); },
       "Empty matrix! MatFunc::interact_coeff"},
      {"interact_coeff, rows", [&] { MatFunc::interact_coeff(sq2, col3, out); },
       "The two matrices mismatch! MatFunc::coeff_interaction"},
      {"MergeSort, lengths",
       [&] {
         // Two keys against one index entry trips the length check before any sorting starts.
         keys = {1, 2};
         idx = {0};
         MatFunc::MergeSort(keys, idx);
       },
       "The size of the two vector are not indentical! MatFunc::MergeSort"},
      {"multi_multiply, no matrix", [&] { mat_funcion::multi_multiply({}, out); },
       "Empty matrix! mat_funcion::multi_multiply!"},
      {"multi_multiply, no column",
       [&] {
         // A list holding an empty matrix raises a text without the trailing "!", unlike the empty
         // list in the case above.
         mat_funcion::multi_multiply({empty, sq2}, out);
       },
       "Empty matrix! mat_funcion::multi_multiply"},
      {"multi_multiply, first not square", [&] { mat_funcion::multi_multiply({col3}, out); },
       "Not square matrix! mat_funcion::multi_multiply"},
      {"multi_multiply, order differs",
       [&] {
         mat_funcion::multi_multiply({sq2, col3}, out);
       },
       "Matrices size not equal! mat_funcion::multi_multiply"},
      {"multi_multiply, ragged later factor",
       [&] {
         // The later factor's second column is shorter than its first, which breaks squareness.
         mat_funcion::multi_multiply({sq2, {{1, 0}, {1}}}, out);
       },
       "Not square matrix! mat_funcion::multi_multiply"},
      {"multi_multiply, ragged first column of later factor",
       [&] {
         // Here it is the first column of the later factor that is short, so both columns are
         // checked, not just the first.
         mat_funcion::multi_multiply({sq2, {{1}, {1, 0}}}, out);
       },
       "Not square matrix! mat_funcion::multi_multiply"},
      {"multi_multiply, ragged first factor in a chain",
       [&] {
         // A ragged first factor is rejected once a second factor follows, while on its own it is
         // copied unchecked.
         mat_funcion::multi_multiply({{{1, 0}, {1}}, sq2}, out);
       },
       "Not square matrix! mat_funcion::multi_multiply"},
      {"mat_minus_mat, both empty", [&] { function::mat_minus_mat(empty, empty, out); },
       "matrix empty! function::mat_minus_mat"},
      {"mat_minus_mat, columns", [&] { function::mat_minus_mat(sq2, wide, out); },
       "Two matrix mismatch! function::mat_plus_mat"},
      {"mat_minus_mat, rows",
       [&] {
         // Both operands have two columns but of lengths three and two, so the row check fires,
         // with the same text as the column mismatch.
         function::mat_minus_mat(sq2, {{1, 2, 3}, {4, 5, 6}}, out);
       },
       "Two matrix mismatch! function::mat_plus_mat"},
  };
  // The label is streamed into the failure output, so a broken row names its routine.
  for (const ErrorCase& c : cases) EXPECT_EQ(MessageOf(c.call), c.message) << c.routine;
}

TEST(VectorProducts, HandComputed) {
  // A has rows (1, 3) and (2, 4): columns (1, 2) and (3, 4).
  const matrix A = {{1, 2}, {3, 4}};
  dvector out = {9, 9, 9};
  // The entries of the vector weight the columns: 1·(1, 2) − 1·(3, 4) = (−2, −2). The
  // three-element output is resized to the column length.
  MatFunc::vec_multiply_mat({1, -1}, A, out);
  EXPECT_EQ(out, (dvector{-2, -2}));
  const matrix tall = {{1, 2, 3}, {4, 5, 6}};  // 3 x 2
  // 2·(1, 2, 3) + 1·(4, 5, 6) = (6, 9, 12), one entry per row of the tall matrix.
  MatFunc::vec_multiply_mat({2, 1}, tall, out);
  EXPECT_EQ(out, (dvector{6, 9, 12}));

  // 4 − 10 + 18 = 12.
  EXPECT_EQ(MatFunc::vec_multiply({1, 2, 3}, {4, -5, 6}), 12.0);

  dvector v = {1, -2, 3};
  MatFunc::comp_product(v, v, out);
  EXPECT_EQ(out, (dvector{1, 4, 9}));
  // The output may alias an input, since each element is read before it is written.
  MatFunc::comp_product(v, v, v);  // in place as well
  EXPECT_EQ(v, (dvector{1, 4, 9}));
}

TEST(CrossProducts, AtBAOnSmallMatrices) {
  // A (3 x 2) has rows (1, 0), (1, 1), (0, 2); B = diag(1, 2, 3) with B(0, 2) = B(2, 0) = 1.
  const matrix A = {{1, 1, 0}, {0, 1, 2}};
  const matrix B = {{1, 0, 1}, {0, 2, 0}, {1, 0, 3}};
  // A' B has rows (1, 2, 1) and (2, 2, 6); A' B A = [[3, 4], [4, 14]].
  matrix out;
  MatFunc::At_B_A(A, B, out);
  EXPECT_EQ(out, (matrix{{3, 4}, {4, 14}}));

  // Quadratic forms a' B a.
  EXPECT_EQ(MatFunc::At_B_A(dvector{1, 1, 0}, B), 3.0);
  // B·(0, 1, 2) = (2, 2, 6), and its dot product with (0, 1, 2) is 2 + 12 = 14, the lower-right
  // entry above.
  EXPECT_EQ(MatFunc::At_B_A(dvector{0, 1, 2}, B), 14.0);
  // B·(1, 0, 1) = (2, 0, 4), and 2 + 4 = 6.
  EXPECT_EQ(MatFunc::At_B_A(dvector{1, 0, 1}, B), 6.0);
}

TEST(CrossProducts, AtBAOfNonSymmetricBIsMirroredLowerTriangle) {
  // With B non-symmetric only the triangle r <= i is computed: entry (0, 1) of A' B A is
  // copied to (1, 0). A = I (2 x 2), B with columns (1, 2) and (3, 4): A' B A = B, whose
  // element (0, 1) is 3.
  const matrix A = {{1, 0}, {0, 1}};
  const matrix B = {{1, 2}, {3, 4}};
  matrix out;
  MatFunc::At_B_A(A, B, out);
  // Entry (1, 0) of B, 2, is lost; the mirrored 3 stands in both off-diagonal places.
  EXPECT_EQ(out, (matrix{{1, 3}, {3, 4}}));
}

TEST(CrossProducts, AtA) {
  const matrix A = {{1, 1, 0}, {0, 1, 2}, {1, 0, 1}};
  matrix out = {{7}};
  // Each entry is a dot product of two columns, for example (1, 1, 0)·(0, 1, 2) = 1 and (0, 1,
  // 2)·(0, 1, 2) = 5. The 1×1 output given in is replaced by the 3×3 result.
  MatFunc::At_A(A, out);
  EXPECT_EQ(out, (matrix{{2, 1, 1}, {1, 5, 2}, {1, 2, 2}}));
}

TEST(DesignCoding, CoeffXLevelsInOrderOfFirstAppearance) {
  matrix out;
  // One indicator column per distinct label, in order of first appearance. "b" comes first, so its
  // column (1, 0, 1) leads.
  MatFunc::coeff_X({"b", "a", "b"}, out);
  EXPECT_EQ(out, (matrix{{1, 0, 1}, {0, 1, 0}}));
  MatFunc::coeff_X({"E1", "e1", "E1", "E2"}, out);  // case-sensitive levels
  EXPECT_EQ(out, (matrix{{1, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}));
  // A single level yields one column of ones.
  MatFunc::coeff_X({"x", "x"}, out);
  EXPECT_EQ(out, (matrix{{1, 1}}));
}

TEST(DesignCoding, CoeffInteraction) {
  matrix out = {{5}, {5}, {5}, {5}};
  // Each column is multiplied element by element with the vector: (1, 0, 1)·(1, 2, 3) = (1, 0, 3)
  // and (2, 2, 2)·(1, 2, 3) = (2, 4, 6). The four columns given in are replaced by two.
  MatFunc::coeff_interaction({1, 2, 3}, {{1, 0, 1}, {2, 2, 2}}, out);
  EXPECT_EQ(out, (matrix{{1, 0, 3}, {2, 4, 6}}));
}

TEST(DesignCoding, InteractCoeffOrder) {
  // A: environment columns, B: QTL columns; each B column meets every A column in turn.
  const matrix A = {{1, 0}, {0, 1}};
  const matrix B = {{2, 3}, {5, 7}, {11, 13}};
  matrix out;
  MatFunc::interact_coeff(A, B, out);
  // Three B columns times two A columns give six. For instance, (2, 3) with A's first column (1,
  // 0) gives (2, 0), and with its second gives (0, 3).
  const matrix expected = {{2, 0}, {0, 3}, {5, 0}, {0, 7}, {11, 0}, {0, 13}};
  EXPECT_EQ(out, expected);
}

TEST(MultiMultiply, ChainIsLaterTimesEarlier) {
  const matrix M0 = {{1, 0}, {1, 1}};
  const matrix M1 = {{2, 0}, {0, 1}};
  matrix out;
  mat_funcion::multi_multiply({M0, M1}, out);
  EXPECT_EQ(out, (matrix{{2, 0}, {2, 1}}));  // M1 M0, not M0 M1 = {{2, 0}, {1, 1}}

  // Three factors: M2 M1 M0 with M2 the swap of rows.
  const matrix M2 = {{0, 1}, {1, 0}};
  mat_funcion::multi_multiply({M0, M1, M2}, out);
  EXPECT_EQ(out, (matrix{{0, 2}, {1, 2}}));
}

TEST(MultiMultiply, SingleMatrixIsCopiedUnchecked) {
  // The checks of the chain are skipped when the list has only one matrix, so even a ragged one
  // comes back as it was.
  const matrix ragged = {{1, 2}, {3}};
  matrix out;
  mat_funcion::multi_multiply({ragged}, out);
  EXPECT_EQ(out, ragged);
}

TEST(MergeSort, StableAndCarriesIndex) {
  dvector keys = {3, 1, 2, 1};
  ivector index = {0, 1, 2, 3};
  // Index moves with its key. The two keys 1 keep their original order, positions 1 then 3, which
  // shows the sort is stable.
  MatFunc::MergeSort(keys, index);
  EXPECT_EQ(keys, (dvector{1, 1, 2, 3}));
  EXPECT_EQ(index, (ivector{1, 3, 2, 0}));

  dvector none;
  ivector no_index;
  // Empty inputs are accepted and come back empty without an error.
  MatFunc::MergeSort(none, no_index);
  EXPECT_TRUE(none.empty());
}

TEST(MergeSort, LengthsAcrossPassWidths) {
  // Every length from 1 to 70 exercises the runs without partner of both passes of a
  // round; keys repeat so that stability shows in the index.
  for (int n = 1; n <= 70; ++n) {
    dvector keys(n);
    ivector index(n);
    for (int i = 0; i < n; ++i) {
      // The keys take only the values 0 to 6, so most lengths hold repeats that test stability.
      keys[i] = static_cast<double>((i * 37 + 11) % 7);
      index[i] = i;
    }
    MatFunc::MergeSort(keys, index);
    for (int i = 1; i < n; ++i) {
      ASSERT_LE(keys[i - 1], keys[i]) << "n = " << n;
      if (keys[i - 1] == keys[i]) {
        // For equal keys, the carried index must rise, so no tie was swapped.
        ASSERT_LT(index[i - 1], index[i]) << "n = " << n;
      }
    }
    for (int i = 0; i < n; ++i) {
      // Recomputing each key from its carried index proves the index still names the record that
      // key came from.
      ASSERT_EQ(keys[i], static_cast<double>((index[i] * 37 + 11) % 7)) << "n = " << n;
    }
  }
}

TEST(MatMinusMat, EmptyOperandsAndDifference) {
  const matrix B = {{1, -2}, {3, 0}};
  matrix out = {{9}};
  // An empty first operand acts as zero, so the result is −B. An empty second operand returns B,
  // and only two empty operands raise an error.
  function::mat_minus_mat({}, B, out);
  EXPECT_EQ(out, (matrix{{-1, 2}, {-3, 0}}));
  function::mat_minus_mat(B, {}, out);
  EXPECT_EQ(out, B);
  // Column by column: (5, 5) − (1, −2) = (4, 7) and (5, 5) − (3, 0) = (2, 5).
  function::mat_minus_mat({{5, 5}, {5, 5}}, B, out);
  EXPECT_EQ(out, (matrix{{4, 7}, {2, 5}}));
}

}  // namespace
