// Every result file that `run` writes reads back in `report` and in `plot`: each example of
// examples/ is mapped under a sample of a grid of options (the defaults, the false-discovery-rate
// rule of --permutations 0, the jackknife of --gibbs 0, the single-locus models, twelve and no
// decimals, additive-by-additive pairs only, no 2D scan, every peak listed, no prediction, a wide
// effect level), and the file is read as `report` reads it and, with its map and data files, as
// `plot` reads it. The sample turns the option sets over the examples in a fixed rotation, so that
// every example and every option set appear; the sanitizer build runs a fifth of the examples.
// The result of a multiway dominance model whose additive heritability is negative, as `run`
// wrote it, reads as well. Every example cut to its first chromosome, mapped with the
// false-discovery-rate rule and with 20 permutations, writes a file that reads in both: on a map
// of one chromosome the effect tables name a locus by its interval alone, the other tables by
// "1-j". A second rotation maps the examples under the walk speeds, windows and significance
// levels that the first leaves at their defaults, each with a precision it leaves out; a few
// examples of the families with epistasis are also mapped at loose levels of every test, where
// pair and triplet loci crowd around the QTL. The dominance models with environments are also
// mapped without prediction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"
#include "result_read_back.h"

namespace {

using app_test::Outcome;
using app_test::RunCoravel;
using app_test::ScratchFolder;
using result_test::ReadBackError;

struct OptionSet {
  const char* name;
  std::vector<std::string> args;
};

// The sets of the rotation: few permutations and short Gibbs chains keep the runs short.
// Example k of the name order runs set k modulo their number, so the sets follow each other
// over the examples and each meets several families. The jackknife (--gibbs 0) and the
// false-discovery-rate rule (--permutations 0) take longest on the multiway and triplet
// examples (up to a minute for one run); their sets stand where the order places small
// examples.
const OptionSet kRotation[] = {
    {"single_locus", {"--permutations", "0", "--gibbs", "200", "--no-epistasis"}},
    {"twelve_decimals",
     {"--permutations", "20", "--gibbs", "200", "--precision", "12", "--show-all-peaks"}},
    {"no_decimals",
     {"--permutations", "20", "--gibbs", "200", "--precision", "0", "--no-prediction",
      "--sl-effect", "0.5"}},
    {"additive_pairs",
     {"--permutations", "20", "--gibbs", "200", "--no-high-order", "--no-2d", "--show-all-peaks"}},
    {"fdr_jackknife", {"--permutations", "0", "--gibbs", "0"}},
    {"jackknife", {"--permutations", "20", "--gibbs", "0"}},
};
constexpr std::size_t kSets = std::size(kRotation);

// The defaults (1000 permutations, a Gibbs sample of 20000) on small examples of four families.
const OptionSet kDefaults = {"defaults", {}};
const char* const kWithDefaults[] = {"bc1", "f2_epi", "dh_triplet", "multiway4_dom"};

// The sanitizer build maps every fifth example, which still meets every set.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kEvery = 5;
#else
constexpr std::size_t kEvery = 1;
#endif

// The examples: every "<name>.truth.txt" of examples/, in name order.
std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(CORAVEL_EXAMPLES)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".truth.txt";
    if (file.size() > suffix.size() && file.ends_with(suffix)) {
      names.push_back(file.substr(0, file.size() - suffix.size()));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<OptionSet> SetsOf(const std::string& example) {
  const std::vector<std::string> names = ExampleNames();
  const std::size_t k =
      static_cast<std::size_t>(std::find(names.begin(), names.end(), example) - names.begin());
  std::vector<OptionSet> sets;
  if (std::find(std::begin(kWithDefaults), std::end(kWithDefaults), example) !=
      std::end(kWithDefaults)) {
    sets.push_back(kDefaults);
  }
  sets.push_back(kRotation[k % kSets]);
  return sets;
}

std::vector<std::string> SampledExamples() {
  std::vector<std::string> names = ExampleNames();
  std::vector<std::string> sampled;
  for (std::size_t k = 0; k < names.size(); k += kEvery) sampled.push_back(names[k]);
  return sampled;
}

// The runs that the program refuses by design: the triplet models map additive populations
// with epistasis only.
bool RefusedByDesign(const Outcome& outcome) {
  for (const char* reason : {"Invalid triplet interaction model selection!",
                             "Please select the choice \"Map Epistasis\" if you want to map "
                             "triplet interacting QTLs!"}) {
    if (outcome.status == 1 && outcome.err.find(reason) != std::string::npos) return true;
  }
  return false;
}

class ResultOptionGrid : public ::testing::TestWithParam<std::string> {};

TEST_P(ResultOptionGrid, EveryFileRunWritesReadsInReportAndPlot) {
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + GetParam();
  const ScratchFolder folder;
  for (const OptionSet& set : SetsOf(GetParam())) {
    SCOPED_TRACE(set.name);
    const std::string result = folder.File(std::string(set.name) + ".crv");
    std::vector<std::string> args = {"run",    "--map",         prefix + ".map",
                                     "--data", prefix + ".txt", "--result",
                                     result,   "--threads",     "1"};
    args.insert(args.end(), set.args.begin(), set.args.end());
    const Outcome outcome = RunCoravel(args, folder, result);
    if (RefusedByDesign(outcome)) continue;
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadBackError(result, prefix + ".map", prefix + ".txt"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ResultOptionGrid, ::testing::ValuesIn(SampledExamples()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// The models with environments and dominance without prediction: the file holds no
// "_genotype_value", so the better-parent heterosis in each environment is read against the
// significant effects of the tables, as the writer sums them. The sanitizer build maps f2_env.
#if defined(__SANITIZE_ADDRESS__)
const char* const kEnvironmentsWithoutPrediction[] = {"f2_env"};
#else
const char* const kEnvironmentsWithoutPrediction[] = {"f2_env", "f2_epi_env"};
#endif

TEST(ResultOptionGrid, EnvironmentModelsWithoutPredictionReadBack) {
  const ScratchFolder folder;
  for (const char* example : kEnvironmentsWithoutPrediction) {
    SCOPED_TRACE(example);
    const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + example;
    const std::string result = folder.File(std::string(example) + ".crv");
    const Outcome outcome =
        RunCoravel({"run", "--map", prefix + ".map", "--data", prefix + ".txt", "--result", result,
                    "--threads", "1", "--permutations", "20", "--gibbs", "200", "--no-prediction"},
                   folder, result);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    ASSERT_EQ(outcome.result.find("_genotype_value"), std::string::npos);
    ASSERT_NE(outcome.result.find("\n_heterosis\nHr             e1             e2"),
              std::string::npos);
    EXPECT_EQ(ReadBackError(result, prefix + ".map", prefix + ".txt"), "");
  }
}

// The scan settings that the rotation leaves at their defaults, each with a precision that it
// leaves out: a walk that divides no interval and one longer than a chromosome (with a window
// of more than one step, since a narrower window makes every significant point a peak, which
// on the SNP maps takes minutes), the widest windows and no testing window, a loose candidate
// level, the strictest effect level, and every peak listed. Example k of the sample runs set k
// modulo their number, with 20 permutations and a Gibbs sample of 50.
const OptionSet kScanSettings[] = {
    {"one_decimal_odd_walk", {"--precision", "1", "--walk-speed", "3.7", "--show-all-peaks"}},
    {"fifteen_decimals_long_walk",
     {"--precision", "15", "--walk-speed", "500", "--filtration-window", "1000"}},
    {"two_decimals_wide_windows",
     {"--precision", "2", "--filtration-window", "1000", "--testing-window", "1000"}},
    {"no_decimals_levels",
     {"--precision", "0", "--sl-candidate", "0.5", "--sl-effect", "1e-12", "--walk-speed", "5"}},
    {"one_decimal_narrow_testing",
     {"--precision", "1", "--sl-effect", "0.5", "--testing-window", "0", "--walk-speed", "2",
      "--no-prediction"}},
};

// Loose levels of every test under the false-discovery-rate rule: nearly every interval is a
// cofactor and nearly every pair a candidate, so that pair loci stand around the QTL and around
// each other, where the merging of loci must keep the two loci of a pair apart (on bc1_epi a
// pair of one locus with itself was written). The other families take minutes at these levels;
// bc1 stands for them in the sanitizer's sample.
const OptionSet kLooseLevels = {"loose_levels",
                                {"--permutations", "0", "--sl-candidate", "0.99", "--sl-putative",
                                 "0.99", "--sl-effect", "0.99"}};
const char* const kWithLooseLevels[] = {"bc1", "bc1_epi"};

std::vector<OptionSet> ScanSettingsOf(const std::string& example) {
  const std::vector<std::string> sampled = SampledExamples();
  const std::size_t k = static_cast<std::size_t>(
      std::find(sampled.begin(), sampled.end(), example) - sampled.begin());
  std::vector<OptionSet> sets = {kScanSettings[k % std::size(kScanSettings)]};
  if (std::find(std::begin(kWithLooseLevels), std::end(kWithLooseLevels), example) !=
      std::end(kWithLooseLevels)) {
    sets.push_back(kLooseLevels);
  }
  return sets;
}

class ResultScanSettings : public ::testing::TestWithParam<std::string> {};

TEST_P(ResultScanSettings, EveryFileRunWritesReadsInReportAndPlot) {
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + GetParam();
  const ScratchFolder folder;
  for (const OptionSet& set : ScanSettingsOf(GetParam())) {
    SCOPED_TRACE(set.name);
    const std::string result = folder.File(std::string(set.name) + ".crv");
    std::vector<std::string> args = {"run",    "--map",         prefix + ".map",
                                     "--data", prefix + ".txt", "--result",
                                     result,   "--threads",     "1",
                                     "--gibbs", "50"};
    // 20 permutations unless the set gives the rule of its critical values.
    if (std::find(set.args.begin(), set.args.end(), "--permutations") == set.args.end()) {
      args.insert(args.end(), {"--permutations", "20"});
    }
    args.insert(args.end(), set.args.begin(), set.args.end());
    const Outcome outcome = RunCoravel(args, folder, result);
    if (RefusedByDesign(outcome)) continue;
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadBackError(result, prefix + ".map", prefix + ".txt"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ResultScanSettings, ::testing::ValuesIn(SampledExamples()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// The sample meets every option set and the defaults (in the sanitizer build too).
TEST(ResultOptionGrid, TheSampleMeetsEverySet) {
  std::set<std::string> met;
  for (const std::string& example : SampledExamples()) {
    for (const OptionSet& set : SetsOf(example)) met.insert(set.name);
  }
  EXPECT_EQ(met.size(), kSets + 1);
  EXPECT_GE(SampledExamples().size(), 7u);
  std::set<std::string> scan_met;
  for (const std::string& example : SampledExamples()) {
    for (const OptionSet& set : ScanSettingsOf(example)) scan_met.insert(set.name);
  }
  EXPECT_EQ(scan_met.size(), std::size(kScanSettings) + 1);
}

// The cells of a line of the own format's files, split at tabs.
std::vector<std::string> TabCells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  return cells;
}

std::string JoinedTabs(const std::vector<std::string>& cells, std::size_t count) {
  std::string line;
  for (std::size_t c = 0; c < count && c < cells.size(); ++c) line += cells[c] + "\t";
  return line;
}

// The example (own format) cut to its first chromosome, written to prefix.map and prefix.txt:
// the map keeps the column of chromosome 1 and its markers, the data file the genotypes of those
// markers (the first of every record) with the trait records unchanged.
void CutToFirstChromosome(const std::string& example, const std::string& prefix) {
  const std::vector<std::string> map = app_test::Lines(app_test::ReadWhole(example + ".map"));
  std::size_t markers = 0;
  for (const std::string& line : map) {
    if (line.rfind("_MarkerNumbers", 0) == 0) markers = std::stoul(TabCells(line).at(1));
  }
  ASSERT_GT(markers, 1u) << example;
  std::string cut_map;
  bool in_map = false;
  for (const std::string& line : map) {
    std::string kept = line;
    if (line.rfind("_Chromosomes", 0) == 0) {
      kept = "_Chromosomes\t1";
    } else if (line.rfind("_MarkerNumbers", 0) == 0) {
      kept = "_MarkerNumbers\t" + std::to_string(markers) + "\t";
    } else if (line.rfind("*MapBegin*", 0) == 0) {
      in_map = true;
    } else if (line.rfind("*MapEnd*", 0) == 0) {
      in_map = false;
    } else if (in_map && !line.empty()) {
      const std::vector<std::string> cells = TabCells(line);
      const std::string& number = cells.at(0);
      // The rows of the markers after the first chromosome's last hold only other chromosomes.
      const bool numbered =
          !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
          });
      if (numbered && std::stoul(number) > markers) {
        continue;
      }
      kept = JoinedTabs(cells, 2);
    }
    cut_map += kept + "\n";
  }
  app_test::WriteWhole(prefix + ".map", cut_map);

  std::string cut_data;
  bool in_markers = false;
  for (const std::string& line : app_test::Lines(app_test::ReadWhole(example + ".txt"))) {
    std::string kept = line;
    if (line.rfind("_TotalMarker", 0) == 0) {
      std::vector<std::string> cells = TabCells(line);
      cells.at(1) = std::to_string(markers);
      kept = JoinedTabs(cells, cells.size());
      kept.pop_back();
    } else if (line.rfind("*MarkerBegin*", 0) == 0) {
      in_markers = true;
    } else if (line.rfind("*MarkerEnd*", 0) == 0) {
      in_markers = false;
    } else if (in_markers && !line.empty()) {
      const std::vector<std::string> cells = TabCells(line);
      const bool closed = !cells.empty() && cells.back() == ";";
      kept = JoinedTabs(cells, 1 + markers) + (closed ? ";" : "");
      if (!closed) kept.pop_back();
    }
    cut_data += kept + "\n";
  }
  app_test::WriteWhole(prefix + ".txt", cut_data);
}

class OneChromosomeCuts : public ::testing::TestWithParam<std::string> {};

TEST_P(OneChromosomeCuts, EveryFileRunWritesReadsInReportAndPlot) {
  const ScratchFolder folder;
  const std::string cut = folder.File(GetParam());
  CutToFirstChromosome(std::string(CORAVEL_EXAMPLES "/") + GetParam(), cut);
  for (const char* permutations : {"0", "20"}) {
    SCOPED_TRACE(std::string("--permutations ") + permutations);
    const std::string result = folder.File(std::string("p") + permutations + ".crv");
    const Outcome outcome =
        RunCoravel({"run", "--map", cut + ".map", "--data", cut + ".txt", "--result", result,
                    "--threads", "1", "--permutations", permutations, "--gibbs", "50"},
                   folder, result);
    if (RefusedByDesign(outcome)) continue;
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadBackError(result, cut + ".map", cut + ".txt"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, OneChromosomeCuts, ::testing::ValuesIn(SampledExamples()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// The cut of bc1 keeps the QTL of its chromosome 1: its effect row names the interval alone,
// its heritability and superior genotypes "1-4", and the file reads in both readers.
TEST(OneChromosomeCuts, TheEffectRowsNameTheIntervalAloneAndTheOtherTablesItsChromosome) {
  const ScratchFolder folder;
  const std::string cut = folder.File("bc1");
  CutToFirstChromosome(CORAVEL_EXAMPLES "/bc1", cut);
  const std::string map = app_test::ReadWhole(cut + ".map");
  EXPECT_NE(map.find("\n_Chromosomes\t1\n_MarkerNumbers\t11\t\n"), std::string::npos) << map;
  const std::string result = folder.File("bc1.crv");
  const Outcome outcome =
      RunCoravel({"run", "--map", cut + ".map", "--data", cut + ".txt", "--result", result,
                  "--threads", "1", "--permutations", "20", "--gibbs", "50"},
                 folder, result);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> lines = app_test::Lines(outcome.result);
  const auto first_cell = [&lines](const std::string& key) {
    const std::vector<std::string> rows = app_test::Section(lines, key);
    return rows.size() < 2 ? std::string() : rows[1].substr(0, rows[1].find(' '));
  };
  EXPECT_EQ(first_cell("_QTL_effect"), "4");
  EXPECT_EQ(first_cell("_QTL_heritability"), "1-4");
  EXPECT_EQ(first_cell("_superior_genotype"), "1-4");
  EXPECT_EQ(ReadBackError(result, cut + ".map", cut + ".txt"), "");
}

// The default run of multiway4_dom_env with --permutations 0 --gibbs 0 writes the additive
// heritability -0.0165 for its QTL 3-8: the dominance effects outweigh the additive ones there,
// which makes the additive coefficient of a multiway dominance model negative. The file reads in
// both readers (the domain tests refuse a negative q^2(d) of this file and a negative share of a
// two-parent model).
TEST(ResultOptionGrid, ANegativeAdditiveHeritabilityOfAMultiwayDominanceModelReads) {
  const std::string result = CORAVEL_TEST_DATA "/results/multiway4_dom_env_p0_g0.crv";
  const std::string prefix = CORAVEL_EXAMPLES "/multiway4_dom_env";
  const std::string text = app_test::ReadWhole(result);
  ASSERT_NE(text.find("\n3-8       -0.0165        0.0193 "), std::string::npos);
  EXPECT_EQ(ReadBackError(result, prefix + ".map", prefix + ".txt"), "");
}

}  // namespace
