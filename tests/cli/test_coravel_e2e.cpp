// End-to-end tests of the `coravel` program on the example crosses: exit status and messages
// of failed runs, equal results from the three file dialects and from one or many threads,
// the planted QTL found, and the layout of the result file.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::Cell;
using app_test::ExampleFiles;
using app_test::Lines;
using app_test::Outcome;
using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::ScratchFolder;
using app_test::WithoutTimeLine;
using app_test::WriteWhole;

const std::string kExamples = CORAVEL_EXAMPLES "/";

// Options of the example runs: single-locus mapping with enough permutations for the 0.05
// level and a short Gibbs chain, so that the suite stays fast.
const std::vector<std::string> kRunOptions = {"--no-epistasis", "--permutations", "100", "--gibbs",
                                              "1000"};

// Example runs, each made once for the whole suite.
class ExampleRuns : public app_test::SuiteRunsTest {
 protected:
  // The run of an example in a dialect with the given thread count (0: the default).
  const Outcome& Example(const std::string& example, const std::string& dialect, int threads) {
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : ExampleFiles(example, dialect)) args.push_back(arg);
    args.insert(args.end(), kRunOptions.begin(), kRunOptions.end());
    if (threads > 0) args.insert(args.end(), {"--threads", std::to_string(threads)});
    return Run(args);
  }
};

// Every model family is built: every example run must succeed.
#define REQUIRE_RUN(outcome)                         \
  do {                                               \
    ASSERT_EQ((outcome).status, 0) << (outcome).err; \
  } while (false)

struct PlantedQtl {
  int chromosome;
  double position;
};

// QTL effect rows of the first trait: chromosome, position and support range.
struct FoundQtl {
  int chromosome;
  double position;
  double low;
  double high;
};

std::vector<FoundQtl> QtlRows(const std::string& result) {
  std::vector<FoundQtl> found;
  const std::vector<std::string> lines = Lines(result);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "_QTL_effect") ++i;
  for (i += 2; i < lines.size() && !lines[i].empty() && lines[i].back() == ';'; ++i) {
    std::istringstream row(lines[i]);
    std::string label, names, position, range;
    row >> label >> names >> position >> range;
    FoundQtl q{};
    q.chromosome = std::stoi(label.substr(0, label.find('-')));
    q.position = std::stod(position);
    q.low = std::stod(range.substr(0, range.find('-', 1)));
    q.high = std::stod(range.substr(range.find('-', 1) + 1));
    found.push_back(q);
  }
  return found;
}

TEST(CoravelProgramTest, HelpListsTheOptions) {
  ScratchFolder folder;
  const Outcome outcome = RunCoravel({"--help"}, folder);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out.rfind("Usage: coravel run --map FILE --data FILE --result FILE.crv", 0),
            0u);
  EXPECT_NE(outcome.out.find("--threads N"), std::string::npos);
  EXPECT_TRUE(outcome.err.empty());
}

