// End-to-end runs of the `coravel` program on the multiway examples with the default options
// (small permutation and Gibbs counts only): the epistasis class maps inbred lines, the planted
// QTL is found with its parent-allele effects in the planted order, the effect table has one
// estimate, SE and P value per parent, and one thread gives the same bytes. The dominance
// example is mapped with allele-pair effects, the epistasis example finds its planted pair.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::Cell;
using app_test::Lines;
using app_test::Outcome;
using app_test::Section;
using app_test::WithoutTimeLine;

const std::vector<std::string> kSmall = {"--permutations", "100", "--gibbs", "1000"};

// The planted QTL of an example (its truth file).
struct MultiwayCase {
  const char* name;
  int chromosome;
  double position;
  std::vector<double> effects;  // per parent
};

void PrintTo(const MultiwayCase& c, std::ostream* os) { *os << c.name; }

// One effect row: chromosome, position, support range, and per parent the estimate with the
// serial number of its group.
struct ParentRow {
  int chromosome = 0;
  double position = 0.0;
  double low = 0.0;
  double high = 0.0;
  std::vector<double> estimate;
  std::vector<int> serial;
};

std::vector<ParentRow> ParentRows(const std::string& result, int parents) {
  std::vector<ParentRow> rows;
  const std::vector<std::string> section = Section(Lines(result), "_QTL_effect");
  for (std::size_t r = 1; r < section.size(); ++r) {
    std::istringstream in(section[r].substr(0, section[r].find(';')));
    std::string label, names, range;
    ParentRow row;
    in >> label >> names >> row.position >> range;
    row.chromosome = std::stoi(label.substr(0, label.find('-')));
    row.low = std::stod(range.substr(0, range.find('-', 1)));
    row.high = std::stod(range.substr(range.find('-', 1) + 1));
    for (int p = 0; p < parents; ++p) {
      std::string estimate, se, p_value;
      in >> estimate >> se >> p_value;
      const std::size_t open = estimate.find('(');
      row.estimate.push_back(std::stod(estimate.substr(0, open)));
      row.serial.push_back(std::stoi(estimate.substr(open + 1)));
    }
    rows.push_back(row);
  }
  return rows;
}

class MultiwayRuns : public app_test::SuiteRunsTest,
                     public ::testing::WithParamInterface<MultiwayCase> {
 protected:
  const Outcome& Example(int threads) {
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : app_test::ExampleFiles(GetParam().name, "own")) {
      args.push_back(arg);
    }
    args.insert(args.end(), kSmall.begin(), kSmall.end());
    if (threads > 0) args.insert(args.end(), {"--threads", std::to_string(threads)});
    return Run(args);
  }
};

}  // namespace

TEST_P(MultiwayRuns, TheEpistasisModelMapsTheDefaultRun) {
  const Outcome& run = Example(0);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("Note:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Partial 2D genome scan for epistasis"), std::string::npos);
  EXPECT_EQ(run.out.find("Predicting superior genotypes"), std::string::npos);
  EXPECT_NE(run.result.find("_General  This process performed putative QTLs mapping and their "
                            "effects estimation,\n as well as epistatic QTLs detection"),
            std::string::npos);
  EXPECT_NE(run.result.find(Cell("Superior Genotype Prediction", 50) + Cell("no", 10)),
            std::string::npos);
  EXPECT_EQ(run.result.find("_superior_genotype"), std::string::npos);
}

// The planted QTL lies within the support range of a QTL found on its chromosome (marker
// points, whose blocks lose a column where a marker cannot tell parents apart, are compared on
// the degrees of freedom of the other points, so they do not draw the peak to them), and the
// estimates of the parents whose planted effects differ by at least 0.8 are in the planted order.
TEST_P(MultiwayRuns, FindsThePlantedQtlWithItsParentEffectsInOrder) {
  const Outcome& run = Example(0);
  ASSERT_EQ(run.status, 0) << run.err;
  const MultiwayCase& planted = GetParam();
  const int parents = static_cast<int>(planted.effects.size());
  const std::vector<ParentRow> rows = ParentRows(run.result, parents);
  const ParentRow* hit = nullptr;
  for (const ParentRow& row : rows) {
    if (row.chromosome == planted.chromosome && row.low <= planted.position &&
        planted.position <= row.high) {
      hit = &row;
    }
  }
  ASSERT_NE(hit, nullptr) << run.result;
  EXPECT_LE(hit->low, hit->position);
  EXPECT_LE(hit->position, hit->high);
  for (int a = 0; a < parents; ++a) {
    for (int b = 0; b < parents; ++b) {
      if (planted.effects[a] - planted.effects[b] < 0.8 - 1e-9) continue;
      EXPECT_GT(hit->estimate[a], hit->estimate[b]) << "P" << a + 1 << " against P" << b + 1;
    }
  }
  // Parents with one serial number share one estimate.
  for (int a = 0; a < parents; ++a) {
    for (int b = 0; b < parents; ++b) {
      if (hit->serial[a] == hit->serial[b]) {
        EXPECT_EQ(hit->estimate[a], hit->estimate[b]);
      }
    }
  }
}

