// Tests of the founder-allele genotype classes: the founder transition tables of the six
// multiway populations, class frequencies and their merging by parent groups.
#include <gtest/gtest.h>

#include <memory>

#include "multiway_fixture.h"
#include "population/data_dh4.h"
#include "population/data_if2ri4.h"
#include "population/data_ri4.h"
#include "population/data_ri4_sib.h"
#include "population/data_ri8.h"
#include "population/data_ri8_sib.h"

namespace {

// One multiway population under test, with its number of founders n and the entries expected in
// its founder rows at r = 0.5.
struct FounderCase {
  const char* name;
  std::shared_ptr<data_MT_Allele> pop;
  int n;
  // Founder block at r = 0.5: same founder, partner, any other.
  double same, partner, other;
};

// Builds new populations on each call, each with an empty int vector. The expected entries are 1/n
// at r = 0.5, so every founder is equally likely to be reached whatever its relation to the
// starting one.
std::vector<FounderCase> Cases() {
  return {
      {"DH4", std::make_shared<data_DH4>(FileDialect::own, PopCode(0), std::vector<int>{}), 4, 0.25, 0.25, 0.25},
      {"RI4", std::make_shared<data_RI4>(FileDialect::own, PopCode(1), std::vector<int>{}), 4, 0.25, 0.25, 0.25},
      {"RI4_sib", std::make_shared<data_RI4_sib>(FileDialect::own, PopCode(1), std::vector<int>{}), 4, 0.25, 0.25, 0.25},
      {"RI8", std::make_shared<data_RI8>(FileDialect::own, PopCode(1), std::vector<int>{}), 8, 0.125, 0.125, 0.125},
      {"RI8_sib", std::make_shared<data_RI8_sib>(FileDialect::own, PopCode(1), std::vector<int>{}), 8, 0.125, 0.125, 0.125},
  };
}

}  // namespace

TEST(FounderClasses, TablesAtNoAndFreeRecombination) {
  for (const FounderCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Classes are the n founder homozygotes followed by the n(n-1)/2 founder pairs: 4 + 6 = 10 for
    // four founders, 8 + 28 = 36 for eight. Founder rows are the first n rows.
    const int K = c.n + c.n * (c.n - 1) / 2;
    matrix M;
    // At r = 0 nothing recombines, so each founder row must be exactly a unit row. EXPECT_EQ is
    // used because these entries should be exact 0s and 1s, not merely close.
    c.pop->GenoTransMat(M, 0.0, 0, -1);
    ASSERT_EQ(static_cast<int>(M.size()), K);
    for (int i = 0; i < c.n; ++i) {
      for (int j = 0; j < K; ++j) EXPECT_EQ(M[i][j], i == j ? 1.0 : 0.0);
    }
    c.pop->GenoTransMat(M, 0.5, 0, -1);
    for (int i = 0; i < c.n; ++i) {
      EXPECT_DOUBLE_EQ(M[i][i], c.same);
      // i ^ 1 pairs founders 0-1, 2-3, 4-5, …, so it picks the partner of i. (i + 2) % n picks a
      // founder outside that pair, for example 2 for founder 0 and 0 for founder 2 when n = 4.
      EXPECT_DOUBLE_EQ(M[i][i ^ 1], c.partner);
      EXPECT_DOUBLE_EQ(M[i][(i + 2) % c.n], c.other);
    }
    // Every founder row is a distribution at any r; heterozygous rows stay empty.
    c.pop->GenoTransMat(M, 0.137, 0, -1);
    // The rows from n up are heterozygous classes. In these populations they carry no mass, so
    // their sums must be 0 rather than 1.
    for (int i = 0; i < K; ++i) {
      double sum = 0.0;
      for (double v : M[i]) sum += v;
      EXPECT_NEAR(sum, i < c.n ? 1.0 : 0.0, 1e-15);
    }
  }
}

// At r = 0.1 the partner entries are 0.81/1.2 = 0.675 and 0.09/1.2 = 0.075. Each of the six
// founders outside the pair gets 0.1/2.4 ≈ 0.0417, and 0.675 + 0.075 + 6 × 0.0417 = 1, so row 4 is
// a full distribution.
TEST(FounderClasses, EightWayPartnerTermsByHand) {
  data_RI8 pop(FileDialect::own, PopCode::RI, {});
  const double r = 0.1;
  matrix M;
  pop.GenoTransMat(M, r, 0, -1);
  EXPECT_DOUBLE_EQ(M[4][4], 0.9 * 0.9 / 1.2);
  EXPECT_DOUBLE_EQ(M[4][5], 0.1 * 0.9 / 1.2);
  // The partner term is the same in both directions, from founder 4 to 5 and from 5 to 4.
  EXPECT_DOUBLE_EQ(M[5][4], 0.1 * 0.9 / 1.2);
  EXPECT_DOUBLE_EQ(M[4][6], 0.1 / 2.4);
}

