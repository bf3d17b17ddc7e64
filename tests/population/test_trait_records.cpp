// Tests of the trait record queries, the merging of replicates, the lists of missing values
// and the permutation orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "formats/data_files.h"
#include "population_test_util.h"
#include "settings/analysis_settings.h"

namespace {

using Strings = std::vector<std::string>;
using Lists = std::vector<std::vector<int>>;

class TraitRecords : public testing::Test {
 protected:
  AnalysisSettings settings;
};

// Reads the map fixture and a doubled-haploid data file with environment and replicate columns,
// then checks the merged cells against the raw records and every query of both.
TEST_F(TraitRecords, MergesReplicatesIntoCellMeans) {
  TestPopulation pop(0, 0, {-1});
  ReadFiles(pop, Fixture("one_chromosome.map"), Fixture("dh_replicates_environments.txt"),
            settings);
  EXPECT_EQ(pop._env_names, Strings({"E1", "E2"}));
  EXPECT_EQ(pop._rep_names, Strings({"r1", "r2", "r3"}));
  EXPECT_EQ(pop.EnvNum(), 2);
  EXPECT_EQ(pop.RepNum(), 3);
  // Cells ordered by individual, then environment; (I2, E1) merges three replicates.
  EXPECT_EQ(pop._obs_num, 3);
  EXPECT_EQ(pop._ind_labels, Strings({"I1", "I2", "I2"}));
  EXPECT_EQ(pop._env_labels, Strings({"E2", "E1", "E2"}));
  // Trait 1 of I2 in E1 has replicates 1, 2 and 2, so its cell is (1 + 2 + 2) / 3 = 5 / 3, stored
  // as the text 1.6666666666666667; the other two cells have no trait 1 value and stay ".".
  EXPECT_EQ(pop._trait_vals,
            std::vector<Strings>({{"5", "10.5", "7"}, {".", "1.6666666666666667", "."}}));
  // _miss_obs lists, per trait, the merged cells with a missing value: trait 1 lacks cells 0 and
  // 2.
  EXPECT_EQ(pop._miss_obs, Lists({{}, {0, 2}}));
  // _ind_index holds, per trait, the position in the individual names of each non-missing cell's
  // individual: I1 is 0 and I2 is 1, so trait 1 keeps only {1}.
  EXPECT_EQ(pop._ind_index, Lists({{0, 1, 1}, {1}}));
  // The raw records stay as read.
  EXPECT_EQ(pop._obs_num_raw, 6);
  // Only the first column is upper-cased: the individual labels behind the environment
  // and replication columns keep their case.
  EXPECT_EQ(pop._ind_labels_raw, Strings({"i2", "i1", "i2", "i2", "i1", "i2"}));
  EXPECT_EQ(pop._env_labels_raw, Strings({"E1", "E2", "E2", "E1", "E2", "E1"}));
  EXPECT_EQ(pop._rep_labels, Strings({"r1", "r1", "r1", "r2", "r2", "r3"}));
  // Raw missing lists index the six raw records, not the merged cells.
  EXPECT_EQ(pop._miss_obs_raw, Lists({{4, 5}, {1, 2, 4}}));

  std::vector<double> values;
  // Merged queries return non-missing cells only; raw queries return non-missing raw records, here
  // records 0, 3 and 5 of trait 1, all of i2 in E1 with replicates r1, r2 and r3.
  pop.TraitVal(1, values);
  ASSERT_EQ(values.size(), 1u);
  // Exact equality: the stored 17-digit text reads back as the same double as 5.0 / 3.0.
  EXPECT_EQ(values[0], 5.0 / 3.0);
  pop.TraitValRaw(1, values);
  EXPECT_EQ(values, std::vector<double>({1, 2, 2}));
  EXPECT_EQ(pop.EnvLabel(1), Strings({"E1"}));
  // Trait 0 misses raw records 4 and 5, so the raw environment labels come from records 0 to 3.
  EXPECT_EQ(pop.EnvLabelRaw(0), Strings({"E1", "E2", "E2", "E1"}));
  EXPECT_EQ(pop.IndLabelRaw(1), Strings({"i2", "i2", "i2"}));
  EXPECT_EQ(pop.RepLabelRaw(1), Strings({"r1", "r2", "r3"}));
  Strings labels;
  // Population labels come one per non-missing entry: one merged cell of trait 1, four raw records
  // of trait 0.
  pop.PopLabel(1, labels);
  EXPECT_EQ(labels, Strings({"DH"}));
  pop.PopLabelRaw(0, labels);
  EXPECT_EQ(labels, Strings(4, "DH"));
  EXPECT_EQ(pop.MissObs(1), std::vector<int>({0, 2}));
  EXPECT_EQ(pop.EnvNames(), Strings({"E1", "E2"}));
  // EnvLabelAll gives the labels of all merged cells, whether their values are missing or not.
  EXPECT_EQ(pop.EnvLabelAll(), Strings({"E2", "E1", "E2"}));
}

// A population of genotyped individuals I1 .. I3 with one trait, filled directly.
TestPopulation Records(const Strings& individuals, const Strings& values, int pop_type = 0) {
  TestPopulation pop(0, pop_type, {0});
  pop._ind_names = {"I1", "I2", "I3"};
  pop._trait_num = 1;
  // Merged and raw copies start equal, so MergeReps has raw records to average and the tests can
  // check that the raw copy is left as given.
  pop._obs_num = pop._obs_num_raw = static_cast<int>(individuals.size());
  pop._ind_labels = pop._ind_labels_raw = individuals;
  // One trait: the value list is the single row of both value tables.
  pop._trait_vals = pop._trait_vals_raw = {values};
  return pop;
}

// Missing values are left out of a mean and a cell with none stays "."; in the last case i1
// matches I1, is written back upper-cased, and cells follow the order of the individual names, so
// I1 (2) comes before I3 ((1 + 3) / 2 = 2).
TEST_F(TraitRecords, MergeOfCellsWithoutEnvironments) {
  const struct {
    Strings individuals, values;
    Strings merged_individuals, merged_values;
  } cases[] = {
      {{"I1", "I1"}, {"10", "11"}, {"I1"}, {"10.5"}},
      {{"I1", "I1"}, {".", "11"}, {"I1"}, {"11"}},
      {{"I1", "I1"}, {".", "."}, {"I1"}, {"."}},
      {{"I2", "I2", "I2"}, {"1", "2", "2"}, {"I2"}, {"1.6666666666666667"}},
      {{"I2", "I2"}, {"12.345678", "12.345678"}, {"I2"}, {"12.345678"}},
      {{"I2", "I2"}, {"1234.5678", "1234.5679"}, {"I2"}, {"1234.56785"}},
      {{"I2", "I2"}, {"1000001234.5678", "1000001234.5678"}, {"I2"}, {"1000001234.5678"}},
      {{"I2", "I2"}, {"1e-10", "3e-10"}, {"I2"}, {"2e-10"}},
      {{"I3", "i1", "I3"}, {"1", "2", "3"}, {"I1", "I3"}, {"2", "2"}},
  };
  for (const auto& c : cases) {
    TestPopulation pop = Records(c.individuals, c.values);
    pop.MergeReps();
    EXPECT_EQ(pop._ind_labels, c.merged_individuals);
    EXPECT_EQ(pop._trait_vals, std::vector<Strings>({c.merged_values}));
    EXPECT_EQ(pop._obs_num, static_cast<int>(c.merged_values.size()));
    // Merging leaves the raw values untouched.
    EXPECT_EQ(pop._trait_vals_raw, std::vector<Strings>({c.values}));
  }
}

// The mean of a cell is the double that the sum of its values divided by their count gives, not
// a rounded text of it: the merged value reads back as that double whatever the trait's units.
TEST_F(TraitRecords, MergedMeansReadBackAsTheMeanItself) {
  // Three triples at seven scales; each value is written with %.17g so that its text parses back
  // to exactly the double it came from.
  for (double scale : {1e-10, 1e-3, 1.0, 1e3, 1e6, 1e10, 1e15}) {
    for (const auto& [a, b, c] : {std::array<double, 3>{1234.5678, 1234.5679, 1234.5671},
                                  std::array<double, 3>{-0.1, 0.7, 2.0 / 3.0},
                                  std::array<double, 3>{1e6 + 0.123456789, 1e6, 1e6 - 1e-9}}) {
      Strings values;
      for (double v : {a * scale, b * scale, c * scale}) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v);
        values.push_back(text);
      }
      TestPopulation pop = Records({"I1", "I1", "I1"}, values);
      pop.MergeReps();
      pop.RemoveMissObs();
      // The expected mean adds the parsed values left to right and divides by 3; EXPECT_EQ then
      // demands that exact double, not a rounding of it.
      const double expected =
          (std::strtod(values[0].c_str(), nullptr) + std::strtod(values[1].c_str(), nullptr) +
           std::strtod(values[2].c_str(), nullptr)) /
          3;
      std::vector<double> merged;
      pop.TraitVal(0, merged);
      ASSERT_EQ(merged.size(), 1u);
      EXPECT_EQ(merged[0], expected) << values[0] << " " << values[1] << " " << values[2];
    }
  }
}

