// A population whose genotypes contradict its declared type: backcross and doubled-haploid data
// named as an F2 type lack a class an F2 carries in a quarter or half of its codominant
// genotypes, and are refused with the class, its share and the population they look like; data
// of an F2 type with distorted segregation, too few genotypes to tell, or the class among
// dominant codes only, load.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/data_creator.h"
#include "tests/population/format_test_util.h"
#include "tools/sim_cross.h"
#include "tools/sim_format_own.h"

namespace {

const std::string kExamples = std::string(CORAVEL_TEST_DATA) + "/../../examples/";

std::string LoadError(int format, const std::string& map_path, const std::string& data_path) {
  AnalysisSettings settings;
  return ErrorOf([&] {
    data_creator::create(static_cast<FileDialect>(format), map_path, data_path, settings);
  });
}

std::string Refusal(const std::string& data_path, const std::string& population,
                    const std::string& what, const std::string& expected, const std::string& seen,
                    const std::string& look_alike) {
  return "The data file \"" + data_path + "\" is no " + population + " population: " + what +
         ", which population type " + population + " expects in " + expected +
         " % of the codominant genotypes, stands in " + seen +
         " %). Its genotypes look like those of " + look_alike +
         ". Check the population type of the data file!";
}

// Backcross and doubled-haploid examples under an F2 name, one per dialect: the own backcross
// as "F2", its MapMaker/QTL file as "f2 intercross" and the doubled haploids of the QTL
// Cartographer dialect as "SF2". The counts are those of the example files: examples/bc1 holds
// 5411 P1 homozygotes and 5363 heterozygotes (226 missing), examples/dh_triplet_env 2164 P1
// and 2058 P2 homozygotes (98 missing).
TEST(DeclaredPopulation, BackcrossAndDoubledHaploidsNamedF2AreRefused) {
  const ScratchDir dir;
  const struct {
    const char* what;
    int format;
    std::string map, data, from, to, file;
    std::string class_text, expected, seen, look_alike;
  } cases[] = {
      {"own BC1 named F2", 0, kExamples + "bc1.map", kExamples + "bc1.txt", "_Population\tBC1",
       "_Population\tF2", "bc1_declared_F2.txt", "the homozygote P2 (\"B\")", "25",
       "0 of its 10774 codominant genotypes (0", "a backcross to P1 (B1)"},
      {"MapMaker/QTL backcross named f2 intercross", 2, kExamples + "bc1_mapmaker.map",
       kExamples + "bc1.raw", "data type bc1 backcross", "data type f2 intercross",
       "bc1_declared_f2_intercross.raw", "the homozygote P2 (\"B\")", "25",
       "0 of its 10774 codominant genotypes (0", "a backcross to P1 (B1)"},
      {"QTL Cartographer doubled haploids named SF2", 1, kExamples + "dh_triplet_env_qtlcart.map",
       kExamples + "dh_triplet_env.cro", "-cross    ri0", "-cross    SF2", "dh_declared_SF2.cro",
       "the heterozygote F1 (\"1\")", "50", "0 of its 4222 codominant genotypes (0",
       "doubled haploids or recombinant inbred lines (DH or RI)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data_path = dir.Write(c.file, Replace(ReadText(c.data), c.from, c.to));
    EXPECT_EQ(LoadError(c.format, c.map, data_path),
              Refusal(data_path, "F2", c.class_text, c.expected, c.seen, c.look_alike));
  }
}

// An own-format F2 file of the given individuals on two chromosomes of markers/2 markers 10 cM
// apart: the genotypes, individual by individual, are first `p2` times B, then `het` times H,
// then `missing` times '.', the rest A; then `dominant` (at most markers/2) markers per
// individual coded C (F1P1) on a third chromosome.
struct Genotypes {
  int individuals;
  int markers;
  int p2;
  int het;
  int missing;
  int dominant = 0;
  const char* population = "F2";
};

void WriteF2(const ScratchDir& dir, const Genotypes& g, std::string& map_path,
             std::string& data_path) {
  const int half = g.markers / 2;
  const int chromosomes = g.dominant > 0 ? 3 : 2;
  std::ostringstream map;
  map << "_Chromosomes\t" << chromosomes << "\n_MarkerNumbers\t" << half << "\t" << half;
  if (g.dominant > 0) map << "\t" << g.dominant;
  map << "\n_MapFunction\tK\n*MapBegin*\nMarker#";
  for (int c = 1; c <= chromosomes; ++c) map << "\tChr" << c;
  map << "\n";
  // Line j holds the distance of marker j on every chromosome that has one: the third
  // chromosome, of fewer markers, is the last column.
  for (int j = 0; j < half; ++j) {
    const char* distance = j == 0 ? "\t0" : "\t10";
    map << j + 1 << distance << distance;
    if (j < g.dominant) map << distance;
    map << "\n";
  }
  map << "*MapEnd*\n";
  std::ostringstream text;
  const int total = g.markers + g.dominant;
  text << "_Population\t" << g.population << "\n_Genotypes\t" << g.individuals
       << "\n_Observations\t" << g.individuals
       << "\n_Environments\tno\n_Replications\tno\n_TraitNumber\t1\n_TotalMarker\t" << total
       << "\n_MarkerCode\tP1=A\tP2=B\tF1=H\tF1P1=C\tF1P2=D\n*MarkerBegin*\n_Genotype";
  for (int m = 1; m <= total; ++m) text << "\tm" << m;
  text << "\t;\n";
  int slot = 0;
  for (int i = 0; i < g.individuals; ++i) {
    text << "i" << i + 1;
    for (int m = 0; m < g.markers; ++m, ++slot) {
      const char code = slot < g.p2                       ? 'B'
                        : slot < g.p2 + g.het             ? 'H'
                        : slot < g.p2 + g.het + g.missing ? '.'
                                                          : 'A';
      text << '\t' << code;
    }
    for (int m = 0; m < g.dominant; ++m) text << "\tC";
    text << "\t;\n";
  }
  text << "*MarkerEnd*\n*TraitBegin*\nInd#\ty\t;\n";
  for (int i = 0; i < g.individuals; ++i)
    text << "i" << i + 1 << "\t" << 10 + (i * 13) % 7 << "\t;\n";
  text << "*TraitEnd*\n";
  map_path = dir.Write("f2.map", map.str());
  data_path = dir.Write("f2.txt", text.str());
}

// The rule and its floor: a class expected at a quarter (homozygotes) or half (heterozygote)
// of the codominant genotypes refuses the file below a tenth of that share, with at least 20
// individuals typed and an expected count of the class of at least 50; the dominant codes are
// no codominant genotypes. The heterozygotes of the P2 cases are the other half of the file.
TEST(DeclaredPopulation, TheRuleAndItsFloor) {
  const ScratchDir dir;
  const std::string b1 = "a backcross to P1 (B1)";
  const std::string dh = "doubled haploids or recombinant inbred lines (DH or RI)";
  const struct {
    const char* what;
    Genotypes genotypes;
    std::string refusal;  // "what|expected|seen|look alike"; empty: the file loads
  } cases[] = {
      {"P2 in 4 of 200 (2 %)",
       {20, 10, 4, 100, 0},
       "the homozygote P2 (\"B\")|25|4 of its 200 "
       "codominant genotypes (2|" +
           b1},
      {"P2 in 5 of 200 (2.5 %)", {20, 10, 5, 100, 0}, ""},
      {"no P2 in 19 individuals (57 expected)", {19, 12, 0, 114, 0}, ""},
      {"no P2 in 180 codominant genotypes (45 expected)", {20, 10, 0, 90, 20}, ""},
      {"no P2 in 200 codominant genotypes (50 expected)",
       {20, 10, 0, 100, 0},
       "the homozygote P2 (\"B\")|25|0 of its 200 codominant genotypes (0|" + b1},
      {"heterozygote in 9 of 200 (4.5 %)",
       {20, 10, 100, 9, 0},
       "the heterozygote F1 (\"H\")|50|9 of its 200 codominant genotypes (4.5|" + dh},
      {"heterozygote in 10 of 200 (5 %)", {20, 10, 100, 10, 0}, ""},
      {"P2 in 5 of 200 beside 40 dominant genotypes", {20, 10, 5, 100, 0, 2}, ""},
      {"IF2RI without P2",
       {20, 10, 0, 100, 0, 0, "IF2RI"},
       "the homozygote P2 (\"B\")|25|0 of its 200 codominant genotypes (0|" + b1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string map_path;
    std::string data_path;
    WriteF2(dir, c.genotypes, map_path, data_path);
    const std::string error = LoadError(0, map_path, data_path);
    if (c.refusal.empty()) {
      EXPECT_EQ(error, "(no error)");
      continue;
    }
    std::vector<std::string> parts;
    std::stringstream fields(c.refusal);
    for (std::string part; std::getline(fields, part, '|');) parts.push_back(part);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(error,
              Refusal(data_path, c.genotypes.population, parts[0], parts[1], parts[2], parts[3]));
  }
}

// A backcross to P2 named F2 lacks the P1 homozygote.
TEST(DeclaredPopulation, ABackcrossToP2LooksLikeOne) {
  const ScratchDir dir;
  const std::string data_path = dir.Write(
      "b2.txt",
      Replace(Replace(ReadText(kExamples + "bc1.txt"), "_Population\tBC1", "_Population\tF2"),
              "P1=A\tP2=B", "P1=B\tP2=A"));
  EXPECT_EQ(LoadError(0, kExamples + "bc1.map", data_path),
            Refusal(data_path, "F2", "the homozygote P1 (\"B\")", "25",
                    "0 of its 10774 codominant genotypes (0", "a backcross to P2 (B2)"));
}

// What must load as before: every example in each of its dialects, R/qtl's F2 export, and F2
// data of the simulator with selection at a locus of every chromosome against the P2
// homozygote (fitness 0.1) and the heterozygote (0.5), in 120 and in 60 individuals.
TEST(DeclaredPopulation, RealAndDistortedF2DataLoad) {
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    const std::string path = entry.path().string();
    const std::string stem = entry.path().stem().string();
    const std::string ext = entry.path().extension().string();
    if (stem.find(".truth") != std::string::npos || stem.find("_linkage") != std::string::npos) {
      continue;
    }
    const std::string base = kExamples + stem;
    if (ext == ".txt") {
      EXPECT_EQ(LoadError(0, base + ".map", path), "(no error)") << path;
    } else if (ext == ".cro") {
      EXPECT_EQ(LoadError(1, base + "_qtlcart.map", path), "(no error)") << path;
    } else if (ext == ".raw") {
      EXPECT_EQ(LoadError(2, base + "_mapmaker.map", path), "(no error)") << path;
    }
  }
  EXPECT_EQ(LoadError(1, Fixture("qtlcart/rqtl_f2.map"), Fixture("qtlcart/rqtl_f2.cro")),
            "(no error)");

  const ScratchDir dir;
  for (const int individuals : {120, 60}) {
    sim::SimConfig config;
    config.cross = sim::CrossType::kF2;
    config.individuals = individuals;
    config.chromosomes = 4;
    config.markers = {11};
    config.spacing = 10.0;
    config.missing_rate = 0.03;
    config.seed = 7707 + individuals;
    for (int c = 0; c < config.chromosomes; ++c) {
      sim::DistortingLocus locus;
      locus.chromosome = c;
      locus.position = 50.0;
      locus.fitness[1] = 0.5;
      locus.fitness[2] = 0.1;
      config.distorting.push_back(locus);
    }
    config.qtl.push_back({0, 1, 35.0, 0.6, 0.3, {}});
    const sim::SimulatedCross cross = sim::SimulateCross(config);
    std::ostringstream map;
    std::ostringstream text;
    sim::WriteOwnMap(cross, map);
    sim::WriteOwnData(cross, text);
    const std::string map_path = dir.Write("sim.map", map.str());
    const std::string data_path = dir.Write("sim.txt", text.str());
    EXPECT_EQ(LoadError(0, map_path, data_path), "(no error)") << individuals;
  }
}

}  // namespace
