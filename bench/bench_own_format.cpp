// Reading and writing a large own-format population: 1000 individuals, 10 chromosomes of
// 200 markers and 2000 trait records of three traits (two replicates per individual).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/data_files.h"
#include "population/data.h"
#include "settings/analysis_settings.h"

namespace {

constexpr int kChromosomes = 10;
constexpr int kMarkersPerChromosome = 200;
constexpr int kIndividuals = 1000;
constexpr int kTraits = 3;

struct Files {
  std::string map, data;
};

const Files& LargePopulation() {
  // The lambda runs only on the first call, so both benchmarks share one pair of files written to
  // the temporary directory. A later process rewrites them.
  static const Files files = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "coravel_bench_own";
    std::filesystem::create_directories(dir);
    Files f{(dir / "large.map").string(), (dir / "large.txt").string()};
    std::ofstream map(f.map);
    map << "_Chromosomes " << kChromosomes << "\n_MarkerNumbers";
    for (int c = 0; c < kChromosomes; ++c) map << " " << kMarkersPerChromosome;
    map << "\n*MapBegin*\nMarker#";
    for (int c = 0; c < kChromosomes; ++c) map << " Chr" << c + 1;
    for (int k = 1; k <= kMarkersPerChromosome; ++k) {
      map << "\n" << k;
      for (int c = 0; c < kChromosomes; ++c) map << " " << (k == 1 ? 0.0 : 1.5);
    }
    map << "\n*MapEnd*\n";
    const int markers = kChromosomes * kMarkersPerChromosome;
    std::ofstream data(f.data);
    // There are two observations per individual, 2000 in all, which matches the two replicate
    // loops below.
    data << "_Population F2\n_Genotypes " << kIndividuals << "\n_Observations " << 2 * kIndividuals
         << "\n_Environments no\n_Replications yes\n_TraitNumber " << kTraits << "\n_TotalMarker "
         << markers << "\n_MarkerCode P1=A P2=B F1=H\n*MarkerBegin*\n_Genotype";
    for (int m = 0; m < markers; ++m) data << " m" << m;
    // Each line holds marker k's value on every chromosome: 0.0 for the first marker of a
    // chromosome, 1.5 for each later one.
    data << " ;\n";
    const char codes[] = "ABH.";
    for (int i = 0; i < kIndividuals; ++i) {
      data << "i" << i;
      // (i * 7 + m * 13) % 4 picks one of the four characters of codes, excluding its terminator.
      // For example, i = 0 and m = 1 gives 13 % 4 = 1, which is 'B'.
      for (int m = 0; m < markers; ++m) data << ' ' << codes[(i * 7 + m * 13) % 4];
      data << " ;\n";
    }
    data << "*MarkerEnd*\n*TraitBegin*\nRep# Ind#";
    for (int t = 0; t < kTraits; ++t) data << " t" << t;
    data << " ;\n";
    for (int rep = 1; rep <= 2; ++rep) {
      for (int i = 0; i < kIndividuals; ++i) {
        data << "r" << rep << " i" << i;
        // The value of individual i, trait t and replicate rep is (i % 17) * 0.5 + t + rep. For
        // example, i = 20, t = 1 and rep = 2 give 1.5 + 1 + 2 = 4.5.
        for (int t = 0; t < kTraits; ++t) data << ' ' << (i % 17) * 0.5 + t + rep;
        data << " ;\n";
      }
    }
    data << "*TraitEnd*\n";
    return f;
  }();
  return files;
}

void BM_ReadOwnFiles(benchmark::State& state) {
  const Files& files = LargePopulation();
  for (auto _ : state) {
    AnalysisSettings settings;
    // A fresh population and fresh settings are made in each iteration, so every pass parses both
    // files from scratch.
    data pop(FileDialect::own, PopCode::F2, {0});
    ReadFiles(pop, files.map, files.data, settings);
    benchmark::DoNotOptimize(pop.TotalMkNum());
  }
}
BENCHMARK(BM_ReadOwnFiles)->Unit(benchmark::kMillisecond);

void BM_WriteOwnFiles(benchmark::State& state) {
  const Files& files = LargePopulation();
  AnalysisSettings settings;
  data pop(FileDialect::own, PopCode::F2, {0});
  // The files are read once outside the loop so that only SaveFiles is timed.
  ReadFiles(pop, files.map, files.data, settings);
  // The output goes to ".out" paths beside the inputs, so the files being read are never
  // overwritten.
  const std::string out_map = files.map + ".out";
  const std::string out_data = files.data + ".out";
  // Each iteration rewrites the same two output files.
  for (auto _ : state) pop.SaveFiles(FileDialect::own, out_map, out_data, settings.precision);
}
BENCHMARK(BM_WriteOwnFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
