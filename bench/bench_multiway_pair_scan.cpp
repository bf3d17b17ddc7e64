// Speed of the two-dimensional pair scan of the multiway epistasis model on the eight-parent
// epistasis example (up to 64 columns per point pair), with 1000 permutations as a default run
// has them, on one thread and on all of them. The one-dimensional stage and the selector's pair
// pre-selection run once before timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "multiway/mcim_mt_i.h"
#include "numerics/parallel.h"
#include "formats/data_creator.h"
#include "selection/intv_slct_mt_i.h"

namespace {

constexpr int kPermutations = 1000;

std::unique_ptr<data> EpistasisExample() {
  const std::string examples = std::string(CORAVEL_SOURCE_DIR) + "/examples/";
  AnalysisSettings settings;
  return data_creator::create(FileDialect::own, examples + "multiway8_epi.map",
                              examples + "multiway8_epi.txt", settings);
}

// The model up to the pair scan: data, candidate markers, the one-dimensional scan and the
// candidate pairs.
struct ScanReady : MCIM_MT_I {
  ScanReady(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MT_I>(pop, settings), settings) {
    SetUpMultiway();
    _permu_num = kPermutations;
    ImportData(kPermutations);
    GenomeScan1D();
    _slct->IntervalSlct2D();
    std::vector<std::vector<ivector>> candidates;
    _slct->GetCandidatePairs(candidates);
    candidates.resize(_trait_num);
    for (int t = 0; t < _trait_num; ++t) {
      _records[t].pair_scan.cand_pairs = std::move(candidates[t]);
      _records[t].pair_scan.cand_pairs.resize(2);
    }
  }
  std::size_t GridPoints() const {
    std::size_t points = 0;
    for (const TraitRecord& record : _records) {
      for (const dvector& row : record.pair_scan.epi_f_value) points += row.size();
    }
    return points;
  }
};

// range(0): threads (0 for all hardware threads).
void BM_MultiwayPairScan(benchmark::State& state) {
  const std::unique_ptr<data> pop = EpistasisExample();
  ScanReady model(pop.get(), AnalysisSettings());
  SetThreadCount(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    model.PartialScan2D();
    benchmark::DoNotOptimize(model.GridPoints());
  }
  state.counters["grid_points"] = static_cast<double>(model.GridPoints());
  SetThreadCount(0);
}

}  // namespace

BENCHMARK(BM_MultiwayPairScan)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
