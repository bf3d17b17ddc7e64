// Tests of the support-range rule: P values within a factor of the peak's, compared as they are
// where the peak's P value is a normal double and as logarithms where it underflows, against
// the closed form of the F tail on 2 numerator degrees of freedom, P(F) = (1 + 2F / df2)^(-df2/2).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numerics/distributions.h"
#include "numerics/support_range.h"

namespace {

// ln P(F) on 2 and df2 degrees of freedom, by the closed form.
double LogTailOnTwo(double df2, double F) { return -(df2 / 2.0) * std::log1p(2.0 * F / df2); }

TEST(LogFProb, EqualsTheClosedFormWhereTheTailUnderflowsAndTheLogarithmWhereItDoesNot) {
  struct Case {
    double df2, F;
  };
  for (const Case& c : {Case{100, 10}, Case{100, 0.5}, Case{10000, 2}, Case{10000, 963},
                        Case{10000, 2000}, Case{1e6, 5e4}}) {
    SCOPED_TRACE(testing::Message() << "df2 " << c.df2 << ", F " << c.F);
    const double expected = LogTailOnTwo(c.df2, c.F);
    EXPECT_NEAR(StatFunc::LogFProb(2, c.df2, c.F), expected, 1e-8 * std::fabs(expected) + 1e-12);
    const double p = StatFunc::FProb(2, c.df2, c.F);
    if (p >= std::numeric_limits<double>::min()) {
      EXPECT_NEAR(StatFunc::LogFProb(2, c.df2, c.F), std::log(p), 1e-9 * std::fabs(expected));
    }
  }
  // F(1, 1): P = 1 - 2 atan(sqrt F) / pi, above the mean of the beta variable.
  EXPECT_NEAR(StatFunc::LogFProb(1, 1, 0.04), std::log(1.0 - 2.0 * std::atan(0.2) / M_PI), 1e-9);
  EXPECT_EQ(StatFunc::LogFProb(2, 100, 0.0), 0.0);
}

TEST(SupportRangeRule, ComparesPValuesAsTheyAreWhileThePeaksIsANormalDouble) {
  // Peak F 10 on (2, 100): P0 = 1.2^-50 = 1.0988e-4. Ten times P0 is reached where
  // 1 + F / 50 = 1.2 x 10^(-1/50), at F = 7.29956.
  const SupportRangeRule rule(2, 100, 10.0, 10.0);
  EXPECT_FALSE(rule.InLogs());
  EXPECT_TRUE(rule.Exceeds(7.29));
  EXPECT_FALSE(rule.Exceeds(7.31));
  EXPECT_TRUE(rule.Below(7.31));
  EXPECT_FALSE(rule.Below(7.29));
  EXPECT_FALSE(rule.Exceeds(10.0));
  EXPECT_FALSE(rule.Exceeds(30.0));
}

TEST(SupportRangeRule, ComparesLogarithmsWhereThePeaksPValueUnderflows) {
  // Peak F 2000 on (2, 10000): ln P0 = -5000 ln 1.4 = -1682.36, P0 is 0 in double precision.
  // Ten times P0 is reached where 1 + F / 5000 = 1.4 x 10^(-1/5000), at F = 1996.7771.
  ASSERT_EQ(StatFunc::FProb(2, 10000, 2000.0), 0.0);
  ASSERT_EQ(StatFunc::FProb(2, 10000, 963.0), 0.0);
  const SupportRangeRule rule(2, 10000, 2000.0, 10.0);
  EXPECT_TRUE(rule.InLogs());
  EXPECT_TRUE(rule.Exceeds(1996.76));
  EXPECT_FALSE(rule.Exceeds(1996.79));
  EXPECT_TRUE(rule.Below(1996.79));
  EXPECT_FALSE(rule.Below(1996.76));
  // A point whose P value also underflows, but is far more than ten times the peak's, ends the
  // range; compared as doubles, 0 > 10 x 0 would have kept it.
  EXPECT_TRUE(rule.Exceeds(963.0));
  EXPECT_TRUE(rule.Exceeds(0.3));
  EXPECT_FALSE(rule.Exceeds(2051.0));
  // Another factor moves the edge: 1 + F / 5000 = 1.4 x 100^(-1/5000), F = 1993.5565.
  const SupportRangeRule hundred(2, 10000, 2000.0, 100.0);
  EXPECT_TRUE(hundred.Exceeds(1993.54));
  EXPECT_FALSE(hundred.Exceeds(1993.57));
}

TEST(SupportRangeRule, DegreesOfFreedomWithoutADistributionKeepEveryPointWithin) {
  for (double df1 : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    const SupportRangeRule rule(df1, 100, 50.0, 10.0);
    EXPECT_FALSE(rule.InLogs());
    EXPECT_FALSE(rule.Exceeds(0.0));
    EXPECT_TRUE(rule.Below(0.0));
  }
}

}  // namespace