TEST(CoravelProgramTest, FailedRunsReportOnStandardErrorAndKeepTheEarlierResult) {
  ScratchFolder folder;
  const std::string result = folder.File("kept.crv");
  WriteWhole(result, "earlier result\n");
  const std::vector<std::string> own = ExampleFiles("bc1", "own");
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"run"};
    args.insert(args.end(), own.begin(), own.end());
    args.insert(args.end(), {"--no-epistasis", "--result", result});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  struct Case {
    std::vector<std::string> args;
    std::string message_part;
  };
  const Case cases[] = {
      {with({"--bogus"}), "Unknown option \"--bogus\""},
      {with({"--walk-speed", "0"}), "The walk speed must be at least"},
      {with({"--sl-effect", "1.5"}), "significance level of QTL effects must lie between 0 and 1"},
      {with({"--permutations", "5"}), "With 5 permutations"},
      {with({"--gibbs", "-1"}), "The Gibbs sample size must be 0 or more"},
      {with({"--filtration-window", "-2"}), "The filtration window must lie"},
      {{"run", "--map", kExamples + "bc1.map", "--data", folder.File("absent.txt"), "--result",
        result},
       folder.File("absent.txt")},
      {{"run", "--map", kExamples + "bc1.map", "--data", kExamples + "bc1.txt", "--no-epistasis",
        "--result", folder.File("no_folder/r.crv")},
       "Can't open the result file for writing!"},
      {{"run", "--map", CORAVEL_TEST_DATA "/app/two_chromosomes.map", "--data",
        CORAVEL_TEST_DATA "/app/ribc1.txt", "--no-epistasis", "--result", result},
       "No model for this population and these settings: RIBC1 population"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunCoravel(c.args, folder);
    EXPECT_NE(outcome.status, 0) << c.message_part;
    EXPECT_EQ(outcome.err.rfind("coravel: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find(c.message_part), std::string::npos) << c.message_part << "\n"
                                                                   << outcome.err;
    EXPECT_EQ(outcome.out.find("Result file:"), std::string::npos);
    EXPECT_EQ(ReadWhole(result), "earlier result\n") << c.message_part;
  }
  // A result name longer than the folder takes is refused before the first stage.
  const std::string long_name = folder.File(std::string(252, 'r') + ".crv");
  const Outcome too_long =
      RunCoravel({"run", "--map", kExamples + "bc1.map", "--data", kExamples + "bc1.txt",
                  "--no-epistasis", "--result", long_name},
                 folder);
  EXPECT_EQ(too_long.status, 1);
  EXPECT_NE(too_long.err.find("coravel: Can't open the result file for writing!\n\"" + long_name +
                              "\": File name too long\n"),
            std::string::npos)
      << too_long.err;
  EXPECT_EQ(too_long.out.find("......"), std::string::npos) << too_long.out;
}

// The planted main-effect QTL of an example (examples/README.md).
struct ExampleCase {
  const char* name;
  std::vector<PlantedQtl> planted;
};

void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.name; }

class ExampleRunsOf : public ExampleRuns, public ::testing::WithParamInterface<ExampleCase> {};

TEST_P(ExampleRunsOf, ThreeDialectsGiveTheSameResult) {
  const std::string example = GetParam().name;
  const Outcome& own = Example(example, "own", 0);
  REQUIRE_RUN(own);
  for (const char* dialect : {"qtlcart", "mapmaker"}) {
    const Outcome& other = Example(example, dialect, 0);
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(WithoutTimeLine(other.result), WithoutTimeLine(own.result)) << dialect;
  }
}

TEST_P(ExampleRunsOf, OneThreadGivesTheSameBytes) {
  const std::string example = GetParam().name;
  const Outcome& all_cores = Example(example, "own", 0);
  REQUIRE_RUN(all_cores);
  const Outcome& one = Example(example, "own", 1);
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(WithoutTimeLine(one.result), WithoutTimeLine(all_cores.result));
}

// The planted QTL are found, the stage texts reach standard output and the progress reaches
// standard error as plain lines (it is not a terminal here).
TEST_P(ExampleRunsOf, OwnFormatRunFindsThePlantedQtl) {
  const Outcome& run = Example(GetParam().name, "own", 0);
  REQUIRE_RUN(run);
  const std::vector<FoundQtl> found = QtlRows(run.result);
  for (const PlantedQtl& planted : GetParam().planted) {
    bool hit = false;
    for (const FoundQtl& q : found) {
      hit = hit || (q.chromosome == planted.chromosome && q.low <= planted.position &&
                    planted.position <= q.high);
    }
    EXPECT_TRUE(hit) << "no QTL on chromosome " << planted.chromosome << " whose range holds "
                     << planted.position << " cM\n"
                     << run.result;
  }
  for (const char* text :
       {"Marker interval selection ......\n\n", "Marker interval selection complete!\n\n",
        "1D genome scan for single-locus effect QTLs ......\n\n", "1D genome scan complete!\n\n",
        "Now perform genetic effect estimation ......\n\n",
        "Predicting superior genotypes by QTL efffects!\n\n",
        "Computation complete, have fun!\n\n"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
  EXPECT_NE(run.out.find("Time used: "), std::string::npos);
  EXPECT_NE(run.err.find("1D genome scan for QTL with single-locus effects\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find('\r'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRunsOf,
                         ::testing::Values(ExampleCase{"bc1", {{1, 35.0}, {3, 72.0}}},
                                           ExampleCase{"f2", {{2, 25.0}, {4, 63.0}}}),
                         [](const ::testing::TestParamInfo<ExampleCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ExampleRuns, ResultFileLayout) {
  const Outcome& run = Example("bc1", "own", 0);
  REQUIRE_RUN(run);
  const std::vector<std::string> lines = Lines(run.result);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0], "// Result file of Coravel");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "_trait 1 trait1");
  EXPECT_EQ(lines[4], "");

  const std::regex critical(R"(_critical_value -?\d+\.\d{2})");
  const std::regex intervals(R"(_interval (\d+ )+;)");
  const std::regex distances(R"(_distance (\d+\.\d{2} )+;)");
  const std::regex f_values(R"((-?\d+\.\d{2} )+;)");
  // The selector's profile, then the scan's.
  EXPECT_EQ(lines[5], "_plot_interval");
  std::size_t i = 5;
  while (i < lines.size() && lines[i] != "_plot_QTL") ++i;
  ASSERT_LT(i + 5, lines.size());
  EXPECT_TRUE(std::regex_match(lines[i + 1], critical)) << lines[i + 1];
  EXPECT_TRUE(std::regex_match(lines[i + 2], intervals)) << lines[i + 2].substr(0, 80);
  EXPECT_TRUE(std::regex_match(lines[i + 3], distances)) << lines[i + 3].substr(0, 80);
  EXPECT_TRUE(std::regex_match(lines[i + 4], f_values)) << lines[i + 4].substr(0, 80);
  EXPECT_EQ(lines[i + 5], "");

  // The effect table: marker names of 5 characters give names 15 wide; precision 4 gives
  // values 12 wide with 4 decimals and P values with 6.
  while (i < lines.size() && lines[i] != "_QTL_effect") ++i;
  ASSERT_LT(i + 2, lines.size());
  EXPECT_EQ(lines[i + 1], Cell("QTL", 10) + Cell("interval", 15) + Cell("position", 12) +
                              Cell("range", 15) + Cell("A", 12) + Cell("SE", 12) +
                              Cell("P-Value", 12) + ";");
  const struct {
    std::size_t first;
    std::size_t width;
    std::regex cell;
  } cells[] = {
      {0, 10, std::regex(R"(\d-\d+ *)")},        {10, 15, std::regex(R"(C\dM\d\d-C\dM\d\d *)")},
      {25, 12, std::regex(R"(\d+\.\d *)")},      {37, 15, std::regex(R"(\d+\.\d-\d+\.\d *)")},
      {52, 12, std::regex(R"(-?\d+\.\d{4} *)")}, {64, 12, std::regex(R"(\d+\.\d{4} *)")},
      {76, 12, std::regex(R"(\d\.\d{6} *)")}};
  std::size_t rows = 0;
  for (std::size_t r = i + 2; r < lines.size() && !lines[r].empty(); ++r, ++rows) {
    const std::string& row = lines[r];
    ASSERT_EQ(row.size(), 89u) << row;
    for (const auto& cell : cells) {
      EXPECT_TRUE(std::regex_match(row.substr(cell.first, cell.width), cell.cell))
          << "cell at " << cell.first << " of " << row;
    }
    EXPECT_EQ(row.back(), ';');
  }
  EXPECT_GE(rows, 1u);

  // The configuration section and the time line close the file.
  const std::string config =
      "_Configuration_setting_in_computation\n"
      "_General  This process performed putative QTLs mapping and their effects estimation and "
      "high-order epistasis effects estimation by 2D genomic scan.\n" +
      Cell("Replication is considered as block", 50) + Cell("no", 10) + "\n" +
      Cell("Permutation times", 50) + Cell("100", 10) + "\n" + Cell("Gibbs Sampling Size", 50) +
      Cell("1000", 10) + "\n" + Cell("Superior Genotype Prediction", 50) + Cell("yes", 10) +
      "\n\n" + Cell("_Significance_Level_Configuration", 50) + "\n" +
      Cell("Candidate Interval and Interval Pairs", 50) + Cell("0.05", 10) + "\n" +
      Cell("Putative QTLs and Epistatic QTLs Detection", 50) + Cell("0.05", 10) + "\n" +
      Cell("QTL Effects (to present significant QTL effects)", 50) + Cell("0.05", 10) + "\n\n" +
      Cell("_Genome_Scan_Configuration", 50) + "\n" + Cell("Testing Window", 50) +
      Cell("10.00", 10) + "\n" + Cell("Walk Speed", 50) + Cell("1.00", 10) + "\n" +
      Cell("Filtration Window", 50) + Cell("10.00", 10) + "\n\n\nTime used: ";
  const std::size_t at = run.result.find(config);
  ASSERT_NE(at, std::string::npos) << run.result.substr(run.result.size() - 1200);
  EXPECT_TRUE(std::regex_match(run.result.substr(at + config.size()),
                               std::regex(R"(\d+:\d{1,2}:\d{1,2}\n)")));
}

// A backcross in two environments with a QTL-by-environment effect on chromosome 1, whose data
// file asks for the individual genotypic values of the highest and lowest 29 per cent.
TEST(CoravelProgramTest, TwoEnvironmentBackcrossWithIndividualValues) {
  ScratchFolder folder;
  const std::string result = folder.File("env.crv");
  std::vector<std::string> args = {"run", "--map", CORAVEL_TEST_DATA "/app/bc1_env.map", "--data",
                                   CORAVEL_TEST_DATA "/app/bc1_env.txt"};
  args.insert(args.end(), kRunOptions.begin(), kRunOptions.end());
  args.insert(args.end(), {"--result", result});
  const Outcome run = RunCoravel(args, folder, result);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Estimating individual genotypes by QTL effects!\n\n"), std::string::npos);

  // The planted QTL lie in the support ranges of rows of the effect table.
  const std::vector<FoundQtl> found = QtlRows(run.result);
  for (const PlantedQtl planted : {PlantedQtl{1, 35.0}, PlantedQtl{3, 52.0}}) {
    bool hit = false;
    for (const FoundQtl& q : found) {
      hit = hit || (q.chromosome == planted.chromosome && q.low <= planted.position &&
                    planted.position <= q.high);
    }
    EXPECT_TRUE(hit) << planted.chromosome << " " << planted.position << "\n" << run.result;
  }

  const std::vector<std::string> lines = Lines(run.result);
  auto line_after = [&](const std::string& key) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i] == key) return lines[i + 1];
    }
    ADD_FAILURE() << "no line " << key;
    return std::string();
  };
  // Marker names of 4 characters: names 13 wide.
  EXPECT_EQ(line_after("_QTL_effect"),
            Cell("QTL", 10) + Cell("interval", 13) + Cell("position", 12) + Cell("range", 15) +
                Cell("A", 12) + Cell("SE", 12) + Cell("P-Value", 12) + Cell("AE1", 12) +
                Cell("SE", 12) + Cell("P-Value", 12) + Cell("AE2", 12) + Cell("SE", 12) +
                Cell("P-Value", 12) + ";");
  // Every effect row has the 13 cells of the header.
  const std::regex effect_row(
      R"(\d-\d +C\dM\d-C\dM\d +\d+\.\d +\d+\.\d-\d+\.\d +(-?\d+\.\d{4} +\d+\.\d{4} +\d\.\d{6} +){3};)");
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "_QTL_effect") ++i;
  for (i += 2; i < lines.size() && !lines[i].empty(); ++i) {
    EXPECT_TRUE(std::regex_match(lines[i], effect_row)) << lines[i];
  }
  EXPECT_EQ(line_after("_QTL_heritability"), Cell("QTL", 10) + Cell("q^2(a)", 15) +
                                                 Cell("q^2(ae)", 15) + Cell("q^2(ae1)", 15) +
                                                 Cell("q^2(ae2)", 15));
  EXPECT_NE(run.result.find(Cell("V(G)/V(P)", 15) + Cell("V(GE+e)/V(P)", 15) + "\n"),
            std::string::npos);
  EXPECT_NE(run.result.find(Cell("Q^2(A)", 15) + Cell("Q^2(AE)", 15) + "\n"), std::string::npos);
  EXPECT_EQ(line_after("_genotype_value"),
            Cell("Entry", 20) + Cell("G", 15) + Cell("G+GE1", 15) + Cell("G+GE2", 15));

  // Individual values: 150 individuals, each measured once per environment, so 43 of them
  // (150 x 0.29) in every table; the tables per environment follow the general ones.
  const std::size_t start = run.result.find("_individual_genotype_value\n\n_general\n");
  ASSERT_NE(start, std::string::npos);
  const std::vector<std::string> ind = Lines(run.result.substr(start));
  const std::string heading = Cell("Entry", 12) + Cell("G", 15);
  std::vector<std::string> sections;
  std::vector<int> rows;
  for (const std::string& line : ind) {
    if (line.rfind("_for_", 0) == 0 || line.rfind("_environment_", 0) == 0) {
      sections.push_back(line);
      rows.push_back(0);
    } else if (line.rfind("I", 0) == 0 && !rows.empty()) {
      ++rows.back();
    } else if (line.rfind("_Configuration", 0) == 0) {
      break;
    }
  }
  EXPECT_EQ(sections, (std::vector<std::string>{
                          "_for_28%_highest_value", "_for_28%_lowest_value", "_environment_1",
                          "_for_28%_highest_value", "_for_28%_lowest_value", "_environment_2",
                          "_for_28%_highest_value", "_for_28%_lowest_value"}));
  EXPECT_EQ(rows, (std::vector<int>{43, 43, 0, 43, 43, 0, 43, 43}));
  EXPECT_EQ(ind[4].rfind(heading, 0), 0u) << ind[4];
  EXPECT_NE(run.result.find(Cell("Entry", 12) + Cell("G+GE2", 15)), std::string::npos);
}