// Pairs of alleles moving independently: p = (1-r)/(1+2r), q = r/(1+2r).
TEST(FounderClasses, IntercrossOfLinesMovesEachAllele) {
  data_IF2RI4 pop(FileDialect::own, PopCode::IF2RI, {});
  // 1 + 2r = 1.4, so p ≈ 0.571 and q ≈ 0.143. Since p + 3q = 1, each allele either stays (p) or
  // moves to one of the three other founders (q each).
  const double r = 0.2, p = 0.8 / 1.4, q = 0.2 / 1.4;
  matrix M;
  pop.GenoTransMat(M, r, 0, -1);
  const int c01 = pop.ClassOf(0, 1), c02 = pop.ClassOf(0, 2), c12 = pop.ClassOf(1, 2),
            c23 = pop.ClassOf(2, 3);
  // From homozygote 0: both alleles stay (p²), both move to founder 1 (q²), one stays and one
  // moves to 1 in either order (2pq), or they move to 1 and 2 (2q²).
  EXPECT_DOUBLE_EQ(M[0][0], p * p);
  EXPECT_DOUBLE_EQ(M[0][1], q * q);
  EXPECT_DOUBLE_EQ(M[0][c01], 2 * p * q);
  EXPECT_DOUBLE_EQ(M[0][c12], 2 * q * q);
  // From the pair (0,1): reaching homozygote 0 needs the allele at 0 to stay and the allele at 1
  // to move to 0 (pq). The pair is kept if both stay or both swap (p² + q²). Reaching (0,2) needs
  // 1→2 with 0 staying, or 0→2 with 1→0, which gives q(p + q).
  EXPECT_DOUBLE_EQ(M[c01][0], p * q);
  EXPECT_DOUBLE_EQ(M[c01][2], q * q);
  EXPECT_DOUBLE_EQ(M[c01][c01], p * p + q * q);
  EXPECT_DOUBLE_EQ(M[c01][c02], q * (p + q));
  EXPECT_DOUBLE_EQ(M[c01][c23], 2 * q * q);
  // Unlike the inbred tables, every row here, heterozygous ones included, is a distribution.
  for (const auto& row : M) {
    double sum = 0.0;
    for (double v : row) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-15);
  }
  pop.GenoTransMat(M, 0.0, 0, -1);
  // Four founders give 4 + 6 = 10 classes, all exactly unit rows at r = 0.
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) EXPECT_EQ(M[x][y], x == y ? 1.0 : 0.0);
  }
}

TEST(FounderClasses, FrequenciesMergedByParentGroups) {
  MultiwayFixture<data_RI4> inbred(true, "ABCD", "/");
  inbred.Load({{0.0, 10.0}}, {{"A/A", "AB"}});
  std::vector<double> f;
  // RI4 spreads frequency evenly over the four founder classes (0.25 each) and gives the six pair
  // classes none.
  inbred.CalcuClassFreq(0, -1, f);
  EXPECT_EQ(f, (std::vector<double>{0.25, 0.25, 0.25, 0.25, 0, 0, 0, 0, 0, 0}));

  MultiwayFixture<data_IF2RI4> outbred(false, "ABCD", "/");
  // The one-piece token "AB" at marker 1 groups parents 0 and 1 there.
  outbred.Load({{0.0, 10.0}}, {{"A/B", "AB/C"}});
  outbred.CalcuClassFreq(0, -1, f);
  // The outbred population gives each founder class 1/16 and each pair class 1/8: 4/16 + 6/8 = 1.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(f[x], x < 4 ? 1.0 / 16 : 1.0 / 8);
  // Merging parents 0 and 1 at marker 1 adds classes 1 and (0,1) into class 0, giving 1/16 + 1/16
  // + 1/8, and empties the merged classes. (1,2) joins (0,2), giving 2/8. The total is 0.25 + 1/16
  // + 1/16 + 2/8 + 2/8 + 1/8 = 1.
  outbred.CalcuGenoFreq(0, 1);
  f = outbred.GenoFreq();
  EXPECT_DOUBLE_EQ(f[0], 1.0 / 16 + 1.0 / 16 + 1.0 / 8);
  EXPECT_EQ(f[1], 0.0);
  EXPECT_EQ(f[outbred.ClassOf(0, 1)], 0.0);
  EXPECT_DOUBLE_EQ(f[outbred.ClassOf(0, 2)], 2.0 / 8);
  EXPECT_DOUBLE_EQ(f[outbred.ClassOf(0, 3)], 2.0 / 8);
  double sum = 0.0;
  for (double v : f) sum += v;
  EXPECT_DOUBLE_EQ(sum, 1.0);
}

TEST(FounderClasses, MergedRowsAndObservedColumns) {
  // With an empty separator the code "AB" is read as one token that groups parents 0 and 1.
  MultiwayFixture<data_RI4> pop(true, "ABCD", "");
  pop.Load({{0.0, 10.0}}, {{"AB", "D"}, {"A", "."}});
  matrix plain, merged;
  pop.GenoTransMat(plain, 0.1, 0, -1);
  // With 0 in place of -1 as the last argument, merged row 0 is the mean of founder rows 0 and 1,
  // and row 1 is cleared.
  pop.GenoTransMat(merged, 0.1, 0, 0);
  for (int y = 0; y < 10; ++y) {
    EXPECT_DOUBLE_EQ(merged[0][y], 0.5 * (plain[0][y] + plain[1][y]));
    EXPECT_EQ(merged[1][y], 0.0);
  }
  // Missing at the marker: the whole matrix; founder 3 observed: only its column.
  matrix step;
  // One call reads a marker code of "." and one reads "D". The missing code leaves the transition
  // matrix unchanged, while the observed founder 3 keeps only column 3.
  pop.TransMatMT(step, 0, 1, 0.1, -1, 1);
  EXPECT_EQ(step, plain);
  pop.TransMatMT(step, 0, 0, 0.1, -1, 1);
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) EXPECT_EQ(step[x][y], y == 3 ? plain[x][y] : 0.0);
  }
}
