// F values of one block for the observed and permuted base-model residuals, checked against
// direct computations on each response, and identical for any thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>

#include "numerics/hend3_permu.h"
#include "numerics/parallel.h"

namespace {

const dvector kY = {1, 2, 3, 4, 5, 6};
const matrix kOnes = {{1, 1, 1, 1, 1, 1}};
const matrix kA = {{0, 0, 0, 1, 1, 1}};

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// Deterministic trait values, covariate and marker-like columns for n records.
struct ScanData {
  explicit ScanData(int n) {
    y.resize(n);
    base = {dvector(n, 1.0), dvector(n)};
    block = {dvector(n), dvector(n)};
    for (int rec = 0; rec < n; ++rec) {
      base[1][rec] = std::sin(0.37 * rec);
      block[0][rec] = (rec * 7) % 3 == 0 ? 1.0 : 0.0;
      block[1][rec] = std::cos(1.3 * rec) > 0.2 ? 1.0 : -1.0;
      y[rec] = 2.0 + 0.8 * base[1][rec] + 0.6 * block[0][rec] + std::sin(2.1 * rec + 0.3);
    }
  }
  dvector y;
  matrix base;
  matrix block;
};

// B orders i -> (a i + b) mod n with a coprime to n; order 0 of them is the identity.
std::vector<ivector> Orders(int n, int B) {
  std::vector<ivector> orders;
  int a = 1;
  for (int k = 0; k < B; ++k) {
    while (std::gcd(a, n) != 1) ++a;
    ivector order(n);
    for (int rec = 0; rec < n; ++rec) order[rec] = (a * rec + 3 * k) % n;
    if (k == 0) {
      for (int rec = 0; rec < n; ++rec) order[rec] = rec;
    }
    orders.push_back(order);
    ++a;
  }
  return orders;
}

void BuildPermutationTest(Hend3_Permu_ST& h, const ScanData& data,
                          const std::vector<ivector>& orders) {
  h.init(data.y);
  h.CalcuYtY();
  h.PushBackX(data.base);
  EXPECT_EQ(h.SetPermu(orders), 0);
}

TEST(Hend3Permu, ObservedResidualOfTheWorkedExample) {
  Hend3_Permu_ST h(0);
  h.init(kY);
  h.CalcuYtY();
  h.PushBackX(kOnes);
  h.SetPermu({});
  dvector F;
  h.FValueAll(kA, F);
  ASSERT_EQ(F.size(), 1u);
  // Residuals (-2.5, ..., 2.5), r'r = 17.5; the block alone gives R1 = 4.5^2 / 3 = 6.75.
  EXPECT_NEAR(F[0], 6.75 / (10.75 / 5), 1e-12);
  double df1 = 0.0;
  double df2 = 0.0;
  h.GetDF(&df1, &df2);
  EXPECT_EQ(df1, 1.0);
  EXPECT_EQ(df2, 5.0);
  // The single-response test answers for the observed response.
  double F_single = 0.0;
  h.FTest(kA, &F_single, false);
  EXPECT_EQ(F_single, F[0]);
}

// The observed residual response of a trait read from another origin: with the mean in the
// base model it is that of the unshifted trait, and so are the F values.
TEST(Hend3Permu, ResidualsDoNotDependOnTheTraitsOrigin) {
  auto observed_f = [](const dvector& y) {
    Hend3_Permu_ST h(0);
    h.init(y);
    h.CalcuYtY();
    h.PushBackX(kOnes);
    h.SetPermu({});
    dvector F;
    h.FValueAll(kA, F);
    EXPECT_EQ(F.size(), 1u);
    return F.empty() ? -1.0 : F[0];
  };
  const double F0 = observed_f(kY);
  for (double shift : {1e3, 1e6, 1e9}) {
    SCOPED_TRACE(shift);
    dvector y = kY;
    for (double& v : y) v += shift;
    EXPECT_NEAR(observed_f(y), F0, 1e-12 * F0);
  }
}

// Residual responses built once and adopted by several test objects (the workers of a scan):
// every object gives the F values of an object that built its own.
TEST(Hend3Permu, SharedResidualsGiveTheSameFValues) {
  const int n = 40;
  const ScanData data(n);
  const std::vector<ivector> orders = Orders(n, 12);
  Hend3_Permu_ST own(12);
  BuildPermutationTest(own, data, orders);
  dvector expected;
  own.FValueAll(data.block, expected);

  Hend3_Permu_ST builder(12);
  builder.init(data.y);
  builder.CalcuYtY();
  builder.PushBackX(data.base);
  const std::shared_ptr<const LargeBuffer> residuals = builder.PermutedResiduals(orders);
  ASSERT_EQ(residuals->size(), 13u * n);
  for (int worker = 0; worker < 3; ++worker) {
    Hend3_Permu_ST shared(12);
    shared.init(data.y);
    shared.CalcuYtY();
    shared.PushBackX(data.base);
    shared.AdoptPermutedResiduals(residuals);
    dvector F;
    shared.FValueAll(data.block, F);
    EXPECT_EQ(F, expected);
  }
  // The responses were read, not copied or changed.
  EXPECT_EQ(residuals.use_count(), 1);
  Hend3_Permu_ST again(12);
  again.init(data.y);
  again.CalcuYtY();
  again.PushBackX(data.base);
  const std::shared_ptr<const LargeBuffer> rebuilt = again.PermutedResiduals(orders);
  ASSERT_EQ(rebuilt->size(), residuals->size());
  EXPECT_TRUE(std::equal(rebuilt->data(), rebuilt->data() + rebuilt->size(), residuals->data()));
}

TEST(Hend3Permu, EveryResponseMatchesADirectComputation) {
  const int n = 40;
  const ScanData data(n);
  const std::vector<ivector> orders = Orders(n, 25);
  Hend3_Permu_ST h(25);
  BuildPermutationTest(h, data, orders);
  dvector F;
  dvector P;
  h.FTestAll(data.block, F, P);
  ASSERT_EQ(F.size(), 26u);
  ASSERT_EQ(P.size(), 26u);

  // Residuals of y on the mean and the covariate by the normal equations of a straight line.
  const dvector& x = data.base[1];
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int rec = 0; rec < n; ++rec) {
    sx += x[rec];
    sy += data.y[rec];
    sxx += x[rec] * x[rec];
    sxy += x[rec] * data.y[rec];
  }
  const double slope = (sxy - sx * sy / n) / (sxx - sx * sx / n);
  const double intercept = (sy - slope * sx) / n;
  dvector residual(n);
  for (int rec = 0; rec < n; ++rec) residual[rec] = data.y[rec] - intercept - slope * x[rec];

