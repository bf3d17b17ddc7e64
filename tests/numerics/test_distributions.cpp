// Tests of the F and t tail probabilities, the incomplete beta and log-gamma functions and
// the critical F search, against published table values and worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numerics/distributions.h"
#include "numerics/error.h"
#include "numerics/tolerance.h"

namespace {

void ExpectMessage(const auto& call, const char* message) {
  try {
    call();
    ADD_FAILURE() << "no error, expected: " << message;
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

// Upper critical values of the F distribution as published to three decimals (NIST/SEMATECH
// e-Handbook of Statistical Methods, table 1.3.6.7.2).
struct FTableValue {
  double df1, df2, alpha, value;
};
constexpr FTableValue kFTable[] = {
    {1, 1, 0.05, 161.448},  {1, 10, 0.05, 4.965},  {1, 100, 0.05, 3.936},
    {10, 1, 0.05, 241.882}, {10, 10, 0.05, 2.978}, {10, 100, 0.05, 1.927},
    {1, 10, 0.01, 10.044},  {10, 10, 0.01, 4.849}, {2, 50, 0.01, 5.057},
};

TEST(FProb, PublishedCriticalValuesBracketTheLevel) {
  for (const auto& t : kFTable) {
    SCOPED_TRACE(testing::Message() << "F(" << t.df1 << ", " << t.df2 << ") at " << t.alpha);
    // The tabled value is the quantile rounded to 0.001.
    EXPECT_GT(StatFunc::FProb(t.df1, t.df2, t.value - 0.0005), t.alpha);
    EXPECT_LT(StatFunc::FProb(t.df1, t.df2, t.value + 0.0005), t.alpha);
    EXPECT_NEAR(StatFunc::CriticalF(t.df1, t.df2, t.alpha), t.value, 0.0005);
  }
}

TEST(FProb, WorkedValuesAndEnds) {
  EXPECT_NEAR(StatFunc::FProb(1, 10, 4.9646), 0.05, 1e-7);
  EXPECT_EQ(StatFunc::FProb(1, 10, 0.0), 1.0);
  EXPECT_EQ(StatFunc::FProb(7, 3, 0.0), 1.0);
  // F(1, df) is the square of t(df): the two tails agree.
  EXPECT_NEAR(StatFunc::FProb(1, 10, 2.228 * 2.228), StatFunc::TProb(10, 2.228, true), 1e-15);
  ExpectMessage([] { StatFunc::FProb(1, 10, -1.0); }, "Bad x in routine betai!");
}

// Two-sided 5% and 1% points of Student's t as published to three decimals (NIST/SEMATECH
// e-Handbook of Statistical Methods, table 1.3.6.7.2).
struct TTableValue {
  double df, alpha, value;
};
constexpr TTableValue kTTable[] = {{1, 0.05, 12.706}, {10, 0.05, 2.228}, {100, 0.05, 1.984},
                                   {1, 0.01, 63.657}, {10, 0.01, 3.169}, {100, 0.01, 2.626}};

TEST(TProb, PublishedCriticalValuesBracketTheLevel) {
  for (const auto& t : kTTable) {
    SCOPED_TRACE(testing::Message() << "t(" << t.df << ") at " << t.alpha);
    EXPECT_GT(StatFunc::TProb(t.df, t.value - 0.0005, true), t.alpha);
    EXPECT_LT(StatFunc::TProb(t.df, t.value + 0.0005, true), t.alpha);
    EXPECT_NEAR(StatFunc::TProb(t.df, t.value, false), StatFunc::TProb(t.df, t.value, true) / 2,
                1e-17);
  }
  EXPECT_NEAR(StatFunc::TProb(10, 2.228, true), 0.0500, 0.00005);
  EXPECT_EQ(StatFunc::TProb(10, 0.0, true), 1.0);
  EXPECT_EQ(StatFunc::TProb(10, -2.228, true), StatFunc::TProb(10, 2.228, true));
}

TEST(Betai, ClosedFormsAndRange) {
  const struct {
    double a, b, x, expected;
  } cases[] = {
      {1.0, 1.0, 0.3, 0.3},                       // uniform
      {2.5, 1.0, 0.6, std::pow(0.6, 2.5)},        // I_x(a, 1) = x^a
      {1.0, 3.0, 0.2, 1.0 - std::pow(0.8, 3.0)},  // I_x(1, b) = 1 - (1 - x)^b
      {4.0, 4.0, 0.5, 0.5},                       // symmetry
      {30.0, 30.0, 0.5, 0.5},
      {2.0, 3.0, 0.0, 0.0},
      {2.0, 3.0, 1.0, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(StatFunc::betai(c.a, c.b, c.x), c.expected, 1e-9)
        << c.a << ", " << c.b << ", " << c.x;
  }
  ExpectMessage([] { StatFunc::betai(2, 3, -0.1); }, "Bad x in routine betai!");
  ExpectMessage([] { StatFunc::betai(2, 3, 1.1); }, "Bad x in routine betai!");
}

TEST(LnGamma, AgreesWithKnownValues) {
  EXPECT_NEAR(StatFunc::LnGamma(5.0), std::log(24.0), 1e-14);
  const struct {
    double x, expected;
  } cases[] = {{1.0, 0.0},
               {0.5, 0.5723649429247001},  // ln sqrt(pi)
               {10.0, std::log(362880.0)},
               {100.0, 359.1342053695754}};
  for (const auto& c : cases) {
    EXPECT_NEAR(StatFunc::LnGamma(c.x), c.expected, 2e-10 * Max(1.0, Abs(c.expected))) << c.x;
  }
}

TEST(BetaCF, StopsAfterThreeHundredRoundsWithTheValueReached) {
  // For a = b = 1e6 at x = 1/2 the fraction needs about a thousand rounds. The value returned
  // is the convergent after 300 rounds (terms d1 ... d601), evaluated here from the bottom up.
  const double a = 1e6;
  const double b = 1e6;
  const double x = 0.5;
  double tail = 1.0;
  for (int m = 300; m >= 1; --m) {
    tail = 1.0 - (a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1)) / tail;
    tail = 1.0 + m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m)) / tail;
  }
  const double convergent = 1.0 / (1.0 - (a + b) * x / (a + 1) / tail);
  const double value = StatFunc::BetaCF(a, b, x);
  EXPECT_NEAR(value, convergent, 1e-9 * convergent);
  EXPECT_NEAR(value, 1772.4554199788758, 1e-9 * value);
  // The limit of the fraction differs in the seventh digit: the value is a fall-back.
  EXPECT_GT(Abs(value - 1772.4540724622612), 1e-3);
}

TEST(CriticalF, WorkedQuantiles) {
  const struct {
    double df1, df2, p, expected, accuracy;
  } cases[] = {
      {1, 10, 0.05, 4.96460, 5e-6}, {1, 100, 0.05, 3.93614, 5e-6}, {2, 50, 0.01, 5.05661, 5e-6},
      {1, 20, 0.5, 0.47191, 5e-6},  {1, 2, 0.005, 198.501, 5e-4},
  };
  for (const auto& c : cases) {
    const double F = StatFunc::CriticalF(c.df1, c.df2, c.p);
    EXPECT_NEAR(F, c.expected, c.accuracy) << c.df1 << ", " << c.df2 << ", " << c.p;
    EXPECT_NEAR(StatFunc::FProb(c.df1, c.df2, F), c.p, 1e-8);
  }
}

TEST(CriticalF, ProbeAtOneHundredIsReturnedExactly) {
  const double p = StatFunc::FProb(1, 10, 100.0);
  EXPECT_EQ(StatFunc::CriticalF(1, 10, p), 100.0);
  EXPECT_EQ(StatFunc::CriticalF(1, 10, p + 5e-9), 100.0);
}

TEST(CriticalF, VeryLargeQuantilesAreReachedAndUnreachableOnesReported) {
  // F(1, 1) at 1e-6 lies near 4.05e11: far beyond a walk in steps of 100.
  EXPECT_NEAR(StatFunc::CriticalF(1, 1, 1e-6), 405284734568.684, 1e-9 * 405284734568.684);
  // At 1e-200 the quantile exceeds the range of a double.
  ExpectMessage([] { StatFunc::CriticalF(1, 1, 1e-200); }, "No convergence! StatFunc::CriticalF");
}

TEST(CriticalF, InvalidArgumentsAreReported) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double p : {0.0, 1.0, -0.5, 1.5, nan}) {
    ExpectMessage([p] { StatFunc::CriticalF(1, 10, p); },
                  "Invalid probability! StatFunc::CriticalF");
  }
  for (double df : {0.0, -1.0, nan, std::numeric_limits<double>::infinity()}) {
    ExpectMessage([df] { StatFunc::CriticalF(df, 10, 0.05); },
                  "Invalid degree of freedom! StatFunc::CriticalF");
    ExpectMessage([df] { StatFunc::CriticalF(1, df, 0.05); },
                  "Invalid degree of freedom! StatFunc::CriticalF");
  }
}

}  // namespace

