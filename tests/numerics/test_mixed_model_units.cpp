// The working units of the mixed model: the power of two that the estimation steps divide the
// observations by, and estimates that follow the trait's units on every estimation road.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "numerics/mixed_model.h"
#include "tests/numerics/mixed_model_fixtures.h"

namespace {

using namespace mixed_model_fixtures;

TEST(MixedModelUnits, WorkingUnitBringsTheStandardDeviationBetweenASixteenthAndSixteen) {
  struct Case {
    double sd;  // of the observations {-sd, sd} (standard deviation sd sqrt(2))
    double unit;
  };
  const Case cases[] = {
      {1.0, 1.0},
      {0.05, 1.0},
      {10.0, 1.0},
      {0.04, std::ldexp(1.0, -8)},
      {12.0, 256.0},
      {1e6, std::ldexp(1.0, 24)},
      {1e8, std::ldexp(1.0, 24)},
      {1e-8, std::ldexp(1.0, -24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sd);
    const double unit = WorkingUnit({-c.sd, c.sd});
    EXPECT_EQ(unit, c.unit);
    const double working_sd = c.sd * std::sqrt(2.0) / unit;
    EXPECT_GE(working_sd, 1.0 / 16);
    EXPECT_LT(working_sd, 16.0);
  }
  // Observations that do not vary: their root mean square takes the place of the standard
  // deviation.
  EXPECT_EQ(WorkingUnit({3e9, 3e9, 3e9}), std::ldexp(1.0, 32));
  EXPECT_EQ(WorkingUnit({5.0}), 1.0);
}

// The one-way classification with a covariate, fitted by the jackknife and by the Gibbs
// sampler on the trait in units from 1e-9 to 1e9: variance components scale with the square of
// the factor, effects, predictions and standard errors with the factor, P values stay.
TEST(MixedModelUnits, EstimatesFollowTheTraitsUnits) {
  const OneWay data = OneWay::balanced();
  const dvector covariate = {0.3, -1.2, 0.8, 0.1, 1.5, -0.7, 0.9, -0.4, 0.2, -1.1, 0.6, 1.0};
  const std::function<void(mixed_model&)> roads[] = {
      [](mixed_model& m) { m.jackknife(true, true, true, 1); },
      [](mixed_model& m) { m.gibbs_sampling(false, 50); },
  };
  for (const auto& road : roads) {
    auto fit = [&](double factor) {
      dvector y = data.y;
      for (double& v : y) v *= factor;
      mixed_model m;
      m.import(y);
      m.push_back_X(ones(y.size()));
      m.push_back_U(data.groups);
      m.push_back_X(covariate);
      road(m);
      return m;
    };
    const mixed_model base = fit(1.0);
    for (double factor : {1e-9, 1e-4, 1e5, 1e9}) {
      SCOPED_TRACE(factor);
      const mixed_model m = fit(factor);
      auto expect_scaled = [&](const dvector& scaled, const dvector& values, double by) {
        ASSERT_EQ(scaled.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
          EXPECT_NEAR(scaled[i], by * values[i], 1e-9 * by * (std::fabs(values[i]) + 1e-6));
        }
      };
      expect_scaled(m.var(), base.var(), factor * factor);
      expect_scaled(m.b(), base.b(), factor);
      expect_scaled(m.b_se(), base.b_se(), factor);
      expect_scaled(m.b_p(), base.b_p(), 1.0);
      expect_scaled(m.e()[0], base.e()[0], factor);
      expect_scaled(m.e_se()[0], base.e_se()[0], factor);
      expect_scaled(m.e_p()[0], base.e_p()[0], 1.0);
    }
  }
}

// The same model with a constant added to the observations: the fit works about their mean, so
// every estimate but the mean's is that of the observations themselves to 1e-9, with the mean
// moved by the constant and tested as the mean of the observations given (its t grows with the
// constant). The observations are integers, exact at 1e10 + y.
TEST(MixedModelUnits, AnAddedConstantMovesTheMeanAlone) {
  const OneWay data = OneWay::balanced();
  const dvector covariate = {0.3, -1.2, 0.8, 0.1, 1.5, -0.7, 0.9, -0.4, 0.2, -1.1, 0.6, 1.0};
  const std::function<void(mixed_model&)> roads[] = {
      [](mixed_model& m) { m.jackknife(true, true, true, 1); },
      [](mixed_model& m) { m.gibbs_sampling(false, 50); },
  };
  for (const auto& road : roads) {
    auto fit = [&](double shift) {
      dvector y = data.y;
      for (double& v : y) v += shift;
      mixed_model m;
      m.import(y);
      m.push_back_X(ones(y.size()));
      m.push_back_U(data.groups);
      m.push_back_X(covariate);
      road(m);
      return m;
    };
    const mixed_model base = fit(0.0);
    EXPECT_EQ(base.origin(), 12.25);
    for (double shift : {1e6, 1e10}) {
      SCOPED_TRACE(shift);
      const mixed_model m = fit(shift);
      EXPECT_EQ(m.origin(), 12.25 + shift);
      auto expect_equal = [&](const dvector& shifted, const dvector& values) {
        ASSERT_EQ(shifted.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
          EXPECT_NEAR(shifted[i], values[i], 1e-9 * (std::fabs(values[i]) + 1e-6));
        }
      };
      expect_equal(m.var(), base.var());
      EXPECT_NEAR(m.b()[0], base.b()[0] + shift, 1e-9 * std::fabs(base.b()[0]));
      EXPECT_NEAR(m.b()[1], base.b()[1], 1e-9 * std::fabs(base.b()[1]));
      expect_equal(m.b_se(), base.b_se());
      EXPECT_NEAR(m.b_p()[1], base.b_p()[1], 1e-9);
      EXPECT_LT(m.b_p()[0], 1e-12);
      EXPECT_GT(std::fabs(m.b_t()[0]), std::fabs(base.b_t()[0]));
      expect_equal(m.e()[0], base.e()[0]);
      expect_equal(m.e_se()[0], base.e_se()[0]);
      expect_equal(m.e_p()[0], base.e_p()[0]);
    }
  }
}

// The origin is moved only where a column of ones carries the mean on its own: fixed group
// columns that sum to one span it, and the estimates are not unique there.
TEST(MixedModelUnits, OriginStaysWhereOtherFixedColumnsSpanTheMean) {
  const OneWay data = OneWay::balanced();
  auto fit = [&](const matrix& fixed) {
    mixed_model m;
    m.import(data.y);
    m.push_back_X(fixed);
    m.var_est();
    return m.origin();
  };
  EXPECT_EQ(fit({ones(12)}), 12.25);
  EXPECT_EQ(fit({ones(12), data.groups[0], data.groups[1]}), 12.25);
  EXPECT_EQ(fit({ones(12), data.groups[0], data.groups[1], data.groups[2], data.groups[3]}), 0.0);
  EXPECT_EQ(fit({data.groups[0], data.groups[1], data.groups[2], data.groups[3]}), 0.0);
}

// A negative component is floored to the same share of the variance whatever the units: its
// predictions and their standard errors scale with the trait.
TEST(MixedModelUnits, FlooredComponentFollowsTheTraitsUnits) {
  const dvector y = {-3, 5, 1, 1, -2, 4, 0, 2, 3, -1, 1, 1};
  const matrix groups = indicator({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
  auto fit = [&](double factor) {
    dvector scaled = y;
    for (double& v : scaled) v *= factor;
    mixed_model m;
    m.import(scaled);
    m.push_back_X(ones(12));
    m.push_back_U(groups);
    m.jackknife(false, true, true, 1);
    return m;
  };
  const mixed_model base = fit(1.0);
  for (double factor : {1e-8, 1e8}) {
    const mixed_model m = fit(factor);
    for (std::size_t j = 0; j < base.e()[0].size(); ++j) {
      EXPECT_NEAR(m.e()[0][j], factor * base.e()[0][j],
                  factor * (1e-9 * std::fabs(base.e()[0][j]) + 1e-12));
      EXPECT_NEAR(m.e_se()[0][j], factor * base.e_se()[0][j], 1e-9 * factor * base.e_se()[0][j]);
    }
  }
}

}  // namespace