// Population type 9: the two S2xS1 records merge to (1 + 2) / 2 = 1.5, and the cells come out in
// label order, S1xS3 before S2xS1, not in order of first appearance.
TEST_F(TraitRecords, MergeOfRixRecordsSortsTheLabels) {
  TestPopulation pop = Records({"S2xS1", "S1xS3", "S2xS1"}, {"1", "4", "2"}, 9);
  pop.MergeReps();
  EXPECT_EQ(pop._ind_labels, Strings({"S1xS3", "S2xS1"}));
  EXPECT_EQ(pop._trait_vals, std::vector<Strings>({{"4", "1.5"}}));
}

// Cells are formed per individual and environment: I1 in E2 is 2, I2 in E1 averages records 0 and
// 3 to (1 + 4) / 2 = 2.5, and I2 in E2 is 3.
TEST_F(TraitRecords, MergeWithEnvironments) {
  TestPopulation pop = Records({"I2", "I1", "I2", "I2"}, {"1", "2", "3", "4"});
  pop._has_env = true;
  pop._env_names = {"E1", "E2"};
  pop._env_labels = pop._env_labels_raw = {"E1", "E2", "E2", "E1"};
  pop.MergeReps();
  EXPECT_EQ(pop._ind_labels, Strings({"I1", "I2", "I2"}));
  EXPECT_EQ(pop._env_labels, Strings({"E2", "E1", "E2"}));
  EXPECT_EQ(pop._trait_vals, std::vector<Strings>({{"2", "2.5", "3"}}));
}

