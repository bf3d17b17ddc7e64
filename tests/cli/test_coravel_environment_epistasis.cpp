// End-to-end runs of the `coravel` program on the two-parent examples measured in two
// environments: the tables of each model with environment effects (effects, heritabilities,
// variance components and, for the intercross, heterosis), the planted QTL-by-environment and
// epistasis-by-environment effects found, and equal results from one thread and from many.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::Cell;
using app_test::ExampleFiles;
using app_test::Lines;
using app_test::Outcome;
using app_test::WithoutTimeLine;

// Enough permutations for the 0.05 level and a short Gibbs chain, so that the suites stay fast.
const std::vector<std::string> kFastOptions = {"--permutations", "100", "--gibbs", "1000"};

// Cell widths at the default precision of 4, for marker names of 5 characters.
constexpr std::size_t kLabelWidth = 10;     // QTL labels
constexpr std::size_t kIntervalWidth = 15;  // flanking markers: 2 x 5 + 5
constexpr std::size_t kPositionWidth = 12;
constexpr std::size_t kRangeWidth = 15;
constexpr std::size_t kValueWidth = 12;  // effects with their SE and P value: precision + 8
constexpr std::size_t kShareWidth = 15;  // heritabilities, variance components and heterosis

const char kQtlLabel[] = R"(\d+-\d+)";
const char kEffect[] = R"(-?\d+\.\d{4})";
const char kShare[] = R"(\d\.\d{4})";

// A column of a result table: its heading, its width and the pattern of its cells.
struct Column {
  std::string label;
  std::size_t width;
  std::string pattern;
};

// The four columns of a locus in the effect tables, with a suffix such as "_i".
std::vector<Column> LocusColumns(const std::string& suffix) {
  return {{"QTL" + suffix, kLabelWidth, kQtlLabel},
          {"interval" + suffix, kIntervalWidth, R"(C\dM\d\d-C\dM\d\d)"},
          {"position" + suffix, kPositionWidth, R"(\d+\.\d)"},
          {"range" + suffix, kRangeWidth, R"(\d+\.\d-\d+\.\d)"}};
}

// Each effect followed by its standard error and its P value with 6 decimals.
void AddEffects(const std::vector<std::string>& effects, std::vector<Column>& columns) {
  for (const std::string& effect : effects) {
    columns.push_back({effect, kValueWidth, kEffect});
    columns.push_back({"SE", kValueWidth, R"(\d+\.\d{4})"});
    columns.push_back({"P-Value", kValueWidth, R"(\d\.\d{6})"});
  }
}

void AddShares(const std::vector<std::string>& labels, const std::string& pattern,
               std::vector<Column>& columns) {
  for (const std::string& label : labels) columns.push_back({label, kShareWidth, pattern});
}

// A table read by its columns, its cells without their padding.
struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;

  // The position of the first column with the label.
  std::size_t Index(const std::string& label) const {
    for (std::size_t col = 0; col < columns.size(); ++col) {
      if (columns[col].label == label) return col;
    }
    throw std::out_of_range("no column " + label);
  }
  // The number in the column with the label, or in the one `after` columns later.
  double Value(const std::vector<std::string>& row, const std::string& label,
               std::size_t after = 0) const {
    return std::stod(row.at(Index(label) + after));
  }
  // The effect in the column with the label where its P-value, two columns later, is at most
  // the level of the effects; 0 otherwise.
  double Significant(const std::vector<std::string>& row, const std::string& label,
                     double level = 0.05) const {
    return Value(row, label, 2) <= level ? Value(row, label) : 0.0;
  }
};

std::size_t LineAt(const std::vector<std::string>& lines, const std::string& key) {
  return std::find(lines.begin(), lines.end(), key) - lines.begin();
}

