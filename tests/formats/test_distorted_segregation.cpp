// Real F2 data with distorted segregation load: the examples and R/qtl's export without a word,
// simulated crosses with selection at a locus of every chromosome or gamete killers on three
// chromosomes with the warning that names each chromosome whose ratios depart and the
// population they fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/formats/declared_population_util.h"
#include "tools/sim_cross.h"
#include "tools/sim_format_own.h"

namespace {

using namespace declared_population;

// A gamete killer against the P2 allele at 50 cM of each of the first `killers` chromosomes:
// the heterozygote halved, the P2 homozygote at `homozygote` of its share.
void AddKillers(sim::SimConfig& config, int killers, double homozygote) {
  for (int c = 0; c < killers; ++c) {
    sim::DistortingLocus locus;
    locus.chromosome = c;
    locus.position = 50.0;
    locus.fitness[1] = 0.5;
    locus.fitness[2] = homozygote;
    config.distorting.push_back(locus);
  }
}

// The cross simulated by `config`, written in the own format as NAME.map and NAME.txt, loaded
// as population type 0 (F2); the data file's path in data_path.
Loaded LoadSimulated(const ScratchDir& dir, const std::string& name, const sim::SimConfig& config,
                     std::string& data_path) {
  const sim::SimulatedCross cross = sim::SimulateCross(config);
  std::ostringstream map;
  std::ostringstream text;
  sim::WriteOwnMap(cross, map);
  sim::WriteOwnData(cross, text);
  const std::string map_path = dir.Write(name + ".map", map.str());
  data_path = dir.Write(name + ".txt", text.str());
  return Load(0, map_path, data_path);
}

// What must load as before, without a warning of a class: every example in each of its
// dialects and R/qtl's F2 export; and F2 data of the simulator with selection at a locus of every
// chromosome against the P2 homozygote (fitness 0.1) and the heterozygote (0.5), in 120 and in
// 60 individuals, which load, the one chromosome of the 120 whose pooled P2 homozygote stands
// under the cut of 12.5 % named (the other three keep the F2's ratios).
TEST(DeclaredPopulation, RealAndDistortedF2DataLoad) {
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    const std::string path = entry.path().string();
    const std::string stem = entry.path().stem().string();
    const std::string ext = entry.path().extension().string();
    if (stem.find(".truth") != std::string::npos || stem.find("_linkage") != std::string::npos) {
      continue;
    }
    const std::string base = kExamples + stem;
    Loaded loaded;
    if (ext == ".txt") {
      loaded = Load(0, base + ".map", path);
    } else if (ext == ".cro") {
      loaded = Load(1, base + "_qtlcart.map", path);
    } else if (ext == ".raw") {
      loaded = Load(2, base + "_mapmaker.map", path);
    } else {
      continue;
    }
    EXPECT_EQ(loaded.error, "(no error)") << path;
    EXPECT_TRUE(ClassWarnings(loaded).empty()) << path;
  }
  const Loaded rqtl = Load(1, Fixture("qtlcart/rqtl_f2.map"), Fixture("qtlcart/rqtl_f2.cro"));
  EXPECT_EQ(rqtl.error, "(no error)");
  EXPECT_TRUE(ClassWarnings(rqtl).empty());

  const ScratchDir dir;
  const struct {
    int individuals;
    std::string departed;  // "<chromosome>|<count> of its <told> ... (<percent>", or empty
  } sims[] = {{120, "3|147 of its 1276 genotypes that tell it there, 11.5"}, {60, ""}};
  for (const auto& [individuals, departed] : sims) {
    sim::SimConfig config;
    config.cross = sim::CrossType::kF2;
    config.individuals = individuals;
    config.chromosomes = 4;
    config.markers = {11};
    config.spacing = 10.0;
    config.missing_rate = 0.03;
    config.seed = 7707 + individuals;
    AddKillers(config, config.chromosomes, 0.1);
    config.qtl.push_back({0, 1, 35.0, 0.6, 0.3, {}});
    std::string data_path;
    const Loaded loaded = LoadSimulated(dir, "sim", config, data_path);
    EXPECT_EQ(loaded.error, "(no error)") << individuals;
    std::vector<std::string> expected;
    if (!departed.empty()) {
      const std::size_t bar = departed.find('|');
      expected.push_back(
          "Warning: the homozygote P2 (\"B\") stands under 12.5 % on chromosome " +
          departed.substr(0, bar) + " of the data file \"" + data_path + "\" (" +
          departed.substr(bar + 1) +
          " %), where population type F2 expects 25 % and a backcross to P1 (B1) 0 %: its ratios "
          "fit those of a backcross to P1 (B1), while the other 3 chromosomes that tell the two "
          "apart hold those of an F2: the data are read as an F2 population with distorted "
          "segregation on it (a locus under selection, a gamete killer or a sex chromosome; if "
          "they "
          "are of another population, correct the population type in line 3).");
    }
    EXPECT_EQ(ClassWarnings(loaded), expected) << individuals;
  }
}

