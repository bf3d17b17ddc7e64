// Variance and covariance components of several traits: a balanced one-way case whose MINQUE
// estimates are the analysis-of-variance estimates, the agreement with the single-trait model,
// the floor of a negative covariance with the sign kept in the correlation, and refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "numerics/mixed_model.h"
#include "numerics/mixed_model_mv.h"

namespace {

// Three individuals with two records each.
const matrix kGroups = {{1, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 1, 1}};
const dvector kOnes(6, 1.0);

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

matrix Estimate(const matrix& Y, int option = 1) {
  mixed_model_MV mm;
  mm.import_data(Y);
  mm.push_back_X(kOnes);
  mm.push_back_U(kGroups);
  mm.set_method_option(option, 1, 1);
  mm.var_est();
  matrix out;
  mm.var_cmp(out);
  return out;
}

// Trait 1: groups (1, 3), (4, 6), (8, 8): MSW = 4/3, MSB = 18, sigma_g^2 = (18 - 4/3) / 2.
// Trait 2: groups (2, 2), (3, 5), (7, 5): MSW = 4/3, MSB = 8, sigma_g^2 = (8 - 4/3) / 2.
// Cross products: within 2 on 3 df, between 24 on 2 df: cov_e = 2/3, cov_g = (12 - 2/3) / 2.
TEST(MixedModelMV, BalancedOneWayGivesAnovaComponents) {
  const matrix Y = {{1, 3, 4, 6, 8, 8}, {2, 2, 3, 5, 7, 5}};
  for (int option : {0, 1}) {
    const matrix var = Estimate(Y, option);
    ASSERT_EQ(var.size(), 2u);
    ASSERT_EQ(var[0].size(), 3u);
    EXPECT_NEAR(var[0][0], (18 - 4.0 / 3) / 2, 1e-9);
    EXPECT_NEAR(var[0][1], (8 - 4.0 / 3) / 2, 1e-9);
    EXPECT_NEAR(var[0][2], (12 - 2.0 / 3) / 2, 1e-9);
    EXPECT_NEAR(var[1][0], 4.0 / 3, 1e-9);
    EXPECT_NEAR(var[1][1], 4.0 / 3, 1e-9);
    EXPECT_NEAR(var[1][2], 2.0 / 3, 1e-9);
  }
}

TEST(MixedModelMV, OneTraitMatchesSingleTraitModelAndThreeTraitsListSixEntries) {
  const dvector y = {1, 3, 4, 6, 8, 8};
  mixed_model single;
  single.import(y);
  single.push_back_X(kOnes);
  single.push_back_U(kGroups);
  single.set_method_option(1, 1, 1);
  single.var_est();
  const matrix var = Estimate({y});
  ASSERT_EQ(var.size(), 2u);
  ASSERT_EQ(var[0].size(), 1u);
  EXPECT_NEAR(var[0][0], single.var()[0], 1e-9);
  EXPECT_NEAR(var[1][0], single.var()[1], 1e-9);

  // Two identical traits: every covariance equals the variance.
  const matrix three = Estimate({y, y, {2, 2, 3, 5, 7, 5}});
  ASSERT_EQ(three[0].size(), 6u);
  EXPECT_NEAR(three[0][3], three[0][0], 1e-9);
  EXPECT_NEAR(three[1][3], three[1][0], 1e-9);
}

TEST(MixedModelMV, FlooredNegativeCovarianceKeepsItsSignInTheCorrelation) {
  // Trait 2 reversed between individuals: the genetic covariance is -(12 - 2/3) / 2.
  const matrix Y = {{1, 3, 4, 6, 8, 8}, {6, 6, 5, 7, 1, -1}};
  mixed_model_MV mm;
  mm.import_data(Y);
  mm.push_back_X(kOnes);
  mm.push_back_U(kGroups);
  mm.set_method_option(1, 1, 1);
  mm.var_est();
  matrix var;
  mm.var_cmp(var);
  const double raw = mm.var_unfloored()[0][2];
  EXPECT_LT(raw, 0.0);
  EXPECT_TRUE(mm.floored()[0][2]);
  EXPECT_FALSE(mm.floored()[0][0]);
  // The floor: the geometric mean of the two traits' variances (8 and 10.4) x 1e-5 x a
  // uniform draw.
  EXPECT_GT(var[0][2], 0.0);
  EXPECT_LT(var[0][2], std::sqrt(8.0 * 10.4) * 1e-5);
  dvector r;
  mm.correlations(0, r);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0], raw / std::sqrt(var[0][0] * var[0][1]), 1e-12);
  EXPECT_LT(r[0], 0.0);
}

TEST(MixedModelMV, CorrelationOfAZeroVarianceIsZero) {
  EXPECT_EQ(CovarianceToCorrelation(1.0, 0.0, 2.0), 0.0);
  EXPECT_EQ(CovarianceToCorrelation(1.0, 2.0, -1.0), 0.0);
  EXPECT_DOUBLE_EQ(CovarianceToCorrelation(-1.0, 4.0, 1.0), -0.5);
  EXPECT_EQ(CovarianceToCorrelation(5.0, 1.0, 1.0), 1.0);
}

TEST(MixedModelMV, Refusals) {
  mixed_model_MV mm;
  EXPECT_EQ(MessageOf([&] { mm.import_data(matrix()); }),
            "\"Y\" is a empty vector! mixed_model::import");
  EXPECT_EQ(MessageOf([&] {
              mm.import_data({{1, 2, 3}, {1, 2}});
            }),
            "The size of Y is mismatch! mixed_model_MV::import_data");
  matrix out;
  EXPECT_EQ(MessageOf([&] { mm.var_cmp(out); }), "No variance found! mixed_model::var_cmp");
  mixed_model_MV other;
  other.import_data({{1, 3, 4, 6, 8, 8}});
  other.push_back_X(kOnes);
  for (int option : {2, 3, 5}) {
    other.set_method_option(option, 1, 1);
    EXPECT_EQ(MessageOf([&] { other.var_est(); }),
              "Illegal method option of variance estimation for multiple traits!");
  }
}

}  // namespace