// A trait without records in one environment is refused before the run starts.
TEST(CoravelProgramTest, TraitMissingInAnEnvironmentIsRefused) {
  ScratchFolder folder;
  std::string text = ReadWhole(CORAVEL_TEST_DATA "/app/bc1_env.txt");
  const std::regex environment_2(R"((\nE2\tI\d+\t)[0-9.]+\t;)");
  text = std::regex_replace(text, environment_2, "$1.\t;");
  const std::string data = folder.File("no_e2.txt");
  WriteWhole(data, text);
  const Outcome run = RunCoravel({"run", "--map", CORAVEL_TEST_DATA "/app/bc1_env.map", "--data",
                                  data, "--no-epistasis", "--result", folder.File("r.crv")},
                                 folder);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("Trait trait1 has no records in environment E2"), std::string::npos)
      << run.err;
}

}  // namespace

namespace {

// The examples with a planted additive-by-additive pair (examples/README.md), mapped with the
// default model settings (epistasis, full two-locus epistasis in the F2, the 2D scan) and
// reduced permutation and Gibbs counts.
struct EpistasisCase {
  const char* name;
  PlantedQtl locus_i;
  PlantedQtl locus_j;
  std::string pair_header_end;  // the effect columns of the "_epistasis_effect" header
};

void PrintTo(const EpistasisCase& c, std::ostream* os) { *os << c.name; }

class EpistasisRuns : public ::testing::TestWithParam<EpistasisCase> {
 protected:
  Outcome Run(int threads) {
    const std::string result = folder_.File("result.crv");
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : ExampleFiles(GetParam().name, "own")) args.push_back(arg);
    args.insert(args.end(), {"--permutations", "100", "--gibbs", "1000", "--result", result});
    if (threads > 0) args.insert(args.end(), {"--threads", std::to_string(threads)});
    return RunCoravel(args, folder_, result);
  }
  ScratchFolder folder_;
};

