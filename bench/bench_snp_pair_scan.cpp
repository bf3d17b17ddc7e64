// Speed and memory of the two-dimensional SNP pair scan on a simulated backcross of 300
// individuals with 1,000 and 3,000 markers (ten chromosomes 0.5 cM apart, marker mode, 2%
// missing genotypes): the scan tests every pair of markers, n(n - 1)/2 of them, on one thread
// and on all of them, with 100 permutations (and 1000 at 1,000 markers). The counters give the
// pairs tested, the memory of the F grid and the peak resident memory of the process so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "bench/snp_bench_cross.h"
#include "numerics/parallel.h"
#include "formats/data_creator.h"
#include "settings/analysis_settings.h"
#include "snp/mk_slct_i.h"

namespace {

const std::string& CrossPrefix(int markers) { return snp_bench::CrossPrefix(markers, "snp_pairs"); }

double PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// args: marker count, threads (0: all hardware threads), permutations.
void BM_SnpPairScan(benchmark::State& state) {
  const int markers = static_cast<int>(state.range(0));
  const int permutations = static_cast<int>(state.range(2));
  const std::string& prefix = CrossPrefix(markers);
  AnalysisSettings settings;
  std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, prefix + ".map", prefix + ".txt", settings);
  SetThreadCount(static_cast<int>(state.range(1)));
  double grid_mb = 0.0;
  long long pairs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<mk_slct_I>(pop.get(), settings);
    model->ImportData(permutations);
    model->GenomeScan1D();
    state.ResumeTiming();
    model->partial_2D_scan();
    benchmark::ClobberMemory();
    state.PauseTiming();
    grid_mb = static_cast<double>(model->FGrid(0).StoredCells()) * 8.0 / (1024.0 * 1024.0);
    pairs = model->ScanPairCount();
    model.reset();
    state.ResumeTiming();
  }
  state.counters["threads"] = ThreadCount();
  state.counters["pairs"] = static_cast<double>(pairs);
  state.counters["grid_MB"] = grid_mb;
  state.counters["peak_rss_MB"] = PeakResidentMB();
  SetThreadCount(0);
}
BENCHMARK(BM_SnpPairScan)
    ->Args({1000, 0, 100})
    ->Args({1000, 1, 100})
    ->Args({1000, 0, 1000})
    ->Args({3000, 0, 100})
    ->Args({3000, 1, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