// Reads the table whose heading is line `heading_at`: the heading must be the labels in cells of
// the columns' widths followed by `end`, each row as long as the heading, with cells that match
// the columns' patterns and are padded with blanks on the right. Rows run to the next empty line,
// or stop after `most_rows`.
Table ReadTable(const std::vector<std::string>& lines, std::size_t heading_at,
                const std::vector<Column>& columns, const std::string& end,
                std::size_t most_rows = std::string::npos) {
  Table table{columns, {}};
  std::string heading;
  for (const Column& column : columns) heading += Cell(column.label, column.width);
  heading += end;
  if (heading_at >= lines.size()) {
    ADD_FAILURE() << "no table with the heading " << heading;
    return table;
  }
  EXPECT_EQ(lines[heading_at], heading);
  for (std::size_t r = heading_at + 1;
       r < lines.size() && !lines[r].empty() && table.rows.size() < most_rows; ++r) {
    const std::string& line = lines[r];
    if (line.size() != heading.size() || line.substr(line.size() - end.size()) != end) {
      ADD_FAILURE() << "row not as wide as the heading " << heading << "\n" << line;
      continue;
    }
    std::vector<std::string> cells;
    std::size_t first = 0;
    for (const Column& column : columns) {
      const std::string cell = line.substr(first, column.width);
      EXPECT_TRUE(std::regex_match(cell, std::regex("(" + column.pattern + ") *")))
          << column.label << " cell \"" << cell << "\" of\n"
          << line;
      cells.push_back(cell.substr(0, cell.find_last_not_of(' ') + 1));
      first += column.width;
    }
    table.rows.push_back(cells);
  }
  return table;
}

// The tables a model writes for a trait in two environments.
struct ModelTables {
  std::vector<std::string> effects;       // of "_QTL_effect"
  std::vector<std::string> pair_effects;  // of "_epistasis_effect"; none without epistasis
  std::vector<std::string> qtl_shares;    // of "_QTL_heritability"
  std::vector<std::string> pair_shares;   // of "_epistasis_heritability"
  std::vector<std::string> totals;        // the heritabilities of all QTL and pairs
  bool heterosis;                         // "_heterosis" and "_QTL_heterosis"
  bool pair_heterosis;                    // "_epistasis_heterosis"
};

const std::vector<std::string> kAdditiveEffects = {"A", "AE1", "AE2"};
const std::vector<std::string> kDominanceEffects = {"A", "D", "AE1", "AE2", "DE1", "DE2"};
const std::vector<std::string> kAdditivePairEffects = {"AA", "AAE1", "AAE2"};
const std::vector<std::string> kAdditiveShares = {"q^2(a)", "q^2(ae)", "q^2(ae1)", "q^2(ae2)"};
const std::vector<std::string> kDominanceShares = {"q^2(a)",   "q^2(d)",  "q^2(ae)",  "q^2(ae1)",
                                                   "q^2(ae2)", "q^2(de)", "q^2(de1)", "q^2(de2)"};
const std::vector<std::string> kAdditivePairShares = {"q^2(aa)", "q^2(aae)", "q^2(aae1)",
                                                      "q^2(aae2)"};
const std::vector<std::string> kAdditiveTotals = {"Q^2(A)",  "Q^2(I)",  "Q^2(A+AA)",
                                                  "Q^2(AE)", "Q^2(IE)", "Q^2(AE+AAE)"};
const std::vector<std::string> kDominanceTotals = {"Q^2(A)",  "Q^2(D)",  "Q^2(I)",  "Q^2(A+AA)",
                                                   "Q^2(AE)", "Q^2(DE)", "Q^2(IE)", "Q^2(AE+AAE)"};

// MCIM_I_GE: backcross, doubled haploids and recombinant inbreds with epistasis.
const ModelTables kI_GE = {kAdditiveEffects,
                           kAdditivePairEffects,
                           kAdditiveShares,
                           kAdditivePairShares,
                           kAdditiveTotals,
                           false,
                           false};
// MCIM_D_GE: intercross without epistasis.
const ModelTables kD_GE = {kDominanceEffects,
                           {},
                           kDominanceShares,
                           {},
                           {"Q^2(A)", "Q^2(D)", "Q^2(AE)", "Q^2(DE)"},
                           true,
                           false};
// MCIM_D_I_GE: intercross with additive-by-additive epistasis only.
const ModelTables kD_I_GE = {kDominanceEffects,
                             kAdditivePairEffects,
                             kDominanceShares,
                             kAdditivePairShares,
                             kDominanceTotals,
                             true,
                             false};
