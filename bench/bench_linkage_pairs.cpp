// Speed of the pairwise step of linkage grouping (recombination fraction and linkage test of
// every pair of markers) on an F2 of 200 individuals with 1,000 and 5,000 markers, on one
// thread and on all of them, with the peak resident memory of the process. The markers lie on
// ten chromosomes 1 cM apart; a few percent of the genotypes are missing.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "linkage/linkage_f2.h"
#include "numerics/parallel.h"

namespace {

// Genotype rows of an F2 (codes A, H, B; '.' missing), drawn by meiosis along the chromosomes.
std::vector<std::vector<char>> F2Rows(int markers, int individuals) {
  std::mt19937_64 rng(5251949);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const int per_chromosome = markers / 10;
  const double r = 0.01;
  std::vector<std::vector<char>> rows(markers, std::vector<char>(individuals, '.'));
  for (int ind = 0; ind < individuals; ++ind) {
    int paternal = 0, maternal = 0;
    for (int m = 0; m < markers; ++m) {
      if (m % per_chromosome == 0) {
        paternal = uniform(rng) < 0.5;
        maternal = uniform(rng) < 0.5;
      } else {
        if (uniform(rng) < r) paternal = 1 - paternal;
        if (uniform(rng) < r) maternal = 1 - maternal;
      }
      const char codes[] = {'A', 'H', 'B'};
      rows[m][ind] = uniform(rng) < 0.02 ? '.' : codes[paternal + maternal];
    }
  }
  return rows;
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void PairwiseStep(benchmark::State& state) {
  const int markers = static_cast<int>(state.range(0));
  const int threads = state.range(1) == 0 ? static_cast<int>(std::thread::hardware_concurrency())
                                          : static_cast<int>(state.range(1));
  linkage_F2 analysis;
  analysis.generations = {{1, 1}};
  analysis.pop_code = 3;
  analysis.marker_codes = {'A', 'B', 'H', '\0', '\0'};
  analysis.genotypes = F2Rows(markers, 200);
  analysis.set_marker_type();
  SetThreadCount(threads);
  for (auto _ : state) {
    analysis.linked.assign(markers);
    analysis.calcu_pairwise_r(analysis.genotypes);
    benchmark::DoNotOptimize(&analysis.r_matrix);
  }
  SetThreadCount(0);
  state.counters["threads"] = threads;
  state.counters["pairs_per_s"] =
      benchmark::Counter(static_cast<double>(markers) * (markers - 1) / 2.0,
                         benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = PeakResidentMegabytes();
}

// Second argument: threads, 0 for every hardware thread.
BENCHMARK(PairwiseStep)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({5000, 1})
    ->Args({5000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
