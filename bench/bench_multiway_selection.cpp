// Speed of the multiway single-marker and marker-pair selection with 1000 permutations on the
// eight-parent example (500 lines), on one thread and on all of them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "numerics/parallel.h"
#include "formats/data_creator.h"
#include "selection/intv_slct_mt_i.h"

namespace {

std::unique_ptr<data> EightParentExample() {
  const std::string examples = std::string(CORAVEL_SOURCE_DIR) + "/examples/";
  AnalysisSettings settings;
  return data_creator::create(FileDialect::own, examples + "multiway8.map",
                              examples + "multiway8.txt", settings);
}

// range(0): threads (0 for all hardware threads).
void BM_MarkerSelection(benchmark::State& state) {
  const std::unique_ptr<data> pop = EightParentExample();
  SetThreadCount(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    intv_slct_MT selector(pop.get(), AnalysisSettings());
    selector.IntervalSlct(1000);
    benchmark::DoNotOptimize(selector.MarkerF().data());
  }
  SetThreadCount(0);
}

void BM_MarkerPairSelection(benchmark::State& state) {
  const std::unique_ptr<data> pop = EightParentExample();
  SetThreadCount(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    intv_slct_MT_I selector(pop.get(), AnalysisSettings());
    selector.IntervalSlct(0);
    selector.IntervalSlct2D();
    benchmark::DoNotOptimize(selector.MarkerPairF().data());
  }
  SetThreadCount(0);
}

}  // namespace

BENCHMARK(BM_MarkerSelection)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MarkerPairSelection)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
