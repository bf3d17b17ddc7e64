// End-to-end runs of the triplet models on the simulated doubled-haploid and backcross crosses
// with a planted triplet: the triplet is found with the sign of its AAA effect and, in two
// environments, of its AAAE effects; the "_plot_triplet" sections, the triplet tables and the
// configuration sentence are written; one thread gives the same bytes as all cores. The F2
// triplet example is refused: the triplet models take additive populations only.
#include <gtest/gtest.h>

#include <filesystem>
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
using app_test::WithoutTimeLine;

// Enough permutations for the 0.05 level and a short Gibbs chain.
const std::vector<std::string> kFast = {"--permutations", "100", "--gibbs", "1000"};

struct TripletCase {
  const char* name;
  int environments;
  int marker_name_length;
};

void PrintTo(const TripletCase& c, std::ostream* os) { *os << c.name; }

class TripletRuns : public app_test::SuiteRunsTest,
                    public ::testing::WithParamInterface<TripletCase> {
 protected:
  const Outcome& Example(int threads) {
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : ExampleFiles(GetParam().name, "own")) args.push_back(arg);
    args.insert(args.end(), kFast.begin(), kFast.end());
    if (threads > 0) args.insert(args.end(), {"--threads", std::to_string(threads)});
    return Run(args);
  }
};

// A locus of a triplet row: chromosome, position and support range.
struct RowLocus {
  int chromosome;
  double position, low, high;
};

RowLocus LocusOf(std::istringstream& row) {
  std::string label, names, position, range;
  row >> label >> names >> position >> range;
  RowLocus locus{};
  locus.chromosome = std::stoi(label.substr(0, label.find('-')));
  locus.position = std::stod(position);
  locus.low = std::stod(range.substr(0, range.find('-', 1)));
  locus.high = std::stod(range.substr(range.find('-', 1) + 1));
  return locus;
}

