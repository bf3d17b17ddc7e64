// End-to-end runs of the `coravel` program on the multiway examples with two environments and
// the default options: the planted QTL and epistatic pair are found with the signs of their
// planted interaction effects in each environment, by the epistasis model with environments on
// lines and by the full model on IF2RI crosses; without epistasis the dominance model with
// environments writes its genetic and its environment table under one heading; a trait without
// records in an environment is refused before the run starts.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::Lines;
using app_test::Outcome;
using test_support::ReadWhole;
using test_support::ScratchFolder;
using test_support::WriteWhole;

// One row of an effect table: its cells by the header's labels (the first label of a repeated
// "SE" or "P-Value" is enough for the tests: estimates are read by their own labels).
using Row = std::map<std::string, std::string>;

std::vector<std::string> Cells(const std::string& line) {
  std::istringstream in(line.substr(0, line.find(';')));
  std::vector<std::string> cells;
  std::string cell;
  while (in >> cell) cells.push_back(cell);
  return cells;
}

// The tables under the heading: each a header and its rows, tables apart by one empty line.
std::vector<std::vector<Row>> Tables(const std::string& result, const std::string& heading) {
  const std::vector<std::string> lines = Lines(result);
  std::vector<std::vector<Row>> tables;
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != heading) ++i;
  ++i;
  while (i < lines.size() && !lines[i].empty() && lines[i][0] != '_') {
    const std::vector<std::string> header = Cells(lines[i]);
    std::vector<Row> rows;
    for (++i; i < lines.size() && !lines[i].empty(); ++i) {
      const std::vector<std::string> cells = Cells(lines[i]);
      Row row;
      for (std::size_t c = 0; c < cells.size() && c < header.size(); ++c) {
        row.emplace(header[c], cells[c]);
      }
      rows.push_back(row);
    }
    tables.push_back(rows);
    ++i;  // the empty line between two tables
  }
  return tables;
}

double Estimate(const Row& row, const std::string& label) {
  const auto found = row.find(label);
  if (found == row.end()) {
    ADD_FAILURE() << "no cell " << label;
    return 0.0;
  }
  return std::stod(found->second.substr(0, found->second.find('(')));
}

// Whether the position lies within 3 cM of the support range.
bool Holds(const std::string& range, double position) {
  const double low = std::stod(range.substr(0, range.find('-', 1)));
  const double high = std::stod(range.substr(range.find('-', 1) + 1));
  return low - 3.0 <= position && position <= high + 3.0;
}

// The QTL row of Chr2 near 35 cM.
const Row* PlantedQtl(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    if (row.at("QTL").rfind("2-", 0) == 0 && Holds(row.at("range"), 35.0)) return &row;
  }
  return nullptr;
}

// The pair row of Chr1 near 25 cM and Chr3 near 55 cM.
const Row* PlantedPair(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    if (row.at("QTL_i").rfind("1-", 0) == 0 && Holds(row.at("range_i"), 25.0) &&
        row.at("QTL_j").rfind("3-", 0) == 0 && Holds(row.at("range_j"), 55.0)) {
      return &row;
    }
  }
  return nullptr;
}

// The planted epistasis-by-environment cells of environment e follow aa(e) s(k) s(l), s = +1
// for P1 and P2, -1 for P3 and P4: the sum of s(k) s(l) times the predicted cells has the sign
// of aa(e).
double SignedCellSum(const Row& row, int environment) {
  double sum = 0.0;
  for (int k = 1; k <= 4; ++k) {
    for (int l = 1; l <= 4; ++l) {
      const double s = ((k <= 2) == (l <= 2)) ? 1.0 : -1.0;
      sum += s * Estimate(row, "AA" + std::to_string(k) + std::to_string(l) + "E" +
                                   std::to_string(environment));
    }
  }
  return sum;
}

class MultiwayEnvRuns : public app_test::SuiteRunsTest {
 protected:
  const Outcome& Example(const std::string& name, const std::vector<std::string>& options) {
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : app_test::ExampleFiles(name, "own")) args.push_back(arg);
    args.insert(args.end(), options.begin(), options.end());
    return Run(args);
  }
};

}  // namespace

