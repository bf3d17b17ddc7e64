// Speed and memory of the three-dimensional SNP triple scan on a simulated backcross of 300
// individuals (ten chromosomes of markers 0.5 cM apart, marker mode, 2% missing genotypes): the
// scan tests every triple of scan intervals, n(n - 1)(n - 2)/6 of them, with the default 1000
// permutations on all threads and on one, and with 100 permutations. Nearly every triple misses
// some records at one of its markers, so nearly every test fits a background of its own. The counters give the triples tested, the memory of the
// F grid and the peak resident memory of the process so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "bench/snp_bench_cross.h"
#include "numerics/parallel.h"
#include "formats/data_creator.h"
#include "settings/analysis_settings.h"
#include "snp/mk_slct_t.h"

namespace {

double PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// args: marker count, threads (0: all hardware threads), permutations.
void BM_SnpTripleScan(benchmark::State& state) {
  const int markers = static_cast<int>(state.range(0));
  const int permutations = static_cast<int>(state.range(2));
  const std::string& prefix = snp_bench::CrossPrefix(markers, "snp_triples");
  AnalysisSettings settings;
  std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, prefix + ".map", prefix + ".txt", settings);
  SetThreadCount(static_cast<int>(state.range(1)));
  double grid_mb = 0.0;
  long long triples = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<mk_slct_T>(pop.get(), settings);
    model->ImportData(permutations);
    model->GenomeScan1D();
    model->map_epistasis();
    state.ResumeTiming();
    model->partial_3D_scan();
    benchmark::ClobberMemory();
    state.PauseTiming();
    grid_mb = static_cast<double>(model->FGrid3D(0).StoredCells()) * 8.0 / (1024.0 * 1024.0);
    triples = model->ScanTripleCount();
    model.reset();
    state.ResumeTiming();
  }
  state.counters["threads"] = ThreadCount();
  state.counters["triples"] = static_cast<double>(triples);
  state.counters["grid_MB"] = grid_mb;
  state.counters["peak_rss_MB"] = PeakResidentMB();
  SetThreadCount(0);
}
BENCHMARK(BM_SnpTripleScan)
    ->Args({60, 0, 1000})
    ->Args({60, 1, 1000})
    ->Args({100, 0, 1000})
    ->Args({150, 0, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