// MCIM_D_IF_GE: intercross with the full two-locus epistasis.
const ModelTables kD_IF_GE = {
    kDominanceEffects,
    {"AA", "AD", "DA", "DD", "AAE1", "AAE2", "ADE1", "ADE2", "DAE1", "DAE2", "DDE1", "DDE2"},
    kDominanceShares,
    {"q^2(aa)", "q^2(ad)", "q^2(da)", "q^2(dd)", "q^2(aae)", "q^2(aae1)", "q^2(aae2)", "q^2(ade)",
     "q^2(ade1)", "q^2(ade2)", "q^2(dae)", "q^2(dae1)", "q^2(dae2)", "q^2(dde)", "q^2(dde1)",
     "q^2(dde2)"},
    kDominanceTotals,
    true,
    true};

struct PlantedLocus {
  int chromosome;
  double position;
};

// What examples/README.md says was planted: Q1 with an additive effect 0.35 above its mean in E1
// and 0.35 below in E2, and the pair Q3 x Q4 with AA 0.6, 0.3 above in E1 and 0.3 below in E2.
struct EnvironmentExample {
  const char* name;
  PlantedLocus q1;
  PlantedLocus q3;
  PlantedLocus q4;
};

const EnvironmentExample kBc1EpiEnv = {"bc1_epi_env", {1, 35.0}, {2, 45.0}, {5, 55.0}};
const EnvironmentExample kF2EpiEnv = {"f2_epi_env", {2, 25.0}, {1, 45.0}, {3, 55.0}};
const EnvironmentExample kF2Env = {"f2_env", {2, 25.0}, {0, 0.0}, {0, 0.0}};  // no pair

struct Locus {
  int chromosome;
  double low;
  double high;
};

// The chromosome and support range of the locus whose label is in column `first` of a row.
Locus LocusOf(const std::vector<std::string>& row, std::size_t first) {
  const std::string& range = row.at(first + 3);
  const std::size_t dash = range.find('-', 1);
  return {std::stoi(row.at(first).substr(0, row.at(first).find('-'))),
          std::stod(range.substr(0, dash)), std::stod(range.substr(dash + 1))};
}

bool Holds(const Locus& locus, const PlantedLocus& planted) {
  return locus.chromosome == planted.chromosome && locus.low <= planted.position &&
         planted.position <= locus.high;
}

class EnvironmentRuns : public app_test::SuiteRunsTest {
 protected:
  // The run of an example in a dialect with the given options and those fast options (name
  // and value) that the given ones do not set: an option may be given only once.
  const Outcome& Mapped(const std::string& example, const std::string& dialect,
                        const std::vector<std::string>& options) {
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : ExampleFiles(example, dialect)) args.push_back(arg);
    for (std::size_t k = 0; k + 1 < kFastOptions.size(); k += 2) {
      if (std::find(options.begin(), options.end(), kFastOptions[k]) == options.end()) {
        args.insert(args.end(), {kFastOptions[k], kFastOptions[k + 1]});
      }
    }
    args.insert(args.end(), options.begin(), options.end());
    return Run(args);
  }
};

// A run of an example whose options select one of the models.
struct ModelCase {
  const char* label;
  const EnvironmentExample* example;
  std::vector<std::string> options;
  const ModelTables* model;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.label; }