// Lines in two environments (P1 +0.8 and P3 -0.8 in E1, the reverse in E2; aa by environment
// +1.0 and -1.0): the epistasis model with environments.
TEST_F(MultiwayEnvRuns, LinesShowTheirInteractionsEnvironmentByEnvironment) {
  const Outcome& run = Example("multiway4_env", {});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::vector<Row>> qtl = Tables(run.result, "_QTL_effect");
  ASSERT_EQ(qtl.size(), 1u) << run.result;
  const Row* row = PlantedQtl(qtl[0]);
  ASSERT_NE(row, nullptr) << run.result;
  EXPECT_GT(Estimate(*row, "A1E1"), Estimate(*row, "A3E1"));
  EXPECT_LT(Estimate(*row, "A1E2"), Estimate(*row, "A3E2"));
  EXPECT_GT(Estimate(*row, "A1E1"), 0.0);
  EXPECT_LT(Estimate(*row, "A1E2"), 0.0);

  const std::vector<std::vector<Row>> epistasis = Tables(run.result, "_epistasis_effect");
  ASSERT_EQ(epistasis.size(), 2u) << run.result;
  EXPECT_NE(PlantedPair(epistasis[0]), nullptr) << run.result;
  const Row* pair = PlantedPair(epistasis[1]);
  ASSERT_NE(pair, nullptr) << run.result;
  EXPECT_GT(SignedCellSum(*pair, 1), 0.0);
  EXPECT_LT(SignedCellSum(*pair, 2), 0.0);
  EXPECT_NE(run.result.find("q^2(aae2)"), std::string::npos);
  EXPECT_NE(run.result.find("Q^2(AE+AAE)"), std::string::npos);
}

// IF2RI crosses in two environments: the full model with A, D, AE and DE cells in one QTL table
// and the pair's AA and AAE tables; without epistasis the dominance model with environments,
// whose environment table follows its genetic table under the same heading.
TEST_F(MultiwayEnvRuns, CrossesShowDominanceAndInteractions) {
  const Outcome& run = Example("multiway4_dom_env", {});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::vector<Row>> qtl = Tables(run.result, "_QTL_effect");
  ASSERT_EQ(qtl.size(), 1u) << run.result;
  const Row* row = PlantedQtl(qtl[0]);
  ASSERT_NE(row, nullptr) << run.result;
  EXPECT_GT(Estimate(*row, "D12"), Estimate(*row, "D34"));
  EXPECT_GT(Estimate(*row, "A1E1"), Estimate(*row, "A3E1"));
  EXPECT_LT(Estimate(*row, "A1E2"), Estimate(*row, "A3E2"));
  EXPECT_EQ(row->count("D34E2"), 1u);
  const std::vector<std::vector<Row>> epistasis = Tables(run.result, "_epistasis_effect");
  ASSERT_EQ(epistasis.size(), 2u) << run.result;
  const Row* pair = PlantedPair(epistasis[1]);
  ASSERT_NE(pair, nullptr) << run.result;
  EXPECT_GT(SignedCellSum(*pair, 1), 0.0);
  EXPECT_LT(SignedCellSum(*pair, 2), 0.0);
  EXPECT_NE(run.result.find("q^2(de2)"), std::string::npos);

  const Outcome& no_epi =
      Example("multiway4_dom_env", {"--no-epistasis", "--permutations", "100", "--gibbs", "1000"});
  ASSERT_EQ(no_epi.status, 0) << no_epi.err;
  const std::vector<std::vector<Row>> tables = Tables(no_epi.result, "_QTL_effect");
  ASSERT_EQ(tables.size(), 2u) << no_epi.result;
  ASSERT_EQ(tables[0].size(), tables[1].size());
  const Row* genetic = PlantedQtl(tables[0]);
  const Row* environment = PlantedQtl(tables[1]);
  ASSERT_NE(genetic, nullptr) << no_epi.result;
  ASSERT_NE(environment, nullptr) << no_epi.result;
  EXPECT_EQ(genetic->count("A1E1"), 0u);
  EXPECT_EQ(environment->count("D12"), 0u);
  EXPECT_GT(Estimate(*environment, "A1E1"), Estimate(*environment, "A3E1"));
  EXPECT_LT(Estimate(*environment, "A1E2"), Estimate(*environment, "A3E2"));
  EXPECT_EQ(no_epi.result.find("_epistasis_effect"), std::string::npos);
}

// A trait without records in one environment is refused before the run starts, as in the
// two-parent family.
TEST(CoravelMultiwayEnvTest, TraitMissingInAnEnvironmentIsRefused) {
  ScratchFolder folder;
  std::string text = ReadWhole(CORAVEL_EXAMPLES "/multiway4_env.txt");
  const std::regex environment_2(R"((\nE2\tL\d+\t)[-0-9.]+\t;)");
  text = std::regex_replace(text, environment_2, "$1.\t;");
  const std::string data = folder.File("no_e2.txt");
  WriteWhole(data, text);
  const Outcome run = app_test::RunCoravel({"run", "--map", CORAVEL_EXAMPLES "/multiway4_env.map",
                                            "--data", data, "--result", folder.File("r.crv")},
                                           folder);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("Trait trait1 has no records in environment E2: QTL-by-environment "
                         "mapping needs records of every trait in every environment!"),
            std::string::npos)
      << run.err;
}