// The planted triplet: Q2 (chromosome 2, 45 cM), Q3 (3, 55 cM), Q4 (4, 25 cM) with AAA > 0 and,
// in two environments, AAAE > 0 in E1 and < 0 in E2 (+0.2 and -0.2 in the doubled haploids,
// +0.3 and -0.3 in the backcross).
TEST_P(TripletRuns, FindsThePlantedTripletAndWritesItsSections) {
  const Outcome& run = Example(0);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* text : {"Marker interval triplet interaction analysis ......\n\n",
                           "Partial 3D genome scan complete!\n\n"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
  const std::vector<std::string> lines = Lines(run.result);

  // The grid sections follow "_plot_epistasis" and hold one value per point of their axes.
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "_plot_epistasis") ++i;
  while (i < lines.size() && lines[i] != "_plot_triplet") ++i;
  ASSERT_LT(i + 8, lines.size()) << run.result;
  EXPECT_TRUE(std::regex_match(lines[i + 1], std::regex(R"(_critical_value -?\d+\.\d{2})")));
  const char* const keys[6] = {"_interval_x", "_interval_y", "_interval_z",
                               "_distance_x", "_distance_y", "_distance_z"};
  std::size_t counts[3] = {0, 0, 0};
  for (int k = 0; k < 6; ++k) {
    const std::regex axis(std::string(keys[k]) + (k < 3 ? R"( (\d+ )+;)" : R"( (\d+\.\d{2} )+;)"));
    EXPECT_TRUE(std::regex_match(lines[i + 2 + k], axis)) << lines[i + 2 + k];
    std::istringstream words(lines[i + 2 + k]);
    std::string word;
    std::size_t n = 0;
    while (words >> word) ++n;
    if (k < 3) counts[k] = n - 2;
  }
  std::size_t at = i + 8;
  for (std::size_t block = 0; block < counts[2]; ++block, ++at) {
    for (std::size_t line = 0; line < counts[1]; ++line, ++at) {
      std::istringstream values(lines[at]);
      std::string word;
      std::size_t n = 0;
      while (values >> word) ++n;
      ASSERT_EQ(n, counts[0] + 1) << lines[at];
    }
    EXPECT_EQ(lines[at], "");
  }
  EXPECT_EQ(lines[at], "");

  // The triplet table: its header, and a row of the planted triplet with AAA > 0, significant.
  while (i < lines.size() && lines[i] != "_triplet_interaction_effect") ++i;
  ASSERT_LT(i + 2, lines.size()) << run.result;
  // Interval names twice the marker name and 5 wide; precision 4: values 12 wide.
  const std::size_t names = 2 * GetParam().marker_name_length + 5;
  std::string head;
  for (const std::string l : {"i", "j", "k"}) {
    head += Cell("QTL_" + l, 10) + Cell("interval_" + l, names) + Cell("position_" + l, 12) +
            Cell("range_" + l, 15);
  }
  head += Cell("AAA", 12) + Cell("SE", 12) + Cell("P-Value", 12);
  for (int e = 1; e <= GetParam().environments && GetParam().environments > 1; ++e) {
    head += Cell("AAAE" + std::to_string(e), 12) + Cell("SE", 12) + Cell("P-Value", 12);
  }
  EXPECT_EQ(lines[i + 1], head + ";");
  const RowLocus planted[3] = {{2, 45.0, 0, 0}, {3, 55.0, 0, 0}, {4, 25.0, 0, 0}};
  bool hit = false;
  for (std::size_t r = i + 2; r < lines.size() && !lines[r].empty(); ++r) {
    std::istringstream row(lines[r]);
    bool holds = true;
    for (const RowLocus& p : planted) {
      const RowLocus locus = LocusOf(row);
      holds = holds && locus.chromosome == p.chromosome && locus.low <= p.position &&
              p.position <= locus.high;
    }
    double aaa = 0.0, se = 0.0, p = 1.0;
    row >> aaa >> se >> p;
    if (!holds) continue;
    hit = true;
    EXPECT_GT(aaa, 0.0) << lines[r];
    EXPECT_LT(p, 0.05) << lines[r];
    if (GetParam().environments > 1) {
      double e1 = 0.0, se1 = 0.0, p1 = 1.0, e2 = 0.0, se2 = 0.0, p2 = 1.0;
      row >> e1 >> se1 >> p1 >> e2 >> se2 >> p2;
      EXPECT_GT(e1, 0.0) << lines[r];
      EXPECT_LT(e2, 0.0) << lines[r];
      EXPECT_LT(p1, 0.05) << lines[r];
      EXPECT_LT(p2, 0.05) << lines[r];
    }
  }
  EXPECT_TRUE(hit) << run.result;
  EXPECT_NE(run.result.find("_triplet_heritability\n"), std::string::npos);
  EXPECT_NE(run.result.find("Q^2(A+AA+AAA)"), std::string::npos);
  EXPECT_NE(run.result.find(",\n as well as epistatic QTLs detection and high-order epistasis "
                            "effects estimation by 2D genomic scan,\n triplet interaction QTLs "
                            "detection by 3D genomic scan.\n"),
            std::string::npos);
}

TEST_P(TripletRuns, OneThreadGivesTheSameBytes) {
  const Outcome& all_cores = Example(0);
  ASSERT_EQ(all_cores.status, 0) << all_cores.err;
  const Outcome& one = Example(1);
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(WithoutTimeLine(one.result), WithoutTimeLine(all_cores.result));
}

INSTANTIATE_TEST_SUITE_P(Examples, TripletRuns,
                         ::testing::Values(TripletCase{"dh_triplet", 1, 4},
                                           TripletCase{"dh_triplet_env", 2, 4},
                                           TripletCase{"bc1_triplet", 2, 5}),
                         [](const ::testing::TestParamInfo<TripletCase>& info) {
                           return std::string(info.param.name);
                         });

// The F2 triplet example switches on the triplet models, which take additive populations only:
// the run stops with the model factory's message and writes no result.
TEST(TripletF2, IsRefusedByTheModelFactory) {
  app_test::ScratchFolder folder;
  std::vector<std::string> args = {"run"};
  for (const std::string& arg : ExampleFiles("f2_triplet", "own")) args.push_back(arg);
  args.insert(args.end(), kFast.begin(), kFast.end());
  const std::string result = folder.File("f2_triplet.crv");
  args.insert(args.end(), {"--result", result});
  const Outcome run = app_test::RunCoravel(args, folder, result);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("coravel: Invalid triplet interaction model selection!\n"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(result));
}

}  // namespace