class EnvironmentModelRuns : public EnvironmentRuns,
                             public ::testing::WithParamInterface<ModelCase> {
 protected:
  void SetUp() override {
    const Outcome& run = Mapped(GetParam().example->name, "own", GetParam().options);
    ASSERT_EQ(run.status, 0) << run.err;
    lines_ = Lines(run.result);
  }
  const ModelTables& Model() const { return *GetParam().model; }
  bool Absent(const std::string& key) const { return LineAt(lines_, key) == lines_.size(); }

  Table QtlEffects() const {
    std::vector<Column> columns = LocusColumns("");
    AddEffects(Model().effects, columns);
    return ReadTable(lines_, LineAt(lines_, "_QTL_effect") + 1, columns, ";");
  }
  Table PairEffects() const {
    std::vector<Column> columns = LocusColumns("_i");
    for (const Column& column : LocusColumns("_j")) columns.push_back(column);
    AddEffects(Model().pair_effects, columns);
    return ReadTable(lines_, LineAt(lines_, "_epistasis_effect") + 1, columns, ";");
  }
  Table QtlShares() const {
    std::vector<Column> columns = {{"QTL", kLabelWidth, kQtlLabel}};
    AddShares(Model().qtl_shares, kShare, columns);
    return ReadTable(lines_, LineAt(lines_, "_QTL_heritability") + 1, columns, "");
  }
  Table PairShares() const {
    std::vector<Column> columns = {{"QTL_i", kLabelWidth, kQtlLabel},
                                   {"QTL_j", kLabelWidth, kQtlLabel}};
    AddShares(Model().pair_shares, kShare, columns);
    return ReadTable(lines_, LineAt(lines_, "_epistasis_heritability") + 1, columns, "");
  }

  // The planted Q1 is the one QTL whose range holds it, with its environment effects.
  void ExpectPlantedQtl() const {
    const Table effects = QtlEffects();
    int hits = 0;
    for (const std::vector<std::string>& row : effects.rows) {
      if (!Holds(LocusOf(row, 0), GetParam().example->q1)) continue;
      ++hits;
      EXPECT_GT(effects.Value(row, "A"), 0.0);
      EXPECT_GT(effects.Value(row, "AE1"), 0.0);
      EXPECT_LT(effects.Value(row, "AE2"), 0.0);
      EXPECT_LT(effects.Value(row, "AE1", 2), 0.05);
      EXPECT_LT(effects.Value(row, "AE2", 2), 0.05);
    }
    EXPECT_EQ(hits, 1) << "rows whose range holds Q1 among " << effects.rows.size();
  }
  // The planted pair is found with its effects; a model without epistasis writes no pair
  // tables.
  void ExpectPlantedPair() const {
    if (Model().pair_effects.empty()) {
      for (const char* key : {"_plot_epistasis", "_epistasis_effect", "_epistasis_heritability"}) {
        EXPECT_TRUE(Absent(key)) << key;
      }
      return;
    }
    const Table pairs = PairEffects();
    const EnvironmentExample& example = *GetParam().example;
    int hits = 0;
    for (const std::vector<std::string>& row : pairs.rows) {
      const Locus i = LocusOf(row, 0);
      const Locus j = LocusOf(row, 4);
      if (!(Holds(i, example.q3) && Holds(j, example.q4)) &&
          !(Holds(i, example.q4) && Holds(j, example.q3))) {
        continue;
      }
      ++hits;
      EXPECT_GT(pairs.Value(row, "AA"), 0.0);
      // The main effect is tested against its interaction with only two environments: with
      // the full model of this case its P value lies a little above 0.05.
      EXPECT_LT(pairs.Value(row, "AA", 2), 0.1);
      EXPECT_GT(pairs.Value(row, "AAE1"), 0.0);
      EXPECT_LT(pairs.Value(row, "AAE2"), 0.0);
      EXPECT_LT(pairs.Value(row, "AAE1", 2), 0.05);
      EXPECT_LT(pairs.Value(row, "AAE2", 2), 0.05);
    }
    EXPECT_EQ(hits, 1) << "rows that hold Q3 and Q4 among " << pairs.rows.size();
  }

  std::vector<std::string> lines_;  // of the case's result file
};

// The effect tables have the model's columns (their layout is checked as they are read).
TEST_P(EnvironmentModelRuns, EffectTablesHaveTheModelsColumns) {
  EXPECT_GE(QtlEffects().rows.size(), 1u);
  if (!Model().pair_effects.empty()) {
    EXPECT_GE(PairEffects().rows.size(), 1u);
  }
}

TEST_P(EnvironmentModelRuns, PlantedQtlHasItsEnvironmentEffects) { ExpectPlantedQtl(); }

TEST_P(EnvironmentModelRuns, PlantedPairHasItsEnvironmentEffects) { ExpectPlantedPair(); }

// With every setting at its default (1000 permutations, Gibbs sample size 20000) the default
// models find the planted effects as well.
class EnvironmentDefaultRuns : public EnvironmentModelRuns {};

TEST_P(EnvironmentDefaultRuns, FindThePlantedEffects) {
  ExpectPlantedQtl();
  ExpectPlantedPair();
}

