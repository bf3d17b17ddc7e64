// Henderson III F test of a block against the base model: the worked six-record example,
// degenerate blocks, design bookkeeping and the exact failure texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>

#include "numerics/hend3.h"

namespace {

const dvector kY = {1, 2, 3, 4, 5, 6};
const matrix kOnes = {{1, 1, 1, 1, 1, 1}};

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// A test object holding y and the base model of the population mean, fitted.
class Hend3Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    h.init(kY);
    h.CalcuYtY();
    h.PushBackX(kOnes);
    h.FitBase();
  }
  Hend3_ST h;
};

TEST_F(Hend3Fixture, BaseReductionIsSumSquaredOverN) {
  double R = 0.0;
  double rank = 0.0;
  h.Reduction(&R, &rank);
  EXPECT_NEAR(R, 73.5, 1e-10);  // 21^2 / 6
  EXPECT_EQ(rank, 1.0);
  const matrix block = {{0, 0, 0, 1, 1, 1}};
  h.PushBackX(block);
  h.Reduction(&R, &rank);
  EXPECT_NEAR(R, 87.0, 1e-10);  // 6^2 / 3 + 15^2 / 3
  EXPECT_EQ(rank, 2.0);
}

struct FTestCase {
  const char* name;
  matrix block;
  double F;
  double p;
  double df1;
  double df2;
};

TEST_F(Hend3Fixture, FTestOfWorkedBlocks) {
  const FTestCase cases[] = {
      // SSH = 87 - 73.5 = 13.5, SSE = 91 - 87 = 4, F = 13.5 / (4 / 4).
      {"two groups", {{0, 0, 0, 1, 1, 1}}, 13.5, 0.0213116, 1, 4},
      // The two columns add up to the base column: one new dimension only.
      {"collinear pair", {{0, 0, 0, 1, 1, 1}, {1, 1, 1, 0, 0, 0}}, 13.5, 0.0213116, 1, 4},
      // Nothing new beyond the mean: no numerator degrees of freedom.
      {"base column again", {{1, 1, 1, 1, 1, 1}}, 0.0, 1.0, 0, 5},
      {"zero column", {{0, 0, 0, 0, 0, 0}}, 0.0, 1.0, 0, 5},
  };
  for (const FTestCase& c : cases) {
    SCOPED_TRACE(c.name);
    double F = -1.0;
    const double p = h.FTest(c.block, &F, true);
    EXPECT_NEAR(F, c.F, 1e-9);
    EXPECT_NEAR(p, c.p, 5e-8);
    double df1 = -1.0;
    double df2 = -1.0;
    h.GetDF(&df1, &df2);
    EXPECT_EQ(df1, c.df1);
    EXPECT_EQ(df2, c.df2);
    // Without p wanted the same F comes back and the result is 0.
    double F_again = -1.0;
    EXPECT_EQ(h.FTest(c.block, &F_again, false), 0.0);
    EXPECT_EQ(F_again, F);
  }
}

TEST_F(Hend3Fixture, DesignReturnsToBaseAfterEveryTest) {
  const matrix block = {{0, 0, 0, 1, 1, 1}};
  const matrix other = {{1, 0, 1, 0, 1, 0}};
  double F1 = 0.0;
  double F2 = 0.0;
  double F3 = 0.0;
  h.FTest(block, &F1, true);
  h.FTest(other, &F2, true);
  h.FTest(block, &F3, true);
  EXPECT_EQ(F1, F3);
  std::ostringstream out;
  h.Print(out);
  EXPECT_NE(out.str().find("Factor level number: \n1 \n"), std::string::npos);
}

TEST_F(Hend3Fixture, EmptyBlockTestsNothingAndKeepsTheBase) {
  double F = -1.0;
  EXPECT_EQ(h.FTest(matrix{}, &F, true), 1.0);
  EXPECT_EQ(F, 0.0);
  double df1 = -1.0;
  double df2 = -1.0;
  h.GetDF(&df1, &df2);
  EXPECT_EQ(df1, 0.0);
  EXPECT_EQ(df2, 5.0);
  const matrix block = {{0, 0, 0, 1, 1, 1}};
  h.FTest(block, &F, true);
  EXPECT_NEAR(F, 13.5, 1e-9);
}

TEST_F(Hend3Fixture, ResidualRemovesTheMean) {
  dvector out(6, 0.0);
  h.Residual(kY.data(), out.data());
  const double expected[] = {-2.5, -1.5, -0.5, 0.5, 1.5, 2.5};
  for (int rec = 0; rec < 6; ++rec) EXPECT_NEAR(out[rec], expected[rec], 1e-12);
}

