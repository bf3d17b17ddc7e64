// End-to-end tests of `coravel run` on the backcross SNP examples: the data files' SNP token
// sends the runs down the SNP route, which finds the planted QTL in walk mode (long intervals)
// and in marker mode (dense markers) and the planted epistatic pair by the pair scan, with the
// same bytes on one thread and on all cores.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::ExampleFiles;
using app_test::Lines;
using app_test::Outcome;
using app_test::WithoutTimeLine;

// Rows of the first trait's "_QTL_effect" table, split into cells.
std::vector<std::vector<std::string>> QtlCells(const std::string& result) {
  std::vector<std::vector<std::string>> rows;
  const std::vector<std::string> lines = Lines(result);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "_QTL_effect") ++i;
  for (i += 2; i < lines.size() && !lines[i].empty() && lines[i].back() == ';'; ++i) {
    std::istringstream row(lines[i].substr(0, lines[i].size() - 1));
    rows.emplace_back();
    for (std::string cell; row >> cell;) rows.back().push_back(cell);
  }
  return rows;
}

// Rows of the first trait's table opened by key: chromosome and position (cM) of each locus.
std::vector<std::vector<std::pair<int, double>>> TableRows(const std::string& result,
                                                           const std::string& key, int loci) {
  std::vector<std::vector<std::pair<int, double>>> found;
  const std::vector<std::string> lines = Lines(result);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != key) ++i;
  for (i += 2; i < lines.size() && !lines[i].empty() && lines[i].back() == ';'; ++i) {
    std::istringstream row(lines[i]);
    found.emplace_back();
    for (int locus = 0; locus < loci; ++locus) {
      std::string label, names, position, range;
      row >> label >> names >> position >> range;
      found.back().emplace_back(std::stoi(label.substr(0, label.find('-'))),
                                std::stod(position));
    }
  }
  return found;
}

std::vector<std::pair<int, double>> QtlRows(const std::string& result) {
  std::vector<std::pair<int, double>> rows;
  for (const auto& row : TableRows(result, "_QTL_effect", 1)) rows.push_back(row[0]);
  return rows;
}

class SnpExampleRuns : public app_test::SuiteRunsTest {
 protected:
  // The run of an example with the given thread count (0: the default, all cores), with fewer
  // permutations and a shorter Gibbs chain than the defaults.
  const Outcome& Example(const std::string& example, int threads,
                         const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : ExampleFiles(example, "own")) args.push_back(arg);
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--permutations", "100", "--gibbs", "1000"});
    if (threads > 0) args.insert(args.end(), {"--threads", std::to_string(threads)});
    return Run(args);
  }
};

