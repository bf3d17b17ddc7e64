// Speed of the one-dimensional SNP scan with 1000 permutations on a simulated backcross of 300
// individuals with 5,000 and 20,000 markers (ten chromosomes, marker mode: 0.5 and 0.1 cM
// apart, 2% missing genotypes), on one thread and on all of them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>

#include "numerics/parallel.h"
#include "population/data_creator.h"
#include "settings/analysis_settings.h"
#include "snp/mk_slct.h"
#include "tools/sim_cross.h"
#include "tools/sim_format_own.h"
#include "tools/sim_snp.h"

namespace {

// The simulated cross of the given marker count, written once per process and read back.
const std::string& CrossPrefix(int markers) {
  static std::map<int, std::string> prefixes;
  auto found = prefixes.find(markers);
  if (found != prefixes.end()) return found->second;
  sim::SimConfig config;
  config.cross = sim::CrossType::kBC1;
  config.individuals = 300;
  config.chromosomes = 10;
  config.markers = {markers / 10};
  config.spacing = markers >= 20000 ? 0.1 : 0.5;
  config.missing_rate = 0.02;
  config.heritability = 0.5;
  sim::PlantedQtl first, second;
  first.chromosome = 1;
  first.position = 20.0;
  first.additive = 0.5;
  second.chromosome = 6;
  second.position = 40.0;
  second.additive = -0.4;
  config.qtl = {first, second};
  const sim::SimulatedCross cross = sim::SimulateCross(config);
  const std::string prefix = (std::filesystem::temp_directory_path() /
                              ("coravel_bench_snp_" + std::to_string(markers)))
                                 .string();
  std::ofstream(prefix + ".map") << [&] {
    std::ostringstream text;
    sim::WriteOwnMap(cross, text);
    return text.str();
  }();
  std::ofstream data_file(prefix + ".txt");
  sim::WriteSnpData(cross, data_file);
  return prefixes[markers] = prefix;
}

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