// The residuals of a block's columns taken together: by hand on the mean (x - mean(x)), and
// the same bits as the residual of each column alone, under a design of two blocks.
TEST_F(Hend3Fixture, ResidualsOfABlockAreThoseOfEachColumnAlone) {
  const matrix block = {{0, 1, 0, 1, 1, 0}, {2.5, -1, 0.25, 3, 7, -2}};
  matrix out;
  h.Residuals(block, out);
  ASSERT_EQ(out.size(), 2u);
  const double expected[] = {-0.5, 0.5, -0.5, 0.5, 0.5, -0.5};
  for (int rec = 0; rec < 6; ++rec) EXPECT_NEAR(out[0][rec], expected[rec], 1e-12);

  const matrix second = {{0.5, -1.5, 2, 0, 1, 4}};
  h.PushBackX(second);
  h.Residuals(block, out);
  for (std::size_t col = 0; col < block.size(); ++col) {
    dvector alone(6, 0.0);
    h.Residual(block[col].data(), alone.data());
    EXPECT_EQ(out[col], alone) << "column " << col;
  }
  h.PopBackX(1);
}

TEST_F(Hend3Fixture, RefittingAfterReplacingTheBaseUsesTheNewColumns) {
  // The base is popped and a different base pushed and fitted: the test must match a fresh
  // object built on the new base, bit for bit.
  const matrix new_base = {{1, 1, 1, 1, 1, 1}, {1, 0, 1, 0, 1, 0}};
  const matrix block = {{0, 0, 0, 1, 1, 1}};
  h.PopBackX(1);
  h.PushBackX(new_base);
  h.FitBase();
  double F = 0.0;
  const double p = h.FTest(block, &F, true);

  Hend3_ST fresh;
  fresh.init(kY);
  fresh.CalcuYtY();
  fresh.PushBackX(new_base);
  fresh.FitBase();
  double F_fresh = 0.0;
  EXPECT_EQ(fresh.FTest(block, &F_fresh, true), p);
  EXPECT_EQ(F_fresh, F);
}

// The worked example in other units: the mean squares of a trait measured in units of 1e-9
// lie below 2^-52, those of a trait in units of 1e20 above 1e28; the test is the same.
TEST(Hend3, FTestDoesNotDependOnTheTraitsUnits) {
  for (double factor : {1e-9, 1e-3, 1e6, 1e20}) {
    SCOPED_TRACE(factor);
    dvector y = kY;
    for (double& v : y) v *= factor;
    Hend3_ST h;
    h.init(y);
    h.CalcuYtY();
    h.PushBackX(kOnes);
    h.FitBase();
    double F = -1.0;
    const double p = h.FTest({{0, 0, 0, 1, 1, 1}}, &F, true);
    EXPECT_NEAR(F, 13.5, 1e-9);
    EXPECT_NEAR(p, 0.0213116, 5e-8);
  }
}

// A trait of sd about 0.6 measured from another origin (a yield of 5000 +- 300 read as
// 0 +- 300): with the mean in the base model, here as two population indicators, the F test and
// the residual response are those of the unshifted trait to the last digits. The values are
// multiples of 2^-10, so that the shifted values are exact too.
TEST(Hend3, FTestDoesNotDependOnTheTraitsOrigin) {
  const int n = 40;
  dvector y(n);
  matrix populations(2, dvector(n, 0.0));
  matrix block(1, dvector(n, 0.0));
  for (int rec = 0; rec < n; ++rec) {
    y[rec] = std::ldexp(static_cast<double>((rec * 37) % 23) * 53 + rec * 11 % 7, -10);
    populations[rec < n / 2 ? 0 : 1][rec] = 1.0;
    block[0][rec] = (rec * 7) % 3 - 1.0;
  }
  auto fit = [&](double shift, Hend3_ST& h) {
    dvector shifted = y;
    for (double& v : shifted) v += shift;
    h.init(shifted);
    h.CalcuYtY();
    h.PushBackX(populations);
    h.FitBase();
  };
  Hend3_ST plain;
  fit(0.0, plain);
  double F0 = 0.0;
  const double p0 = plain.FTest(block, &F0, true);
  dvector residual0(n);
  plain.ResponseResidual(y.data(), residual0.data());
  ASSERT_GT(F0, 0.5);
  for (double shift : {1e3, 1e6, 1e9}) {
    SCOPED_TRACE(shift);
    Hend3_ST h;
    fit(shift, h);
    double F = 0.0;
    const double p = h.FTest(block, &F, true);
    EXPECT_NEAR(F, F0, 1e-12 * F0);
    EXPECT_NEAR(p, p0, 1e-12);
    dvector shifted = y;
    for (double& v : shifted) v += shift;
    dvector residual(n);
    h.ResponseResidual(shifted.data(), residual.data());
    for (int rec = 0; rec < n; ++rec) EXPECT_NEAR(residual[rec], residual0[rec], 1e-12);
  }
  // Without the mean in the model the test is of sums of squares about 0: the origin counts.
  Hend3_ST about_zero;
  about_zero.init(y);
  about_zero.CalcuYtY();
  about_zero.PushBackX(block);
  about_zero.FitBase();
  double F_block = 0.0;
  about_zero.FTest({populations[0]}, &F_block, false);
  const double yty = std::inner_product(y.begin(), y.end(), y.begin(), 0.0);
  EXPECT_GT(F_block, 0.0);
  // The base reduction is that of the raw trait.
  double R = 0.0, rank = 0.0;
  about_zero.Reduction(&R, &rank);
  double xty = 0.0, xtx = 0.0;
  for (int rec = 0; rec < n; ++rec) {
    xty += block[0][rec] * y[rec];
    xtx += block[0][rec] * block[0][rec];
  }
  EXPECT_NEAR(R, xty * xty / xtx, 1e-12 * yty);
}