// The QTL planted at 36 cM on chromosome 1 and 72 cM on chromosome 3 (examples/README.md) are
// found within 3 cM, and nothing else.
TEST_F(SnpExampleRuns, BothScanModesFindThePlantedQtl) {
  for (const char* example : {"bc1_snp", "bc1_snp_dense"}) {
    SCOPED_TRACE(example);
    const Outcome& run = Example(example, 0, {"--no-epistasis"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::pair<int, double>> found = QtlRows(run.result);
    ASSERT_EQ(found.size(), 2u) << run.result;
    EXPECT_EQ(found[0].first, 1);
    EXPECT_LE(std::fabs(found[0].second - 36.0), 3.0) << found[0].second;
    EXPECT_EQ(found[1].first, 3);
    EXPECT_LE(std::fabs(found[1].second - 72.0), 3.0) << found[1].second;
    for (const char* text : {"1D genome scan for single-locus effect QTLs ......\n\n",
                             "1D genome scan complete!\n\n",
                             "Now perform genetic effect estimation ......\n\n",
                             "Computation complete, have fun!\n\n"}) {
      EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(run.out.find("Marker interval selection"), std::string::npos);
    EXPECT_EQ(run.result.rfind("// Result file of Coravel\n\n\n_trait 1 trait1\n", 0), 0u);
  }
}

// One thread and all cores give the same bytes. Each example is a test of its own so the
// sanitizer build runs them side by side, with light settings: the permutations and the Gibbs
// chain still run on all cores, only fewer of them.
class SnpThreadRuns : public app_test::SuiteRunsTest,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(SnpThreadRuns, OneThreadGivesTheSameBytes) {
  std::vector<std::string> args = {"run"};
  for (const std::string& arg : ExampleFiles(GetParam(), "own")) args.push_back(arg);
  args.insert(args.end(), {"--permutations", "20", "--gibbs", "300"});
  const Outcome& all_cores = Run(args);
  ASSERT_EQ(all_cores.status, 0) << all_cores.err;
  args.insert(args.end(), {"--threads", "1"});
  const Outcome& one = Run(args);
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(WithoutTimeLine(one.result), WithoutTimeLine(all_cores.result));
}

INSTANTIATE_TEST_SUITE_P(Examples, SnpThreadRuns,
                         ::testing::Values("bc1_snp", "bc1_snp_dense", "f2_snp", "bc1_snp_env",
                                           "dh_snp_epi", "dh_snp_epi_env"));

struct PlantedEffects {
  int chromosome;
  double position;
  int a_sign, d_sign, ae1_sign, ae2_sign;  // 0: not planted
};

// The first trait's QTL rows hold each planted QTL within 3 cM (and nothing else), with
// estimates of the planted signs in the cells of A, D and the AE groups; A, D and the first
// AE group are significant. The second AE group of two environments needs its sign only: the
// model splits a QTL's effects of two environments into A and two AE predictions, and their
// sums, not the split, are what the data fix.
void ExpectPlantedEffects(const std::string& result, const std::vector<PlantedEffects>& planted,
                          std::size_t cells) {
  const std::vector<std::vector<std::string>> rows = QtlCells(result);
  ASSERT_EQ(rows.size(), planted.size()) << result;
  for (std::size_t q = 0; q < planted.size(); ++q) {
    SCOPED_TRACE(q);
    const std::vector<std::string>& row = rows[q];
    ASSERT_EQ(row.size(), cells);
    EXPECT_EQ(std::stoi(row[0].substr(0, row[0].find('-'))), planted[q].chromosome);
    EXPECT_LE(std::fabs(std::stod(row[2]) - planted[q].position), 3.0) << row[2];
    // Estimate (and P-value) of the group that starts at cell `at`.
    auto expect_group = [&](std::size_t at, int sign, bool significant, const char* name) {
      if (sign == 0) return;
      EXPECT_EQ(std::stod(row[at]) > 0.0 ? 1 : -1, sign) << name << " " << row[at];
      if (significant) {
        EXPECT_LT(std::stod(row[at + 2]), 0.05) << name << " " << row[at + 2];
      }
    };
    expect_group(4, planted[q].a_sign, true, "A");
    const bool dominance = cells == 10 || cells == 22;
    if (dominance) expect_group(7, planted[q].d_sign, true, "D");
    if (cells > 10) {
      const std::size_t ae = dominance ? 10 : 7;
      expect_group(ae, planted[q].ae1_sign, true, "AE1");
      expect_group(ae + 3, planted[q].ae2_sign, false, "AE2");
    }
  }
}

// The F2 example: A and D of both QTL with their planted signs (examples/README.md); the
// backcross in two environments: A of both QTL and the opposite AE terms of the first, whose
// effects A + AE in E1 and E2 are near the planted 0.85 and 0.15. Both predict superior
// lines, the environment example also in each environment.
TEST_F(SnpExampleRuns, DominanceAndEnvironmentModelsFindThePlantedEffects) {
  const Outcome& f2 = Example("f2_snp", 0, {"--no-epistasis"});
  ASSERT_EQ(f2.status, 0) << f2.err;
  ExpectPlantedEffects(f2.result, {{1, 36.0, 1, 1, 0, 0}, {3, 72.0, -1, -1, 0, 0}}, 10);
  EXPECT_NE(f2.result.find("_superior_genotype\n"), std::string::npos);
  EXPECT_NE(f2.out.find("Predicting superior genotypes by QTL efffects!\n\n"), std::string::npos);

  const Outcome& env = Example("bc1_snp_env", 0, {"--no-epistasis"});
  ASSERT_EQ(env.status, 0) << env.err;
  ExpectPlantedEffects(env.result, {{1, 36.0, 1, 0, 1, -1}, {3, 72.0, -1, 0, 0, 0}}, 13);
  const std::vector<std::vector<std::string>> env_rows = QtlCells(env.result);
  ASSERT_FALSE(env_rows.empty());
  const std::vector<std::string>& first = env_rows[0];
  EXPECT_NEAR(std::stod(first[4]) + std::stod(first[7]), 0.85, 0.15);
  EXPECT_NEAR(std::stod(first[4]) + std::stod(first[10]), 0.15, 0.15);
  EXPECT_NE(env.result.find("QTL       GSL(+)    GSL(-)    SL(+)1    SL(+)2    SL(-)1    SL(-)2"),
            std::string::npos);
}

// The environment example with individual values asked for by its data file (5 %): each of
// the general and the two environment listings has 10 rows per direction, every value is the
// sum of its QTL contributions, and the highest listings descend.
TEST_F(SnpExampleRuns, IndividualValuesOfTheEnvironmentExample) {
  std::string text = app_test::ReadWhole(CORAVEL_EXAMPLES "/bc1_snp_env.txt");
  const std::size_t at = text.find("_Genotypes\t200\n");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 15, "_Genotypes\t200\t0.05\n");
  const std::string data_path = folder_.File("bc1_snp_env_values.txt");
  app_test::WriteWhole(data_path, text);
  const Outcome& run =
      Run({"run", "--map", CORAVEL_EXAMPLES "/bc1_snp_env.map", "--data", data_path,
           "--no-epistasis", "--permutations", "100", "--gibbs", "1000"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Estimating individual genotypes by QTL effects!\n\n"), std::string::npos);
  const std::vector<std::string> lines = Lines(run.result);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "_individual_genotype_value") ++i;
  ASSERT_LT(i, lines.size());
  int listings = 0;
  for (; i < lines.size() && lines[i] != "_Configuration_setting_in_computation"; ++i) {
    if (lines[i].rfind("_for_5%_", 0) != 0) continue;
    const bool highest = lines[i] == "_for_5%_highest_value";
    ++listings;
    int rows = 0;
    double previous = highest ? 1e9 : -1e9;
    for (std::size_t r = i + 2; r < lines.size() && !lines[r].empty() && lines[r][0] != '_';
         ++r, ++rows) {
      std::istringstream row(lines[r]);
      std::string label;
      double value = 0.0, q1 = 0.0, q2 = 0.0;
      row >> label >> value >> q1 >> q2;
      EXPECT_NEAR(value, q1 + q2, 2e-4) << lines[r];
      EXPECT_TRUE(highest ? value <= previous : value >= previous) << lines[r];
      previous = value;
    }
    EXPECT_EQ(rows, 10) << lines[i];
  }
  EXPECT_EQ(listings, 6);
  EXPECT_NE(run.result.find("\n_environment_2\n_for_5%_highest_value\nEntry       G+GE2"),
            std::string::npos);
}

// With epistasis (the default) the examples without a planted pair keep their two QTL, pass the
// pair stage with its messages and write the epistasis map of the scan.
TEST_F(SnpExampleRuns, PairStageRunsOnTheExamplesWithoutAPair) {
  for (const char* example : {"bc1_snp", "bc1_snp_dense"}) {
    SCOPED_TRACE(example);
    const Outcome& run = Example(example, 0);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(QtlRows(run.result).size(), 2u) << run.result;
    for (const char* text : {"Partial 2D genome scan for epistasis ......\n\n",
                             "Partial 2D genome scan complete!\n\n"}) {
      EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
    EXPECT_NE(run.result.find("_plot_interval_interaction\n_critical_value 0\n\n_plot_QTL"),
              std::string::npos);
    EXPECT_NE(run.result.find("_plot_epistasis\n"), std::string::npos);
  }
}

// The pair planted between 50 cM on chromosome 2 and 60 cM on chromosome 4 (neither locus with
// an effect of its own) is found by the pair scan within 3 cM, and the QTL at 36 cM on
// chromosome 1 by the one-dimensional scan, in one environment with every option at its
// default.
TEST_F(SnpExampleRuns, DefaultRunFindsThePlantedPair) {
  std::vector<std::string> args = {"run"};
  for (const std::string& arg : ExampleFiles("dh_snp_epi", "own")) args.push_back(arg);
  const Outcome& run = Run(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::pair<int, double>> qtl = QtlRows(run.result);
  ASSERT_EQ(qtl.size(), 1u) << run.result;
  EXPECT_EQ(qtl[0].first, 1);
  EXPECT_LE(std::fabs(qtl[0].second - 36.0), 3.0) << qtl[0].second;
  const auto pairs = TableRows(run.result, "_epistasis_effect", 2);
  ASSERT_EQ(pairs.size(), 1u) << run.result;
  EXPECT_EQ(pairs[0][0].first, 2);
  EXPECT_LE(std::fabs(pairs[0][0].second - 50.0), 3.0) << pairs[0][0].second;
  EXPECT_EQ(pairs[0][1].first, 4);
  EXPECT_LE(std::fabs(pairs[0][1].second - 60.0), 3.0) << pairs[0][1].second;
  EXPECT_NE(run.result.find("_epistasis_heritability\n"), std::string::npos);
  EXPECT_NE(run.result.find("V(I)/V(P)"), std::string::npos);
}

// In two environments the pair and its environment terms are found, as the QTL with its AE
// terms: the epistasis model with environments shows the AAE groups of both environments and
// their shares.
TEST_F(SnpExampleRuns, EnvironmentRunFindsThePlantedPair) {
  const Outcome& run = Example("dh_snp_epi_env", 0);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::pair<int, double>> qtl = QtlRows(run.result);
  ASSERT_EQ(qtl.size(), 1u) << run.result;
  EXPECT_EQ(qtl[0].first, 1);
  EXPECT_LE(std::fabs(qtl[0].second - 36.0), 3.0) << qtl[0].second;
  const auto pairs = TableRows(run.result, "_epistasis_effect", 2);
  ASSERT_EQ(pairs.size(), 1u) << run.result;
  EXPECT_EQ(pairs[0][0].first, 2);
  EXPECT_LE(std::fabs(pairs[0][0].second - 50.0), 3.0) << pairs[0][0].second;
  EXPECT_EQ(pairs[0][1].first, 4);
  EXPECT_LE(std::fabs(pairs[0][1].second - 60.0), 3.0) << pairs[0][1].second;
  for (const char* text : {"AAE1", "AAE2", "q^2(aae2)", "V(AE+AAE)/V(P)"}) {
    EXPECT_NE(run.result.find(text), std::string::npos) << text;
  }
}

}  // namespace