  for (int k = 0; k <= 25; ++k) {
    SCOPED_TRACE(k);
    dvector r(n);
    for (int rec = 0; rec < n; ++rec)
      r[rec] = k == 0 ? residual[rec] : residual[orders[k - 1][rec]];
    // The block alone against this response, as a single-response reduction.
    Hend3_ST direct;
    direct.init(r);
    direct.CalcuYtY();
    direct.PushBackX(data.block);
    double R1 = 0.0;
    double rank = 0.0;
    direct.Reduction(&R1, &rank);
    double rtr = 0.0;
    for (double value : r) rtr += value * value;
    ASSERT_EQ(rank, 2.0);
    const double expected = (R1 / 2.0) / ((rtr - R1) / (n - 2.0));
    EXPECT_NEAR(F[k], expected, 1e-10 * expected);
    EXPECT_GT(P[k], 0.0);
    EXPECT_LE(P[k], 1.0);
  }
  // The first order is the identity: it reproduces the observed response exactly.
  EXPECT_EQ(F[1], F[0]);
  EXPECT_EQ(P[1], P[0]);

  // A one-column block has the closed form (x'r)^2 / x'x for every response.
  const matrix single = {data.block[1]};
  h.FValueAll(single, F);
  for (int k = 0; k <= 25; ++k) {
    double xr = 0.0;
    double rr = 0.0;
    for (int rec = 0; rec < n; ++rec) {
      const double r = k == 0 ? residual[rec] : residual[orders[k - 1][rec]];
      xr += single[0][rec] * r;
      rr += r * r;
    }
    const double R1 = xr * xr / n;  // the column holds +1 and -1 only
    EXPECT_NEAR(F[k], R1 / ((rr - R1) / (n - 1.0)), 1e-10 * F[k] + 1e-12) << k;
  }
}

