// The individual-value step every model family runs: the values and contributions of a design
// of two QTL with A and D and one pair against values worked out by hand, the order in which a
// value sums its terms, the ranking with its tie runs, and the text with the family's labels
// and its tables per environment.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "record/individual_values.h"

namespace {

std::string Cell(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A row of the text: the entry (12 wide), then the cells 15 wide.
std::string Row(const std::string& entry, const std::vector<std::string>& cells) {
  std::string line = Cell(entry, 12);
  for (const std::string& cell : cells) line += Cell(cell, 15);
  return line + "\n";
}

// Four records; QTL 1 at interval 1 and QTL 2 at interval 2, with their additive (x) and
// dominance (z) coefficients per record; the pair joins the two QTL.
const std::map<int, dvector> kAdditive = {{1, {1.0, -1.0, 0.0, 1.0}}, {2, {1.0, 1.0, -1.0, 0.0}}};
const std::map<int, dvector> kDominance = {{1, {-0.5, -0.5, 0.5, -0.5}},
                                           {2, {-0.5, -0.5, -0.5, 0.5}}};

class IndividualValueStep : public ::testing::Test {
 protected:
  IndividualValueStep() {
    qtl_ = {Locus{0, 1, 2.0}, Locus{0, 2, 4.0}};
    pairs_ = {LocusPair{qtl_[0], qtl_[1]}};
    design_.qtl = qtl_;
    design_.pairs = pairs_;
    design_.additive = [](dvector& out, const Locus& locus) { out = kAdditive.at(locus.interval); };
    design_.dominance = [](dvector& out, const Locus& locus) {
      out = kDominance.at(locus.interval);
    };
    design_.who = "Test::Values";
    layout_.precision = 4;
    layout_.width = 15;
    layout_.display_scale = 0.5;
    layout_.qtl_label = [](int interval) { return "X-" + std::to_string(interval); };
    layout_.locus_label = [](int interval) { return "c" + std::to_string(interval); };
  }

  // Prepares the general table of all four records and two environments: records 0 and 1 in
  // the first, 2 and 3 in the second.
  void Prepare() {
    IndGeno::PrepTables(values_, {"L1", "L2", "L3", "L4"}, 2, design_, [](int env, ivector& r) {
      r = env < 0 ? ivector{0, 1, 2, 3} : env == 0 ? ivector{0, 1} : ivector{2, 3};
    });
  }

  std::vector<Locus> qtl_;
  std::vector<LocusPair> pairs_;
  IndGeno::Design design_;
  IndGeno::Layout layout_;
  IndividualValues values_;
  const dvector none_;
};

// A = (0.5, -0.25), D = (0.25, 1), AA = 0.125, AD = 0.5, DA = -0.5, DD = 2, every product exact:
// record 0: QTL 1 0.5 - 0.125, QTL 2 -0.25 - 0.5, pair 0.125 - 0.25 + 0.25 + 0.5;
// record 1: -0.5 - 0.125, -0.25 - 0.5, -0.125 + 0.25 + 0.25 + 0.5;
// record 2: 0 + 0.125, 0.25 - 0.5, 0 + 0 + 0.25 - 0.5;
// record 3: 0.5 - 0.125, 0 + 0.5, 0 + 0.25 + 0 - 0.5.
TEST_F(IndividualValueStep, ValuesAndContributionsOfTwoQtlAndAPair) {
  Prepare();
  const dvector A = {0.5, -0.25}, D = {0.25, 1.0}, AA = {0.125}, AD = {0.5}, DA = {-0.5},
                DD = {2.0};
  IndGeno::Values(design_, {A, D, AA, AD, DA, DD, none_}, IndGeno::TableOf(values_, -1, "T"));
  EXPECT_EQ(values_.ind_qtl_part,
            (std::vector<dvector>{{0.375, -0.625, 0.125, 0.375}, {-0.75, -0.75, -0.25, 0.5}}));
  EXPECT_EQ(values_.ind_epi_part, (std::vector<dvector>{{0.625, 0.875, -0.25, -0.25}}));
  EXPECT_EQ(values_.ind_value, (dvector{0.25, -0.5, -0.375, 0.625}));
  EXPECT_TRUE(values_.ind_tri_part.empty());

  // Without AD, DA and DD the pair has AA only; without D the QTL have A only. Environment 2
  // holds records 2 and 3, its contributions in that order.
  IndGeno::Values(design_, {A, none_, AA, none_, none_, none_, none_},
                  IndGeno::TableOf(values_, 1, "T"));
  EXPECT_EQ(values_.ind_qtl_part_env[1], (std::vector<dvector>{{0.0, 0.5}, {0.25, 0.0}}));
  EXPECT_EQ(values_.ind_epi_part_env[1], (std::vector<dvector>{{0.0, 0.0}}));
  EXPECT_EQ(values_.ind_value_env[1], (dvector{0.25, 0.5}));
}

// Each QTL's share is summed before it enters the value: 1 + (2^-53 + 2^-53) = 1 + 2^-52,
// where adding the terms one by one would round twice back to 1.
TEST_F(IndividualValueStep, EachShareIsSummedBeforeTheValue) {
  const double tiny = std::ldexp(1.0, -53);
  design_.pairs = {};
  design_.additive = [](dvector& out, const Locus&) { out = {1.0}; };
  design_.dominance = [](dvector& out, const Locus&) { out = {0.5}; };
  IndGeno::PrepTables(values_, {"L1"}, 1, design_, [](int, ivector& r) { r = {0}; });
  const dvector A = {1.0, tiny}, D = {0.0, 2.0 * tiny};
  IndGeno::Values(design_, {A, D, none_, none_, none_, none_, none_},
                  IndGeno::TableOf(values_, -1, "T"));
  EXPECT_EQ(values_.ind_value, (dvector{1.0 + 2.0 * tiny}));
  EXPECT_EQ(values_.ind_qtl_part[1], (dvector{2.0 * tiny}));
}

TEST_F(IndividualValueStep, TripletsMultiplyThreeAdditiveCoefficients) {
  std::vector<LocusTriplet> triplets = {LocusTriplet{qtl_[0], qtl_[1], qtl_[0]}};
  design_.qtl = {};
  design_.pairs = {};
  design_.triplets = triplets;
  Prepare();
  IndGeno::Values(design_, {none_, none_, none_, none_, none_, none_, dvector{0.75}},
                  IndGeno::TableOf(values_, -1, "T"));
  // x1 x2 x1 = (1, -1, 0, 1) (1, 1, -1, 0) (1, -1, 0, 1) = (1, 1, 0, 0).
  EXPECT_EQ(values_.ind_tri_part, (std::vector<dvector>{{0.75, 0.75, 0.0, 0.0}}));
  EXPECT_EQ(values_.ind_value, (dvector{0.75, 0.75, 0.0, 0.0}));
}

TEST_F(IndividualValueStep, ShortEffectTablesAndTablesAreRefused) {
  Prepare();
  const dvector one = {0.5};
  try {
    IndGeno::Values(design_, {one, none_, none_, none_, none_, none_, none_},
                    IndGeno::TableOf(values_, -1, "T"));
    ADD_FAILURE() << "a table of one A for two QTL was taken";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "An effect table does not cover every locus! Test::Values");
  }
  try {
    IndGeno::TableOf(values_, 2, "Test::Table");
    ADD_FAILURE() << "a third environment was found";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "The individual values do not cover every environment! Test::Table");
  }
  try {
    IndGeno::FirstLoci(qtl_, 3, "Test::Loci");
    ADD_FAILURE() << "three of two loci were taken";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "The loci do not cover every term! Test::Loci");
  }
}