// A test on fewer numerator degrees of freedom is brought to the common ones with its tail
// probability kept, also far in the tail, where absolute comparisons of tails fail.
// On 2 numerator degrees of freedom the tail has the closed form (1 + 2 F / df2)^(-df2 / 2), so
// the F of a tail t is (df2 / 2) (t^(-2 / df2) - 1).
TEST(FOfTail, FindsTheQuantileFarInTheTail) {
  struct Case {
    double df2, tail, expected;
  };
  const Case cases[] = {
      {40, 1e-10, 20.0 * (std::sqrt(10.0) - 1.0)},  // below CriticalF's resolution
      {10, 1e-30, 5.0 * (1e6 - 1.0)},
      {40, 0.05, 20.0 * (std::pow(0.05, -0.05) - 1.0)},  // an ordinary tail
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_NEAR(StatFunc::FOfTail(2, c.df2, c.tail, 1.0) / c.expected, 1.0, 1e-10);
  }
  // On 2 and 2 degrees of freedom the tail is 1 / (1 + F): a tail of 1e-300 lies beyond the
  // 60 doublings of the bracket.
  EXPECT_TRUE(std::isinf(StatFunc::FOfTail(2, 2, 1e-300, 1.0)));
}

TEST(FOnCommonScale, KeepsTheTailProbability) {
  struct Case {
    double F, df1, df2, common;
  };
  const Case cases[] = {
      {54.5, 2, 190, 3},  // tail about 1e-19
      {79.7, 6, 480, 7},  // tail about 1e-70
      {3.2, 1, 30, 4},    // an ordinary tail
      {0.3, 2, 50, 3},    // below the median: the common-scale F is larger
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.F);
    const double tail = StatFunc::FProb(c.df1, c.df2, c.F);
    const double common = StatFunc::FOnCommonScale(c.F, c.df1, c.df2, c.common);
    EXPECT_NEAR(StatFunc::FProb(c.common, c.df2, common) / tail, 1.0, 1e-9);
    if (tail < 0.5) {
      EXPECT_LT(common, c.F);
    }
  }
  EXPECT_GT(StatFunc::FOnCommonScale(0.3, 2, 50, 3), 0.3);
  // Equal degrees of freedom and no reduction leave F alone.
  EXPECT_EQ(StatFunc::FOnCommonScale(7.25, 3, 40, 3), 7.25);
  EXPECT_EQ(StatFunc::FOnCommonScale(0.0, 2, 40, 3), 0.0);
  // A tail below the smallest double keeps the sum of squares: F df1 / common.
  EXPECT_DOUBLE_EQ(StatFunc::FOnCommonScale(1e6, 2, 1000, 4), 1e6 * 2 / 4);
}