INSTANTIATE_TEST_SUITE_P(Examples, EnvironmentDefaultRuns,
                         ::testing::Values(ModelCase{"bc1_epi_env_I_GE",
                                                     &kBc1EpiEnv,
                                                     {"--permutations", "1000", "--gibbs", "20000"},
                                                     &kI_GE},
                                           ModelCase{"f2_epi_env_D_IF_GE",
                                                     &kF2EpiEnv,
                                                     {"--permutations", "1000", "--gibbs", "20000"},
                                                     &kD_IF_GE}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                           return std::string(info.param.label);
                         });

// Every share lies in [0, 1] (its cells have no sign); the share of an interaction with the
// environments is the sum of its shares in the two environments; the rows follow those of the
// effect tables.
TEST_P(EnvironmentModelRuns, HeritabilityRowsAreSharesThatAddUp) {
  const auto check = [](const Table& shares, std::size_t first) {
    for (const std::vector<std::string>& row : shares.rows) {
      for (std::size_t col = first; col < row.size(); ++col) {
        EXPECT_LE(std::stod(row[col]), 1.0) << shares.columns[col].label;
      }
      for (std::size_t col = first; col < row.size(); ++col) {
        const std::string& label = shares.columns[col].label;  // such as q^2(ae)
        if (label.back() != ')' || label[label.size() - 2] != 'e') continue;
        const std::string stem = label.substr(0, label.size() - 1);
        EXPECT_NEAR(shares.Value(row, label),
                    shares.Value(row, stem + "1)") + shares.Value(row, stem + "2)"), 2e-4)
            << label << " of " << row[0];
      }
    }
  };
  const Table qtl = QtlShares();
  check(qtl, 1);
  std::vector<std::string> shown, labelled;
  for (const auto& row : QtlEffects().rows) shown.push_back(row[0]);
  for (const auto& row : qtl.rows) labelled.push_back(row[0]);
  EXPECT_EQ(labelled, shown);
  if (Model().pair_effects.empty()) return;
  const Table pairs = PairShares();
  check(pairs, 2);
  shown.clear();
  labelled.clear();
  for (const auto& row : PairEffects().rows) shown.push_back(row[0] + " x " + row[4]);
  for (const auto& row : pairs.rows) labelled.push_back(row[0] + " x " + row[1]);
  EXPECT_EQ(labelled, shown);
}

// The variance components with one replication, then the heritabilities of all QTL and pairs:
// each at least the sum of the shares of the rows shown.
TEST_P(EnvironmentModelRuns, VarianceComponentsAndTotals) {
  std::size_t at = 0;
  while (at < lines_.size() && lines_[at].rfind("_variance_components ", 0) != 0) ++at;
  ASSERT_LT(at + 5, lines_.size());
  EXPECT_TRUE(std::regex_match(lines_[at],
                               std::regex(R"(_variance_components \(population mean: \d+\.\d{4})"
                                          "\t"
                                          R"(phenotypic variance: \d+\.\d{4}\))")))
      << lines_[at];
  const Table parts =
      ReadTable(lines_, at + 1,
                {{"V(G)/V(P)", kShareWidth, kShare}, {"V(GE+e)/V(P)", kShareWidth, kShare}}, "", 1);
  ASSERT_EQ(parts.rows.size(), 1u);
  EXPECT_NEAR(parts.Value(parts.rows[0], "V(G)/V(P)") + parts.Value(parts.rows[0], "V(GE+e)/V(P)"),
              1.0, 1e-4);

  std::vector<Column> columns;
  AddShares(Model().totals, kShare, columns);
  const Table totals = ReadTable(lines_, at + 3, columns, "", 1);
  ASSERT_EQ(totals.rows.size(), 1u);
  EXPECT_EQ(lines_[at + 5], "");

  std::map<std::string, double> sums;  // over the rows shown, by share
  const auto add = [&sums](const Table& shares, std::size_t first) {
    for (const auto& row : shares.rows) {
      for (std::size_t col = first; col < row.size(); ++col) {
        sums[shares.columns[col].label] += std::stod(row[col]);
      }
    }
  };
  add(QtlShares(), 1);
  if (!Model().pair_effects.empty()) add(PairShares(), 2);
  const std::map<std::string, std::vector<std::string>> parts_of = {
      {"Q^2(A)", {"q^2(a)"}},
      {"Q^2(D)", {"q^2(d)"}},
      {"Q^2(I)", {"q^2(aa)", "q^2(ad)", "q^2(da)", "q^2(dd)"}},
      {"Q^2(A+AA)", {"q^2(a)", "q^2(aa)"}},
      {"Q^2(AE)", {"q^2(ae)"}},
      {"Q^2(DE)", {"q^2(de)"}},
      {"Q^2(IE)", {"q^2(aae)", "q^2(ade)", "q^2(dae)", "q^2(dde)"}},
      {"Q^2(AE+AAE)", {"q^2(ae)", "q^2(aae)"}}};
  for (const std::string& total : Model().totals) {
    double shown = 0.0;
    for (const std::string& share : parts_of.at(total)) shown += sums[share];
    EXPECT_LE(totals.Value(totals.rows[0], total), 1.0) << total;
    EXPECT_GE(totals.Value(totals.rows[0], total), shown - 3e-4) << total;
  }
}