// An F2 of the simulator on `chromosomes` chromosomes of 11 markers 10 cM apart, with a locus
// at 50 cM of each of the first `killers` chromosomes that acts as a gamete killer against the
// P2 allele (the P2 homozygote at nearly none, the heterozygote halved).
std::vector<std::string> KillerWarnings(const ScratchDir& dir, int chromosomes, int killers,
                                        std::string& data_path) {
  sim::SimConfig config;
  config.cross = sim::CrossType::kF2;
  config.individuals = 100;
  config.chromosomes = chromosomes;
  config.markers = {11};
  config.spacing = 10.0;
  config.seed = 11000 + 10 * chromosomes + killers;
  AddKillers(config, killers, 0.02);
  config.qtl.push_back({0, 0, 35.0, 0.6, 0.3, {}});
  const std::string name = "killers" + std::to_string(chromosomes) + std::to_string(killers);
  const Loaded loaded = LoadSimulated(dir, name, config, data_path);
  EXPECT_EQ(loaded.error, "(no error)");
  return ClassWarnings(loaded);
}

// Three chromosomes that depart are too few to tell distortion from another population, whether
// they are all the file's or three of four or five: an F2 of 100 with a gamete killer on each of
// chromosomes 1 to 3 (pooled P2 homozygote under the cut of 12.5 % on each) loads with a warning
// that names the three chromosomes and the backcross their ratios fit, and says how many hold.
TEST(DeclaredPopulation, ThreeDistortedChromosomesWarnWhateverTheOthers) {
  const ScratchDir dir;
  const std::string p2 = "Warning: the homozygote P2 (\"B\") stands ";
  const std::string b1 = "a backcross to P1 (B1)";
  const struct {
    int chromosomes;
    std::string warning;  // with <data> for the data file's path
  } cases[] = {
      {3, p2 +
              "in only 302 of the 3300 genotypes that tell it (9.15 %) of the data file "
              "\"<data>\", where population type F2 expects 25 %, and under 12.5 % on "
              "chromosomes 1, 2 and 3, the only ones that tell an F2 from " +
              b1 +
              ", whose ratios the genotypes fit there: with fewer than 4 such chromosomes the "
              "data are read as an F2 population with distorted segregation (if they are of "
              "another population, correct the population type in line 3)."},
      {4, p2 +
              "under 12.5 % on chromosomes 1, 2 and 3 of the data file \"<data>\" (316 of its "
              "3300 genotypes that tell it there, 9.58 %), where population type F2 expects 25 % "
              "and " +
              b1 + " 0 %: their ratios fit those of " + b1 +
              ", while the other chromosome that tells the two apart holds those of an F2: the "
              "data are read as an F2 population with distorted segregation on them (a locus "
              "under selection, a gamete killer or a sex chromosome; if they are of another "
              "population, correct the population type in line 3)."},
      {5, p2 +
              "under 12.5 % on chromosomes 1, 2 and 3 of the data file \"<data>\" (350 of its "
              "3300 genotypes that tell it there, 10.6 %), where population type F2 expects 25 % "
              "and " +
              b1 + " 0 %: their ratios fit those of " + b1 +
              ", while the other 2 chromosomes that tell the two apart hold those of an F2: the "
              "data are read as an F2 population with distorted segregation on them (a locus "
              "under selection, a gamete killer or a sex chromosome; if they are of another "
              "population, correct the population type in line 3)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chromosomes);
    std::string data_path;
    const std::vector<std::string> warnings = KillerWarnings(dir, c.chromosomes, 3, data_path);
    EXPECT_EQ(warnings, std::vector<std::string>{Replace(c.warning, "<data>", data_path)});
  }
}

}  // namespace
