// Tests of the multiway genotype probabilities and coefficients: probabilities that sum to 1
// along a chromosome, parent-allele coefficients against a hand computation, dominance
// weights, and the coefficients at markers with parent groups.
#include <gtest/gtest.h>

#include "multiway_fixture.h"
#include "numerics/genetic_map.h"
#include "population/data_if2ri4.h"
#include "population/data_ri4.h"
#include "population/data_ri8.h"

TEST(MultiwayProb, ProbabilitiesSumToOneAtEveryTestPoint) {
  MultiwayFixture<data_RI8> pop(true, "ABCDEFGH", "");
  pop.Load({{0.0, 12.0, 7.0, 20.0}, {0.0, 15.0}}, {{"A", ".", "C", "H", "B", "B"},
                                                   {".", "EF", "E", ".", ".", "D"},
                                                   {"G", "G", ".", "A", "C", "."}});
  std::vector<double> p;
  for (int ind = 0; ind < 3; ++ind) {
    for (int c = 0; c < 2; ++c) {
      const int mks = c == 0 ? 4 : 2;
      for (int left = 0; left + 1 < mks; ++left) {
        const double length = c == 0 ? (left == 0 ? 12.0 : left == 1 ? 7.0 : 20.0) : 15.0;
        for (double x = 0.0; x < length; x += 1.0) {
          const double rL = GenetFunc::r(x), rR = GenetFunc::r(length - x);
          pop.CalcuGenoFreq(c, IsEqual(x, 0.0) ? left : -1);
          pop.calcu_pk_MT(p, ind, c, left, left + 1, rL, rR, IsEqual(x, 0.0) ? left : -1);
          double sum = 0.0;
          for (double v : p) sum += v;
          EXPECT_NEAR(sum, 1.0, 1e-12) << "ind " << ind << " chr " << c << " at " << x;
        }
      }
    }
  }
}

// Lines typed A at the left and C at the right marker, the position midway: the class
// probabilities are proportional to T(x, A) T(x, C) with T the selfing transition.
TEST(MultiwayProb, AlleleCoefficientsOfAPositionByHand) {
  MultiwayFixture<data_RI4> pop(true, "ABCD", "");
  pop.Load({{0.0, 10.0}}, {{"A", "C"}});
  const double r = GenetFunc::r(5.0);
  const double keep = (1 - r) / (1 + 2 * r), move = r / (1 + 2 * r);
  const double total = 2 * keep * move + 2 * move * move;
  matrix out;
  pop.PosCoeffAMT(out, 0, 0, 0, r, r);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_NEAR(out[0][0], keep * move / total, 1e-14);
  EXPECT_NEAR(out[1][0], move * move / total, 1e-14);
  EXPECT_NEAR(out[2][0], keep * move / total, 1e-14);
  EXPECT_NEAR(out[3][0], move * move / total, 1e-14);
  // Before the first marker there is no left walk; on the left marker its genotype decides.
  pop.PosCoeffAMT(out, 0, 0, -1, r, r);
  EXPECT_NEAR(out[0][0], keep / (keep + 3 * move), 1e-14);
  pop.PosCoeffAMT(out, 0, 0, 0, 0.0, GenetFunc::r(10.0));
  EXPECT_EQ(out[0][0], 1.0);
  EXPECT_EQ(out[2][0], 0.0);
  // Inbred lines have no heterozygous rows.
  pop.PosCoeffDMT(out, 0, 0, 0, r, r);
  EXPECT_TRUE(out.empty());
}

TEST(MultiwayProb, HeterozygoteCoefficientsAtAMarker) {
  MultiwayFixture<data_IF2RI4> pop(false, "ABCD", "/");
  pop.Load({{0.0, 10.0}}, {{"A/B", "C/C"}, {"D/D", "B/C"}});
  std::vector<matrix> a, d;
  pop.MkCoeffAMT(0, a);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(a[0].size(), 4u);
  EXPECT_EQ(a[0][0][0], 0.5);
  EXPECT_EQ(a[0][1][0], 0.5);
  EXPECT_EQ(a[0][3][1], 1.0);
  pop.MkCoeffDMT(0, d);
  ASSERT_EQ(d[0].size(), 6u);
  const double w = 2.0 / 16;
  EXPECT_DOUBLE_EQ(d[0][0][0], 1.0 + w);  // class (0,1)
  for (int h = 1; h < 6; ++h) EXPECT_DOUBLE_EQ(d[0][h][0], w);
  EXPECT_DOUBLE_EQ(d[1][pop.ClassOf(1, 2) - 4][1], 1.0 + w);
}

TEST(MultiwayProb, GroupedParentsShareOneRow) {
  MultiwayFixture<data_RI4> pop(true, "ABCD", "");
  pop.Load({{0.0, 10.0}, {0.0}}, {{"A", "AB", "C"}, {"B", "D", "."}});
  std::vector<matrix> a;
  pop.MkCoeffAMT(0, a);
  ASSERT_EQ(a[1].size(), 3u);  // parents 0, 2, 3
  EXPECT_EQ(a[1][0][0], 1.0);
  // Every record's allele shares sum to 1, also where the marker is missing.
  for (const matrix& block : a) {
    for (size_t rec = 0; rec < 2; ++rec) {
      double sum = 0.0;
      for (const auto& row : block) sum += row[rec];
      EXPECT_NEAR(sum, 1.0, 1e-12);
    }
  }
  std::vector<std::vector<int>> groups;
  pop.ParentGrp(groups, 0, 1);
  EXPECT_EQ(groups, (std::vector<std::vector<int>>{{0, 1}, {2}, {3}}));
}

TEST(MultiwayProb, HeterozygoteWeightsFollowTheGroups) {
  MultiwayFixture<data_IF2RI4> pop(false, "ABCD", "/");
  pop.Load({{0.0}}, {{"AB/C"}});
  std::vector<double> weights;
  pop.HetWeightsAt(0, 0, weights);
  const double w = 2.0 / 16;
  // (1,2) and (1,3) move to (0,2) and (0,3); (0,1) weighs nothing.
  EXPECT_EQ(weights, (std::vector<double>{0.0, 2 * w, 2 * w, 0.0, 0.0, w}));
}