// The intercross models write the heterosis of the trait in each environment, of each QTL and,
// with the full epistasis, of each pair. From the genotypic values of the parents and the F1
// (additive coefficients +1, 0, -1 of QQ, Qq, qq; dominance coefficients -0.5, +0.5, -0.5), a
// QTL's mid-parent heterosis is D and its better-parent one D - |A| (A + AE and D + DE in each
// environment), a pair's mid-parent heterosis is -AA, and the trait's is the sum over the rows.
// As in the printed genotypic values, an effect counts only where it is significant at the
// level of the effects (0.05 in these runs).
TEST_P(EnvironmentModelRuns, HeterosisAgreesWithTheEffects) {
  if (!Model().heterosis) {
    for (const char* key : {"_heterosis", "_QTL_heterosis", "_epistasis_heterosis"}) {
      EXPECT_TRUE(Absent(key)) << key;
    }
    return;
  }
  const Table trait = ReadTable(lines_, LineAt(lines_, "_heterosis") + 1,
                                {{"Hr", kShareWidth, "mid-parent|better parent"},
                                 {"e1", kShareWidth, kEffect},
                                 {"e2", kShareWidth, kEffect}},
                                "");
  ASSERT_EQ(trait.rows.size(), 2u);
  EXPECT_EQ(trait.rows[0][0], "mid-parent");
  EXPECT_EQ(trait.rows[1][0], "better parent");

  std::vector<Column> columns = {{"QTL", kLabelWidth, kQtlLabel}};
  AddShares({"HMP(q)", "HMP(qe1)", "HMP(qe2)", "HBP(q)", "HBP(qe1)", "HBP(qe2)"}, kEffect, columns);
  const Table qtl = ReadTable(lines_, LineAt(lines_, "_QTL_heterosis") + 1, columns, "");
  const Table effects = QtlEffects();
  ASSERT_EQ(qtl.rows.size(), effects.rows.size());
  // gap: half the difference of the two parents' genotypic values in each environment.
  double mid_parent[2] = {0.0, 0.0}, gap[2] = {0.0, 0.0};
  for (std::size_t r = 0; r < qtl.rows.size(); ++r) {
    const auto& row = qtl.rows[r];
    const auto& effect = effects.rows[r];
    ASSERT_EQ(row[0], effect[0]);
    const double a = effects.Significant(effect, "A"), d = effects.Significant(effect, "D");
    // Genotypic values P1 = a - d/2, P2 = -a - d/2, F1 = d/2: HMP = F1 - (P1 + P2)/2 and
    // HBP = F1 - max(P1, P2); in environment e the effects are a + ae and d + de, and the
    // environment columns hold the deviation from the general heterosis.
    auto mid = [](double d_) { return d_ / 2 - (-d_ / 2); };
    auto better = [](double a_, double d_) { return d_ / 2 - std::max(a_ - d_ / 2, -a_ - d_ / 2); };
    EXPECT_NEAR(qtl.Value(row, "HMP(q)"), mid(d), 1.5e-4) << row[0];
    EXPECT_NEAR(qtl.Value(row, "HBP(q)"), better(a, d), 2e-4) << row[0];
    for (int env = 0; env < 2; ++env) {
      const std::string e = std::to_string(env + 1);
      const double ae = effects.Significant(effect, "AE" + e);
      const double de = effects.Significant(effect, "DE" + e);
      EXPECT_NEAR(qtl.Value(row, "HMP(qe" + e + ")"), mid(d + de) - mid(d), 2e-4) << row[0];
      EXPECT_NEAR(qtl.Value(row, "HBP(qe" + e + ")"), better(a + ae, d + de) - better(a, d), 4e-4)
          << row[0];
      mid_parent[env] += qtl.Value(row, "HMP(q)") + qtl.Value(row, "HMP(qe" + e + ")");
      gap[env] += a + ae;
    }
  }

  if (Model().pair_heterosis) {
    columns = {{"QTL_i", kLabelWidth, kQtlLabel}, {"QTL_j", kLabelWidth, kQtlLabel}};
    AddShares({"Hr(qq)", "Hr(qqe1)", "Hr(qqe2)"}, kEffect, columns);
    const Table pairs = ReadTable(lines_, LineAt(lines_, "_epistasis_heterosis") + 1, columns, "");
    const Table pair_effects = PairEffects();
    ASSERT_EQ(pairs.rows.size(), pair_effects.rows.size());
    // A pair's genotypic value with both loci of one genotype (coefficients x and z at each):
    // AA x x + AD x z + DA z x + DD z z.
    struct PairEffect {
      double aa, ad, da, dd;
      double Value(double x, double z) const {
        return aa * x * x + ad * x * z + da * z * x + dd * z * z;
      }
      double MidParent() const {
        return Value(0.0, 0.5) - (Value(1.0, -0.5) + Value(-1.0, -0.5)) / 2;
      }
    };
    for (std::size_t r = 0; r < pairs.rows.size(); ++r) {
      const auto& row = pairs.rows[r];
      const auto& effect = pair_effects.rows[r];
      ASSERT_EQ(row[0] + " x " + row[1], effect[0] + " x " + effect[4]);
      const PairEffect general = {
          pair_effects.Significant(effect, "AA"), pair_effects.Significant(effect, "AD"),
          pair_effects.Significant(effect, "DA"), pair_effects.Significant(effect, "DD")};
      EXPECT_NEAR(pairs.Value(row, "Hr(qq)"), general.MidParent(), 1.5e-4);
      for (int env = 0; env < 2; ++env) {
        const std::string e = std::to_string(env + 1);
        const PairEffect in_env = {general.aa + pair_effects.Significant(effect, "AAE" + e),
                                   general.ad + pair_effects.Significant(effect, "ADE" + e),
                                   general.da + pair_effects.Significant(effect, "DAE" + e),
                                   general.dd + pair_effects.Significant(effect, "DDE" + e)};
        EXPECT_NEAR(pairs.Value(row, "Hr(qqe" + e + ")"), in_env.MidParent() - general.MidParent(),
                    3e-4);
        const double pair = pairs.Value(row, "Hr(qq)") + pairs.Value(row, "Hr(qqe" + e + ")");
        mid_parent[env] += pair;
        gap[env] += (in_env.Value(1.0, -0.5) - in_env.Value(-1.0, -0.5)) / 2;
      }
    }
  } else {
    EXPECT_TRUE(Absent("_epistasis_heterosis"));
  }
  for (int env = 0; env < 2; ++env) {
    const std::string e = "e" + std::to_string(env + 1);
    EXPECT_NEAR(trait.Value(trait.rows[0], e), mid_parent[env], 5e-4) << e;
    // F1 - max(P1, P2) = F1 - (P1 + P2)/2 - |P1 - P2|/2. The parents differ by 2a at a QTL and
    // by -AD - DA at a pair.
    const double better = trait.Value(trait.rows[1], e);
    EXPECT_LE(better, trait.Value(trait.rows[0], e) + 1e-4) << e;
    EXPECT_NEAR(better, mid_parent[env] - std::fabs(gap[env]), 1e-3) << e;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, EnvironmentModelRuns,
    ::testing::Values(ModelCase{"bc1_epi_env_I_GE", &kBc1EpiEnv, {}, &kI_GE},
                      ModelCase{"f2_epi_env_D_IF_GE", &kF2EpiEnv, {}, &kD_IF_GE},
                      ModelCase{"f2_epi_env_D_I_GE", &kF2EpiEnv, {"--no-high-order"}, &kD_I_GE},
                      ModelCase{"f2_epi_env_D_GE", &kF2EpiEnv, {"--no-epistasis"}, &kD_GE},
                      ModelCase{"f2_env_D_GE", &kF2Env, {"--no-epistasis"}, &kD_GE}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.label); });

