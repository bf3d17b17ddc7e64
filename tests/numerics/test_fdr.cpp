// Tests of the q-value and step-up false-discovery-rate rules and of the cubic spline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

#include "numerics/error.h"
#include "numerics/fdr.h"

namespace {

void ExpectMessage(const auto& call, const char* message) {
  try {
    call();
    ADD_FAILURE() << "no error, expected: " << message;
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST(QValueFDR, NoNullShareFallsBackToTheConservativeShare) {
  // No P value reaches the last grid value, so the estimated share of nulls is 0; a share of
  // 0 would make every q value 0 and keep only the smallest P value. The rule takes pi0 = 1:
  // q values (0.004, 0.004, 0.6667, 0.9), crossing the level between the second and third.
  dvector p = {0.5, 0.002, 0.9, 0.001};
  dvector qv;
  double fdr = -1.0;
  EXPECT_DOUBLE_EQ(StatFunc::QValueFDR(p, qv, 0.05, &fdr), (0.002 + 0.5) / 2);
  EXPECT_EQ(p, (dvector{0.001, 0.002, 0.5, 0.9}));  // sorted in place
  ASSERT_EQ(qv.size(), 4u);
  EXPECT_DOUBLE_EQ(qv[0], 0.004);
  EXPECT_DOUBLE_EQ(qv[1], 0.004);
  EXPECT_DOUBLE_EQ(qv[2], 4 * 0.5 / 3);
  EXPECT_DOUBLE_EQ(qv[3], 0.9);
  EXPECT_DOUBLE_EQ(fdr, 4 * 0.251 / 2);  // two P values lie below 0.251
}

TEST(QValueFDR, CappedNullShareGivesTheMidpointThreshold) {
  dvector p = {0.95, 0.001, 0.96, 0.97};
  dvector qv;
  double fdr = -1.0;
  // pi0 = 3 / (0.1 * 4) is capped at 1; q values 0.004 then the running minimum 0.97.
  EXPECT_DOUBLE_EQ(StatFunc::QValueFDR(p, qv, 0.05, &fdr), 0.4755);
  ASSERT_EQ(qv.size(), 4u);
  EXPECT_DOUBLE_EQ(qv[0], 0.004);
  EXPECT_DOUBLE_EQ(qv[1], 0.97);
  EXPECT_DOUBLE_EQ(qv[2], 0.97);
  EXPECT_DOUBLE_EQ(qv[3], 0.97);
  EXPECT_EQ(fdr, 1.0);  // 4 * 0.4755 / 1, capped
}

TEST(QValueFDR, ThresholdWithoutCrossing) {
  const struct {
    dvector p;
    double q, expected;
  } cases[] = {
      {{0.95, 0.96, 0.97}, 0.05, 0.05},  // q below p(1)
      {{0.95, 0.03, 0.96}, 0.05, 0.03},  // q values (0.09, 0.96, 0.96) all above the level
      // q values all 0.95, below the level: every test is a discovery, so the threshold lies
      // midway between the largest P value and 1.
      {{0.93, 0.94, 0.95}, 0.99, (0.95 + 1.0) / 2},
  };
  for (const auto& c : cases) {
    dvector p = c.p;
    dvector qv;
    double fdr = 0.0;
    EXPECT_EQ(StatFunc::QValueFDR(p, qv, c.q, &fdr), c.expected) << c.q;
  }
}

TEST(QValueFDR, LambdaGridRunsFromZeroToJustAboveNinetyPercent) {
  // The grid's last value 0.9000000000000002 sits just above 0.9: a P value of exactly 0.9
  // does not count as null there (share 0, so the conservative share 1 applies: q values
  // (0.002, 0.9)).
  dvector p = {0.001, 0.9};
  dvector qv;
  double fdr = 0.0;
  EXPECT_DOUBLE_EQ(StatFunc::QValueFDR(p, qv, 0.05, &fdr), (0.001 + 0.9) / 2);
  // 0.89 lies below 0.9 but above 0.85: with 19 grid points it is not null either.
  p = {0.001, 0.89};
  EXPECT_DOUBLE_EQ(StatFunc::QValueFDR(p, qv, 0.05, &fdr), (0.001 + 0.89) / 2);
  // 0.91 counts: pi0 = 1 / (0.1 * 2) capped at 1, q values (0.002, 0.91).
  p = {0.001, 0.91};
  EXPECT_DOUBLE_EQ(StatFunc::QValueFDR(p, qv, 0.05, &fdr), (0.001 + 0.91) / 2);
}

TEST(QValueFDR, EmptyListReturnsTheLevelUntouched) {
  dvector p;
  dvector qv = {7.0};
  double fdr = 3.0;
  EXPECT_EQ(StatFunc::QValueFDR(p, qv, 0.05, &fdr), 0.05);
  EXPECT_EQ(qv, dvector{7.0});
  EXPECT_EQ(fdr, 3.0);
}

TEST(EstimatePi0, ShareAtTheLastGridValue) {
  const dvector lambda = {0.0, 0.25, 0.5, 0.75};
  // Last grid value 0.75: two of eight P values reach it, 2 / (0.25 * 8) = 1 -> capped at 1.
  EXPECT_EQ(StatFunc::EstimatePi0({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 0.9}, lambda), 1.0);
  // One of eight: 1 / (0.25 * 8) = 0.5.
  EXPECT_DOUBLE_EQ(StatFunc::EstimatePi0({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.9}, lambda), 0.5);
}

TEST(Spline, ClampedSplineReproducesACubic) {
  // A cubic spline with the true end slopes is exact for a cubic polynomial.
  const auto f = [](double x) { return x * x * x - 2.0 * x + 1.0; };
  const auto slope = [](double x) { return 3.0 * x * x - 2.0; };
  const dvector x = {-1.0, -0.2, 0.5, 1.0, 2.5};
  dvector y;
  for (double xi : x) y.push_back(f(xi));
  dvector y2(x.size(), 0.0);
  StatFunc::spline(x, y, slope(x.front()), slope(x.back()), y2);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y2[i], 6.0 * x[i], 1e-12);
  for (double at : {-1.0, -0.7, 0.0, 0.5, 0.8, 1.9, 2.5}) {
    double value = 0.0;
    StatFunc::splint(x, y, y2, at, &value);
    EXPECT_NEAR(value, f(at), 1e-12) << at;
  }
}

TEST(Spline, NaturalEndsFollowAStraightLine) {
  const dvector x = {0.0, 1.0, 3.0, 4.0};
  const dvector y = {1.0, 3.0, 7.0, 9.0};  // y = 2x + 1
  dvector y2(4, 5.0);
  StatFunc::spline(x, y, 1e30, 1e30, y2);
  for (double v : y2) EXPECT_NEAR(v, 0.0, 1e-15);
  double value = 0.0;
  StatFunc::splint(x, y, y2, 2.0, &value);
  EXPECT_DOUBLE_EQ(value, 5.0);
}

TEST(Splint, EqualAbscissaeAroundXAreRejected) {
  const dvector ya = {0.0, 1.0, 2.0, 3.0};
  const dvector y2 = {0.0, 0.0, 0.0, 0.0};
  double y = 0.0;
  const char* message = "Bad xa input to routine splint";
  // Beyond the last knot the bracketing interval is the last one, of width 0 here.
  ExpectMessage([&] { StatFunc::splint({0.0, 1.0, 2.0, 2.0}, ya, y2, 3.0, &y); }, message);
  ExpectMessage([&] { StatFunc::splint({1.0, 1.0}, ya, y2, 1.0, &y); }, message);
  ExpectMessage([&] { StatFunc::splint({1.0}, ya, y2, 1.0, &y); }, message);
  ExpectMessage([&] { StatFunc::splint({}, {}, {}, 1.0, &y); }, message);
  // Equal knots elsewhere do not disturb an interval of positive width.
  StatFunc::splint({0.0, 1.0, 1.0, 2.0}, ya, y2, 0.5, &y);
  EXPECT_DOUBLE_EQ(y, 0.5);
}

TEST(ControlFDR, FirstCrossingFromTheSmallestPValue) {
  EXPECT_DOUBLE_EQ(StatFunc::ControlFDR({0.5, 0.01, 0.02}, 0.05, true), 0.05 / 3);
  // The first crossing wins even though a larger k also passes.
  // (The usual step-up rule would take k = 3 here.)
  EXPECT_DOUBLE_EQ(StatFunc::ControlFDR({0.2, 0.04, 0.03, 0.01}, 0.1, true), 0.025);
  EXPECT_EQ(StatFunc::ControlFDR({0.6, 0.7}, 0.05, false), -1.0);
  EXPECT_EQ(StatFunc::ControlFDR({0.6, 0.7}, 0.05, true), 0.05);
  EXPECT_EQ(StatFunc::ControlFDR({0.01, 0.02}, 0.05, false), 0.05);  // p(m) <= q
  EXPECT_EQ(StatFunc::ControlFDR({0.9}, 0.05, false), 0.05);
  ExpectMessage([] { StatFunc::ControlFDR({}, 0.05, true); }, "Invalid size! StatFunc::ControlFDR");
}

TEST(FdrRules, NotANumberPValueSortsLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  dvector p = {nan, 0.3, 0.001, nan, 0.2};
  dvector qv;
  double fdr = 0.0;
  StatFunc::QValueFDR(p, qv, 0.05, &fdr);
  EXPECT_EQ(p[0], 0.001);
  EXPECT_EQ(p[1], 0.2);
  EXPECT_EQ(p[2], 0.3);
  EXPECT_TRUE(std::isnan(p[3]) && std::isnan(p[4]));
}

}  // namespace
