// Speed of the one-dimensional genome scan of the additive model on a simulated backcross
// (200 individuals, five chromosomes of 100 cM, walk speed 1 cM) with 1000 permutations, on
// one thread and on all of them; and of the test points alone in the dominance model of an F2
// (examples/f2_epi, or the map and data files named by CORAVEL_BENCH_MAP and
// CORAVEL_BENCH_DATA), with the rate of the cross products of the test points' columns with
// the permuted responses.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "mcim/mcim.h"
#include "mcim/mcim_d.h"
#include "numerics/parallel.h"
#include "formats/data_creator.h"
#include "selection/intv_slct_d.h"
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

// The dominance model with the scan of its test points open to the benchmark.
class TimedScan : public MCIM_D {
 public:
  // The virtual base is built here, as in every final class of the lattice.
  TimedScan(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings)
      : MCIM(pop, std::move(slct), settings) {}
  void SelectIntervals(int permutations) {
    _slct->IntervalSlct(permutations);
    _slct->GetIntervals(_intervals);
  }
  using MCIM::Scan1D;
  // Multiplications and additions of the cross products of the last scan: two per column of a
  // test point (its additive and dominance columns), permuted or observed response and record.
  double CrossProductFlops() const {
    double flops = 0.0;
    for (int t = 0; t < _trait_num; ++t) {
      flops += 2.0 * static_cast<double>(Record(t).scan.f_value.size()) * 2.0 * (_permu_num + 1.0) *
               _obs_num[t];
    }
    return flops;
  }
};

std::string EnvironmentOr(const char* name, const std::string& otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

// The test points of every interval with 1000 permutations after the interval selection (not
// timed); "flops" counts the cross products of the points' columns with the responses.
void BM_Scan1DTestPoints(benchmark::State& state) {
  const std::string examples = FixtureDir() + "../../../examples/";
  const std::string map = EnvironmentOr("CORAVEL_BENCH_MAP", examples + "f2_epi.map");
  const std::string data_file = EnvironmentOr("CORAVEL_BENCH_DATA", examples + "f2_epi.txt");
  AnalysisSettings settings;
  settings.epistasis = false;
  SetThreadCount(static_cast<int>(state.range(0)));
  std::unique_ptr<data> pop = data_creator::create(FileDialect::own, map, data_file, settings);
  TimedScan model(pop.get(), std::make_unique<intv_slct_D>(pop.get(), settings), settings);
  model.ImportData(1000);
  model.SelectIntervals(1000);
  for (auto _ : state) {
    model.Scan1D();
    benchmark::ClobberMemory();
  }
  state.counters["flops"] =
      benchmark::Counter(model.CrossProductFlops(), benchmark::Counter::kIsIterationInvariantRate);
  SetThreadCount(0);
}
BENCHMARK(BM_Scan1DTestPoints)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