// The section keywords of a result file and the headings of its tables.
std::vector<std::string> Headings(const std::string& result) {
  const std::vector<std::string> lines = Lines(result);
  const std::vector<std::string> tables = {
      "_heterosis",           "_QTL_effect",       "_QTL_heritability",
      "_QTL_heterosis",       "_epistasis_effect", "_epistasis_heritability",
      "_epistasis_heterosis", "_genotype_value",   "_superior_genotype"};
  std::vector<std::string> headings;
  for (std::size_t i = 0; i + 3 < lines.size(); ++i) {
    if (lines[i].rfind('_', 0) != 0) continue;
    const std::string keyword = lines[i].substr(0, lines[i].find_first_of(" \t"));
    headings.push_back(keyword);
    if (std::find(tables.begin(), tables.end(), keyword) != tables.end()) {
      headings.push_back(lines[i + 1]);
    }
    if (keyword == "_variance_components") {
      headings.push_back(lines[i + 1]);
      headings.push_back(lines[i + 3]);
    }
  }
  return headings;
}

// The jackknife estimates the effects in place of the Gibbs sampler: the same sections and
// tables.
TEST_F(EnvironmentRuns, JackknifeWritesTheSectionsOfTheGibbsSampler) {
  const Outcome& gibbs = Mapped("f2_epi_env", "own", {});
  ASSERT_EQ(gibbs.status, 0) << gibbs.err;
  const Outcome& jackknife = Mapped("f2_epi_env", "own", {"--gibbs", "0"});
  ASSERT_EQ(jackknife.status, 0) << jackknife.err;
  const std::vector<std::string> headings = Headings(gibbs.result);
  EXPECT_NE(std::find(headings.begin(), headings.end(), "_epistasis_heterosis"), headings.end());
  EXPECT_EQ(Headings(jackknife.result), headings);
}

