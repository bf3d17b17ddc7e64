// Speed of the interval-pair selection with 1000 permutations on a simulated backcross of 300
// individuals, 12 chromosomes of 15 markers (168 intervals, 14028 pairs), on one thread and on
// all of them, and on the F2 examples of the repository (one and two environments) with the
// full two-locus epistasis selectors; the one-dimensional selection runs outside the timed loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "numerics/parallel.h"
#include "population/data_creator.h"
#include "selection/intv_slct_d_if.h"
#include "selection/intv_slct_d_if_ge.h"
#include "selection/intv_slct_i.h"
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
  std::unique_ptr<data> pop =
      data_creator::create(0, dir + example + ".map", dir + example + ".txt", settings);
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

}  // namespace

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
