// Joint Henderson III tests of several traits: a hand-computed two-trait case, the agreement
// with the single-trait test for one trait, Rao's degrees of freedom, degenerate blocks, the
// permutation form and the exact failure texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "numerics/hend3.h"
#include "numerics/hend3_mv.h"

namespace {

const matrix kOnes = {{1, 1, 1, 1, 1, 1}};
const matrix kX = {{1, 2, 3, 4, 5, 6}};
const matrix kY = {{2, 1, 4, 3, 6, 5}, {1, 3, 2, 5, 4, 6}};

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

void FitMean(Hend3_ST& h, const matrix& Y) {
  h.init(Y);
  h.CalcuYtY();
  h.PushBackX(kOnes);
  h.FitBase();
}

// Centred sums of squares and products: S11 = S22 = 17.5, S12 = 8.5, Sxx = 17.5, Sx1 = 14.5,
// Sx2 = 15.5. |E0| = 17.5^2 - 8.5^2 = 234; 17.5 E1 = [[96, -76], [-76, 66]], so
// |E1| = 560 / 17.5^2 and lambda = 560 / (17.5^2 * 234). With k = 2 and q = 1: s = 1,
// w = nu_E - 1 = 3, 2u = 0, F = 3 (1 - lambda) / (2 lambda) = 1.5 (127.96875 - 1).
TEST(Hend3MV, TwoTraitsOneCovariateMatchHandComputation) {
  Hend3_MV h;
  FitMean(h, kY);
  double F = 0.0;
  const double p = h.FTest(kX, &F, true);
  EXPECT_NEAR(F, 190.453125, 1e-9);
  double df1 = 0.0, df2 = 0.0;
  h.GetDF(&df1, &df2);
  EXPECT_EQ(df1, 2.0);
  EXPECT_EQ(df2, 3.0);
  EXPECT_GT(p, 0.0);
  EXPECT_LT(p, 1e-3);

  matrix fitted, residual;
  h.CalcuSSCP(fitted, residual);  // the base model: the mean
  EXPECT_NEAR(residual[0][0], 17.5, 1e-12);
  EXPECT_NEAR(residual[0][1], 8.5, 1e-12);
  EXPECT_NEAR(residual[1][1], 17.5, 1e-12);
  EXPECT_NEAR(fitted[0][1], 6 * 3.5 * 3.5, 1e-12);
}

// F of block against the observed residual responses of Y under the mean (the permutation form
// without permutations).
double ObservedResidualF(const matrix& Y, const matrix& block) {
  Hend3_Permu_MV h(0);
  h.init(Y);
  h.CalcuYtY();
  h.PushBackX(kOnes);
  h.SetPermu({});
  dvector F;
  h.FValueAll(block, F);
  EXPECT_EQ(F.size(), 1u);
  return F.empty() ? -1.0 : F[0];
}

// Two traits measured from other origins (large means beside a spread of a few units): the
// joint test and the permutation form's observed set are those of the unshifted traits.
TEST(Hend3MV, FTestDoesNotDependOnTheTraitsOrigins) {
  Hend3_MV plain;
  FitMean(plain, kY);
  double F0 = 0.0;
  plain.FTest(kX, &F0, false);
  const double F0_residual = ObservedResidualF(kY, kX);
  for (double shift : {1e3, 1e6, 1e9}) {
    SCOPED_TRACE(shift);
    matrix Y = kY;
    for (double& v : Y[0]) v += shift;
    for (double& v : Y[1]) v -= 2 * shift;
    Hend3_MV h;
    FitMean(h, Y);
    double F = 0.0;
    h.FTest(kX, &F, false);
    EXPECT_NEAR(F, F0, 1e-12 * F0);
    EXPECT_NEAR(ObservedResidualF(Y, kX), F0_residual, 1e-12 * F0_residual);
  }
}

TEST(Hend3MV, OneTraitGivesTheSingleTraitTest) {
  const matrix blocks[] = {kX, {{0, 1, 0, 1, 0, 1}, {1, 0, 0, 1, 1, 0}}};
  for (const matrix& block : blocks) {
    Hend3_MV joint;
    FitMean(joint, {kY[0]});
    Hend3_ST single;
    single.init(kY[0]);
    single.CalcuYtY();
    single.PushBackX(kOnes);
    single.FitBase();
    double f_joint = 0.0, f_single = 0.0;
    const double p_joint = joint.FTest(block, &f_joint, true);
    const double p_single = single.FTest(block, &f_single, true);
    EXPECT_NEAR(f_joint, f_single, 1e-10 * f_single);
    EXPECT_NEAR(p_joint, p_single, 1e-12);
    double a1, a2, b1, b2;
    joint.GetDF(&a1, &a2);
    single.GetDF(&b1, &b2);
    EXPECT_EQ(a1, b1);
    EXPECT_EQ(a2, b2);
  }
}

// One column and three traits: s = 1, df1 = 3, df2 = nu_E - 2, F = ((1 - L) / L) (nu_E - 2) / 3.
TEST(Hend3MV, ThreeTraitsOneColumnUseExactF) {
  const matrix Y = {{2, 1, 4, 3, 6, 5, 7, 9}, {1, 3, 2, 5, 4, 6, 8, 7}, {3, 1, 2, 2, 5, 4, 4, 6}};
  const matrix ones = {dvector(8, 1.0)};
  const matrix x = {{1, 2, 3, 4, 5, 6, 7, 8}};
  Hend3_MV h;
  h.init(Y);
  h.CalcuYtY();
  h.PushBackX(ones);
  h.FitBase();
  matrix fitted0, E0;
  h.CalcuSSCP(fitted0, E0);
  h.PushBackX(x);
  matrix fitted1, E1;
  h.CalcuSSCP(fitted1, E1);
  h.PopBackX(1);
  auto det3 = [](const matrix& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  const double lambda = det3(E1) / det3(E0);
  double F = 0.0;
  h.FTest(x, &F, false);
  EXPECT_NEAR(F, (1 - lambda) / lambda * (6 - 2) / 3.0, 1e-9);
  double df1, df2;
  h.GetDF(&df1, &df2);
  EXPECT_EQ(df1, 3.0);
  EXPECT_EQ(df2, 4.0);
}

// Three traits on five records leave Rao's approximation no second degrees of freedom: a block
// of three columns beside the mean (q = 3, nu_E = 1) has s = (77 / 13)^(1/2) = 2.43,
// w = 1 + 3 - 7 / 2 = 0.5 and 2u = 3.5, so s w - 2u = -2.28; against the residual responses of
// the permutation form a block of four columns (q = 4, nu_E = 1) has s = 7^(1/2), w = 1 and
// 2u = 5, so s w - 2u = -2.35. Neither is a test: F 0, P 1 and no degrees of freedom, for the
// observed responses and every permutation alike.
TEST(Hend3MV, TooFewRecordsLeaveNoDegreesOfFreedom) {
  const matrix Y = {{2, 1, 4, 3, 6}, {1, 3, 2, 5, 4}, {3, 1, 2, 2, 5}};
  const matrix ones = {dvector(5, 1.0)};
  const matrix block = {{1, 2, 3, 4, 5}, {1, 4, 9, 16, 25}, {1, 0, 0, 1, 0}, {0, 1, 1, 1, 0}};
  const matrix three(block.begin(), block.begin() + 3);
  Hend3_MV h;
  h.init(Y);
  h.CalcuYtY();
  h.PushBackX(ones);
  h.FitBase();
  double F = 7.0;
  EXPECT_EQ(h.FTest(three, &F, true), 1.0);
  EXPECT_EQ(F, 0.0);
  double df1 = -1.0, df2 = -1.0;
  h.GetDF(&df1, &df2);
  EXPECT_EQ(df1, 9.0);
  EXPECT_EQ(df2, 0.0);

  Hend3_Permu_MV permuted(2);
  permuted.init(Y);
  permuted.CalcuYtY();
  permuted.PushBackX(ones);
  permuted.SetPermu({{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}});
  dvector F_all, P_all;
  permuted.FTestAll(block, F_all, P_all);
  EXPECT_EQ(F_all, dvector(3, 0.0));
  EXPECT_EQ(P_all, dvector(3, 1.0));
  permuted.GetDF(&df1, &df2);
  EXPECT_EQ(df1, 12.0);
  EXPECT_EQ(df2, 0.0);
}

TEST(Hend3MV, BlockAddingNoRankIsDegenerate) {
  Hend3_MV h;
  FitMean(h, kY);
  double F = 7.0;
  EXPECT_EQ(h.FTest(kOnes, &F, true), 1.0);
  EXPECT_EQ(F, 0.0);
  double df1, df2;
  h.GetDF(&df1, &df2);
  EXPECT_EQ(df1, 0.0);
}

TEST(Hend3MV, PermutationSetZeroIsTheObservedResidualTest) {
  Hend3_Permu_MV permuted(2);
  permuted.init(kY);
  permuted.CalcuYtY();
  permuted.PushBackX(kOnes);
  const std::vector<ivector> orders = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}};
  permuted.SetPermu(orders);
  EXPECT_EQ(permuted.SetNum(), 3);
  dvector F, P;
  permuted.FTestAll(kX, F, P);
  ASSERT_EQ(F.size(), 3u);
  ASSERT_EQ(P.size(), 3u);
  // The block alone against the centred responses: the same lambda as against the mean, one
  // rank less removed (df2 = 4 instead of 3 degrees of freedom): F = 2 (1 - L) / (2 L) * ...
  // here checked against a plain object given the centred responses.
  matrix centred = kY;
  for (dvector& trait : centred) {
    for (double& v : trait) v -= 3.5;
  }
  Hend3_MV plain;
  plain.init(centred);
  plain.CalcuYtY();
  plain.FitBase();
  double f_plain = 0.0;
  const double p_plain = plain.FTest(kX, &f_plain, true);
  EXPECT_NEAR(F[0], f_plain, 1e-9 * f_plain);
  EXPECT_NEAR(P[0], p_plain, 1e-12);
  EXPECT_EQ(F[1], F[0]);  // the identity order
  // Reversing the records reverses x's relation with both traits alike: the same lambda.
  EXPECT_NEAR(F[2], F[0], 1e-9 * F[0]);
  dvector F_only;
  permuted.FValueAll(kX, F_only);
  EXPECT_EQ(F_only, F);
  permuted.FValueAll(kOnes, F_only);  // the mean against centred responses: nothing to add
  EXPECT_EQ(F_only.size(), 3u);
}

TEST(Hend3MV, FailureTexts) {
  Hend3_MV h;
  EXPECT_EQ(MessageOf([&] { h.init(matrix()); }), "Y is a empty vector! Hend3_ST::init");
  Hend3_Permu_MV p(3);
  const matrix none;
  EXPECT_EQ(MessageOf([&] { p.init(none); }), "Y is a empty vector! Hend3_Permu_MV::init");
  const matrix uneven = {{1, 2, 3}, {1, 2}};
  EXPECT_EQ(MessageOf([&] { p.init(uneven); }),
            "The size of Y[1] and _n mismatch! Hend3_Permu_MV::init");
  // A trait without residual variation makes the residual SSCP singular.
  Hend3_MV flat;
  FitMean(flat, {{1, 2, 3, 4, 5, 6}, {2, 2, 2, 2, 2, 2}});
  double F = 0.0;
  EXPECT_EQ(MessageOf([&] { flat.FTest(kX, &F, true); }), "Singular matrix in routine ludcmp");
}

}  // namespace