TEST(Hend3Permu, AllThreadCountsGiveTheSameBits) {
  // Large enough (records x responses x columns) for the pass to be split among threads.
  const int n = 500;
  const int B = 400;
  const ScanData data(n);
  const std::vector<ivector> orders = Orders(n, B);
  Hend3_Permu_ST h(B);
  BuildPermutationTest(h, data, orders);

  SetThreadCount(1);
  dvector F_one;
  dvector P_one;
  h.FTestAll(data.block, F_one, P_one);
  for (int threads : {2, 3, 8}) {
    SetThreadCount(threads);
    dvector F;
    dvector P;
    h.FTestAll(data.block, F, P);
    ASSERT_EQ(F.size(), F_one.size());
    for (std::size_t resp = 0; resp < F.size(); ++resp) {
      EXPECT_EQ(F[resp], F_one[resp]) << threads << " threads, response " << resp;
      EXPECT_EQ(P[resp], P_one[resp]) << threads << " threads, response " << resp;
    }
  }
  SetThreadCount(0);
}

TEST(Hend3Permu, BlockWithoutRankGivesZeroEverywhere) {
  const ScanData data(12);
  Hend3_Permu_ST h(3);
  BuildPermutationTest(h, data, Orders(12, 3));
  const matrix zeros = {dvector(12, 0.0), dvector(12, 0.0)};
  dvector F;
  dvector P;
  h.FTestAll(zeros, F, P);
  EXPECT_EQ(F, dvector(4, 0.0));
  EXPECT_EQ(P, dvector(4, 1.0));
  h.FValueAll(matrix{}, F);
  EXPECT_EQ(F, dvector(4, 0.0));
}

TEST(Hend3MT, SeveralResponsesAgreeWithSingleTests) {
  const dvector second = {2, 1, 4, 3, 7, 5};
  Hend3_MT h;
  h.init(kY);
  h.init(second);
  h.CalcuYtY();
  h.PushBackX(kOnes);
  h.FitBase();
  dvector F;
  dvector P;
  h.FTestAll(kA, F, P);
  ASSERT_EQ(F.size(), 2u);
  for (int resp = 0; resp < 2; ++resp) {
    Hend3_ST single;
    single.init(resp == 0 ? kY : second);
    single.CalcuYtY();
    single.PushBackX(kOnes);
    single.FitBase();
    double F_single = 0.0;
    const double p = single.FTest(kA, &F_single, true);
    EXPECT_NEAR(F[resp], F_single, 1e-12 * F_single);
    EXPECT_NEAR(P[resp], p, 1e-12);
  }
  EXPECT_NEAR(F[0], 13.5, 1e-9);
}

TEST(Hend3MT, FailureTextsAndPrint) {
  Hend3_MT h;
  const dvector empty;
  EXPECT_EQ(MessageOf([&] { h.init(empty); }), "Y is a empty vector! Hend3_MT::init");
  const dvector y1 = {1, 2};
  const dvector y2 = {3, 4};
  const dvector longer = {1, 2, 3};
  h.init(y1);
  EXPECT_EQ(MessageOf([&] { h.init(longer); }), "The size of Y and _n mismatch! Hend3_MT::init");
  h.init(y2);
  h.CalcuYtY();
  const matrix block = {{1, 1}, {0, 1}};
  h.PushBackX(block);
  std::ostringstream out;
  h.Print(out);
  EXPECT_EQ(out.str(),
            "_n = 2\n"
            "factor level number: \n"
            "2 \n"
            "data lines: \n"
            "1 3 1 0 \n"
            "2 4 1 1 \n");
  h.PopBackX(1);
  dvector R(2);
  double rank = 0.0;
  EXPECT_EQ(MessageOf([&] { h.ReductionAll(R.data(), &rank); }),
            "Can not inverse this matrix! mat_function::inverse_svdcmp");
}

// The responses are read through pointers until CalcuYtY: a temporary cannot be handed over.
template <class Test>
concept TakesTemporaryResponse = requires(Test& h) {
  h.init(dvector{1.0});
};
static_assert(!TakesTemporaryResponse<Hend3_MT>);
static_assert(TakesTemporaryResponse<Hend3_ST>);

}  // namespace
