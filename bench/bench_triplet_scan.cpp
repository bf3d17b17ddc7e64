// Speed of the triplet stage (interval-triplet selection and partial 3D genome scan with their
// critical values, peaks, detection, selection and merging) on the F2 triplet example of the
// repository with 1000 permutations, on one thread and on all of them; the one- and
// two-dimensional stages run outside the timed loop. Reports the triplets found, the grid points
// of the 3D scan and the peak resident memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "numerics/parallel.h"
#include "population/data.h"
#include "formats/data_creator.h"
#include "selection/intv_slct_t.h"
#include "triplet/mcim_t.h"

namespace {

void BM_TripletStageF2Example(benchmark::State& state) {
  AnalysisSettings settings;
  // The examples folder sits beside the folder of this file.
  const std::string file = __FILE__;
  const std::string dir = file.substr(0, file.rfind("/bench/")) + "/examples/";
  std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, dir + "f2_triplet.map", dir + "f2_triplet.txt", settings);
  SetThreadCount(static_cast<int>(state.range(0)));
  double triplets = 0.0, points = 0.0;
  double first[3] = {0.0, 0.0, 0.0};  // interval + position / 100 of the first triplet's loci
  for (auto _ : state) {
    state.PauseTiming();
    MCIM_T model(pop.get(), std::make_unique<intv_slct_T>(pop.get(), settings), settings);
    model.ImportData(1000);
    model.GenomeScan1D();
    model.GenomeScan2D();
    state.ResumeTiming();
    model.GenomeScan3D();
    triplets = static_cast<double>(model.Triplets(0).size());
    for (int l = 0; l < 3 && !model.Triplets(0).empty(); ++l) {
      first[l] = model.Triplets(0)[0][l].interval + model.Triplets(0)[0][l].position / 100.0;
    }
    const TriGrid& grid = model.Record(0).tri_scan.tri_grid;
    points = static_cast<double>(grid.Size(0)) * grid.Size(1) * grid.Size(2);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["triplets"] = triplets;
  state.counters["locus1"] = first[0];
  state.counters["locus2"] = first[1];
  state.counters["locus3"] = first[2];
  state.counters["grid_box_points"] = points;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  SetThreadCount(0);
}

}  // namespace

// range(0): threads (0 for all hardware threads).
BENCHMARK(BM_TripletStageF2Example)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK_MAIN();
