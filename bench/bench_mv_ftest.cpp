// Speed of the joint Henderson III test of several traits per marker interval at 300
// individuals: groups of 2 and 4 traits, a plain test against the fitted base model and the F
// values of the observed and 1000 permuted residual sets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "numerics/hend3_mv.h"
#include "numerics/parallel.h"

namespace {

constexpr int kRecords = 300;
constexpr int kPermutations = 1000;

// k correlated traits, the population mean and the additive block of one interval (the
// coefficients of its two flanking markers), and the permutation orders.
struct GroupData {
  explicit GroupData(int traits) : Y(traits, dvector(kRecords)) {
    std::mt19937 engine(5251949);
    std::normal_distribution<double> normal;
    std::uniform_int_distribution<int> genotype(0, 2);
    ones.assign(1, dvector(kRecords, 1.0));
    block.assign(2, dvector(kRecords));
    for (int rec = 0; rec < kRecords; ++rec) {
      block[0][rec] = genotype(engine) - 1.0;
      block[1][rec] = 0.8 * block[0][rec] + 0.2 * (genotype(engine) - 1.0);
      const double shared = normal(engine);
      for (int t = 0; t < traits; ++t) {
        Y[t][rec] = 10.0 + 0.4 * block[0][rec] + 0.5 * shared + normal(engine);
      }
    }
    orders.assign(kPermutations, ivector(kRecords));
    for (ivector& order : orders) {
      std::iota(order.begin(), order.end(), 0);
      std::shuffle(order.begin(), order.end(), engine);
    }
  }
  matrix Y;
  matrix ones;
  matrix block;
  std::vector<ivector> orders;
};

// Args: traits in the group.
void BM_MultiTraitFTest(benchmark::State& state) {
  const GroupData data(static_cast<int>(state.range(0)));
  Hend3_MV test;
  test.init(data.Y);
  test.CalcuYtY();
  test.PushBackX(data.ones);
  test.FitBase();
  double F = 0.0;
  for (auto _ : state) benchmark::DoNotOptimize(test.FTest(data.block, &F, true));
}
BENCHMARK(BM_MultiTraitFTest)->Arg(1)->Arg(2)->Arg(4);

// Args: traits in the group, threads (0: all hardware threads).
void BM_MultiTraitFValueAll(benchmark::State& state) {
  const GroupData data(static_cast<int>(state.range(0)));
  SetThreadCount(static_cast<int>(state.range(1)));
  Hend3_Permu_MV test(kPermutations);
  test.init(data.Y);
  test.CalcuYtY();
  test.PushBackX(data.ones);
  test.SetPermu(data.orders);
  dvector F;
  for (auto _ : state) {
    test.FValueAll(data.block, F);
    benchmark::DoNotOptimize(F.data());
  }
  state.counters["threads"] = ThreadCount();
  SetThreadCount(0);
}
BENCHMARK(BM_MultiTraitFValueAll)->ArgsProduct({{1, 2, 4}, {1, 0}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
