// Tests of the mixed model's loading, MINQUE variance components and their iterative
// variants, checked against least squares and one-way analysis of variance by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/random.h"
#include "tests/numerics/mixed_model_fixtures.h"

using mixed_model_fixtures::expect_error;
using mixed_model_fixtures::indicator;
using mixed_model_fixtures::ones;
using mixed_model_fixtures::OneWay;

TEST(MixedModelLoading, RefusalsCarryTheMessagesAndLeaveTheObject) {
  mixed_model m;
  expect_error([&] { m.import({}); }, "\"Y\" is a empty vector! mixed_model::import");
  m.import({1, 2, 3});
  expect_error(
      [&] {
        m.push_back_X(dvector{1, 2});
      },
      "The size of \"X_col\" and \"_n\" mismatch! mixed_model::push_back_X");
  expect_error([&] { m.push_back_X(matrix{}); }, "\"X\" is empty! mixed_model::push_back_X");
  expect_error(
      [&] {
        m.push_back_X(matrix{{1, 2}});
      },
      "The size of \"X\" and \"_n\" mismatch! mixed_model::push_back_X");
  // A later column of the wrong length is refused as well, before anything is appended.
  expect_error(
      [&] {
        m.push_back_X(matrix{{1, 1, 1}, {1, 2}});
      },
      "The size of \"X\" and \"_n\" mismatch! mixed_model::push_back_X");
  expect_error([&] { m.push_back_U(matrix{}); }, "Empty Ui! mixed_model::push_back_U");
  expect_error(
      [&] {
        m.push_back_U(matrix{{1, 0}});
      },
      "The row number of \"Ui\" and \"_n\" mismatch! mixed_model::push_back_U");
  expect_error(
      [&] {
        m.push_back_U(matrix{{1, 0, 0}, {0, 1}});
      },
      "The row number of \"Ui\" and \"_n\" mismatch! mixed_model::push_back_U");
  EXPECT_EQ(m.size(), (ivector{3}));
  m.push_back_U(matrix{{1, 0, 0}, {0, 1, 1}});
  m.push_back_U(matrix{{1, 1, 0}});
  EXPECT_EQ(m.size(), (ivector{2, 1, 3}));
  dvector out;
  expect_error([&] { m.var_cmp(out); }, "No variance found! mixed_model::var_cmp");
  EXPECT_EQ(m.seed(), FIXED_SEED);
}

TEST(MixedModelLoading, IllegalVarianceOptionIsRefusedAtEstimation) {
  for (int option : {4, -1, 6}) {
    mixed_model m;
    m.import({1, 2, 4});
    m.push_back_X(ones(3));
    m.set_method_option(option, 1, 1);  // stored without a check
    expect_error([&] { m.var_est(); }, "Illegal method option of variance estimation!");
  }
}

// Without random components the single MINQUE equation gives y'QQy / tr(QQ), the residual
// mean square RSS / (n - rank X) of least squares, whatever the option.
TEST(MixedModelMinque, NoRandomComponentGivesResidualMeanSquare) {
  const dvector x = {1, 2, 3, 4, 5, 6};
  const dvector y = {2.1, 3.9, 6.2, 7.8, 10.1, 12.3};
  // Least squares by hand: slope = Sxy / Sxx, intercept = ybar - slope xbar.
  const double xbar = 3.5, ybar = (2.1 + 3.9 + 6.2 + 7.8 + 10.1 + 12.3) / 6;
  double sxy = 0, sxx = 0;
  for (int i = 0; i < 6; ++i) {
    sxy += (x[i] - xbar) * (y[i] - ybar);
    sxx += (x[i] - xbar) * (x[i] - xbar);
  }
  const double slope = sxy / sxx, intercept = ybar - slope * xbar;
  double rss = 0;
  for (int i = 0; i < 6; ++i) rss += std::pow(y[i] - intercept - slope * x[i], 2);
  for (int option : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(option);
    mixed_model m;
    m.import(y);
    m.push_back_X(matrix{ones(6), x});
    m.set_method_option(option, 1, 1);
    m.var_est();
    dvector var;
    m.var_cmp(var);
    ASSERT_EQ(var.size(), 1u);
    if (option == 3) {
      // Maximum likelihood divides by n: the EM steps converge towards RSS / n.
      EXPECT_NEAR(var[0], rss / 6, 0.02 * rss / 6);
    } else {
      EXPECT_NEAR(var[0], rss / 4, 1e-10);
    }
  }
}

