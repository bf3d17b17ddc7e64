// The register-blocked cross products of columns with grouped responses and the pair
// permutation test built on them: every sum the same bits as the plain single-response sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "numerics/hend3.h"
#include "numerics/hend3_permu.h"
#include "scan/permutation_f_test.h"
#include "scan/response_cross_products.h"

namespace {

using ResponseCrossProducts::Index;
using ResponseCrossProducts::kGroup;

// Values with all sorts of magnitudes and signs, so that a change of summation order shows.
double RandomValue(std::mt19937& gen) {
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-12, 12);
  return std::ldexp(mantissa(gen), exponent(gen));
}

// The plain sum x_0 y_0 + x_1 y_1 + ... from the first record upward.
double PlainCrossProduct(const dvector& x, const dvector& y) {
  double sum = 0.0;
  for (std::size_t rec = 0; rec < x.size(); ++rec) sum += x[rec] * y[rec];
  return sum;
}

// Records around the record chunk of the kernel (256), columns around its block of four,
// responses around a group of eight.
TEST(ResponseCrossProducts, SameBitsAsThePlainSum) {
  struct Case {
    int records, columns, responses;
  };
  const Case cases[] = {{1, 1, 1},    {3, 5, 7},   {17, 4, 8},   {255, 3, 9}, {256, 2, 16},
                        {257, 9, 17}, {513, 6, 1}, {600, 8, 25}, {90, 7, 64}, {1000, 13, 3}};
  std::mt19937 gen(20261219);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.records << " records, " << c.columns << " columns, "
                                    << c.responses << " responses");
    const int groups = ResponseCrossProducts::Groups(c.responses);
    ASSERT_GE(groups * kGroup, c.responses);
    ASSERT_LT(groups * kGroup - c.responses, kGroup);
    matrix columns(c.columns, dvector(c.records));
    for (dvector& column : columns) {
      for (double& x : column) x = RandomValue(gen);
    }
    matrix responses(c.responses, dvector(c.records));
    dvector grouped(static_cast<std::size_t>(groups) * kGroup * c.records, 0.0);
    for (int k = 0; k < c.responses; ++k) {
      for (int rec = 0; rec < c.records; ++rec) {
        responses[k][rec] = RandomValue(gen);
        grouped[Index(c.records, rec, k)] = responses[k][rec];
      }
    }
    std::vector<const double*> pointers;
    for (const dvector& column : columns) pointers.push_back(column.data());
    const std::size_t row = static_cast<std::size_t>(groups) * kGroup;
    // Stale values in the output must not leak into the sums.
    dvector sums(c.columns * row, 99.0);
    ResponseCrossProducts::Compute(pointers.data(), c.columns, grouped.data(), c.records, groups,
                                   sums.data());
    for (int col = 0; col < c.columns; ++col) {
      for (int k = 0; k < c.responses; ++k) {
        EXPECT_EQ(sums[col * row + k], PlainCrossProduct(columns[col], responses[k]))
            << "column " << col << ", response " << k;
      }
      for (std::size_t k = c.responses; k < row; ++k) EXPECT_EQ(sums[col * row + k], 0.0);
    }
  }
}

// The reductions of blocks of one to nine columns for 1 to 17 responses: the quadratic form of
// every response is the bits of MatFunc::At_B_A.
TEST(ResponseCrossProducts, ReductionsAreThoseOfTheQuadraticForm) {
  std::mt19937 gen(20261221);
  for (int p = 1; p <= 9; ++p) {
    for (int responses : {1, 8, 17}) {
      const int groups = ResponseCrossProducts::Groups(responses);
      const std::size_t row = static_cast<std::size_t>(groups) * kGroup;
      matrix B(p, dvector(p));
      for (dvector& column : B) {
        for (double& value : column) value = RandomValue(gen);
      }
      matrix rows(p, dvector(row, 0.0));
      for (dvector& xty : rows) {
        for (int k = 0; k < responses; ++k) xty[k] = RandomValue(gen);
      }
      std::vector<const double*> pointers;
      for (const dvector& xty : rows) pointers.push_back(xty.data());
      dvector R(row, 99.0);
      ResponseCrossProducts::Reductions(pointers.data(), B, groups, R.data());
      for (int k = 0; k < responses; ++k) {
        dvector a(p);
        for (int c = 0; c < p; ++c) a[c] = rows[c][k];
        EXPECT_EQ(R[k], MatFunc::At_B_A(a, B)) << p << " columns, response " << k;
      }
    }
  }
}

