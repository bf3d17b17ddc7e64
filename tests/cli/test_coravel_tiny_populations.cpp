// End-to-end runs of populations of a few individuals: examples cut to their first genotypes are
// either refused with a message or mapped into a result file that `coravel report` reads back
// and `coravel plot` draws, without a NaN or an infinity among its numbers. With so few
// individuals a scan's tests can run out of degrees of freedom, or miss the false-discovery-rate
// threshold all together; its critical value then still has to be a number.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::Lines;
using app_test::Outcome;
using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::ScratchFolder;

// The cells of a line of the data file, parted by tabs.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  return cells;
}

// A line of the data file: a genotype row of the marker section, a trait record, or another
// line (keywords, section marks, the header line that opens each section).
struct DataLine {
  enum Kind { kOther, kGenotype, kRecord } kind = kOther;
  std::string text;
  std::string name;  // of the genotype, or the genotype (a RIX cross) the record is of
};

std::vector<DataLine> DataLines(const std::string& text) {
  std::vector<DataLine> lines;
  int section = 0;  // 1 marker section, 2 trait section
  bool header = false;
  std::size_t name_column = 0;
  for (const std::string& line : Lines(text)) {
    DataLine& out = lines.emplace_back(DataLine{DataLine::kOther, line, ""});
    if (line.rfind("*MarkerBegin*", 0) == 0 || line.rfind("*TraitBegin*", 0) == 0) {
      section = line[1] == 'M' ? 1 : 2;
      header = true;
    } else if (line.rfind("*", 0) == 0) {
      section = 0;
    } else if (header) {
      header = false;
      // Records of several environments name the environment before the individual.
      name_column = line.rfind("Env#", 0) == 0 ? 1 : 0;
    } else if (section != 0 && !line.empty()) {
      out.kind = section == 1 ? DataLine::kGenotype : DataLine::kRecord;
      out.name = Cells(line)[section == 1 ? 0 : name_column];
    }
  }
  return lines;
}

// A data file of the own format cut to its first `count` genotypes and the trait records of
// those; a RIX population, whose records are crosses of two lines ("L3xL6"), is cut to its
// first `count` crosses and the lines they cross. The header's counts follow the cut.
std::string CutData(const std::string& text, std::size_t count) {
  const std::vector<DataLine> lines = DataLines(text);
  const bool rix = text.find("\n_Population\tRIX") != std::string::npos;
  std::set<std::string> genotypes, crosses;
  for (const DataLine& line : lines) {
    if (!rix && line.kind == DataLine::kGenotype && genotypes.size() < count) {
      genotypes.insert(line.name);
    }
    if (rix && line.kind == DataLine::kRecord && crosses.size() < count) {
      crosses.insert(line.name);
      const std::size_t x = line.name.find('x');
      genotypes.insert(line.name.substr(0, x));
      genotypes.insert(line.name.substr(x + 1));
    }
  }
  std::string body;
  std::size_t genotype_rows = 0, record_rows = 0;
  for (const DataLine& line : lines) {
    if (line.kind == DataLine::kGenotype) {
      if (genotypes.count(line.name) == 0) continue;
      ++genotype_rows;
    }
    if (line.kind == DataLine::kRecord) {
      if ((rix ? crosses : genotypes).count(line.name) == 0) continue;
      ++record_rows;
    }
    body += line.text + "\n";
  }
  const std::regex genotypes_line("\n_Genotypes\t\\d+"), records_line("\n_Observations\t\\d+");
  body = std::regex_replace(body, genotypes_line, "\n_Genotypes\t" + std::to_string(genotype_rows));
  return std::regex_replace(body, records_line, "\n_Observations\t" + std::to_string(record_rows));
}

// A number of the result file that is no number: "nan", "inf" or "infinity", with a sign or
// without, standing alone between blanks, tabs or the line's ends.
bool HasNonFiniteNumber(const std::string& text) {
  static const std::regex kNonFinite(R"((^|[\s;(])[-+]?(nan|inf|infinity)($|[\s;)]))",
                                     std::regex::icase);
  return std::regex_search(text, kNonFinite);
}