// A single fixed column that is not the column of ones is treated as the population mean.
TEST(MixedModelMinque, SingleFixedColumnIsTakenAsTheMean) {
  const dvector y = {3, 5, 4, 8, 10};
  const double ybar = 6;
  double ss = 0;
  for (double v : y) ss += (v - ybar) * (v - ybar);
  mixed_model m;
  m.import(y);
  m.push_back_X(dvector{1, 2, 3, 4, 5});
  m.var_est();
  EXPECT_NEAR(m.var()[0], ss / 4, 1e-10);
}

// In a balanced one-way classification every MINQUE is the analysis-of-variance estimator:
// residual = MSE, groups = (MSA - MSE) / r.
TEST(MixedModelMinque, BalancedOneWayEqualsAnova) {
  const OneWay data = OneWay::balanced();
  for (int option : {0, 1, 2, 5}) {
    SCOPED_TRACE(option);
    mixed_model m;
    data.load(m);
    m.set_method_option(option, 1, 1);
    m.var_est();
    ASSERT_EQ(m.var().size(), 2u);
    EXPECT_NEAR(m.var()[0], OneWay::kGroupVariance, 1e-9);
    EXPECT_NEAR(m.var()[1], OneWay::kResidualVariance, 1e-9);
    EXPECT_TRUE(m.converged());
  }
}

// Iterated MINQUE starts from priors 1: its first solve is MINQUE(1), and it stops once the
// estimates repeat within 1%.
TEST(MixedModelMinque, IterativeOptionStopsWhenEstimatesRepeat) {
  const OneWay data = OneWay::balanced();
  mixed_model m;
  data.load(m);
  m.set_method_option(2, 1, 1);
  m.var_est();
  EXPECT_TRUE(m.converged());
  EXPECT_EQ(m.iterations(), 2);  // balanced data: the second solve repeats the first
  ASSERT_EQ(m.prior().size(), 2u);
  EXPECT_NEAR(m.prior()[0], OneWay::kGroupVariance, 1e-9);
  EXPECT_NEAR(m.prior()[1], OneWay::kResidualVariance, 1e-9);
}

