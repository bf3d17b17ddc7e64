// Tests of the fixed-seed uniform generator, the deviates drawn from it and the permutation
// orders. Every test starts its own seed from a negative value, which re-initialises the
// process-wide table, so the tests do not depend on their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "numerics/error.h"
#include "numerics/matrix.h"
#include "numerics/random.h"

namespace {

void ExpectMessage(const auto& call, const char* message) {
  try {
    call();
    ADD_FAILURE() << "no error, expected: " << message;
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST(UniformRan, FixedSeedSequence) {
  int seed = FIXED_SEED;
  EXPECT_NEAR(StatFunc::UniformRan(&seed), 0.2952820800, 5e-11);
  EXPECT_NEAR(StatFunc::UniformRan(&seed), 0.5753693299, 5e-11);
  EXPECT_NEAR(StatFunc::UniformRan(&seed), 0.2599089948, 5e-11);
  EXPECT_EQ(seed, 1222332332);
}

// A thread that restarts its own stream (as the variance floor of a jackknife refit does) leaves
// the shuffle table of another thread's stream alone.
TEST(UniformRan, ThreadsKeepStreamsOfTheirOwn) {
  int alone_seed = FIXED_SEED;
  std::vector<double> alone;
  for (int i = 0; i < 5; ++i) alone.push_back(StatFunc::UniformRan(&alone_seed));

  int seed = FIXED_SEED;
  std::vector<double> drawn;
  for (int i = 0; i < 2; ++i) drawn.push_back(StatFunc::UniformRan(&seed));
  std::thread other([] {
    int other_seed = -12345;
    for (int i = 0; i < 40; ++i) StatFunc::UniformRan(&other_seed);
  });
  other.join();
  for (int i = 0; i < 3; ++i) drawn.push_back(StatFunc::UniformRan(&seed));
  EXPECT_EQ(drawn, alone);
}

TEST(UniformRan, NegativeSeedRestartsTheStream) {
  int seed = FIXED_SEED;
  const double first = StatFunc::UniformRan(&seed);
  for (int i = 0; i < 100; ++i) StatFunc::UniformRan(&seed);
  seed = FIXED_SEED;
  EXPECT_EQ(StatFunc::UniformRan(&seed), first);
}

TEST(UniformRan, SeedZeroActsAsMinusOne) {
  int zero = 0;
  int minus_one = -1;
  double from_zero[5];
  for (double& u : from_zero) u = StatFunc::UniformRan(&zero);
  for (double u : from_zero) EXPECT_EQ(StatFunc::UniformRan(&minus_one), u);
  EXPECT_EQ(zero, minus_one);
}

TEST(UniformRan, StaysInsideTheOpenUnitInterval) {
  int seed = FIXED_SEED;
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    const double u = StatFunc::UniformRan(&seed);
    ASSERT_GT(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(UniformDev, EveryCallReinitialisesFromTheCurrentSeed) {
  int seed = FIXED_SEED;
  EXPECT_NEAR(StatFunc::UniformDev(0, 1, &seed), 0.2952820800, 5e-11);
  EXPECT_NEAR(StatFunc::UniformDev(0, 1, &seed), 0.6006006168, 5e-11);
  EXPECT_NEAR(StatFunc::UniformDev(0, 1, &seed), 0.6345082939, 5e-11);
  EXPECT_EQ(seed, 1613275515);

  seed = FIXED_SEED;
  EXPECT_NEAR(StatFunc::UniformDev(-2, 2, &seed), 4 * 0.2952820800 - 2, 2e-10);
  ExpectMessage([&] { StatFunc::UniformDev(1, 1, &seed); },
                "b must larger than a! StatFunc::UniformDev");
}

TEST(NormalDev, PolarPairFromTwoUniformsWithSavedSecondValue) {
  int seed = FIXED_SEED;
  const double x1 = 2 * StatFunc::UniformRan(&seed) - 1;
  const double x2 = 2 * StatFunc::UniformRan(&seed) - 1;
  const double rsq = x1 * x1 + x2 * x2;  // 0.1904, inside the unit circle
  ASSERT_LT(rsq, 1.0);
  const double fac = std::sqrt(-2 * std::log(rsq) / rsq);

  seed = FIXED_SEED;
  EXPECT_DOUBLE_EQ(StatFunc::NormalDev(&seed), x2 * fac);
  EXPECT_DOUBLE_EQ(StatFunc::NormalDev(&seed), x1 * fac);  // the saved value
  // A negative seed discards a saved value and draws afresh.
  seed = FIXED_SEED;
  EXPECT_DOUBLE_EQ(StatFunc::NormalDev(&seed), x2 * fac);
  seed = FIXED_SEED;
  EXPECT_DOUBLE_EQ(StatFunc::NormalDev(&seed), x2 * fac);
}

TEST(NormalDev, MomentsOfManyDraws) {
  int seed = FIXED_SEED;
  double sum = 0.0;
  double sum_sq = 0.0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const double z = StatFunc::NormalDev(&seed);
    sum += z;
    sum_sq += z * z;
  }
  EXPECT_NEAR(sum / n, 0.0, 0.03);
  EXPECT_NEAR(sum_sq / n, 1.0, 0.04);
}

TEST(GammaDev, ChiSquareIsTwiceAGammaAndHasItsMean) {
  int a = FIXED_SEED;
  int b = FIXED_SEED;
  EXPECT_EQ(StatFunc::chidev(&a, 3.0), 2.0 * StatFunc::GammaDev(&b, 1.5));
  EXPECT_EQ(a, b);

  int seed = FIXED_SEED;
  double sum = 0.0;
  const int n = 5000;
  for (int i = 0; i < n; ++i) sum += StatFunc::GammaDev(&seed, 3.0);
  EXPECT_NEAR(sum / n, 3.0, 0.1);  // mean = shape, sd of the mean about 0.025

  ExpectMessage([&] { StatFunc::chidev(&seed, 2.0); },
                "Invalid degree of freedom! StatFunc::chidev");
  ExpectMessage([&] { StatFunc::GammaDev(&seed, 1.0); },
                "Invalid shape parameter! StatFunc::GammaDev");
}

TEST(ShuffleVec, FixedOrdersOfTenRecords) {
  const ivector seq = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<ivector> out = {{42}};
  MatFunc::ShuffleVec(seq, 2, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], (ivector{2, 5, 6, 8, 7, 0, 3, 1, 9, 4}));
  EXPECT_EQ(out[1], (ivector{5, 4, 0, 2, 6, 9, 8, 7, 1, 3}));
}

TEST(ShuffleVec, EveryCallRestartsFromTheFixedSeed) {
  const ivector seq = {3, 1, 4, 1, 5, 9, 2, 6};
  std::vector<ivector> first;
  MatFunc::ShuffleVec(seq, 5, first);
  int other = 12345;
  for (int i = 0; i < 17; ++i) StatFunc::UniformRan(&other);
  std::vector<ivector> second;
  MatFunc::ShuffleVec(seq, 5, second);
  EXPECT_EQ(first, second);
  for (auto order : first) {
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (ivector{1, 1, 2, 3, 4, 5, 6, 9}));
  }
}

// The orders are the swaps a loop of single draws makes, and the thread's stream is left where
// those draws leave it: a later draw that carries on the stream sees no difference, whether the
// orders were drawn or copied from those kept from an earlier call.
TEST(ShuffleVec, OrdersAndTheStreamAfterThemFollowSingleDraws) {
  MatFunc::ForgetDrawnOrders();
  ivector seq(257);
  for (int i = 0; i < 257; ++i) seq[i] = 1000 + i;
  std::vector<ivector> expected;
  int seed = FIXED_SEED;
  for (int order = 0; order < 6; ++order) {
    ivector& shuffled = expected.emplace_back(seq);
    for (std::size_t j = 0; j < seq.size(); ++j) {
      std::swap(shuffled[j], shuffled[static_cast<std::size_t>(StatFunc::UniformRan(&seed) * 257)]);
    }
  }
  // The stream's seed where the orders end it.
  const int seed_at_end = seed;
  dvector after_draws;
  for (int i = 0; i < 5; ++i) after_draws.push_back(StatFunc::UniformRan(&seed));

  std::vector<ivector> out;
  dvector after_shuffle;
  for (int call = 0; call < 2; ++call) {
    // A draw between the calls moves the stream on; the kept copy must put it back.
    int other = 777;
    StatFunc::UniformRan(&other);
    MatFunc::ShuffleVec(seq, 6, out);
    EXPECT_EQ(out, expected);
    seed = seed_at_end;
    after_shuffle.clear();
    for (int i = 0; i < 5; ++i) after_shuffle.push_back(StatFunc::UniformRan(&seed));
    EXPECT_EQ(after_shuffle, after_draws) << "call " << call;
  }
  // Another count is another request.
  MatFunc::ShuffleVec(seq, 2, out);
  EXPECT_EQ(out, std::vector<ivector>(expected.begin(), expected.begin() + 2));

  // The grouped form: one group of every other position.
  std::vector<ivector> groups = {seq, {}};
  for (int i = 0; i < 257; i += 2) groups[1].push_back(i);
  std::vector<ivector> grouped_expected;
  seed = FIXED_SEED;
  const std::size_t c = groups[1].size();
  for (int order = 0; order < 4; ++order) {
    ivector& shuffled = grouped_expected.emplace_back(seq);
    for (std::size_t i = 0; i < c; ++i) {
      const auto pick = static_cast<std::size_t>(StatFunc::UniformRan(&seed) * c);
      std::swap(shuffled[groups[1][i]], shuffled[groups[1][pick]]);
    }
  }
  const int grouped_seed_at_end = seed;
  after_draws.clear();
  for (int i = 0; i < 5; ++i) after_draws.push_back(StatFunc::UniformRan(&seed));
  for (int call = 0; call < 2; ++call) {
    MatFunc::ShuffleVec(groups, 4, out);
    EXPECT_EQ(out, grouped_expected);
    seed = grouped_seed_at_end;
    after_shuffle.clear();
    for (int i = 0; i < 5; ++i) after_shuffle.push_back(StatFunc::UniformRan(&seed));
    EXPECT_EQ(after_shuffle, after_draws) << "call " << call;
  }
  MatFunc::ForgetDrawnOrders();
}

TEST(ShuffleVec, DegenerateSequences) {
  std::vector<ivector> out = {{1}};
  MatFunc::ShuffleVec(ivector{7}, 3, out);
  EXPECT_EQ(out, (std::vector<ivector>{{7}, {7}, {7}}));
  MatFunc::ShuffleVec(ivector{1, 2}, 0, out);
  EXPECT_TRUE(out.empty());
  ExpectMessage([&] { MatFunc::ShuffleVec(ivector{}, 3, out); },
                "The size of vector to be shuffled should not be empty! MatFunc::ShuffleVec");
}

TEST(ShuffleVec, GroupsExchangeOnlyTheirOwnPositions) {
  const std::vector<ivector> groups = {{10, 11, 12, 13}, {0, 2}};
  std::vector<ivector> out;
  MatFunc::ShuffleVec(groups, 50, out);
  ASSERT_EQ(out.size(), 50u);
  int swapped = 0;
  for (const auto& order : out) {
    const bool kept = order == ivector{10, 11, 12, 13};
    const bool exchanged = order == ivector{12, 11, 10, 13};
    EXPECT_TRUE(kept || exchanged);
    swapped += exchanged ? 1 : 0;
  }
  EXPECT_GT(swapped, 0);
  EXPECT_LT(swapped, 50);
}

TEST(ShuffleVec, GroupsOfTwoEnvironmentsKeepRecordsInTheirEnvironment) {
  // Records 0..5 with environments A A B A B B: positions {0, 1, 3} and {2, 4, 5}.
  const std::vector<ivector> groups = {{0, 1, 2, 3, 4, 5}, {0, 1, 3}, {2, 4, 5}};
  std::vector<ivector> out;
  MatFunc::ShuffleVec(groups, 20, out);
  std::vector<ivector> again;
  MatFunc::ShuffleVec(groups, 20, again);
  EXPECT_EQ(out, again);
  for (const auto& order : out) {
    for (int pos : {0, 1, 3}) EXPECT_TRUE(order[pos] == 0 || order[pos] == 1 || order[pos] == 3);
    for (int pos : {2, 4, 5}) EXPECT_TRUE(order[pos] == 2 || order[pos] == 4 || order[pos] == 5);
  }
}

TEST(ShuffleVec, GroupedFormChecksItsGroups) {
  std::vector<ivector> out = {{1}};
  MatFunc::ShuffleVec(std::vector<ivector>{{1, 2}, {0, 1}}, 0, out);
  EXPECT_TRUE(out.empty());
  const char* empty = "The size of vector to be shuffled should not be empty! MatFunc::ShuffleVec";
  ExpectMessage([&] { MatFunc::ShuffleVec(std::vector<ivector>{{1, 2}, {}}, 2, out); }, empty);
  ExpectMessage([&] { MatFunc::ShuffleVec(std::vector<ivector>{}, 2, out); }, empty);
}

}  // namespace
