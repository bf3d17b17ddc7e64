// Speed of the one-dimensional genome scan of the additive model on a simulated backcross
// (200 individuals, five chromosomes of 100 cM, walk speed 1 cM) with 1000 permutations, on
// one thread and on all of them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "mcim/mcim.h"
#include "numerics/parallel.h"
#include "population/data_creator.h"
#include "settings/analysis_settings.h"

namespace {

std::string FixtureDir() {
  std::string path = __FILE__;
  return path.substr(0, path.rfind('/')) + "/../tests/data/mcim/";
}

// The scan of one run: the selector's interval selection is part of it, as in a run.
void BM_GenomeScan1D(benchmark::State& state) {
  AnalysisSettings settings;
  settings.epistasis = false;
  SetThreadCount(static_cast<int>(state.range(0)));
  std::unique_ptr<data> pop = data_creator::create(FileDialect::own, FixtureDir() + "bc1.map",
                                                   FixtureDir() + "bc1.txt", settings);
  for (auto _ : state) {
    MCIM model(pop.get(), std::make_unique<intv_slct>(pop.get(), settings), settings);
    model.ImportData(1000);
    model.GenomeScan1D();
    benchmark::ClobberMemory();
  }
  SetThreadCount(0);
}
BENCHMARK(BM_GenomeScan1D)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