class EnvironmentExampleRuns : public EnvironmentRuns,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(EnvironmentExampleRuns, OneThreadGivesTheSameBytes) {
  const Outcome& all_cores = Mapped(GetParam(), "own", {});
  ASSERT_EQ(all_cores.status, 0) << all_cores.err;
  const Outcome& one = Mapped(GetParam(), "own", {"--threads", "1"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(WithoutTimeLine(one.result), WithoutTimeLine(all_cores.result));
}

// The QTL Cartographer and MapMaker/QTL files hold each environment as a trait of its own, so
// their runs map two traits, alike in both dialects.
TEST_P(EnvironmentExampleRuns, OtherDialectsMapAnEnvironmentPerTrait) {
  const Outcome& qtlcart = Mapped(GetParam(), "qtlcart", {});
  ASSERT_EQ(qtlcart.status, 0) << qtlcart.err;
  const Outcome& mapmaker = Mapped(GetParam(), "mapmaker", {});
  ASSERT_EQ(mapmaker.status, 0) << mapmaker.err;
  const std::vector<std::string> lines = Lines(qtlcart.result);
  std::vector<std::string> traits;
  for (const std::string& line : lines) {
    if (line.rfind("_trait ", 0) == 0) traits.push_back(line);
  }
  EXPECT_EQ(traits, (std::vector<std::string>{"_trait 1 trait1_Env_E1", "_trait 2 trait1_Env_E2"}));
  EXPECT_EQ(WithoutTimeLine(mapmaker.result), WithoutTimeLine(qtlcart.result));
}

INSTANTIATE_TEST_SUITE_P(Examples, EnvironmentExampleRuns,
                         ::testing::Values("bc1_epi_env", "f2_epi_env"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
