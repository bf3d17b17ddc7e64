// Tests of the simulator's own generator: exact repetition, independent streams and the
// moments of its deviates.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/sim_random.h"

namespace sim {
namespace {

TEST(SimRandom, SameSeedRepeatsAndStreamsDiffer) {
  SimRandom a(42);
  SimRandom b(42);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Next(), b.Next());
  SimRandom s1(StreamSeed(42, 1));
  SimRandom s2(StreamSeed(42, 2));
  int equal = 0;
  for (int i = 0; i < 1000; ++i) equal += s1.Next() == s2.Next();
  EXPECT_EQ(equal, 0);
  EXPECT_NE(StreamSeed(42, 1), StreamSeed(43, 1));
}

TEST(SimRandom, DeviatesHaveTheirMoments) {
  SimRandom rng(7);
  const int n = 200000;
  double u_sum = 0.0;
  double z_sum = 0.0;
  double z_sq = 0.0;
  double e_sum = 0.0;
  double u_min = 1.0;
  double u_max = 0.0;
  for (int i = 0; i < n; ++i) {
    const double u = rng.Uniform();
    u_min = std::min(u_min, u);
    u_max = std::max(u_max, u);
    u_sum += u;
    const double z = rng.Normal();
    z_sum += z;
    z_sq += z * z;
    e_sum += rng.Exponential(0.01);
  }
  EXPECT_GT(u_min, 0.0);
  EXPECT_LT(u_max, 1.0);
  EXPECT_NEAR(u_sum / n, 0.5, 0.005);
  EXPECT_NEAR(z_sum / n, 0.0, 0.01);
  EXPECT_NEAR(z_sq / n, 1.0, 0.015);
  EXPECT_NEAR(e_sum / n, 100.0, 1.0);  // mean 1/rate: one crossover per 100 cM
}

}  // namespace
}  // namespace sim
