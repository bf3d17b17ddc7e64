// Loading a large F2 population from QTL Cartographer and MapMaker/QTL files through the data
// factory, and exporting it to QTL Cartographer files: 1000 individuals, 10 chromosomes of
// 200 markers, 3 traits.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/data_creator.h"

namespace {

// Sizes of the generated population; the files hold 10 × 200 = 2000 markers in all, and every
// genotype and trait line is written from these constants.
constexpr int kChromosomes = 10;
constexpr int kMarkersPerChromosome = 200;
constexpr int kIndividuals = 1000;
constexpr int kTraits = 3;
constexpr int kMarkers = kChromosomes * kMarkersPerChromosome;

// Paths of the generated files: the temporary folder, the QTL Cartographer map and cross files,
// and the MapMaker/QTL map and raw files.
struct Files {
  std::string folder, cart_map, cart_cross, mm_map, mm_raw;
};

// One-based names shared by all the files, so chromosome index 0 and marker index 4 give "c1m5".
std::string MarkerName(int c, int j) {
  return "c" + std::to_string(c + 1) + "m" + std::to_string(j + 1);
}

// A genotype class 0..2 (P1, F1, P2) of individual i at marker m, every 37th missing (-1).
int Genotype(int i, int m) { return (i * 7 + m * 13) % 37 == 0 ? -1 : (i * 5 + m / 7) % 3; }

// The lambda runs once, on the first call; every benchmark after it reuses the same files without
// writing them again.
const Files& LargePopulation() {
  static const Files files = [] {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "coravel_bench_foreign";
    std::filesystem::create_directories(dir);
    Files f{dir.string(), (dir / "large.map").string(), (dir / "large.cro").string(),
            (dir / "large_mm.map").string(), (dir / "large.raw").string()};

    std::ofstream map(f.cart_map);
    map << "-f 1\n-u c\n-c " << kChromosomes << "\n-i " << kMarkers << "\nMarker |\n----\n";
    // Writes 201 rows, one per row number 0 to 200. Rows 0 and 200 give "0.0000" to every
    // chromosome, and the 199 rows between them give "1.5000".
    for (int row = 0; row <= kMarkersPerChromosome; ++row) {
      map << "-l " << row << " |";
      for (int c = 0; c < kChromosomes; ++c) {
        map << " " << (row == 0 || row == kMarkersPerChromosome ? "0.0000" : "1.5000");
      }
      map << "\n";
    }
    map << "----\n-Number |";
    for (int c = 0; c < kChromosomes; ++c) map << " " << kMarkersPerChromosome;
    map << "\n-b MarkerNames\n";
    for (int c = 0; c < kChromosomes; ++c) {
      for (int j = 0; j < kMarkersPerChromosome; ++j) {
        map << c + 1 << " " << j + 1 << " " << MarkerName(c, j) << "\n";
      }
    }
    map << "-e MarkerNames\n";

    // Maps the class from Genotype to a symbol, so class 0 is written as "2" and class 2 as "0"; a
    // missing genotype is written as "-1".
    static const char* const kCartCodes[] = {"2", "1", "0"};
    std::ofstream cross(f.cart_cross);
    cross << "-n " << kIndividuals << "\n-p " << kMarkers + 1 << "\n-cross SF2\n-traits " << kTraits
          << "\n-Names of the traits...\n";
    for (int t = 0; t < kTraits; ++t) cross << t + 1 << " trait" << t + 1 << "\n";
    cross << "#From here\n-s\n";
    // Each individual gets a line with its one-based number and "1", then a line with all 2000
    // genotype codes, then one line per trait.
    for (int i = 0; i < kIndividuals; ++i) {
      cross << i + 1 << " 1\n";
      for (int m = 0; m < kMarkers; ++m) {
        const int g = Genotype(i, m);
        cross << " " << (g < 0 ? "-1" : kCartCodes[g]);
      }
      cross << "\n";
      // Trait values repeat with period 17, from 10.25 to 26.25; individual 2 and trait 0 give 10
      // + 6 = 16, written as "16.25".
      for (int t = 0; t < kTraits; ++t) cross << 10 + (i * (t + 3)) % 17 << ".25\n";
    }
    cross << "-e\n-q\n";

    std::ofstream mm(f.mm_map);
    mm << "*OrderInfo:\n";
    for (int c = 0; c < kChromosomes; ++c) {
      for (int j = 0; j < kMarkersPerChromosome; ++j) mm << "*" << MarkerName(c, j) << " 1\n";
    }
    mm << "*\n*Units: 0.01\n*Chromosomes: " << kChromosomes << "\n";
    for (int c = 0; c < kChromosomes; ++c) {
      mm << "*chr" << c + 1 << " " << kMarkersPerChromosome << "\n";
      // Lists the zero-based global marker indices of the chromosome, so chromosome 1 lists 200 to
      // 399, followed by 199 spacings of 1.5.
      for (int j = 0; j < kMarkersPerChromosome; ++j) mm << c * kMarkersPerChromosome + j << " ";
      mm << "\n";
      for (int j = 1; j < kMarkersPerChromosome; ++j) mm << "1.5 ";
      mm << "\nend\n";
    }
    mm << "*MapFunc: 0\n";

    // Classes 0, 1 and 2 are written as 'A', 'H' and 'B', and a missing genotype as '-'. Each
    // marker line carries all 1000 individuals.
    static const char kSymbols[] = {'A', 'H', 'B'};
    std::ofstream raw(f.mm_raw);
    raw << "data type f2 intercross\n" << kIndividuals << " " << kMarkers << " " << kTraits << "\n";
    for (int c = 0; c < kChromosomes; ++c) {
      for (int j = 0; j < kMarkersPerChromosome; ++j) {
        const int m = c * kMarkersPerChromosome + j;
        raw << "*" << MarkerName(c, j) << " ";
        for (int i = 0; i < kIndividuals; ++i) {
          const int g = Genotype(i, m);
          raw << (g < 0 ? '-' : kSymbols[g]);
        }
        raw << "\n";
      }
    }
    for (int t = 0; t < kTraits; ++t) {
      raw << "*trait" << t + 1;
      // Uses the same trait formula as the cross file, so both formats load the same population.
      for (int i = 0; i < kIndividuals; ++i) raw << " " << 10 + (i * (t + 3)) % 17 << ".25";
      raw << "\n";
    }
    return f;
  }();
  return files;
}

void BM_LoadQtlCartographer(benchmark::State& state) {
  AnalysisSettings settings;
  const Files& f = LargePopulation();
  // Each iteration reads and builds the whole population again, and DoNotOptimize keeps that work
  // from being dropped.
  for (auto _ : state) {
    std::unique_ptr<data> population =
        data_creator::create(FileDialect::qtl_cartographer, f.cart_map, f.cart_cross, settings);
    benchmark::DoNotOptimize(population.get());
  }
}
BENCHMARK(BM_LoadQtlCartographer)->Unit(benchmark::kMillisecond);

void BM_LoadMapMaker(benchmark::State& state) {
  AnalysisSettings settings;
  const Files& f = LargePopulation();
  for (auto _ : state) {
    std::unique_ptr<data> population =
        data_creator::create(FileDialect::mapmaker, f.mm_map, f.mm_raw, settings);
    benchmark::DoNotOptimize(population.get());
  }
}
BENCHMARK(BM_LoadMapMaker)->Unit(benchmark::kMillisecond);

void BM_ExportQtlCartographer(benchmark::State& state) {
  AnalysisSettings settings;
  const Files& f = LargePopulation();
  // The population is loaded once, outside the timed loop, so only SaveFiles is measured. Each
  // iteration overwrites the same two export files.
  const std::unique_ptr<data> population =
      data_creator::create(FileDialect::qtl_cartographer, f.cart_map, f.cart_cross, settings);
  const std::string map = f.folder + "/export.map", cross = f.folder + "/export.cro";
  for (auto _ : state)
    population->SaveFiles(FileDialect::qtl_cartographer, map, cross, settings.precision);
}
BENCHMARK(BM_ExportQtlCartographer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