TEST(Hend3, GetDFIsZeroBeforeAnyTest) {
  Hend3_ST h;
  double df1 = -1.0;
  double df2 = -1.0;
  h.GetDF(&df1, &df2);
  EXPECT_EQ(df1, 0.0);
  EXPECT_EQ(df2, 0.0);
}

TEST(Hend3, FailureTexts) {
  Hend3_ST h;
  EXPECT_EQ(MessageOf([&] { h.init(dvector{}); }), "Y is a empty vector! Hend3_ST::init");
  h.init(kY);
  h.CalcuYtY();
  EXPECT_EQ(MessageOf([&] { h.FitBase(); }),
            "Can not inverse this matrix! mat_function::inverse_svdcmp");
  dvector out(6);
  EXPECT_EQ(MessageOf([&] { h.Residual(kY.data(), out.data()); }),
            "Can not inverse this matrix! mat_function::inverse_svdcmp");

  const matrix one = {{1, 1, 1, 1, 1, 1}};
  const matrix two = {{0, 0, 0, 1, 1, 1}, {1, 0, 1, 0, 1, 0}};
  const matrix none;
  EXPECT_EQ(h.PushBackX(one), 1);
  EXPECT_EQ(h.PushBackX(none), 0);  // not recorded
  EXPECT_EQ(h.PushBackX(two), 2);
  EXPECT_EQ(MessageOf([&] { h.PopBackX(3); }), "Illegal operation! Hend3_ST::PopBackX");
  h.PopBackX(0);
  h.PopBackX(1);
  std::ostringstream out_text;
  h.Print(out_text);
  EXPECT_NE(out_text.str().find("Factor level number: \n1 \n"), std::string::npos);
  EXPECT_EQ(MessageOf([&] { h.PopBackX(2); }), "Illegal operation! Hend3_ST::PopBackX");
}

TEST(Hend3, PrintWritesCountsLevelsAndDataLines) {
  Hend3_ST h;
  h.init(dvector{1.5, 2});
  const matrix first = {{1, 1}};
  const matrix second = {{0, 1}, {3, 4}};
  h.PushBackX(first);
  h.PushBackX(second);
  std::ostringstream out;
  h.Print(out);
  EXPECT_EQ(out.str(),
            "_n = 2\n"
            "Factor level number: \n"
            "1 2 \n"
            "Data lines: \n"
            "1.5 1 0 3 \n"
            "2 1 1 4 \n");
}

// The design refers to the caller's columns: a temporary matrix cannot be pushed.
template <class Test>
concept PushesTemporary = requires(Test& h) {
  h.PushBackX(matrix{});
};
template <class Test>
concept PushesLvalue = requires(Test& h, const matrix& m) {
  h.PushBackX(m);
};
static_assert(!PushesTemporary<Hend3_ST>);
static_assert(PushesLvalue<Hend3_ST>);

#ifndef NDEBUG
TEST(Hend3DeathTest, ResizedBlockIsCaughtInDebugBuilds) {
  Hend3_ST h;
  h.init(kY);
  h.CalcuYtY();
  matrix base = {{1, 1, 1, 1, 1, 1}};
  h.PushBackX(base);
  base.push_back({0, 0, 0, 1, 1, 1});  // the pushed block changed behind the design's back
  double R = 0.0;
  double rank = 0.0;
  EXPECT_DEATH(h.Reduction(&R, &rank), "DesignIntact");
}
#endif

}  // namespace
