// Speed of the one-dimensional SNP scan with 1000 permutations on a simulated backcross of 300
// individuals with 5,000 and 20,000 markers (ten chromosomes, marker mode: 0.5 and 0.1 cM
// apart, 2% missing genotypes), on one thread and on all of them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/snp_bench_cross.h"
#include "numerics/parallel.h"
#include "formats/data_creator.h"
#include "settings/analysis_settings.h"
#include "snp/mk_slct.h"

namespace {

const std::string& CrossPrefix(int markers) { return snp_bench::CrossPrefix(markers, "snp"); }

// args: marker count, threads (0: all hardware threads).
void BM_SnpScan1D(benchmark::State& state) {
  const int markers = static_cast<int>(state.range(0));
  const std::string& prefix = CrossPrefix(markers);
  AnalysisSettings settings;
  settings.epistasis = false;
  std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, prefix + ".map", prefix + ".txt", settings);
  SetThreadCount(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    mk_slct model(pop.get(), settings);
    model.ImportData(1000);
    model.GenomeScan1D();
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = ThreadCount();
  SetThreadCount(0);
}
BENCHMARK(BM_SnpScan1D)
    ->Args({5000, 1})
    ->Args({5000, 0})
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
