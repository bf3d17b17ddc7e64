// Speed of the interval-pair selection with 1000 permutations on a simulated backcross of 300
// individuals, 12 chromosomes of 15 markers (168 intervals, 14028 pairs), on one thread and on
// all of them, and on the F2 examples of the repository (one and two environments) with the
// full two-locus epistasis selectors; the one-dimensional selection runs outside the timed loop.
// The cross-product kernel of the pair scan alone, on one thread, reports its flop rate.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "numerics/parallel.h"
#include "formats/data_creator.h"
#include "selection/intv_slct_d_if.h"
#include "selection/intv_slct_d_if_ge.h"
#include "selection/intv_slct_i.h"
#include "scan/response_cross_products.h"
#include "tests/selection/selection_fixtures.h"

namespace {

template <typename Selector>
void PairSelection(benchmark::State& state) {
  selection_test::HandMadePopulation pop = selection_test::SimulatedBackcross(
      300, 12, 15, 7.0, {{0, 35.0, 0.6}, {2, 72.0, -0.45}, {5, 20.0, 0.4}}, 0.5);
  SetThreadCount(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Selector selector(&pop, AnalysisSettings());
    selector.IntervalSlct(1000);
    state.ResumeTiming();
    selector.IntervalSlct2D();
    std::vector<std::vector<ivector>> pairs;
    selector.GetCandidatePairs(pairs);
    benchmark::DoNotOptimize(pairs.data());
  }
  state.counters["pairs"] = 168.0 * 167.0 / 2.0;
  SetThreadCount(0);
}

// range(0): threads (0 for all hardware threads).
void BM_AdditivePairSelection(benchmark::State& state) { PairSelection<intv_slct_I>(state); }
void BM_FullEpistasisPairSelection(benchmark::State& state) {
  PairSelection<intv_slct_D_IF>(state);
}

// An example of the repository on the default road of its run, 1000 permutations.
template <typename Selector>
void ExamplePairSelection(benchmark::State& state, const std::string& example) {
  AnalysisSettings settings;
  // The examples folder sits beside the folder of this file.
  const std::string file = __FILE__;
  const std::string dir = file.substr(0, file.rfind("/bench/")) + "/examples/";
  std::unique_ptr<data> pop = data_creator::create(FileDialect::own, dir + example + ".map",
                                                   dir + example + ".txt", settings);
  SetThreadCount(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Selector selector(pop.get(), settings);
    selector.IntervalSlct(1000);
    state.ResumeTiming();
    selector.IntervalSlct2D();
    std::vector<std::vector<ivector>> pairs;
    selector.GetCandidatePairs(pairs);
    benchmark::DoNotOptimize(pairs.data());
  }
  SetThreadCount(0);
}

// The F2 example (examples/f2) with the full two-locus epistasis selector.
void BM_ExampleF2PairSelection(benchmark::State& state) {
  ExamplePairSelection<intv_slct_D_IF>(state, "f2");
}
// The same design in two environments (examples/f2_epi_env): every pair block crossed with the
// environments.
void BM_ExampleF2EnvPairSelection(benchmark::State& state) {
  ExamplePairSelection<intv_slct_D_IF_GE>(state, "f2_epi_env");
}

// The cross products of 64 columns (a batch of pairs) with 1001 responses of range(0) records;
// "flops" counts one multiplication and one addition per column, response and record.
void BM_CrossProductKernel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int columns_num = 64;
  const int responses = 1001;
  const int groups = ResponseCrossProducts::Groups(responses);
  std::mt19937 gen(7);
  std::normal_distribution<double> normal;
  matrix columns(columns_num, dvector(n));
  for (dvector& column : columns) {
    for (double& x : column) x = normal(gen);
  }
  std::vector<const double*> pointers;
  for (const dvector& column : columns) pointers.push_back(column.data());
  dvector y(static_cast<std::size_t>(groups) * ResponseCrossProducts::kGroup * n);
  for (double& value : y) value = normal(gen);
  dvector sums(static_cast<std::size_t>(columns_num) * groups * ResponseCrossProducts::kGroup);
  for (auto _ : state) {
    ResponseCrossProducts::Compute(pointers.data(), columns_num, y.data(), n, groups, sums.data());
    benchmark::DoNotOptimize(sums.data());
  }
  state.counters["flops"] = benchmark::Counter(2.0 * columns_num * responses * n,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_CrossProductKernel)->Arg(300)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdditivePairSelection)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_FullEpistasisPairSelection)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_ExampleF2PairSelection)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_ExampleF2EnvPairSelection)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_MAIN();