// Group means 11, 13, 11, 13 with MSE = 1 and MSA = 4: both components are 1, so the first
// solve of the iterated MINQUE (priors 1, i.e. MINQUE(1)) already repeats its priors.
TEST(MixedModelMinque, IterativeOptionStopsAfterOneSolveAtPriorsOne) {
  mixed_model m;
  m.import({10, 12, 11, 13, 12, 14, 11, 10, 12, 14, 13, 12});
  m.push_back_X(ones(12));
  m.push_back_U(indicator({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
  m.set_method_option(2, 1, 1);
  m.var_est();
  EXPECT_TRUE(m.converged());
  EXPECT_EQ(m.iterations(), 1);
  EXPECT_NEAR(m.var()[0], 1.0, 1e-9);
  EXPECT_NEAR(m.var()[1], 1.0, 1e-9);
  EXPECT_EQ(m.prior(), (dvector{1.0, 1.0}));
}

// Maximum likelihood of the balanced one-way model: residual MSE, groups
// ((a - 1) / a MSA - MSE) / r; EM stops within about 1% of it.
TEST(MixedModelMinque, ExpectationMaximisationApproachesMaximumLikelihood) {
  const OneWay data = OneWay::balanced();
  mixed_model m;
  data.load(m);
  m.set_method_option(3, 1, 1);
  m.var_est();
  EXPECT_TRUE(m.converged());
  EXPECT_LT(m.iterations(), mixed_model::kMaxIterations);
  const double ml_group = (0.75 * 22.75 - 1.0) / 3.0;
  EXPECT_NEAR(m.var()[0], ml_group, 0.05 * ml_group);
  EXPECT_NEAR(m.var()[1], 1.0, 0.05);
  // The prior weights of the last EM step are those its quadratic forms were built with.
  EXPECT_EQ(m.prior().size(), 2u);
  m.rand_predict();
  EXPECT_EQ(m.e().size(), 2u);
}

// A negative estimate is raised to the floor UniformDev(0, 1) V 1e-5 drawn from a restarted
// generator, V the variance of the observations: 0.2952820800 V 1e-5 for every replaced
// component, whatever the origin and the units of the trait.
TEST(MixedModelMinque, VarianceFloorReplacesNegativeEstimates) {
  // Group means nearly equal: MSA < MSE, so the group component comes out negative.
  const dvector y = {-3, 5, 1, 1, -2, 4, 0, 2, 3, -1, 1, 1};
  const double variance = 60.0 / 11;  // mean 1, sum of squared deviations 60
  const matrix groups = indicator({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
  for (int option : {0, 1, 2, 5}) {
    SCOPED_TRACE(option);
    mixed_model m;
    m.import(y);
    m.push_back_X(ones(12));
    m.push_back_U(groups);
    m.set_method_option(option, 1, 1);
    m.var_est();
    EXPECT_NEAR(m.var()[0], 0.2952820800 * variance * 1e-5, 1e-14);
    EXPECT_GT(m.var()[1], 1.0);
  }
  // Another origin leaves the floor as it is; other units scale it with the variance.
  for (const auto& [factor, shift] : {std::pair{1.0, 100.0}, std::pair{1e6, 0.0}}) {
    dvector other = y;
    for (double& v : other) v = factor * v + shift;
    mixed_model m;
    m.import(other);
    m.push_back_X(ones(12));
    m.push_back_U(groups);
    m.var_est();
    EXPECT_NEAR(m.var()[0], factor * factor * 0.2952820800 * variance * 1e-5,
                factor * factor * 1e-12);
  }
}

// A random column of zeros counts in the component's size and changes nothing else.
TEST(MixedModelMinque, ZeroColumnOfARandomBlockContributesNothing) {
  const OneWay data = OneWay::balanced();
  mixed_model m;
  m.import(data.y);
  m.push_back_X(ones(data.y.size()));
  matrix block = data.groups;
  block.push_back(dvector(data.y.size(), 0.0));
  m.push_back_U(block);
  m.var_est();
  EXPECT_EQ(m.size(), (ivector{5, 12}));
  EXPECT_NEAR(m.var()[0], OneWay::kGroupVariance, 1e-9);
  EXPECT_NEAR(m.var()[1], OneWay::kResidualVariance, 1e-9);
}

// Two random components (blocks crossed with groups): the estimates are unbiased, so on
// data that follow the model exactly the MINQUE equations are consistent whatever the option.
TEST(MixedModelMinque, TwoComponentsAgreeAcrossOptions) {
  const OneWay data = OneWay::balanced();
  const matrix blocks = indicator({0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2});
  dvector first;
  for (int option : {0, 1, 5}) {
    mixed_model m;
    data.load(m);
    m.push_back_U(blocks);
    m.set_method_option(option, 1, 1);
    m.var_est();
    ASSERT_EQ(m.var().size(), 3u);
    for (double v : m.var()) EXPECT_TRUE(std::isfinite(v));
    if (first.empty()) {
      first = m.var();
    } else {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.var()[i], first[i], 1e-8);
    }
  }
}

// A residual estimate of 0 (every group constant) is floored like any other component, so the
// generalised least squares can weight by it; a residual weight of 0 given as a prior cannot
// weight the covariance matrix and is refused with a clear message instead of dividing by zero.
TEST(MixedModelMinque, ZeroResidualEstimateIsFlooredAndAZeroWeightRefused) {
  const dvector y = {0, 0, 0, 4, 4, 4, 1, 1, 1, 6, 6, 6};
  const double variance = 68.25 / 11;  // mean 2.75
  const matrix groups = indicator({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
  for (int option : {1, 5}) {
    SCOPED_TRACE(option);
    mixed_model m;
    m.import(y);
    m.push_back_X(ones(12));
    m.push_back_U(groups);
    m.set_method_option(option, 1, 1);
    m.var_est();
    EXPECT_NEAR(m.var()[1], 0.2952820800 * variance * 1e-5, 1e-14);
    m.fixed_est(true);
    EXPECT_NEAR(m.b()[0], 2.75, 1e-9);
  }
  mixed_model m;
  m.import(y);
  m.push_back_X(ones(12));
  m.push_back_U(groups);
  expect_error(
      [&] {
        m.minque_prior({1.0, 0.0});
      },
      "The residual variance is not positive! mixed_model::calcu_Vi");
}