TEST_P(MultiwayRuns, ResultFileLayout) {
  const Outcome& run = Example(0);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.result);
  ASSERT_GT(lines.size(), 10u);
  // The selector's marker profile, then the scan's.
  EXPECT_EQ(lines[5], "_plot_marker");
  EXPECT_TRUE(std::regex_match(lines[7], std::regex(R"(_marker (\d+ )+;)"))) << lines[7];
  const int parents = static_cast<int>(GetParam().effects.size());
  const std::vector<std::string> table = Section(lines, "_QTL_effect");
  ASSERT_GE(table.size(), 2u);
  // Marker names of 5 characters give names 15 wide; precision 4 gives cells 16 wide.
  std::string header =
      Cell("QTL", 10) + Cell("interval", 15) + Cell("position", 12) + Cell("range", 15);
  for (int p = 1; p <= parents; ++p) {
    header += Cell("A" + std::to_string(p), 16) + Cell("SE", 16) + Cell("P-Value", 16);
  }
  EXPECT_EQ(table[0], header + ";");
  const std::regex estimate(R"(-?\d+(\.\d+)?(e-?\d+)?\(\d\) *)");
  const std::regex fixed(R"(\d+\.\d{4} *)");
  for (std::size_t r = 1; r < table.size(); ++r) {
    const std::string& row = table[r];
    ASSERT_EQ(row.size(), header.size() + 1) << row;
    for (int p = 0; p < parents; ++p) {
      const std::size_t at = 52 + 48 * static_cast<std::size_t>(p);
      EXPECT_TRUE(std::regex_match(row.substr(at, 16), estimate)) << row.substr(at, 16);
      EXPECT_TRUE(std::regex_match(row.substr(at + 16, 16), fixed)) << row.substr(at + 16, 16);
      EXPECT_TRUE(std::regex_match(row.substr(at + 32, 16), fixed)) << row.substr(at + 32, 16);
    }
  }
  EXPECT_EQ(Section(lines, "_QTL_heritability").size(), table.size());
}

TEST_P(MultiwayRuns, OneThreadGivesTheSameBytes) {
  const Outcome& all_cores = Example(0);
  ASSERT_EQ(all_cores.status, 0) << all_cores.err;
  const Outcome& one = Example(1);
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(WithoutTimeLine(one.result), WithoutTimeLine(all_cores.result));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, MultiwayRuns,
    ::testing::Values(MultiwayCase{"multiway4", 2, 35.0, {0.6, 0.6, -0.6, 0.0}},
                      MultiwayCase{"multiway8", 1, 42.0, {0.8, 0.8, 0, 0, -0.8, -0.8, 0, 0.4}}),
    [](const ::testing::TestParamInfo<MultiwayCase>& info) {
      return std::string(info.param.name);
    });

namespace {

// The cells of a row up to its ";".
std::vector<std::string> RowCells(const std::string& row) {
  std::istringstream in(row.substr(0, row.find(';')));
  std::vector<std::string> cells;
  std::string cell;
  while (in >> cell) cells.push_back(cell);
  return cells;
}

double Estimate(const std::string& cell) { return std::stod(cell.substr(0, cell.find('('))); }

class MultiwayEffectRuns : public app_test::SuiteRunsTest {};

}  // namespace

