// Tests of the grouped delete-d jackknife of the mixed model: groups and progress, the
// minimum number of replicates, standard errors checked by hand, and restored data.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "numerics/distributions.h"
#include "numerics/mixed_model.h"
#include "numerics/parallel.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "tests/numerics/mixed_model_fixtures.h"

using mixed_model_fixtures::expect_error;
using mixed_model_fixtures::indicator;
using mixed_model_fixtures::ones;
using mixed_model_fixtures::OneWay;

namespace {

using Messages = std::vector<std::pair<int, long long>>;

mixed_model mean_model(const dvector& y) {
  mixed_model m;
  m.import(y);
  m.push_back_X(ones(y.size()));
  return m;
}

}  // namespace

// n = 10 and d = 3 make four groups (0-2, 3-5, 6-8, 9): progress range 4, positions 1 to 4,
// then too few replicates; the data are those of the entry. d = 2 makes five and succeeds.
// On one thread every group reports its position in turn.
TEST(MixedModelJackknife, GroupsProgressAndMinimumReplicates) {
  SetThreadCount(1);
  const dvector y = {3.1, 4.5, 2.2, 5.0, 4.1, 3.3, 6.2, 2.9, 4.4, 3.8};
  mixed_model m = mean_model(y);
  Messages got;
  {
    ScopedRunStatusReceiver scope(
        [&](int code, long long value) { got.emplace_back(code, value); });
    expect_error([&] { m.jackknife(false, true, false, 3); }, "Too few jackknife sampling times!");
  }
  EXPECT_EQ(got, (Messages{{1, 4}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
  EXPECT_EQ(m.size(), (ivector{10}));
  mixed_model fresh = mean_model(y);
  fresh.var_est();
  m.var_est();
  EXPECT_EQ(m.var(), fresh.var());

  got.clear();
  {
    ScopedRunStatusReceiver scope(
        [&](int code, long long value) { got.emplace_back(code, value); });
    m.jackknife(false, true, false, 2);
  }
  EXPECT_EQ(got.size(), 6u);
  EXPECT_EQ(got.front(), std::make_pair(1, 5LL));
  expect_error([&] { m.jackknife(false, true, false, 0); },
               "The group size must be at least 1! mixed_model::jackknife");
  SetThreadCount(0);
}

namespace {

// Forty records in eight groups with a covariate: enough refits to spread over threads.
struct JackknifeRun {
  dvector b_se, var_se;
  matrix e_se;
  Messages progress;
};

template <class Model>
JackknifeRun run_jackknife(Model& m, int threads) {
  dvector y, covariate;
  ivector level;
  for (int i = 0; i < 40; ++i) {
    level.push_back(i % 8);
    covariate.push_back(std::sin(1.7 * i));
    y.push_back(10.0 + 0.8 * (i % 8) - 1.5 * (i % 3) + std::cos(2.3 * i) + covariate.back());
  }
  m.import(y);
  m.push_back_X(ones(y.size()));
  m.push_back_X(covariate);
  m.push_back_U(indicator(level));
  SetThreadCount(threads);
  JackknifeRun out;
  {
    ScopedRunStatusReceiver scope(
        [&](int code, long long value) { out.progress.emplace_back(code, value); });
    m.jackknife(true, true, true, 1);
  }
  SetThreadCount(0);
  out.b_se = m.b_se();
  out.var_se = m.var_se();
  out.e_se = m.e_se();
  return out;
}

// A derived model that does not say how it is copied: its refits must run on the object
// itself (its own overrides), never on a copy cut down to the base class.
class CountingModel : public mixed_model {
 public:
  void var_est() override {
    ++fits;
    mixed_model::var_est();
  }
  int fits = 0;
};

}  // namespace

// The refits run on all threads with the bits of one thread; progress still rises to the
// number of groups.
TEST(MixedModelJackknife, RefitsOnAllThreadsGiveTheBitsOfOneThread) {
  mixed_model one_thread, four_threads;
  const JackknifeRun one = run_jackknife(one_thread, 1);
  const JackknifeRun four = run_jackknife(four_threads, 4);
  EXPECT_EQ(four.b_se, one.b_se);
  EXPECT_EQ(four.var_se, one.var_se);
  EXPECT_EQ(four.e_se, one.e_se);
  EXPECT_EQ(four_threads.b(), one_thread.b());
  ASSERT_GE(four.progress.size(), 2u);
  EXPECT_EQ(four.progress.front(), std::make_pair(1, 40LL));
  EXPECT_EQ(four.progress.back(), std::make_pair(0, 40LL));
  for (size_t i = 2; i < four.progress.size(); ++i) {
    EXPECT_GT(four.progress[i].second, four.progress[i - 1].second);
  }

  CountingModel derived;
  const JackknifeRun counted = run_jackknife(derived, 4);
  EXPECT_EQ(derived.fits, 41);  // the full fit and forty refits, all on the object itself
  EXPECT_EQ(counted.b_se, one.b_se);
}

// The delete-one jackknife of a mean is the textbook one: SE = s / sqrt(n), and the
// pseudo-value estimate is the mean itself, tested on n - 1 degrees of freedom.
TEST(MixedModelJackknife, DeleteOneMeanHasTheTextbookStandardError) {
  const dvector y = {3.1, 4.5, 2.2, 5.0, 4.1, 3.3, 6.2, 2.9, 4.4, 3.8};
  const double n = 10;
  double mean = 0;
  for (double v : y) mean += v / n;
  double ss = 0;
  for (double v : y) ss += (v - mean) * (v - mean);
  const double se = std::sqrt(ss / (n - 1)) / std::sqrt(n);
  mixed_model m = mean_model(y);
  m.jackknife(true, true, false, 1);
  EXPECT_NEAR(m.b()[0], mean, 1e-12);
  EXPECT_NEAR(m.b_se()[0], se, 1e-10);
  EXPECT_NEAR(m.b_t()[0], mean / se, 1e-8);
  EXPECT_NEAR(m.b_p()[0], StatFunc::TProb(9, mean / se, true), 1e-12);
  // The variance component: full-data estimate back in place, with its own standard error.
  EXPECT_NEAR(m.var()[0], ss / (n - 1), 1e-10);
  ASSERT_EQ(m.var_se().size(), 1u);
  EXPECT_GT(m.var_se()[0], 0.0);
}

// With fixed false the fixed effects carry the model-based tests of the full-data fit.
TEST(MixedModelJackknife, WithoutFixedPartTheModelBasedTestsStand) {
  const OneWay data = OneWay::balanced();
  mixed_model reference;
  data.load(reference);
  reference.var_est();
  reference.fixed_est(true);
  mixed_model m;
  data.load(m);
  m.jackknife(true, false, true, 1);
  EXPECT_EQ(m.b(), reference.b());
  EXPECT_EQ(m.b_se(), reference.b_se());
  EXPECT_EQ(m.b_p(), reference.b_p());
  // Predictions: one standard-error row per random component, none for the residual.
  ASSERT_EQ(m.e_se().size(), 1u);
  ASSERT_EQ(m.e_se()[0].size(), 4u);
  dvector e, se, p;
  m.output_e(e, se, p, 1);
  EXPECT_EQ(e.size(), 4u);
  for (double v : se) EXPECT_GT(v, 0.0);
  for (double v : p) EXPECT_TRUE(v >= 0.0 && v <= 1.0);
  EXPECT_NEAR(m.var()[0], OneWay::kGroupVariance, 1e-9);
  EXPECT_EQ(m.size(), (ivector{4, 12}));
}

// A full-data estimate that is 0 within the tolerance gets SE 0 and P 1; replicates that all equal
// the full-data estimate give SE 0 and the t value 103.56.
TEST(MixedModelJackknife, ZeroEstimateAndZeroSpread) {
  mixed_model zero = mean_model({-4, -3, -2, -1, 1, 2, 3, 4});
  zero.jackknife(false, true, false, 1);
  EXPECT_LT(std::fabs(zero.b()[0]), EPSILON);
  EXPECT_EQ(zero.b_se()[0], 0.0);
  EXPECT_EQ(zero.b_t()[0], 0.0);
  EXPECT_EQ(zero.b_p()[0], 1.0);

  // Nine equal records: every delete-one mean is 8 / 8 = 1 exactly.
  mixed_model flat = mean_model(ones(9));
  flat.jackknife(false, true, false, 1);
  EXPECT_EQ(flat.b_se()[0], 0.0);
  EXPECT_EQ(flat.b_t()[0], 103.56);
  EXPECT_LT(flat.b_p()[0], 1e-10);
}

// The refits follow the object's options; an illegal option propagates and the data are
// still restored.
TEST(MixedModelJackknife, RefitErrorsPropagateAndDataAreRestored) {
  const OneWay data = OneWay::balanced();
  mixed_model m;
  data.load(m);
  m.set_method_option(1, 1, 3);
  expect_error([&] { m.jackknife(false, true, true, 1); },
               "Illegal method option for random prediction!");
  EXPECT_EQ(m.size(), (ivector{4, 12}));
  m.set_method_option(1, 1, 1);
  m.var_est();
  EXPECT_NEAR(m.var()[0], OneWay::kGroupVariance, 1e-9);
}
