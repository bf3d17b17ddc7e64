// Critical F values from permutation maxima and from the q-value false-discovery-rate rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "numerics/critical_value.h"
#include "numerics/distributions.h"
#include "numerics/error.h"
#include "numerics/fdr.h"

namespace {

// The maxima 1, 2, ..., B in a scrambled order.
dvector ScrambledMaxima(int B) {
  dvector maxima(B);
  for (int k = 0; k < B; ++k) maxima[k] = static_cast<double>((k * 7919) % B + 1);
  return maxima;
}

}  // namespace

TEST(CriticalValue, PermutationQuantile) {
  struct Case {
    int B;
    double alpha;
    double expected;  // with maxima 1 .. B: the mean of the values at k - 1 and k, 0-based
  };
  const Case cases[] = {
      {1000, 0.05, 950.5},  // k = 950: the 950th and 951st smallest maxima
      {99, 0.05, 94.5},     // k = floor(94.05) = 94
      {100, 0.01, 99.5},    // k = 99, the last two
      {10, 0.1, 9.5},       // k = 9
      {20, 0.05, 19.5},     // k = 19
      {1, 0.05, 1.0},       // one permutation: its own maximum
      {5, 0.5, 2.5},        // k = 2
      {10, 0.0, 10.0},      // no level: the largest maximum
      {10, 1.0, 1.0},       // level 1: the smallest maximum
      {0, 0.05, 0.0},       // no maxima
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(CriticalValue::PermutationF(ScrambledMaxima(c.B), c.alpha), c.expected)
        << "B = " << c.B << ", alpha = " << c.alpha;
  }
}

TEST(CriticalValue, PermutationTailProbability) {
  double crit_f = 0.0;
  double crit_p = 0.0;
  CriticalValue::FromPermutations(ScrambledMaxima(1000), 0.05, 2.0, 196.0, &crit_f, &crit_p);
  EXPECT_DOUBLE_EQ(crit_f, 950.5);
  EXPECT_DOUBLE_EQ(crit_p, StatFunc::FProb(2.0, 196.0, 950.5));
  // Nothing tested: no distribution, P 1.
  CriticalValue::FromPermutations({3.0, 1.0, 2.0}, 0.05, 0.0, 0.0, &crit_f, &crit_p);
  EXPECT_DOUBLE_EQ(crit_f, 2.5);  // k = floor(2.85) = 2
  EXPECT_DOUBLE_EQ(crit_p, 1.0);
}

TEST(CriticalValue, FalseDiscoveryRateThreshold) {
  const double df1 = 2.0;
  const double df2 = 100.0;
  // Four strong tests among null ones, several of them with P values of 0.9 or more.
  const dvector f_values = {25.0, 0.3,  14.0, 1.1,  0.7,  9.5,  0.2, 2.0,  0.9,  0.4,
                            0.05, 0.02, 6.0,  0.01, 0.08, 0.03, 1.5, 0.06, 0.04, 0.5};
  dvector p_values;
  for (double F : f_values) p_values.push_back(StatFunc::FProb(df1, df2, F));

  dvector copy = p_values;
  dvector q_values;
  double fdr = 0.0;
  const double threshold = StatFunc::QValueFDR(copy, q_values, 0.05, &fdr);
  ASSERT_GT(threshold, 1e-8);
  ASSERT_LT(threshold, 1.0);

  double crit_p = 0.0;
  double crit_f = 0.0;
  CriticalValue::FromFalseDiscoveryRate(p_values, f_values, 0.05, df1, df2, &crit_p, &crit_f);
  EXPECT_DOUBLE_EQ(crit_p, threshold);
  EXPECT_DOUBLE_EQ(crit_f, StatFunc::CriticalF(df1, df2, threshold));
  EXPECT_NEAR(StatFunc::FProb(df1, df2, crit_f), threshold, 1e-6);
}