struct FoundPair {
  FoundQtl i;
  FoundQtl j;
};

FoundQtl LocusOf(std::istringstream& row) {
  std::string label, names, position, range;
  row >> label >> names >> position >> range;
  FoundQtl q{};
  q.chromosome = std::stoi(label.substr(0, label.find('-')));
  q.position = std::stod(position);
  q.low = std::stod(range.substr(0, range.find('-', 1)));
  q.high = std::stod(range.substr(range.find('-', 1) + 1));
  return q;
}

TEST_P(EpistasisRuns, DefaultModelFindsThePlantedPairAndWritesTheEpistasisSections) {
  const Outcome run = Run(0);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* text : {"Marker interval interaction analysis ......\n\n",
                           "Marker interval interaction analysis complete!\n\n",
                           "Partial 2D genome scan for epistasis ......\n\n",
                           "Partial 2D genome scan complete!\n\n"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
  const std::vector<std::string> lines = Lines(run.result);
  // The selector's pair section follows its interval profile; the epistasis grid follows the
  // scan profile.
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "_plot_interval_interaction") ++i;
  ASSERT_LT(i + 2, lines.size());
  EXPECT_TRUE(std::regex_match(lines[i + 1], std::regex(R"(_critical_value -?\d+\.\d{2})")));
  EXPECT_TRUE(std::regex_match(lines[i + 2], std::regex(R"((-?\d+\.\d{2} )+;)")));
  while (i < lines.size() && lines[i] != "_plot_QTL") ++i;
  while (i < lines.size() && lines[i] != "_plot_epistasis") ++i;
  ASSERT_LT(i + 7, lines.size()) << run.result;
  EXPECT_TRUE(std::regex_match(lines[i + 1], std::regex(R"(_critical_value -?\d+\.\d{2})")));
  EXPECT_TRUE(std::regex_match(lines[i + 2], std::regex(R"(_interval_x (\d+ )+;)")));
  EXPECT_TRUE(std::regex_match(lines[i + 3], std::regex(R"(_interval_y (\d+ )+;)")));
  EXPECT_TRUE(std::regex_match(lines[i + 4], std::regex(R"(_distance_x (\d+\.\d{2} )+;)")));
  EXPECT_TRUE(std::regex_match(lines[i + 5], std::regex(R"(_distance_y (\d+\.\d{2} )+;)")));
  // One grid row per row point, one value per column point.
  std::istringstream ys(lines[i + 3]), xs(lines[i + 2]);
  const auto count = [](std::istringstream& in) {
    std::string word;
    int n = -2;  // the keyword and ";"
    while (in >> word) ++n;
    return n;
  };
  const int rows = count(ys), columns = count(xs);
  for (int r = 0; r < rows; ++r) {
    std::istringstream row(lines[i + 6 + r]);
    ASSERT_EQ(count(row) + 1, columns) << lines[i + 6 + r];
  }
  EXPECT_EQ(lines[i + 6 + rows], "");

  while (i < lines.size() && lines[i] != "_epistasis_effect") ++i;
  ASSERT_LT(i + 2, lines.size()) << run.result;
  // Marker names of 5 characters: names 15 wide; precision 4: values 12 wide.
  const std::string head = Cell("QTL_i", 10) + Cell("interval_i", 15) + Cell("position_i", 12) +
                           Cell("range_i", 15) + Cell("QTL_j", 10) + Cell("interval_j", 15) +
                           Cell("position_j", 12) + Cell("range_j", 15);
  EXPECT_EQ(lines[i + 1], head + GetParam().pair_header_end + ";");
  bool hit = false;
  for (std::size_t r = i + 2; r < lines.size() && !lines[r].empty(); ++r) {
    std::istringstream row(lines[r]);
    const FoundPair pair{LocusOf(row), LocusOf(row)};
    for (const auto& [a, b] : {std::pair{pair.i, pair.j}, std::pair{pair.j, pair.i}}) {
      hit = hit || (a.chromosome == GetParam().locus_i.chromosome &&
                    a.low <= GetParam().locus_i.position && GetParam().locus_i.position <= a.high &&
                    b.chromosome == GetParam().locus_j.chromosome &&
                    b.low <= GetParam().locus_j.position && GetParam().locus_j.position <= b.high);
    }
  }
  EXPECT_TRUE(hit) << run.result;
  EXPECT_NE(run.result.find("_epistasis_heritability\n"), std::string::npos);
  EXPECT_NE(run.result.find("Q^2(I)"), std::string::npos);
  EXPECT_NE(run.result.find("_Configuration_setting_in_computation\n"), std::string::npos);
}