// Three records are too few for the tests of effects.
constexpr const char* kTooFewRecords =
    "Trait \"trait1\" has values of 3 record(s) only: the tests of QTL effects need the values of "
    "at least 5 records.";

struct TinyCase {
  const char* example;
  int individuals;
  const char* permutations;
  const char* gibbs;
  const char* refusal;  // a part of the run's message when it refuses the data, else nullptr
};

std::string CaseName(const TinyCase& c) {
  return std::string(c.example) + "_" + std::to_string(c.individuals) + "_p" + c.permutations +
         "_g" + c.gibbs;
}

void PrintTo(const TinyCase& c, std::ostream* os) { *os << CaseName(c); }

class TinyPopulation : public ::testing::TestWithParam<TinyCase> {};

TEST_P(TinyPopulation, IsRefusedOrReadsBack) {
  const TinyCase& c = GetParam();
  ScratchFolder folder;
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + c.example;
  const std::string map = prefix + ".map";
  const std::string data =
      folder.Write("data.txt", CutData(ReadWhole(prefix + ".txt"), c.individuals));
  const std::string result = folder.File("result.crv");
  const Outcome run =
      RunCoravel({"run", "--map", map, "--data", data, "--result", result, "--permutations",
                  c.permutations, "--gibbs", c.gibbs, "--threads", "1", "--show-all-peaks"},
                 folder, result);
  if (c.refusal != nullptr) {
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.rfind("coravel: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(result));
    return;
  }
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(HasNonFiniteNumber(run.result)) << run.result;
  const Outcome report = RunCoravel({"report", result, "--out", folder.File("result.pre")}, folder);
  EXPECT_EQ(report.status, 0) << report.err;
#if CORAVEL_TEST_WITH_GRAPHS
  // The graphs of the sections with a critical value: the profiles and the maps. A graph the
  // model does not make (no interval profile in SNP mapping, no epistasis map without a pair
  // left to scan) is refused with that reason; every result has its QTL profile.
  for (const char* graph : {"mi", "qtl", "mii2d", "epi2d"}) {
    const Outcome plot = RunCoravel({"plot", result, "--map", map, "--data", data, "--graph", graph,
                                     "--out", folder.File(std::string(graph) + ".bmp")},
                                    folder);
    const bool absent =
        plot.status == 1 && plot.err.rfind("coravel: Trait 1 of the result file", 0) == 0 &&
        plot.err.find("\" has no ") != std::string::npos && plot.err.ends_with(" to draw.\n");
    EXPECT_TRUE(plot.status == 0 || (absent && std::string(graph) != "qtl"))
        << graph << ": " << plot.err;
  }
#endif
}

// Populations whose scans once wrote the critical value "inf": marker-pair and interval-pair
// scans without degrees of freedom (every F 0), QTL scans whose P values all miss the threshold
// while the degrees of freedom the scan keeps are those of a test without any, and the triplet
// scan of SNP mapping, none of whose P values reaches the threshold. The interval scan of a
// trait group with permutations once wrote negative F values, from the negative second degrees
// of freedom of Rao's approximation.
INSTANTIATE_TEST_SUITE_P(CoravelRun, TinyPopulation,
                         ::testing::Values(TinyCase{"multiway4", 5, "0", "0", nullptr},
                                           TinyCase{"multiway8", 7, "0", "0", nullptr},
                                           TinyCase{"f2_traitgroup", 7, "0", "0", nullptr},
                                           TinyCase{"f2_traitgroup", 7, "20", "0", nullptr},
                                           TinyCase{"rix", 5, "0", "0", nullptr},
                                           TinyCase{"dh_snp_triplet", 5, "0", "0", nullptr},
                                           TinyCase{"bc1", 3, "0", "0", kTooFewRecords}),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
