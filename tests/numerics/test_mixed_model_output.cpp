// Tests of the mixed model's fixed-effect estimates with their t tests, the random-effect
// predictions and the output operations.
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/distributions.h"
#include "numerics/mixed_model.h"
#include "tests/numerics/mixed_model_fixtures.h"

using mixed_model_fixtures::expect_error;
using mixed_model_fixtures::indicator;
using mixed_model_fixtures::ones;
using mixed_model_fixtures::OneWay;

namespace {

// Simple regression by hand: y on (1, x).
struct Regression {
  dvector x = {1, 2, 3, 4, 5, 6};
  dvector y = {2.1, 3.9, 6.2, 7.8, 10.1, 12.3};
  double slope, intercept, var, se_slope, se_intercept;
  Regression() {
    const double n = 6, xbar = 3.5;
    double ybar = 0;
    for (double v : y) ybar += v / n;
    double sxy = 0, sxx = 0;
    for (int i = 0; i < 6; ++i) {
      sxy += (x[i] - xbar) * (y[i] - ybar);
      sxx += (x[i] - xbar) * (x[i] - xbar);
    }
    slope = sxy / sxx;
    intercept = ybar - slope * xbar;
    double rss = 0;
    for (int i = 0; i < 6; ++i) rss += std::pow(y[i] - intercept - slope * x[i], 2);
    var = rss / (n - 2);
    se_slope = std::sqrt(var / sxx);
    se_intercept = std::sqrt(var * (1 / n + xbar * xbar / sxx));
  }
};

}  // namespace

// Without random components both fixed-effect options are least squares with the usual
// standard errors and t tests on n - p degrees of freedom.
TEST(MixedModelFixed, LeastSquaresWithoutRandomComponents) {
  const Regression r;
  for (int option : {0, 1, 7}) {
    SCOPED_TRACE(option);
    mixed_model m;
    m.import(r.y);
    m.push_back_X(matrix{ones(6), r.x});
    m.set_method_option(1, option, 1);
    m.var_est();
    m.fixed_est(true);
    ASSERT_EQ(m.b().size(), 2u);
    EXPECT_NEAR(m.b()[0], r.intercept, 1e-10);
    EXPECT_NEAR(m.b()[1], r.slope, 1e-10);
    EXPECT_NEAR(m.b_se()[0], r.se_intercept, 1e-10);
    EXPECT_NEAR(m.b_se()[1], r.se_slope, 1e-10);
    EXPECT_NEAR(m.b_t()[1], r.slope / r.se_slope, 1e-8);
    EXPECT_NEAR(m.b_p()[1], StatFunc::TProb(4, r.slope / r.se_slope, true), 1e-12);
    double b, se, p;
    m.output_b(&b, &se, &p, 0);  // the column pushed last
    EXPECT_EQ(b, m.b()[1]);
    EXPECT_EQ(se, m.b_se()[1]);
    EXPECT_EQ(p, m.b_p()[1]);
    EXPECT_EQ(m.output_b0(), m.b()[0]);
  }
}

// In the balanced one-way model the generalised least-squares mean is the grand mean with
// variance (var_e + r var_a) / (a r), and the best linear unbiased predictions of the group
// effects shrink the group deviations by r var_a / (var_e + r var_a).
TEST(MixedModelFixed, BalancedOneWayMeanAndPredictions) {
  const OneWay data = OneWay::balanced();
  mixed_model m;
  data.load(m);
  m.var_est();
  m.fixed_est(true);
  EXPECT_NEAR(m.b()[0], 12.25, 1e-9);
  EXPECT_NEAR(m.b_se()[0], std::sqrt(22.75 / 12), 1e-9);
  m.set_method_option(1, 1, 0);
  m.rand_predict();
  const double shrink = 3 * 7.25 / (1 + 3 * 7.25);
  const dvector deviations = {11 - 12.25, 15 - 12.25, 9 - 12.25, 14 - 12.25};
  ASSERT_EQ(m.e().size(), 2u);
  ASSERT_EQ(m.e()[0].size(), 4u);
  for (int g = 0; g < 4; ++g) EXPECT_NEAR(m.e()[0][g], shrink * deviations[g], 1e-9);
  // The residual row: var_e Q y = y - mean - predicted group effect.
  ASSERT_EQ(m.e()[1].size(), 12u);
  EXPECT_NEAR(m.e()[1][0], 10 - 12.25 - shrink * deviations[0], 1e-9);
}