// A diagonal of pair blocks whose second column is the first column of the next block, tested
// in batches of several sizes: the F values are those of the Henderson III permutation test of
// each block alone, and each shared column is summed once.
TEST(PermutationFTest, SharedColumnsGiveTheSameBits) {
  const int n = 61;
  const int permutations = 10;
  std::mt19937 gen(20261220);
  dvector y(n);
  for (double& value : y) value = RandomValue(gen);
  matrix mean(1, dvector(n, 1.0));
  std::vector<ivector> orders(permutations, ivector(n));
  for (ivector& order : orders) {
    for (int rec = 0; rec < n; ++rec) order[rec] = rec;
    std::shuffle(order.begin(), order.end(), gen);
  }
  // Marker-product columns L_0, L_1, ...; block b holds L_b and L_(b + 1), and block 5 also a
  // column of its own, so that it shares one column with each neighbour.
  const int blocks_num = 9;
  matrix markers(blocks_num + 1, dvector(n));
  for (dvector& column : markers) {
    for (double& x : column)
      x = static_cast<double>(std::uniform_int_distribution<int>(-1, 1)(gen));
  }
  std::vector<matrix> blocks(blocks_num);
  for (int b = 0; b < blocks_num; ++b) blocks[b] = {markers[b], markers[b + 1]};
  blocks[5].insert(blocks[5].begin() + 1, dvector(n));
  for (double& x : blocks[5][1]) x = RandomValue(gen);

  Hend3_ST background;
  background.init(y);
  background.CalcuYtY();
  background.PushBackX(mean);
  const PermutationFTest permuted(background, y, orders);
  ASSERT_EQ(permuted.Responses(), permutations + 1);

  // Each block alone by the Henderson III permutation test.
  Hend3_Permu_ST direct(permutations);
  direct.init(y);
  direct.CalcuYtY();
  direct.PushBackX(mean);
  direct.SetPermu(orders);
  std::vector<dvector> expected(blocks_num);
  dvector expected_df1(blocks_num), expected_df2(blocks_num);
  for (int b = 0; b < blocks_num; ++b) {
    direct.FValueAll(blocks[b], expected[b]);
    direct.GetDF(&expected_df1[b], &expected_df2[b]);
  }

  for (int batch : {1, 2, 4, 9}) {
    SCOPED_TRACE(testing::Message() << "batches of " << batch);
    PermutationFTest::Workspace work;
    std::vector<matrix> batch_blocks(batch);
    std::vector<dvector> F(batch);
    dvector df1(batch), df2(batch);
    for (int first = 0; first < blocks_num; first += batch) {
      const int count = std::min(batch, blocks_num - first);
      for (int b = 0; b < count; ++b) batch_blocks[b] = blocks[first + b];
      permuted.FValues(batch_blocks, count, work, F, df1, df2);
      for (int b = 0; b < count; ++b) {
        EXPECT_EQ(F[b], expected[first + b]) << "block " << first + b;
        EXPECT_EQ(df1[b], expected_df1[first + b]);
        EXPECT_EQ(df2[b], expected_df2[first + b]);
      }
    }
    // L_0 ... L_9 and the own column of block 5.
    EXPECT_EQ(work.summed_columns, blocks_num + 2);
  }
}

// One test object rebuilt for another trait and other permutation orders, its workspace kept:
// the F values are those of a test object built afresh, also for the first block of a batch,
// whose columns equal those of the block carried over from the previous responses (its sums
// must not be carried over to the new responses).
TEST(PermutationFTest, RebuiltResponsesGiveTheBitsOfFreshOnes) {
  const int permutations = 13;
  std::mt19937 gen(20261221);
  auto orders_of = [&](int n) {
    std::vector<ivector> orders(permutations, ivector(n));
    for (ivector& order : orders) {
      for (int rec = 0; rec < n; ++rec) order[rec] = rec;
      std::shuffle(order.begin(), order.end(), gen);
    }
    return orders;
  };
  PermutationFTest rebuilt;
  PermutationFTest::Workspace work;
  // The second trait has fewer records than the first: the storage shrinks in place.
  for (int n : {47, 47, 33}) {
    SCOPED_TRACE(testing::Message() << n << " records");
    dvector y(n);
    for (double& value : y) value = RandomValue(gen);
    const matrix mean(1, dvector(n, 1.0));
    const std::vector<ivector> orders = orders_of(n);
    // A marker column that is the same for every build of n records, first in block 0 and
    // last in block 1 (which is carried from one batch to the next).
    std::mt19937 marker_gen(static_cast<unsigned>(n));
    dvector marker(n);
    for (double& x : marker) x = static_cast<double>(std::uniform_int_distribution<int>(-1, 1)(marker_gen));
    dvector own_0(n), own_1(n);
    for (double& x : own_0) x = RandomValue(gen);
    for (double& x : own_1) x = RandomValue(gen);
    const std::vector<matrix> blocks = {{marker, own_0}, {own_1, marker}};
    Hend3_ST background;
    background.init(y);
    background.CalcuYtY();
    background.PushBackX(mean);
    rebuilt.Build(background, y, orders);
    const PermutationFTest fresh(background, y, orders);
    PermutationFTest::Workspace fresh_work;
    std::vector<dvector> F(2), expected(2);
    dvector df1(2), df2(2), expected_df1(2), expected_df2(2);
    rebuilt.FValues(blocks, 2, work, F, df1, df2);
    fresh.FValues(blocks, 2, fresh_work, expected, expected_df1, expected_df2);
    EXPECT_EQ(F, expected);
    EXPECT_EQ(df1, expected_df1);
    EXPECT_EQ(df2, expected_df2);
  }
}

}  // namespace