// Values 1, 1, 1, 0 of individuals A, B, A, C: the run of 1 keeps A (its first record) and B;
// the display order lists the run reversed, so that read from its end ties are in record order.
// Values within the tie tolerance of the highest of their run tie, and the run lists them in
// record order whatever their last digits.
TEST_F(IndividualValueStep, RankingKeepsEachIndividualOncePerTieRun) {
  struct Case {
    dvector values;
    std::vector<std::string> labels;
    dvector sorted;
    ivector records, display, selection;
    double tolerance = 0.0;
  };
  const std::vector<Case> cases = {
      {{1.0, 1.0, 1.0, 0.0},
       {"A", "B", "A", "C"},
       {0.0, 1.0, 1.0},
       {3, 0, 1},
       {0, 2, 1},
       {3, 0, 1}},
      // Two individuals with equal values both stay; equal values of different runs apart.
      {{2.0, 1.0, 2.0, 1.0, 3.0},
       {"I1", "I2", "I1", "I3", "I2"},
       {1.0, 1.0, 2.0, 3.0},
       {1, 3, 0, 4},
       {1, 0, 2, 3},
       {1, 3, 0, 4}},
      // Values within the tolerance form one run, which keeps A's first record.
      {{0.5, 0.5 + 0x1p-53, 0.25}, {"A", "A", "B"}, {0.25, 0.5}, {2, 0}, {0, 1}, {2, 0}, 1e-12},
      // The run of B (0.5) and A (0.5 + 1e-12) lists A first, its record coming first.
      {{0.5 + 1e-12, 0.5, 0.25},
       {"A", "B", "C"},
       {0.25, 0.5 + 1e-12, 0.5},
       {2, 0, 1},
       {0, 2, 1},
       {2, 0, 1},
       1e-10},
      // The same values a thousand times apart in units, with the tolerance in the same units.
      {{500.0 + 1e-9, 500.0, 250.0},
       {"A", "B", "C"},
       {250.0, 500.0 + 1e-9, 500.0},
       {2, 0, 1},
       {0, 2, 1},
       {2, 0, 1},
       1e-7},
      // A run is measured from its highest value: 0.5 - 2e-10 is outside the run of 0.5 and
      // 0.5 - 1e-10 (1e-10 apart from the latter alone), so A's two records stay apart.
      {{0.5 - 2e-10, 0.5, 0.5 - 1e-10},
       {"A", "B", "A"},
       {0.5 - 2e-10, 0.5, 0.5 - 1e-10},
       {0, 1, 2},
       {0, 2, 1},
       {0, 1, 2},
       1.5e-10},
      // Without a tolerance only equal values tie.
      {{0.5, 0.5 + 0x1p-53}, {"A", "A"}, {0.5, 0.5 + 0x1p-53}, {0, 1}, {0, 1}, {0, 1}},
      {{}, {}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    dvector values = c.values;
    std::vector<ivector> records(1);
    for (std::size_t r = 0; r < values.size(); ++r) records[0].push_back(static_cast<int>(r));
    IndGeno::Sort(values, records, c.labels, c.tolerance);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(values, c.sorted);
    EXPECT_EQ(records[IndGeno::kRecords], c.records);
    EXPECT_EQ(records[IndGeno::kDisplay], c.display);
    EXPECT_EQ(records[IndGeno::kSelection], c.selection);
  }
}

// The tie tolerance is a fixed share of the standard deviation of the trait's values: it follows
// the trait's units and ignores the trait's origin.
TEST_F(IndividualValueStep, TieToleranceFollowsTheSpreadOfTheTrait) {
  const double sd = std::sqrt(5.0 / 3.0);  // of 1, 2, 3, 4
  EXPECT_NEAR(IndGeno::TieTolerance({1.0, 2.0, 3.0, 4.0}), 1e-10 * sd, 1e-24);
  EXPECT_NEAR(IndGeno::TieTolerance({1e8, 2e8, 3e8, 4e8}), 1e-2 * sd, 1e-16);
  EXPECT_NEAR(IndGeno::TieTolerance({1e6 + 1.0, 1e6 + 2.0, 1e6 + 3.0, 1e6 + 4.0}), 1e-10 * sd,
              1e-22);
  EXPECT_EQ(IndGeno::TieTolerance({5.0}), 0.0);
  EXPECT_EQ(IndGeno::TieTolerance({}), 0.0);
}

// The whole text of the hand-worked design with display scale 0.5 (two of four shown), the
// family's QTL and locus labels, and the two environments: record 0 and 1 with A = (1, 0) only,
// records 2 and 3 with A = (0.5, -0.25) and AA = 0.125.
TEST_F(IndividualValueStep, TextWithLabelsAndEnvironments) {
  Prepare();
  const dvector A = {0.5, -0.25}, D = {0.25, 1.0}, AA = {0.125}, AD = {0.5}, DA = {-0.5},
                DD = {2.0};
  IndGeno::Values(design_, {A, D, AA, AD, DA, DD, none_}, IndGeno::TableOf(values_, -1, "T"));
  IndGeno::Sort(values_.ind_value, values_.ind_records, values_.ind_label, 0.0);
  const dvector A1 = {1.0, 0.0}, AA1 = {0.0};
  IndGeno::Values(design_, {A1, none_, AA1, none_, none_, none_, none_},
                  IndGeno::TableOf(values_, 0, "T"));
  IndGeno::Sort(values_.ind_value_env[0], values_.ind_records_env[0], values_.ind_label, 0.0);
  IndGeno::Values(design_, {A, none_, AA, none_, none_, none_, none_},
                  IndGeno::TableOf(values_, 1, "T"));
  IndGeno::Sort(values_.ind_value_env[1], values_.ind_records_env[1], values_.ind_label, 0.0);

  auto heading = [](const std::string& value) {
    return Row("Entry", {value, "X-1", "X-2", "c1^c2"});
  };
  const std::string general = "_individual_genotype_value\n\n_general\n_for_50%_highest_value\n" +
                              heading("G") + Row("L4", {"0.6250", "0.3750", "0.5000", "-0.2500"}) +
                              Row("L1", {"0.2500", "0.3750", "-0.7500", "0.6250"}) +
                              "\n_for_50%_lowest_value\n" + heading("G") +
                              Row("L2", {"-0.5000", "-0.6250", "-0.7500", "0.8750"}) +
                              Row("L3", {"-0.3750", "0.1250", "-0.2500", "-0.2500"});
  const std::string env1 = "\n\n_environment_1\n_for_50%_highest_value\n" + heading("G+GE1") +
                           Row("L1", {"1.0000", "1.0000", "0.0000", "0.0000"}) +
                           Row("L2", {"-1.0000", "-1.0000", "0.0000", "0.0000"}) +
                           "\n_for_50%_lowest_value\n" + heading("G+GE1") +
                           Row("L2", {"-1.0000", "-1.0000", "0.0000", "0.0000"}) +
                           Row("L1", {"1.0000", "1.0000", "0.0000", "0.0000"});
  const std::string env2 = "\n\n_environment_2\n_for_50%_highest_value\n" + heading("G+GE2") +
                           Row("L4", {"0.5000", "0.5000", "0.0000", "0.0000"}) +
                           Row("L3", {"0.2500", "0.0000", "0.2500", "0.0000"}) +
                           "\n_for_50%_lowest_value\n" + heading("G+GE2") +
                           Row("L3", {"0.2500", "0.0000", "0.2500", "0.0000"}) +
                           Row("L4", {"0.5000", "0.5000", "0.0000", "0.0000"});
  EXPECT_EQ(IndGeno::TraitText(design_, layout_, values_, 2), general + env1 + env2);
  // One environment, or values not computed per environment: the general tables only.
  EXPECT_EQ(IndGeno::TraitText(design_, layout_, values_, 1), general);
  values_.by_env = false;
  EXPECT_EQ(IndGeno::TraitText(design_, layout_, values_, 2), general);
}

// Ties at the top read in record order; at the bottom in reverse record order, or in record
// order where the family's layout says so. A share of 0.75 of three entries shows two.
TEST_F(IndividualValueStep, TiesAmongTheLowestFollowTheLayout) {
  design_.qtl = std::span<const Locus>(qtl_).first(1);
  design_.pairs = {};
  design_.additive = [](dvector& out, const Locus&) { out = {1.0, 1.0, 1.0, 0.0}; };
  IndGeno::PrepTables(values_, {"A", "B", "A", "C"}, 1, design_, [](int, ivector& r) {
    r = {0, 1, 2, 3};
  });
  IndGeno::Values(design_, {dvector{2.0}, none_, none_, none_, none_, none_, none_},
                  IndGeno::TableOf(values_, -1, "T"));
  IndGeno::Sort(values_.ind_value, values_.ind_records, values_.ind_label, 0.0);
  layout_.display_scale = 1.0;
  const std::string head = "_individual_genotype_value\n\n_general\n_for_100%_highest_value\n" +
                           Row("Entry", {"G", "X-1"}) + Row("A", {"2.0000", "2.0000"}) +
                           Row("B", {"2.0000", "2.0000"}) + Row("C", {"0.0000", "0.0000"}) +
                           "\n_for_100%_lowest_value\n" + Row("Entry", {"G", "X-1"}) +
                           Row("C", {"0.0000", "0.0000"});
  EXPECT_EQ(IndGeno::TraitText(design_, layout_, values_, 1),
            head + Row("B", {"2.0000", "2.0000"}) + Row("A", {"2.0000", "2.0000"}));
  layout_.lowest_in_record_order = true;
  EXPECT_EQ(IndGeno::TraitText(design_, layout_, values_, 1),
            head + Row("A", {"2.0000", "2.0000"}) + Row("B", {"2.0000", "2.0000"}));
  // A share of 0.3 of three entries is cut to none: headings only.
  layout_.display_scale = 0.3;
  EXPECT_EQ(IndGeno::TraitText(design_, layout_, values_, 1),
            "_individual_genotype_value\n\n_general\n_for_30%_highest_value\n" +
                Row("Entry", {"G", "X-1"}) + "\n_for_30%_lowest_value\n" +
                Row("Entry", {"G", "X-1"}));
}

// Values 1, 2, 2, 2, 2, 3 of individuals P, Q, R, S, T, U with a share of 0.5 (three rows a
// table): the run of 2 straddles the cut. Read through the display order the two tables split
// the run, Q and R among the highest and T and S among the lowest, so every individual is in
// exactly one. Listed in record order from either end, each table takes the first-named tied
// individuals: Q and R are in both and S and T in neither.
TEST_F(IndividualValueStep, TieRunAcrossTheCutOfTheShare) {
  design_.qtl = std::span<const Locus>(qtl_).first(1);
  design_.pairs = {};
  design_.additive = [](dvector& out, const Locus&) { out = {1.0, 2.0, 2.0, 2.0, 2.0, 3.0}; };
  IndGeno::PrepTables(values_, {"P", "Q", "R", "S", "T", "U"}, 1, design_,
                      [](int, ivector& r) { r = {0, 1, 2, 3, 4, 5}; });
  IndGeno::Values(design_, {dvector{1.0}, none_, none_, none_, none_, none_, none_},
                  IndGeno::TableOf(values_, -1, "T"));
  IndGeno::Sort(values_.ind_value, values_.ind_records, values_.ind_label, 0.0);
  auto row = [](const std::string& entry, const std::string& value) {
    return Row(entry, {value, value});
  };
  const std::string highest = "_individual_genotype_value\n\n_general\n_for_50%_highest_value\n" +
                              Row("Entry", {"G", "X-1"}) + row("U", "3.0000") + row("Q", "2.0000") +
                              row("R", "2.0000") + "\n_for_50%_lowest_value\n" +
                              Row("Entry", {"G", "X-1"}) + row("P", "1.0000");
  EXPECT_EQ(IndGeno::TraitText(design_, layout_, values_, 1),
            highest + row("T", "2.0000") + row("S", "2.0000"));
  layout_.lowest_in_record_order = true;
  EXPECT_EQ(IndGeno::TraitText(design_, layout_, values_, 1),
            highest + row("Q", "2.0000") + row("R", "2.0000"));
}

}  // namespace