// Prediction option 1 returns (Q U_k)'y of the MINQUE(1) solve; without random components
// its residual row is the least-squares residual vector. Option 2 rescales each component
// so that its predictions have the sum of squares (c_k - 1) var_k.
TEST(MixedModelFixed, PredictionOptionsOneAndTwo) {
  const Regression r;
  mixed_model plain;
  plain.import(r.y);
  plain.push_back_X(matrix{ones(6), r.x});
  plain.var_est();
  plain.rand_predict();
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(plain.e()[0][i], r.y[i] - r.intercept - r.slope * r.x[i], 1e-10);

  const OneWay data = OneWay::balanced();
  mixed_model m;
  data.load(m);
  m.push_back_U(indicator({0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
  m.set_method_option(1, 1, 2);
  m.var_est();
  m.rand_predict();
  for (int k = 0; k < 3; ++k) {
    double ss = 0;
    for (double v : m.e()[k]) ss += v * v;
    EXPECT_NEAR(ss, (m.e()[k].size() - 1.0) * m.var()[k], 1e-9 * (1 + ss));
  }
  m.set_method_option(1, 1, 3);
  expect_error([&] { m.rand_predict(); }, "Illegal method option for random prediction!");
}

// An estimate that is 0 within the tolerance reports standard error 0, t 0 and P 1.
TEST(MixedModelFixed, ZeroEstimateHasNoTest) {
  mixed_model m;
  m.import({-1, -0.5, 0.5, 1});
  m.push_back_X(ones(4));
  m.var_est();
  m.fixed_est(true);
  EXPECT_EQ(m.b()[0], 0.0);
  EXPECT_EQ(m.b_se()[0], 0.0);
  EXPECT_EQ(m.b_t()[0], 0.0);
  EXPECT_EQ(m.b_p()[0], 1.0);
}

// With as many fixed columns as observations there are no residual degrees of freedom: the
// tests report P = 1 instead of a value from a t distribution on 0 degrees of freedom.
TEST(MixedModelFixed, NoResidualDegreesOfFreedomGivesPOne) {
  mixed_model m;
  m.import({1, 4});
  m.push_back_X(matrix{ones(2), {0, 1}});
  m.set_method_option(1, 0, 1);
  m.var_est();
  m.fixed_est(true);
  EXPECT_NEAR(m.b()[1], 3.0, 1e-12);
  for (double p : m.b_p()) EXPECT_EQ(p, 1.0);
}

// Positions count from the last column pushed; fixed columns (mean, QTL 1, QTL 2) and random
// components (block, environment, QTL 1 by environment).
TEST(MixedModelOutput, PositionsCountFromTheLastPushed) {
  const dvector y = {5.1, 6.3, 4.8, 7.9, 6.6, 5.2, 8.1, 7.7, 6.0, 5.5, 7.2, 6.8};
  const dvector q1 = {1, -1, 0, 1, -1, 0, 1, -1, 0, 1, -1, 0};
  const dvector q2 = {0, 1, 1, -1, 0, 1, -1, -1, 0, 1, 0, -1};
  const matrix block = indicator({0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1});
  const matrix env = indicator({0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1});
  matrix qe;
  MatFunc::coeff_interaction(q1, env, qe);
  mixed_model m;
  m.import(y);
  m.push_back_X(ones(12));
  m.push_back_X(q1);
  m.push_back_X(q2);
  m.push_back_U(block);
  m.push_back_U(env);
  m.push_back_U(qe);

  double b, se, p;
  expect_error([&] { m.output_b(&b, &se, &p, 0); },
               "No fixed effects with standard errors found! mixed_model::output_b");
  dvector e, e_se, e_p;
  expect_error([&] { m.output_e(e, e_se, e_p, 1); },
               "No random effects with standard errors found! mixed_model::output_e");

  m.gibbs_sampling(false, 5);
  for (int pos = 0; pos < 3; ++pos) {
    m.output_b(&b, &se, &p, pos);
    EXPECT_EQ(b, m.b()[2 - pos]);
    EXPECT_EQ(se, m.b_se()[2 - pos]);
    EXPECT_EQ(p, m.b_p()[2 - pos]);
  }
  EXPECT_EQ(m.output_b0(), m.b()[0]);
  for (int pos : {3, -1}) {
    expect_error([&] { m.output_b(&b, &se, &p, pos); },
                 "\"pos\" exceed the size of \"_b\"! mixed_model::output_b");
  }
  m.output_e(e, e_se, e_p, 1);
  EXPECT_EQ(e, m.e()[2]);
  EXPECT_EQ(e_se, m.e_se()[2]);
  EXPECT_EQ(e_p, m.e_p()[2]);
  m.output_e(e, e_se, e_p, 3);
  EXPECT_EQ(e, m.e()[0]);
  EXPECT_EQ(e.size(), 2u);
  for (int pos : {4, -1}) {
    expect_error([&] { m.output_e(e, e_se, e_p, pos); },
                 "pos exceed the size of _e! mixed_model::output_e");
    EXPECT_TRUE(e.empty());
  }
  // The residual row has predictions but no standard errors.
  expect_error([&] { m.output_e(e, e_se, e_p, 0); },
               "The residual has no standard errors: pos must be 1 or more! mixed_model::output_e");
}

TEST(MixedModelOutput, NothingEstimatedIsRefused) {
  mixed_model m;
  m.import({1, 2, 3});
  m.push_back_X(ones(3));
  expect_error([&] { m.output_b0(); }, "No fixed effect found! mixed_model::output_b0");
  expect_error([&] { m.fixed_est(true); }, "No variance found! mixed_model::fixed_est");
  expect_error([&] { m.rand_predict(); }, "No variance found! mixed_model::rand_predict");
}
