// Tests of the mixed model's Gibbs sampler: burn-in, thinning and progress, exact repetition
// from the fixed seed, the variance components it keeps or draws, and degenerate designs.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "numerics/mixed_model.h"
#include "numerics/random.h"
#include "platform/run_status.h"
#include "tests/numerics/mixed_model_fixtures.h"

using mixed_model_fixtures::expect_error;
using mixed_model_fixtures::indicator;
using mixed_model_fixtures::ones;
using mixed_model_fixtures::OneWay;

namespace {

using Messages = std::vector<std::pair<int, long long>>;

void expect_all_finite(const mixed_model& m) {
  for (double v : m.b()) EXPECT_TRUE(std::isfinite(v));
  for (double v : m.b_se()) EXPECT_TRUE(std::isfinite(v));
  for (double v : m.b_p()) EXPECT_TRUE(std::isfinite(v));
  for (const matrix* rows : {&m.e(), &m.e_se(), &m.e_p()}) {
    for (const dvector& row : *rows) {
      for (double v : row) EXPECT_TRUE(std::isfinite(v));
    }
  }
}

}  // namespace

// Sample size 1: eleven iterations, the position message at every multiple of n, so
// positions 1 to 11 after the range 11.
TEST(MixedModelGibbs, ProgressInElevenSteps) {
  for (int n : {1, 15}) {
    SCOPED_TRACE(n);
    mixed_model m;
    OneWay::balanced().load(m);
    Messages got;
    {
      ScopedRunStatusReceiver scope(
          [&](int code, long long value) { got.emplace_back(code, value); });
      m.gibbs_sampling(false, n);
    }
    Messages expected = {{1, 11}};
    for (int step = 1; step <= 11; ++step) expected.emplace_back(0, step);
    EXPECT_EQ(got, expected);
    expect_all_finite(m);
  }
  mixed_model m;
  OneWay::balanced().load(m);
  expect_error([&] { m.gibbs_sampling(false, 0); },
               "The Gibbs sample size must be at least 1! mixed_model::gibbs_sampling");
}

// Every object starts its own stream from the fixed seed: two fresh objects on the same data
// give identical results, whatever was drawn from the process-wide generator in between
// (a negative seed rebuilds the shuffle table and discards a saved normal deviate). A second
// call on the same object continues its stream.
TEST(MixedModelGibbs, FreshObjectsRepeatExactly) {
  for (bool sample_var : {false, true}) {
    SCOPED_TRACE(sample_var);
    mixed_model first;
    OneWay::balanced().load(first);
    first.gibbs_sampling(sample_var, 200);
    int other = 12345;
    StatFunc::NormalDev(&other);  // leaves a saved deviate and a different table behind
    StatFunc::UniformRan(&other);
    mixed_model second;
    OneWay::balanced().load(second);
    second.gibbs_sampling(sample_var, 200);
    EXPECT_EQ(first.b(), second.b());
    EXPECT_EQ(first.b_se(), second.b_se());
    EXPECT_EQ(first.b_p(), second.b_p());
    EXPECT_EQ(first.e(), second.e());
    EXPECT_EQ(first.e_se(), second.e_se());
    EXPECT_EQ(first.var(), second.var());
    EXPECT_EQ(first.var_se(), second.var_se());
    EXPECT_EQ(first.seed(), second.seed());
    EXPECT_NE(first.seed(), FIXED_SEED);
    expect_all_finite(first);

    second.gibbs_sampling(sample_var, 200);
    EXPECT_NE(first.b(), second.b());
  }
}

// Without sampling the variances the components stay at MINQUE(1), and their standard-error
// tables are brought to K+1 zeros; the options end at 1, 1, 1.
TEST(MixedModelGibbs, VarianceComponentsKeptOrDrawn) {
  const OneWay data = OneWay::balanced();
  mixed_model kept;
  data.load(kept);
  kept.set_method_option(0, 0, 2);
  kept.gibbs_sampling(false, 50);
  EXPECT_NEAR(kept.var()[0], OneWay::kGroupVariance, 1e-9);
  EXPECT_NEAR(kept.var()[1], OneWay::kResidualVariance, 1e-9);
  EXPECT_EQ(kept.var_se(), (dvector{0, 0}));
  EXPECT_EQ(kept.var_p(), (dvector{0, 0}));
  mixed_model reference;
  data.load(reference);
  reference.set_method_option(1, 1, 1);
  reference.var_est();
  EXPECT_EQ(kept.var(), reference.var());

  mixed_model drawn;
  data.load(drawn);
  drawn.gibbs_sampling(true, 500);
  ASSERT_EQ(drawn.var_se().size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_GT(drawn.var()[k], 0.0);
    EXPECT_GT(drawn.var_se()[k], 0.0);
    EXPECT_TRUE(drawn.var_p()[k] >= 0.0 && drawn.var_p()[k] <= 1.0);
  }
}