TEST_P(EpistasisRuns, OneThreadGivesTheSameBytes) {
  const Outcome all_cores = Run(0);
  ASSERT_EQ(all_cores.status, 0) << all_cores.err;
  const Outcome one = Run(1);
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(WithoutTimeLine(one.result), WithoutTimeLine(all_cores.result));
}

// The rows of a result section: every line after its name, its critical value line (if any) and
// its header line up to the first empty line, split into words.
std::vector<std::vector<std::string>> SectionRows(const std::vector<std::string>& lines,
                                                  const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != name) ++i;
  for (++i; i < lines.size() && !lines[i].empty() && lines[i][0] == '_';) ++i;
  for (++i; i < lines.size() && !lines[i].empty() && lines[i][0] != '_'; ++i) {
    std::istringstream in(lines[i]);
    std::vector<std::string>& words = rows.emplace_back();
    for (std::string word; in >> word;) words.push_back(word);
  }
  return rows;
}

// examples/bc1_epi, default run with every peak shown: the only 2D peak is C2M06-C2M07 50.0 x
// C5M06-C5M07 50.0, yet "_epistasis_effect" lists locus j in C5M05-C5M06 at 46.0. By hand: the
// one-dimensional scan kept a main-effect QTL there (its peak C5M05-C5M06 46.0 stands above the
// critical value in "_all_peaks_1D"; its support range is 34.0-57.0), the peak locus's range
// overlaps it on the same chromosome, so the locus takes that QTL's interval, position and range.
// Beside the pair the QTL's own A effect is not significant, yet "_QTL_effect" lists it with the
// pair that stands on it.
// Locus i overlaps no main-effect QTL and stays at its peak. Both ranges surround the listed
// positions, and locus j's range still holds the 2D peak.
TEST(EpistasisLoci, APairLocusMergedIntoAMainEffectQtlKeepsThatQtlsPositionAndRange) {
  ScratchFolder folder;
  const std::string result = folder.File("result.crv");
  std::vector<std::string> args = {"run"};
  for (const std::string& arg : ExampleFiles("bc1_epi", "own")) args.push_back(arg);
  args.insert(args.end(), {"--show-all-peaks", "--threads", "2", "--result", result});
  const Outcome run = RunCoravel(args, folder, result);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.result);

  using Row = std::vector<std::string>;
  const std::vector<Row> peaks_2d = SectionRows(lines, "_all_peaks_2D");
  ASSERT_EQ(peaks_2d.size(), 1u) << run.result;
  EXPECT_EQ(peaks_2d[0],
            Row({"2-6", "C2M06-C2M07", "50.0", "5-6", "C5M06-C5M07", "50.0", "14.00"}));

  const std::vector<Row> pairs = SectionRows(lines, "_epistasis_effect");
  ASSERT_EQ(pairs.size(), 1u) << run.result;
  const Row& pair = pairs[0];
  ASSERT_GE(pair.size(), 8u);
  EXPECT_EQ(Row(pair.begin(), pair.begin() + 8), Row({"2-6", "C2M06-C2M07", "50.0", "41.0-60.0",
                                                      "5-5", "C5M05-C5M06", "46.0", "34.0-57.0"}));

  // The QTL that locus j joined: a peak of the one-dimensional scan above its critical value.
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "_all_peaks_1D") ++i;
  ASSERT_LT(i + 1, lines.size());
  const double critical_1d = std::stod(lines[i + 1].substr(lines[i + 1].find(' ') + 1));
  bool qtl_peak = false;
  for (const Row& peak : SectionRows(lines, "_all_peaks_1D")) {
    if (peak.size() == 4 && peak[1] == "C5M05-C5M06" && peak[2] == "46.0") {
      qtl_peak = std::stod(peak[3]) >= critical_1d;
    }
  }
  EXPECT_TRUE(qtl_peak) << run.result;
  bool listed = false;
  for (const Row& qtl : SectionRows(lines, "_QTL_effect")) {
    if (qtl.size() < 7 || qtl[1] != "C5M05-C5M06") continue;
    listed = true;
    EXPECT_EQ(qtl[2], "46.0");
    EXPECT_GE(std::stod(qtl[6]), 0.05);
  }
  EXPECT_TRUE(listed) << run.result;

  // Both ranges surround the listed positions; locus j's holds the 2D peak at 50.0.
  for (int side = 0; side < 2; ++side) {
    const std::string& range = pair[4 * side + 3];
    const double low = std::stod(range.substr(0, range.find('-', 1)));
    const double high = std::stod(range.substr(range.find('-', 1) + 1));
    const double position = std::stod(pair[4 * side + 2]);
    EXPECT_LE(low, position);
    EXPECT_LE(position, high);
    EXPECT_LE(low, 50.0);
    EXPECT_LE(50.0, high);
  }
}

const std::string kAA = Cell("AA", 12) + Cell("SE", 12) + Cell("P-Value", 12);

INSTANTIATE_TEST_SUITE_P(
    Examples, EpistasisRuns,
    ::testing::Values(EpistasisCase{"bc1_epi", {2, 45.0}, {5, 55.0}, kAA},
                      EpistasisCase{"f2_epi",
                                    {1, 45.0},
                                    {3, 55.0},
                                    (kAA + Cell("AD", 12) + Cell("SE", 12) + Cell("P-Value", 12) +
                                     Cell("DA", 12) + Cell("SE", 12) + Cell("P-Value", 12) +
                                     Cell("DD", 12) + Cell("SE", 12) + Cell("P-Value", 12))}),
    [](const ::testing::TestParamInfo<EpistasisCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
