// Speed of the selector's interval scan with 1000 permutations on a simulated backcross, on one
// thread and on all of them.
#include <benchmark/benchmark.h>

#include "numerics/parallel.h"
#include "selection/intv_slct.h"
#include "tests/selection/selection_fixtures.h"

namespace {

// range(0): individuals; range(1): threads (0 for all hardware threads). Ten chromosomes of
// 21 markers 5 cM apart: 200 intervals.
void BM_IntervalSelection(benchmark::State& state) {
  selection_test::HandMadePopulation pop = selection_test::SimulatedBackcross(
      static_cast<int>(state.range(0)), 10, 21, 5.0, {{0, 35.0, 0.6}, {2, 72.0, -0.45}}, 0.5);
  SetThreadCount(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    intv_slct selector(&pop, AnalysisSettings());
    selector.IntervalSlct(1000);
    ivector intervals;
    selector.GetIntervals(intervals);
    benchmark::DoNotOptimize(intervals.data());
  }
  SetThreadCount(0);
}

}  // namespace

BENCHMARK(BM_IntervalSelection)
    ->Args({200, 1})
    ->Args({200, 0})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Args({1000, 4})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