// An individual absent from the names stops both the merge and the missing-value pass with the
// same message; each call gets its own population.
TEST_F(TraitRecords, UnknownIndividualIsAnError) {
  TestPopulation merged = Records({"I1", "IND9"}, {"1", "2"});
  EXPECT_EQ(ErrorText([&] { merged.MergeReps(); }), "No predefined ind. IND9 in data file!");
  TestPopulation listed = Records({"I1", "IND9"}, {"1", "2"});
  EXPECT_EQ(ErrorText([&] { listed.RemoveMissObs(); }), "No predefined ind. IND9 in data file!");
}

TEST_F(TraitRecords, MissingValuesAndQueries) {
  // ".5" parses as 0.5, "." marks a missing value, and i3 matches I3 at index 2, so non-missing
  // records 0 and 2 map to individuals 2 and 1.
  TestPopulation pop = Records({"i3", "I1", "I2", "I1"}, {".5", ".", "7", "."});
  pop.RemoveMissObs();
  EXPECT_EQ(pop._miss_obs, Lists({{1, 3}}));
  EXPECT_EQ(pop._miss_obs_raw, Lists({{1, 3}}));
  EXPECT_EQ(pop._ind_index, Lists({{2, 1}}));
  // The 99 shows that TraitVal replaces the vector's content instead of appending to it.
  std::vector<double> values = {99};
  pop.TraitVal(0, values);
  EXPECT_EQ(values, std::vector<double>({0.5, 7}));
  // IndLabel keeps each record's label as written, lower-case i3 included.
  EXPECT_EQ(pop.IndLabel(0), Strings({"i3", "I2"}));
  // Records without environment or replication labels give no labels.
  EXPECT_TRUE(pop.EnvLabel(0).empty());
  EXPECT_TRUE(pop.RepLabel(0).empty());

  // A trait whose values are all missing yields an empty result.
  TestPopulation empty = Records({"I1", "I2"}, {".", "."});
  empty.RemoveMissObs();
  empty.TraitVal(0, values);
  EXPECT_TRUE(values.empty());
}

// With the raw tables cleared, raw queries answer from the merged data: records 0 and 2 are
// non-missing, giving values 1 and 3 and labels I1 and I3.
TEST_F(TraitRecords, RawQueriesOfDataWithoutRawRecords) {
  TestPopulation pop = Records({"I1", "I2", "I3"}, {"1", ".", "3"});
  pop.RemoveMissObs();
  pop._trait_vals_raw.clear();
  pop._ind_labels_raw.clear();
  pop._obs_num_raw = 0;
  pop._miss_obs_raw.clear();
  std::vector<double> values;
  pop.TraitValRaw(0, values);
  EXPECT_EQ(values, std::vector<double>({1, 3}));
  EXPECT_EQ(pop.IndLabelRaw(0), Strings({"I1", "I3"}));
  Strings labels;
  pop.PopLabelRaw(0, labels);
  EXPECT_EQ(labels.size(), 2u);
}

