// Result files of valid inputs of unusual shape read back in `report` and `plot`: an example of
// examples/ is changed into such an input (chromosomes named as real maps name them, a trait
// group with a trait that has no variation), mapped with small settings, and its result file is
// read as both commands read it and holds what such an input gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../app/app_test_files.h"
#include "result_read_back.h"

namespace {

using app_test::Lines;
using app_test::Outcome;
using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::ScratchFolder;
using app_test::Section;
using result_test::ReadBackError;

using Edit = std::function<std::string(const std::string&)>;

std::string Unchanged(const std::string& text) { return text; }

// The text with its first line that starts with `start` replaced by `line`.
std::string LineReplaced(const std::string& text, const std::string& start,
                         const std::string& line) {
  const std::size_t at = text.find("\n" + start);
  EXPECT_NE(at, std::string::npos) << start;
  if (at == std::string::npos) return text;
  const std::size_t end = text.find('\n', at + 1);
  return text.substr(0, at + 1) + line + text.substr(end);
}

// A map of three chromosomes named as maps of real crosses name them: a sex chromosome, a
// number above 20 and a linkage group with a letter. Their short labels ("X", "1", "4b") are
// none of their numbers, and "1" is the number of another chromosome.
std::string ChromosomesOfRealNames(const std::string& map) {
  return LineReplaced(map, "Marker#", "Marker#\tChrX\tChr21\tLG4b\t");
}

// The data with the genotypic values of the individuals asked for (a fifth of them listed).
std::string WithIndividualValues(const std::string& data) {
  return LineReplaced(data, "_Genotypes", "_Genotypes\t200\t0.2");
}

// The data with the first trait set to 7 in every record: the trait groups that hold it have
// nothing to map, the others are mapped.
std::string FirstTraitConstant(const std::string& data) {
  std::vector<std::string> lines = Lines(data);
  bool traits = false;
  std::string text;
  for (std::string& line : lines) {
    if (line.starts_with("*TraitEnd*")) traits = false;
    if (traits && !line.starts_with("Ind#")) {
      const std::size_t first = line.find('\t');
      const std::size_t second = line.find('\t', first + 1);
      line = line.substr(0, first + 1) + "7" + line.substr(second);
    }
    if (line.starts_with("*TraitBegin*")) traits = true;
    text += line + "\n";
  }
  return text;
}

// The SNP models name a locus by the number of its chromosome in map order, as every model
// does, whatever the chromosome is called: the QTL of bc1_snp on its first and third chromosome
// (markers C1M.. and C3M..) are 1-j and 3-j on a map that calls them ChrX and LG4b, and so are
// the heads of the individual genotypic values.
void LociNamedByChromosomeNumbers(const std::string& result) {
  const std::vector<std::string> lines = Lines(result);
  const std::vector<std::string> rows = Section(lines, "_QTL_effect");
  ASSERT_EQ(rows.size(), 3u) << result;
  std::string labels;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::string label = rows[k].substr(0, rows[k].find(' '));
    const std::string markers = rows[k].substr(10, rows[k].find(' ', 10) - 10);
    // "1-20" of the interval "C1M20-C1M21": the chromosome of the label is that of the markers.
    EXPECT_EQ(label.substr(0, label.find('-')), markers.substr(1, markers.find('M') - 1))
        << rows[k];
    labels += label + " ";
  }
  EXPECT_EQ(labels, "1-20 3-37 ");
  for (const char* listing : {"_for_20%_highest_value", "_for_20%_lowest_value"}) {
    const std::vector<std::string> listed = Section(lines, listing);
    ASSERT_FALSE(listed.empty()) << listing;
    EXPECT_TRUE(listed[0].starts_with("Entry       G              1-20           3-37 "))
        << listed[0];
  }
}

// The group of the third trait alone is mapped: the file holds its block only.
void OnlyTheThirdTraitMapped(const std::string& result) {
  std::vector<std::string> blocks;
  for (const std::string& line : Lines(result)) {
    if (line.starts_with("_trait ")) blocks.push_back(line);
  }
  EXPECT_EQ(blocks, std::vector<std::string>{"_trait 1 trait3"});
}

struct OddInput {
  const char* name;
  const char* example;
  Edit map;
  Edit data;
  std::vector<std::string> options;
  // Lines the run writes on the standard error about the input, or "".
  std::string note;
  // What the result must hold beyond reading back, or nothing.
  std::function<void(const std::string& result)> check;
};

// Test names in the output instead of a byte dump.
void PrintTo(const OddInput& input, std::ostream* os) { *os << input.name; }

const OddInput kOddInputs[] = {
    {"snp_chromosomes_of_real_names",
     "bc1_snp",
     ChromosomesOfRealNames,
     WithIndividualValues,
     {"--permutations", "0", "--gibbs", "0"},
     "",
     LociNamedByChromosomeNumbers},
    {"trait_groups_with_a_constant_trait",
     "bc1_traitgroup_epi",
     Unchanged,
     FirstTraitConstant,
     {"--permutations", "0", "--gibbs", "0"},
     "trait group trait1, trait2, trait3 skipped: its trait trait1 has no variation on the "
     "group's records\n"
     "trait group trait1, trait2 skipped: its trait trait1 has no variation on the group's "
     "records\n",
     OnlyTheThirdTraitMapped},
};

class ResultOfOddInput : public ::testing::TestWithParam<OddInput> {};

TEST_P(ResultOfOddInput, ReadsInReportAndPlot) {
  const OddInput& input = GetParam();
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + input.example;
  const ScratchFolder folder;
  const std::string map = folder.Write("odd.map", input.map(ReadWhole(prefix + ".map")));
  const std::string data = folder.Write("odd.txt", input.data(ReadWhole(prefix + ".txt")));
  const std::string result = folder.File("odd.crv");
  std::vector<std::string> args = {"run",      "--map", map,         "--data", data,
                                   "--result", result,  "--threads", "1"};
  args.insert(args.end(), input.options.begin(), input.options.end());
  const Outcome outcome = RunCoravel(args, folder, result);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.err.find(input.note), std::string::npos) << outcome.err;
  EXPECT_EQ(ReadBackError(result, map, data), "");
  if (input.check) input.check(outcome.result);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ResultOfOddInput, ::testing::ValuesIn(kOddInputs),
                         [](const ::testing::TestParamInfo<OddInput>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