TEST(CriticalValue, FalseDiscoveryRateWithoutQuantile) {
  double crit_p = 0.0;
  double crit_f = 0.0;
  // No P value of 0.9 or more: the estimated share of true nulls is 0, so the rule takes the
  // conservative share 1; q values (0, 0, 0.9) cross the level between the second and third.
  CriticalValue::FromFalseDiscoveryRate({0.0, 0.0, 0.9}, {5000.0, 7000.0, 0.1}, 0.05, 2.0, 100.0,
                                        &crit_p, &crit_f);
  EXPECT_DOUBLE_EQ(crit_p, 0.45);
  EXPECT_DOUBLE_EQ(crit_f, StatFunc::CriticalF(2.0, 100.0, 0.45));
  // Every q value below the level: every test passes, the threshold lies midway between the
  // largest P value and 1.
  CriticalValue::FromFalseDiscoveryRate({0.01, 1e-12, 1e-11, 0.02}, {4.0, 60.0, 55.0, 3.5}, 0.05,
                                        2.0, 197.0, &crit_p, &crit_f);
  EXPECT_DOUBLE_EQ(crit_p, 0.51);
  EXPECT_DOUBLE_EQ(crit_f, StatFunc::CriticalF(2.0, 197.0, 0.51));
  EXPECT_LT(crit_f, 3.5);
}

// Where no P value reaches the threshold and the F distribution gives no quantile, the critical
// F is a finite number that no F of the scan reaches. P values of 0.91 or more give the share
// of true nulls 1 (every grid value counts all tests, 1 / (1 - lambda) >= 1), so every q value
// is at least its P value and the threshold is the level itself.
TEST(CriticalValue, FalseDiscoveryRateWithNoTestPassing) {
  const struct Case {
    const char* name;
    dvector p_values;
    dvector f_values;
    double alpha;
    double df1;
    double df2;
    double crit_p;
    double crit_f;
  } cases[] = {
      // Every test without degrees of freedom: F 0 and P 1; 0 is a critical value that no F
      // of 0 reaches.
      {"every test degenerate", {1.0, 1.0}, {0.0, 0.0}, 0.05, 0.0, 0.0, 0.05, 0.0},
      // No test at all: the rule's threshold is the level itself.
      {"no test", {}, {}, 0.05, 0.0, 0.0, 0.05, 0.0},
      // Degrees of freedom of a degenerate last test kept for the scan, other tests with F
      // above 0 but P values above the threshold: twice the largest F.
      {"no distribution", {0.95, 0.99, 1.0}, {0.004, 0.0001, 0.0}, 0.05, 0.0, 0.0, 0.05, 0.008},
      // A threshold of 1e-10 below the resolution of the quantile search: the quantile far in
      // the tail. On 2 and 40 degrees of freedom the tail is (1 + F / 20)^-20, so the F with
      // tail 1e-10 is 20 (10^(1/2) - 1).
      {"threshold below resolution",
       {0.95, 0.99, 1.0},
       {0.05, 0.01, 0.0},
       1e-10,
       2.0,
       40.0,
       1e-10,
       20.0 * (std::sqrt(10.0) - 1.0)},
      // The quantile (43.2) below an F of another test's degrees of freedom whose P value
      // does not reach the threshold: twice that F.
      {"quantile below an F", {0.95, 0.99}, {500.0, 0.01}, 1e-10, 2.0, 40.0, 1e-10, 1000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double crit_p = -1.0;
    double crit_f = -1.0;
    CriticalValue::FromFalseDiscoveryRate(c.p_values, c.f_values, c.alpha, c.df1, c.df2, &crit_p,
                                          &crit_f);
    EXPECT_DOUBLE_EQ(crit_p, c.crit_p);
    EXPECT_NEAR(crit_f, c.crit_f, 1e-9 * std::max(1.0, c.crit_f));
    EXPECT_TRUE(std::isfinite(crit_f));
    for (double f : c.f_values) EXPECT_FALSE(CriticalValue::Reaches(f, crit_f)) << f;
  }
}

TEST(CriticalValue, AnFOfZeroPassesNoCriticalValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double f;
    double critical;
    bool passes;
  } cases[] = {
      {0.0, 0.0, false},  // a trait without variation: every F and its critical value are 0
      {0.0, -1.0, false}, {1e-12, 0.0, true}, {4.2, 4.2, true},
      {4.1, 4.2, false},  {nan, 0.0, false},  {5.0, nan, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CriticalValue::Reaches(c.f, c.critical), c.passes) << c.f << " " << c.critical;
  }
  // Permutations of a trait without variation give maxima of 0 and so a critical value of 0;
  // its F values of 0 still do not pass.
  double crit_p = 0.0, crit_f = -1.0;
  CriticalValue::FromPermutations(dvector(20, 0.0), 0.05, 1.0, 10.0, &crit_f, &crit_p);
  EXPECT_EQ(crit_f, 0.0);
  EXPECT_FALSE(CriticalValue::Reaches(0.0, crit_f));
}