// The posterior means centre on the mixed-model solutions: the mean near the grand mean,
// the group effects near their shrunken deviations with conditional standard errors
// sqrt(var_e / o_i). The mean's standard error is its posterior one, the standard error of the
// grand mean of a balanced one-way layout, sqrt((var_e + 3 var_g) / 12), within Monte-Carlo
// error.
TEST(MixedModelGibbs, PosteriorMeansCentreOnTheMixedModelSolutions) {
  mixed_model m;
  OneWay::balanced().load(m);
  m.gibbs_sampling(false, 2000);
  EXPECT_NEAR(m.b()[0], 12.25, 0.6);
  EXPECT_NEAR(m.b_se()[0] / std::sqrt((1.0 + 3 * 7.25) / 12), 1.0, 0.05);
  const double shrink = 3 * 7.25 / (1 + 3 * 7.25);
  const dvector deviations = {-1.25, 2.75, -3.25, 1.75};
  for (int g = 0; g < 4; ++g) {
    EXPECT_NEAR(m.e()[0][g], shrink * deviations[g], 0.6);
    EXPECT_NEAR(m.e_se()[0][g], std::sqrt(1.0 / (3 + 1 / 7.25)), 1e-12);
  }
  double b, se, p;
  m.output_b(&b, &se, &p, 0);
  EXPECT_EQ(b, m.output_b0());
  EXPECT_LT(p, 1e-10);
}

// A fixed design column of zeros carries no information: its effect stays 0 with SE 0, t 0
// and P 1 instead of a division by zero; the other effects are unaffected.
TEST(MixedModelGibbs, ZeroDesignColumnHoldsItsEffectAtZero) {
  mixed_model m;
  OneWay::balanced().load(m);
  m.push_back_X(dvector(12, 0.0));
  m.gibbs_sampling(true, 100);
  expect_all_finite(m);
  EXPECT_EQ(m.b()[1], 0.0);
  EXPECT_EQ(m.b_se()[1], 0.0);
  EXPECT_EQ(m.b_t()[1], 0.0);
  EXPECT_EQ(m.b_p()[1], 1.0);
  EXPECT_NEAR(m.b()[0], 12.25, 1.5);
}

// A random component whose variance is 0 (the floor with y_0 = 0) holds its effects at 0
// instead of dividing the residual variance by 0.
TEST(MixedModelGibbs, FlooredVarianceComponentShrinksItsEffectsToZero) {
  const dvector y = {0, 5, 1, 1, -2, 4, 0, 2, 3, -1, 1, 1};  // group component negative
  for (bool sample_var : {false, true}) {
    mixed_model m;
    m.import(y);
    m.push_back_X(ones(12));
    m.push_back_U(indicator({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
    m.gibbs_sampling(sample_var, 100);
    expect_all_finite(m);
    for (double e : m.e()[0]) EXPECT_LT(std::fabs(e), 0.05);
    EXPECT_TRUE(std::isfinite(m.var()[1]));
  }
}

// A backcross-like 0/1 coefficient is far from centred, so its effect is strongly correlated
// with the mean. The posterior standard error must still be the least-squares one,
// sqrt(s^2 / Sxx) with Sxx the centred sum of squares of the coefficient and s^2 the residual
// mean square, computed here directly; 2000 kept draws leave a Monte-Carlo error of a few
// percent.
TEST(MixedModelGibbs, StandardErrorsAreThoseOfLeastSquares) {
  const int n = 120;
  int seed = -1357;
  dvector y(n), ones(n, 1.0), x(n);
  for (int i = 0; i < n; ++i) {
    x[i] = StatFunc::UniformDev(0.0, 1.0, &seed) < 0.5 ? 1.0 : 0.0;
    y[i] = 10.0 + 0.3 * x[i] + 0.5 * StatFunc::NormalDev(&seed);
  }
  double mean_x = 0.0, mean_y = 0.0;
  for (int i = 0; i < n; ++i) {
    mean_x += x[i] / n;
    mean_y += y[i] / n;
  }
  double sxx = 0.0, sxy = 0.0;
  for (int i = 0; i < n; ++i) {
    sxx += (x[i] - mean_x) * (x[i] - mean_x);
    sxy += (x[i] - mean_x) * (y[i] - mean_y);
  }
  const double slope = sxy / sxx;
  double rss = 0.0;
  for (int i = 0; i < n; ++i) {
    const double fitted = mean_y + slope * (x[i] - mean_x);
    rss += (y[i] - fitted) * (y[i] - fitted);
  }
  const double ls_se = std::sqrt(rss / (n - 2) / sxx);
  const double ls_se_mean = std::sqrt(rss / (n - 2) * (1.0 / n + mean_x * mean_x / sxx));

  mixed_model model;
  model.import(y);
  model.push_back_X(ones);
  model.push_back_X(x);
  model.gibbs_sampling(false, 2000);
  double b = 0.0, se = 0.0, p = 0.0;
  model.output_b(&b, &se, &p, 0);
  EXPECT_NEAR(b, slope, 0.1 * ls_se);
  EXPECT_NEAR(se / ls_se, 1.0, 0.06);
  model.output_b(&b, &se, &p, 1);
  EXPECT_NEAR(se / ls_se_mean, 1.0, 0.06);
}
