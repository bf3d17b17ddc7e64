// Every result file that `run` writes reads back in `report` and in `plot`: each example of
// examples/ is mapped under a sample of a grid of options (the defaults, the false-discovery-rate
// rule of --permutations 0, the jackknife of --gibbs 0, the single-locus models, twelve and no
// decimals, additive-by-additive pairs only, no 2D scan, every peak listed, no prediction, a wide
// effect level), and the file is read as `report` reads it and, with its map and data files, as
// `plot` reads it. The sample turns the option sets over the examples in a fixed rotation, so that
// every example and every option set appear; the sanitizer build runs a fifth of the examples.
// The result of a multiway dominance model whose additive heritability is negative, as `run`
// wrote it, reads as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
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

// The sample meets every option set and the defaults (in the sanitizer build too).
TEST(ResultOptionGrid, TheSampleMeetsEverySet) {
  std::set<std::string> met;
  for (const std::string& example : SampledExamples()) {
    for (const OptionSet& set : SetsOf(example)) met.insert(set.name);
  }
  EXPECT_EQ(met.size(), kSets + 1);
  EXPECT_GE(SampledExamples().size(), 7u);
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