namespace {

TEST(CriticalValue, PerTestLevelKeepsTheFamilyLevel) {
  EXPECT_NEAR(CriticalValue::PerTestLevel(0.05, 1), 0.05, 1e-15);
  // 1 - 0.95^(1/5)
  EXPECT_NEAR(CriticalValue::PerTestLevel(0.05, 5), 0.010206218313011495, 1e-15);
  // Over m independent tests at that level the chance of no false positive is 1 - alpha.
  EXPECT_NEAR(std::pow(1.0 - CriticalValue::PerTestLevel(0.05, 5), 5), 0.95, 1e-15);
}

TEST(CriticalValue, PairDetectionSharesTheLevelWithTheScan) {
  EXPECT_NEAR(CriticalValue::PairDetectionLevel(0.05, false), 0.05, 1e-15);
  // 1 - 0.95^(1/4); together with a search at 0.05 the chance of no false pair is 0.95^(5/4).
  EXPECT_NEAR(CriticalValue::PairDetectionLevel(0.05, true), 0.012741455098566168, 1e-15);
  EXPECT_NEAR(std::pow(1.0 - CriticalValue::PairDetectionLevel(0.05, true), 4), 0.95, 1e-15);
}

TEST(CriticalValue, ScanTakesThePermutationQuantileOrRefusesTooFewPermutations) {
  const std::string refusal = "Too few permutations for this level!";
  const dvector none;
  struct Case {
    int B;
    double alpha;
    bool resolves;
    double expected;  // with maxima 1 .. B: the mean of the maxima at k - 1 and k (0-based)
  };
  const Case cases[] = {
      {20, 0.05, true, 19.5},  // k = 19 = B - 1, the last two
      {40, 0.05, true, 38.5},  // k = 38
      {2, 0.4, true, 1.5},     // k = floor(1.2) = 1, the smallest count that resolves 0.4
      {1, 0.05, false, 0.0},   // k = 0
      {2, 0.6, false, 0.0},    // k = floor(0.8) = 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "B = " << c.B << ", alpha = " << c.alpha);
    EXPECT_EQ(CriticalValue::PermutationsResolve(c.B, c.alpha), c.resolves);
    double crit_f = -1.0, crit_p = -1.0;
    try {
      CriticalValue::OfScan(c.B, ScrambledMaxima(c.B), none, none, c.alpha, 2.0, 100.0, refusal,
                            &crit_f, &crit_p);
      EXPECT_TRUE(c.resolves) << "no error";
      EXPECT_DOUBLE_EQ(crit_f, c.expected);
      EXPECT_DOUBLE_EQ(crit_p, StatFunc::FProb(2.0, 100.0, c.expected));
    } catch (const Error& e) {
      EXPECT_FALSE(c.resolves);
      EXPECT_EQ(std::string(e.what()), refusal);
    }
  }
}

TEST(CriticalValue, ScanWithoutPermutationsTakesTheFalseDiscoveryRateRule) {
  const dvector p_values = {0.01, 1e-12, 1e-11, 0.02};
  const dvector f_values = {4.0, 60.0, 55.0, 3.5};
  double expected_p = 0.0, expected_f = 0.0;
  CriticalValue::FromFalseDiscoveryRate(p_values, f_values, 0.05, 1.0, 50.0, &expected_p,
                                        &expected_f);
  double crit_f = -1.0, crit_p = -1.0;
  CriticalValue::OfScan(0, {}, p_values, f_values, 0.05, 1.0, 50.0, "unused", &crit_f, &crit_p);
  EXPECT_EQ(crit_p, expected_p);
  EXPECT_EQ(crit_f, expected_f);
}

}  // namespace
