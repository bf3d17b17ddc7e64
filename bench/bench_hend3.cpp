// Speed of the Henderson III F test against a fitted base model and of the F values of one
// block for the observed and 1000 permuted responses, at the sizes of a genome scan.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "numerics/hend3_permu.h"
#include "numerics/parallel.h"

namespace {

constexpr int kPermutations = 1000;

// Trait values, a base design (mean plus covariates) and a candidate block of marker-like
// coefficients for n records.
struct ScanData {
  ScanData(int n, int base_columns, int block_columns) : y(n) {
    std::mt19937 engine(5251949);
    std::normal_distribution<double> normal;
    std::uniform_int_distribution<int> genotype(0, 2);
    base.assign(base_columns, dvector(n, 1.0));
    for (int col = 1; col < base_columns; ++col) {
      for (double& value : base[col]) value = normal(engine);
    }
    block.assign(block_columns, dvector(n));
    for (dvector& column : block) {
      for (double& value : column) value = genotype(engine) - 1.0 + 0.1 * normal(engine);
    }
    for (int rec = 0; rec < n; ++rec) y[rec] = 10.0 + 0.5 * block[0][rec] + normal(engine);
    orders.assign(kPermutations, ivector(n));
    for (ivector& order : orders) {
      std::iota(order.begin(), order.end(), 0);
      std::shuffle(order.begin(), order.end(), engine);
    }
  }
  dvector y;
  matrix base;
  matrix block;
  std::vector<ivector> orders;
};

// Args: records, base columns, block columns.
void BM_FTest(benchmark::State& state) {
  const ScanData data(state.range(0), state.range(1), state.range(2));
  Hend3_ST h;
  h.init(data.y);
  h.CalcuYtY();
  h.PushBackX(data.base);
  h.FitBase();
  double F = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(h.FTest(data.block, &F, true));
  }
}
BENCHMARK(BM_FTest)->ArgsProduct({{200, 1000}, {1, 10, 30}, {1, 2, 4}});

// Args: records, base columns, block columns, threads (0: all hardware threads).
void BM_FValueAll(benchmark::State& state) {
  const ScanData data(state.range(0), state.range(1), state.range(2));
  SetThreadCount(static_cast<int>(state.range(3)));
  Hend3_Permu_ST h(kPermutations);
  h.init(data.y);
  h.CalcuYtY();
  h.PushBackX(data.base);
  h.SetPermu(data.orders);
  dvector F;
  for (auto _ : state) {
    h.FValueAll(data.block, F);
    benchmark::DoNotOptimize(F.data());
  }
  state.counters["threads"] = ThreadCount();
  SetThreadCount(0);
}
BENCHMARK(BM_FValueAll)
    ->ArgsProduct({{200, 1000}, {1, 10, 30}, {1, 2, 3, 4}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// F and p values of every response. Args: records, block columns, threads (0: all).
void BM_FTestAll(benchmark::State& state) {
  const ScanData data(state.range(0), 1, state.range(1));
  SetThreadCount(static_cast<int>(state.range(2)));
  Hend3_Permu_ST h(kPermutations);
  h.init(data.y);
  h.CalcuYtY();
  h.PushBackX(data.base);
  h.SetPermu(data.orders);
  dvector F;
  dvector P;
  for (auto _ : state) {
    h.FTestAll(data.block, F, P);
    benchmark::DoNotOptimize(P.data());
  }
  SetThreadCount(0);
}
BENCHMARK(BM_FTestAll)->ArgsProduct({{200, 1000}, {1, 4}, {1, 0}})->Unit(benchmark::kMicrosecond);

// Residual responses of a trait, once per trait and scan. Args: records, base columns.
void BM_SetPermu(benchmark::State& state) {
  const ScanData data(state.range(0), state.range(1), 1);
  for (auto _ : state) {
    Hend3_Permu_ST h(kPermutations);
    h.init(data.y);
    h.CalcuYtY();
    h.PushBackX(data.base);
    h.SetPermu(data.orders);
  }
}
BENCHMARK(BM_SetPermu)->ArgsProduct({{200, 1000}, {1, 30}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