TEST_F(TraitRecords, RecordsLackingMarkerGenotypes) {
  TestPopulation pop = Records({"I1", "I2", "I3", "I1"}, {"1", "2", ".", "4"});
  pop._chr_num = 2;
  pop._mk_num = {2, 2};
  pop._total_mk = 4;
  // Genotypes are indexed by chromosome, individual and marker; results index the non-missing
  // records 0 = I1, 1 = I2 and 2 = I1, since I3's record is missing.
  pop._genotypes = {{{'1', '2'}, {'.', '1'}, {'1', '1'}}, {{'1', '.'}, {'1', '1'}, {'2', '2'}}};
  pop.RemoveMissObs();
  EXPECT_TRUE(pop.MissGenoObs(0, {}).empty());
  // Markers count from 1 across chromosomes: marker 1 (first of the first chromosome) is missing
  // only for I2, giving record 1; marker 4 (second of the second) is missing for I1, adding
  // records 0 and 2, sorted whatever the marker order; markers 2 and 3 are present for all.
  EXPECT_EQ(pop.MissGenoObs(0, {1}), std::vector<int>({1}));
  EXPECT_EQ(pop.MissGenoObs(0, {4, 1}), std::vector<int>({0, 1, 2}));
  EXPECT_TRUE(pop.MissGenoObs(0, {2, 3}).empty());
}

// True when order holds each of 0 to m - 1 exactly once; sorting a copy keeps the caller's order.
bool IsPermutation(std::vector<int> order, int m) {
  std::sort(order.begin(), order.end());
  for (int k = 0; k < m; ++k) {
    if (order[k] != k) return false;
  }
  return static_cast<int>(order.size()) == m;
}

// Twelve records with two missing give permutations of the ten working records 0 to 9.
TEST_F(TraitRecords, PermutationOrdersFromTheFixedSeed) {
  // Ten non-missing records among twelve.
  Strings individuals(12, "I1");
  Strings values = {"1", ".", "2", "3", "4", "5", ".", "6", "7", "8", "9", "10"};
  TestPopulation pop = Records(individuals, values);
  pop.RemoveMissObs();
  // A single environment puts every record in one group, so the whole order is shuffled.
  pop._env_num = 1;
  Lists orders;
  pop.GenertPermuSeq(0, orders, 2);
  EXPECT_EQ(orders, Lists({{2, 5, 6, 8, 7, 0, 3, 1, 9, 4}, {5, 4, 0, 2, 6, 9, 8, 7, 1, 3}}));
  Lists again;
  // A second call repeating the same two orders shows each call draws from the fixed seed alike.
  pop.GenertPermuSeq(0, again, 2);
  EXPECT_EQ(again, orders);
  // A count of zero leaves the output empty, dropping the orders it held.
  pop.GenertPermuSeq(0, orders, 0);
  EXPECT_TRUE(orders.empty());
}

TEST_F(TraitRecords, PermutationsStayWithinEnvironments) {
  TestPopulation pop(0, 0, {-1});
  ReadFiles(pop, Fixture("one_chromosome.map"), Fixture("dh_replicates_environments.txt"),
            settings);
  // Trait 0 has three working records: (I1, E2), (I2, E1), (I2, E2).
  Lists orders;
  pop.GenertPermuSeq(0, orders, 50);
  ASSERT_EQ(orders.size(), 50u);
  bool moved = false;
  for (const std::vector<int>& order : orders) {
    ASSERT_TRUE(IsPermutation(order, 3));
    // Record 1 is alone in E1, so it never moves; records 0 and 2, both in E2, may swap, and moved
    // checks that at least one of the 50 orders swaps them.
    EXPECT_EQ(order[1], 1);  // the only record of E1
    moved = moved || order[0] != 0;
  }
  EXPECT_TRUE(moved);
  // Trait 1 has no record in E2: its environment group is empty.
  EXPECT_EQ(ErrorText([&] { pop.GenertPermuSeq(1, orders, 1); }),
            "The size of vector to be shuffled should not be empty! MatFunc::ShuffleVec");
}

}  // namespace