// IF2RI crosses of four-way lines: with the defaults the dominance-and-epistasis class, without
// epistasis the dominance class, which writes the trait's QTL count on the console. Both find
// the planted QTL (Chr2, 35 cM) with D12 (planted 1) above D34 (planted -1).
TEST_F(MultiwayEffectRuns, TheDominanceExampleShowsItsAllelePairEffects) {
  for (bool epistasis : {true, false}) {
    SCOPED_TRACE(epistasis ? "defaults" : "no epistasis");
    const Outcome& run = Run([&] {
      std::vector<std::string> args = {"run"};
      for (const std::string& arg : app_test::ExampleFiles("multiway4_dom", "own"))
        args.push_back(arg);
      args.insert(args.end(), kSmall.begin(), kSmall.end());
      if (!epistasis) args.push_back("--no-epistasis");
      return args;
    }());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("_QTLNum[") != std::string::npos, !epistasis) << run.out;
    if (!epistasis) {
      EXPECT_NE(run.out.find("_QTLNum[0]\t1\n"), std::string::npos) << run.out;
    }
    const std::vector<std::string> lines = Lines(run.result);
    const std::vector<std::string> table = Section(lines, "_QTL_effect");
    ASSERT_GE(table.size(), 2u) << run.result;
    // Marker names of 4 characters give names 13 wide.
    std::string header =
        Cell("QTL", 10) + Cell("interval", 13) + Cell("position", 12) + Cell("range", 15);
    for (const char* label : {"A1", "A2", "A3", "A4", "D12", "D13", "D14", "D23", "D24", "D34"}) {
      header += Cell(label, 16) + Cell("SE", 16) + Cell("P-Value", 16);
    }
    EXPECT_EQ(table[0], header + ";");
    bool found = false;
    for (std::size_t r = 1; r < table.size(); ++r) {
      const std::vector<std::string> cells = RowCells(table[r]);
      ASSERT_EQ(cells.size(), 4u + 30u) << table[r];
      const double low = std::stod(cells[3].substr(0, cells[3].find('-', 1)));
      const double high = std::stod(cells[3].substr(cells[3].find('-', 1) + 1));
      if (cells[0].rfind("2-", 0) != 0 || low > 35.0 || high < 35.0) continue;
      found = true;
      EXPECT_GT(Estimate(cells[4 + 12]), Estimate(cells[4 + 27]));  // D12 against D34
    }
    EXPECT_TRUE(found) << run.result;
    const std::vector<std::string> herit = Section(lines, "_QTL_heritability");
    ASSERT_GE(herit.size(), 2u);
    EXPECT_EQ(herit[0], Cell("QTL", 10) + Cell("q^2(a)", 15) + Cell("q^2(d)", 15));
    EXPECT_NE(run.result.find(Cell("Q^2(A)", 15) + Cell("Q^2(D)", 15)), std::string::npos);
  }
}

// Eight-way lines with an epistatic pair (Chr2 25 cM, Chr3 55 cM): the pair scan finds it with
// support ranges holding both loci, its row has one cell triple per pair of parent alleles, and
// one thread gives the same bytes as all of them.
TEST_F(MultiwayEffectRuns, TheEpistasisExampleFindsItsPair) {
  auto args = [](int threads) {
    std::vector<std::string> list = {"run"};
    for (const std::string& arg : app_test::ExampleFiles("multiway8_epi", "own"))
      list.push_back(arg);
    list.insert(list.end(), kSmall.begin(), kSmall.end());
    if (threads > 0) list.insert(list.end(), {"--threads", std::to_string(threads)});
    return list;
  };
  const Outcome& run = Run(args(0));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> table = Section(Lines(run.result), "_epistasis_effect");
  ASSERT_GE(table.size(), 2u) << run.result;
  std::string header = Cell("QTL_i", 10) + Cell("interval_i", 13) + Cell("position_i", 12) +
                       Cell("range_i", 15) + Cell("QTL_j", 10) + Cell("interval_j", 13) +
                       Cell("position_j", 12) + Cell("range_j", 15);
  for (int k = 1; k <= 8; ++k) {
    for (int l = 1; l <= 8; ++l) {
      header += Cell("AA" + std::to_string(k) + std::to_string(l), 16) + Cell("SE", 16) +
                Cell("P-Value", 16);
    }
  }
  EXPECT_EQ(table[0], header + ";");
  auto holds = [](const std::string& range, double position) {
    const double low = std::stod(range.substr(0, range.find('-', 1)));
    const double high = std::stod(range.substr(range.find('-', 1) + 1));
    return low <= position && position <= high;
  };
  bool found = false;
  for (std::size_t r = 1; r < table.size(); ++r) {
    const std::vector<std::string> cells = RowCells(table[r]);
    ASSERT_EQ(cells.size(), 8u + 192u) << table[r];
    found = found || (cells[0].rfind("2-", 0) == 0 && holds(cells[3], 25.0) &&
                      cells[4].rfind("3-", 0) == 0 && holds(cells[7], 55.0));
  }
  EXPECT_TRUE(found) << run.result;
  EXPECT_NE(Section(Lines(run.result), "_epistasis_heritability").size(), 0u);
  const Outcome& one = Run(args(1));
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(WithoutTimeLine(one.result), WithoutTimeLine(run.result));
}
