// The sexed grouping of an F2 without crossing-over in one sex: its two-point tables against
// the formulas, the 1 : 1 test of sex linkage, the sex-linked estimates and the grouping of a
// small fixture, and the class picked for sexed data.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "linkage/linkage_bc.h"
#include "linkage/nocross_linkage.h"
#include "linkage_test_util.h"
#include "numerics/error.h"
#include "tools/sim_cross.h"
#include "tools/sim_sexed_linkage.h"

namespace {

using linkage_test::GroupIntoChromosomes;
using linkage_test::ReadWhole;
using linkage_test::Repeat;
using linkage_test::Scratch;
using linkage_test::SetRows;

void ExpectRow(const PairTable& table, int pair_case, const std::vector<double>& expected) {
  for (int k = 0; k < kMaxPairClasses; ++k) {
    const double want = k < static_cast<int>(expected.size()) ? expected[k] : 0.0;
    EXPECT_NEAR(table[pair_case][k], want, 1e-15) << "case " << pair_case << " class " << k;
  }
}

TEST(NocrossTables, CommonTablesOfTheAutosomalMarkers) {
  Nocrosslinkage_F2 model;
  MarkerShares shares;
  model.init_prob_table(shares);
  EXPECT_EQ(shares.codominant, (std::array<double, 3>{0.25, 0.5, 0.25}));
  EXPECT_EQ(shares.p1_dominant, (std::array<double, 2>{0.75, 0.25}));
  EXPECT_EQ(shares.p2_dominant, (std::array<double, 2>{0.75, 0.25}));
  TwoPointTables t;
  model.set_prob_table(0.1, t);
  ExpectRow(t.prob, 0, {0.225, 0.025, 0, 0.025, 0.45, 0.025, 0, 0.025, 0.225});
  ExpectRow(t.recomb_share, 0, {0, 1, 0, 1, 0, 1, 0, 1, 0});
  ExpectRow(t.prob, 1, {0.25, 0, 0.475, 0.025, 0.025, 0.225});
  ExpectRow(t.recomb_share, 1, {0.1, 0, 0.1 / 1.9, 1, 1, 0});
  ExpectRow(t.prob, 2, {0.025, 0.225, 0.475, 0.025, 0.25, 0});
  ExpectRow(t.recomb_share, 2, {1, 0, 0.1 / 1.9, 1, 0.1, 0});
  for (const int c : {3, 4}) {
    ExpectRow(t.prob, c, {0.725, 0.025, 0.025, 0.225});
    ExpectRow(t.recomb_share, c, {0.05 / 0.725, 1, 1, 0});
  }
  for (const int c : {5, 6}) {
    ExpectRow(t.prob, c, {0.5, 0.25, 0.25, 0});
    ExpectRow(t.recomb_share, c, {0.1, 0.1, 0.1, 0});
  }
}

TEST(NocrossTables, TablesOfEachSex) {
  Nocrosslinkage_F2 model;
  model.set_prob_table2(0.2);  // parental classes 0.4, recombinant classes 0.1
  const PairTable& p1 = model.sex1_tables.prob;
  const PairTable& p2 = model.sex2_tables.prob;
  ExpectRow(p1, 0, {0.4, 0.1, 0, 0.1, 0.4});
  ExpectRow(p2, 0, {0, 0, 0, 0, 0.4, 0.1, 0, 0.1, 0.4});
  ExpectRow(p1, 1, {0.5, 0, 0.5});
  ExpectRow(p2, 1, {0, 0, 0.4, 0.1, 0.1, 0.4});
  ExpectRow(p1, 2, {0.1, 0.4, 0.4, 0.1});
  ExpectRow(p2, 2, {0, 0, 0.5, 0, 0.5});
  ExpectRow(p1, 3, {});
  ExpectRow(p2, 3, {0.4, 0.1, 0.1, 0.4});
  ExpectRow(p1, 4, {0.4, 0.1, 0.1, 0.4});
  ExpectRow(p2, 4, {});
  ExpectRow(p1, 5, {0.5, 0, 0.5});
  ExpectRow(p2, 5, {0.5, 0.5});
  ExpectRow(p1, 6, {0.5, 0.5});
  ExpectRow(p2, 6, {0.5, 0, 0.5});
  const PairTable& s1 = model.sex1_tables.recomb_share;
  const PairTable& s2 = model.sex2_tables.recomb_share;
  ExpectRow(s1, 0, {0, 1, 0, 1});
  ExpectRow(s2, 0, {0, 0, 0, 0, 0, 1, 0, 1});
  ExpectRow(s1, 1, {0.2, 0, 0.2});
  ExpectRow(s2, 2, {0, 0, 0.2, 0, 0.2});
  ExpectRow(s1, 6, {0.2, 0.2});
  ExpectRow(s2, 5, {0.2, 0.2});
  // Without recombination each sex shows its two parental classes only; at free
  // recombination all four classes alike.
  model.set_prob_table2(0.0);
  ExpectRow(model.sex1_tables.prob, 0, {0.5, 0, 0, 0, 0.5});
  ExpectRow(model.sex2_tables.prob, 0, {0, 0, 0, 0, 0.5, 0, 0, 0, 0.5});
  model.set_prob_table2(0.5);
  ExpectRow(model.sex1_tables.prob, 0, {0.25, 0.25, 0, 0.25, 0.25});
}

TEST(NocrossTables, SexedBackcrossInformsOnlyCodominantPairs) {
  linkage_BC model;
  MarkerShares shares;
  model.init_prob_table(shares);
  EXPECT_EQ(shares.codominant, (std::array<double, 3>{0.5, 0.5, 0.0}));
  EXPECT_EQ(shares.p1_dominant, (std::array<double, 2>{0.0, 0.0}));
  TwoPointTables t;
  model.set_prob_table(0.3, t);
  ExpectRow(t.prob, 0, {0.35, 0.15, 0, 0.15, 0.35});
  ExpectRow(t.recomb_share, 0, {0, 1, 0, 1});
  for (int c = 1; c < kPairCases; ++c) ExpectRow(t.prob, c, {});
}

// The 1 : 1 test of the two counts of a sex-linked marker at each level's critical value.
TEST(NocrossSplit, OneToOneTestAtEachLevel) {
  Nocrosslinkage_F2 model;
  struct Case {
    double c1, c2, level;
    bool sex_linked;
  };
  // chi-square: 10:10 0; 5:15 5.0; 4:16 7.2; 3:17 9.8.
  const Case cases[] = {{10, 10, 0.05, true}, {5, 15, 0.05, false}, {5, 15, 0.025, true},
                        {4, 16, 0.01, false}, {4, 16, 0.005, true}, {3, 17, 0.005, false},
                        {0, 0, 0.05, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(model.test(c.c1, c.c2, c.level), c.sex_linked)
        << c.c1 << ":" << c.c2 << " at " << c.level;
  }
}

// Eighty individuals, the first forty of sex '1'. S1 and S2 are sex-linked codominant markers
// two recombinants apart in each sex; S3 is a sex-linked P1-dominant marker without
// recombination from S1; A1 to A3 segregate 1 : 2 : 1 in both sexes and are fully linked; E
// is missing in every individual.
Nocrosslinkage_F2 Fixture() {
  Nocrosslinkage_F2 model;
  std::string s1 = Repeat({{'A', 20}, {'H', 20}, {'B', 20}, {'H', 20}});
  std::string s2 = s1;
  std::swap(s2[0], s2[20]);
  std::swap(s2[40], s2[60]);
  std::string s3 = Repeat({{'C', 40}, {'B', 20}, {'C', 20}});
  const std::string a = Repeat({{'A', 10}, {'H', 20}, {'B', 10}, {'A', 10}, {'H', 20}, {'B', 10}});
  SetRows(model, {s3, s1, a, s2, a, a, std::string(80, '.')});
  model.sex_codes.assign(80, '2');
  for (int i = 0; i < 40; ++i) model.sex_codes[i] = '1';
  return model;
}

TEST(NocrossRun, SplitsEstimatesAndGroupsTheSexLinkedMarkers) {
  Nocrosslinkage_F2 model = Fixture();
  model.run();
  EXPECT_EQ(model.sex_linked_names, (std::vector<std::string>{"M1", "M2", "M4"}));
  EXPECT_EQ(model.sex_linked_types, (std::vector<int>{2, 1, 1}));
  ASSERT_EQ(model.sex_linked_groups, (std::vector<std::vector<int>>{{0, 1, 2}}));
  // S3 and S1 without recombinants: the smallest grid point. S1 and S2: 4 recombinants of 80,
  // r = 0.05, nearest grid point 103/2048; S3 and S2 likewise from the 40 of sex '2'.
  const std::vector<std::vector<double>>& r = model.sex_linked_r_matrix;
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0][1], 1.0 / 2048.0);
  EXPECT_EQ(r[1][2], 103.0 / 2048.0);
  EXPECT_EQ(r[0][2], 103.0 / 2048.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r[i][i], 0.0);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(r[i][j], r[j][i]);
  }
  ASSERT_EQ(model.sex_linked_ordered_groups.size(), 1u);
  const std::vector<int>& order = model.sex_linked_ordered_groups[0];
  ASSERT_EQ(order.size(), 3u);
  EXPECT_TRUE(order.front() == 2 || order.back() == 2) << "S2 lies beyond S1 and S3";
  // The autosomal markers form one group; the all-missing marker is left out with a note.
  EXPECT_EQ(model.marker_names, (std::vector<std::string>{"M3", "M5", "M6"}));
  ASSERT_EQ(model.ordered_groups.size(), 1u);
  EXPECT_EQ(model.ordered_groups[0].size(), 3u);
  ASSERT_EQ(model.notes.size(), 1u) << model.notes.back();
  EXPECT_NE(model.notes[0].find("\"M7\""), std::string::npos);
  EXPECT_EQ(model.marker_count, 6);
}

// The pair of a codominant and a P1-dominant sex-linked marker counts the same classes
// whichever comes first; the iterative estimate agrees with the closed form.
TEST(NocrossRun, PairOrderAndIterativeEstimate) {
  Nocrosslinkage_F2 model = Fixture();
  std::swap(model.genotypes[0], model.genotypes[1]);
  model.run();
  EXPECT_EQ(model.sex_linked_types, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(model.sex_linked_r_matrix[0][1], 1.0 / 2048.0);
  PairCounts counts1{}, counts2{};
  counts1[0] = counts1[4] = 19, counts1[1] = counts1[3] = 1;
  counts2[8] = counts2[4] = 19, counts2[5] = counts2[7] = 1;
  EXPECT_NEAR(model.estimate_r_em2(counts1, counts2, 0), 0.05, 1e-12);
  // No individual counted: the largest grid point.
  EXPECT_EQ(model.search_r2(0.0, 0.5, 0, PairCounts{}, PairCounts{}), 1023.0 / 2048.0);
}

TEST(NocrossRun, WithoutSexLinkedMarkersNoSexLinkedGroup) {
  Nocrosslinkage_F2 model;
  const std::string a = Repeat({{'A', 10}, {'H', 20}, {'B', 10}, {'A', 10}, {'H', 20}, {'B', 10}});
  SetRows(model, {a, a, a});
  model.sex_codes.assign(80, '1');
  model.run();
  EXPECT_TRUE(model.sex_linked_groups.empty());
  EXPECT_TRUE(model.sex_linked_r_matrix.empty());
  EXPECT_TRUE(model.sex_linked_ordered_groups.empty());
  EXPECT_EQ(model.ordered_groups.size(), 1u);
}

// A marker is sex-linked only when the classes a sex-linked marker cannot show are (nearly)
// absent: of n individuals that could show them, so few that an autosomal marker (a quarter
// of them) would show as few less than once in 10,000 markers, and at most n / 16.
TEST(NocrossSplit, SexLinkedPatternNeedsTheForbiddenClassesNearlyAbsent) {
  struct Case {
    double forbidden, able;
    bool sex_linked;
  };
  // Binomial tails at the share 1/4: n = 50, at most 2 8.7e-5, at most 3 5.0e-4; n = 20,
  // none 3.2e-3. n = 100 and 200: the tail would allow 9 and 27, n / 16 allows 6 and 12.
  const Case cases[] = {{0, 50, true},  {2, 50, true},   {3, 50, false},  {12, 50, false},
                        {6, 100, true}, {7, 100, false}, {12, 200, true}, {13, 200, false},
                        {0, 20, false}, {0, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Nocrosslinkage::sex_linked_pattern(c.forbidden, c.able), c.sex_linked)
        << c.forbidden << " of " << c.able;
  }
}

// Autosomal markers whose counts happen to fit 1 : 1 in the classes a sex-linked marker shows
// are not sex-linked: they show the classes a sex-linked marker cannot. A sex-linked marker
// that departs from 1 : 1 is set aside as distorted; a stricter level sets aside fewer and
// never takes an autosomal marker for a sex-linked one.
TEST(NocrossSplit, OneToOneCountsAloneMakeNoMarkerSexLinked) {
  // Forty individuals of each sex. Autosomal with c1 : c2 = 20 : 20 (P1 of sex 1 and P2 of
  // sex 2 : F1), and 40 individuals in the classes a sex-linked marker cannot show.
  const std::string autosomal =
      Repeat({{'A', 10}, {'H', 10}, {'B', 20}, {'A', 20}, {'H', 10}, {'B', 10}});
  const std::string sex_linked = Repeat({{'A', 20}, {'H', 20}, {'B', 20}, {'H', 20}});
  // Sex-linked, 28 : 12 in sex 1 and 28 : 12 in sex 2: chi-square 12.8 over both.
  const std::string distorted = Repeat({{'A', 28}, {'H', 12}, {'B', 28}, {'H', 12}});
  for (const double level : {0.05, 0.005}) {
    Nocrosslinkage_F2 model;
    SetRows(model, {autosomal, sex_linked, distorted, sex_linked});
    model.sex_codes.assign(80, '2');
    for (int i = 0; i < 40; ++i) model.sex_codes[i] = '1';
    model.filter_level = level;
    model.set_marker_type();
    model.split_sex_linked();
    EXPECT_EQ(model.sex_linked_names, (std::vector<std::string>{"M2", "M4"})) << level;
    EXPECT_EQ(model.marker_names, (std::vector<std::string>{"M1"})) << level;
    EXPECT_EQ(model.filtered_distorted, 1) << level;
    // Set aside, not forgotten: its links still join the sex-linked groups.
    EXPECT_EQ(model.sex_linked_set_aside.size(), 1u) << level;
    EXPECT_EQ(model.marker_count, 3) << level;
  }
}

// Sexed F2 of the simulator, 100 and 200 individuals, at the loosest and the strictest filter
// level: the sex-linked groups hold exactly the markers of the sex chromosome (the last), no
// group holds two chromosomes, and the grouped files load in a mapping run.
TEST(NocrossRun, SimulatedSexedF2KeepsTheSexChromosomeApart) {
  for (const int individuals : {100, 200}) {
    for (const double level : {0.05, 0.005}) {
      sim::SimConfig config;
      config.cross = sim::CrossType::kF2;
      config.individuals = individuals;
      config.chromosomes = 5;
      config.markers = {8};
      config.spacing = 12.0;
      config.missing_rate = 0.02;
      config.seed = 3 + individuals;
      const sim::SimulatedCross cross = sim::SimulateCross(config);
      Scratch scratch;
      {
        std::ofstream out(scratch.File("sexed.txt"));
        sim::WriteSexedLinkageData(cross, out);
      }
      LinkageSettings settings;
      settings.filter_level = level;
      const std::string at = std::to_string(individuals) + " at " + std::to_string(level);
      const std::unique_ptr<linkage> analysis =
          GroupIntoChromosomes(scratch.File("sexed.txt"), settings, 5, at);
      const auto& model = dynamic_cast<const Nocrosslinkage&>(*analysis);
      for (const std::string& name : model.sex_linked_names) {
        EXPECT_EQ(name.substr(0, 2), "C5") << at;
      }
      for (const std::string& name : model.marker_names) {
        EXPECT_NE(name.substr(0, 2), "C5") << at;
      }
    }
  }
}

// The LOD score of a pair of autosomal markers against two markers on different chromosomes,
// at r = 0.5 of the pair model (P1·P1 1/8, P1·F1 1/8, P1·P2 0, F1·P1 1/8, F1·F1 1/4, ...;
// markers on different chromosomes 1/16, 1/8, 1/16, 1/8, 1/4, ...).
TEST(NocrossLinkageTest, WholeChromosomeLodScore) {
  Nocrosslinkage_F2 model;
  TwoPointTables at_free;
  model.set_prob_table(0.5, at_free);
  PairTable other{};
  ASSERT_TRUE(model.other_chromosome_table(other));
  ExpectRow(other, 0,
            {1.0 / 16, 1.0 / 8, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 8, 1.0 / 16, 1.0 / 8, 1.0 / 16});
  ExpectRow(other, 1, {3.0 / 16, 1.0 / 16, 3.0 / 8, 1.0 / 8, 3.0 / 16, 1.0 / 16});
  ExpectRow(other, 5, {9.0 / 16, 3.0 / 16, 3.0 / 16, 1.0 / 16});
  const auto lod = [&](const PairCounts& counts) {
    return whole_chromosome_lod(counts, 9, at_free.prob[0], other[0]);
  };
  // Counts as the pair model expects them: P1·P1 and P2·P2 twice as often as on different
  // chromosomes, the empty P1·P2 and P2·P1 classes adding nothing: 16 log10 2.
  EXPECT_NEAR(lod({8, 8, 0, 8, 16, 8, 0, 8, 8}), 16 * std::log10(2.0), 1e-12);
  // Counts of markers on different chromosomes: 0.
  EXPECT_EQ(lod({4, 8, 4, 8, 16, 8, 4, 8, 4}), 0.0);
  // One individual in a class the pair model rules out (a genotyping error) lowers the score,
  // as the best mixture with markers on different chromosomes does: checked against a fine
  // grid of the mixture share.
  const PairCounts one_error = {8, 8, 1, 8, 16, 8, 0, 8, 8};
  double best = 0.0;
  for (int step = 0; step <= 100000; ++step) {
    const double e = step / 100000.0;
    double sum = 0.0;
    for (int k = 0; k < 9; ++k) {
      if (one_error[k] == 0.0) continue;
      const double mixed = (1.0 - e) * at_free.prob[0][k] + e * other[0][k];
      sum += one_error[k] * std::log10(mixed / other[0][k]);
    }
    best = std::max(best, sum);
  }
  EXPECT_NEAR(lod(one_error), best, 1e-6);
  EXPECT_LT(lod(one_error), 16 * std::log10(2.0) - 1.0);
  EXPECT_GT(lod(one_error), 3.0);
  EXPECT_EQ(lod(PairCounts{}), 0.0);
}

// Two markers of one autosome far apart in the meiosis with crossing-over (r estimated at the
// largest grid point) still share the chromosome of the parent without crossing-over: their
// pair is linked (LOD 4.816 against markers on different chromosomes), while the score against
// free recombination in that meiosis alone would be 0. The estimate stays as it is. A marker
// on another chromosome (its classes 1 : 2 : 1 in every class of the other two) is linked with
// neither.
TEST(NocrossLinkageTest, AutosomalPairsAreTestedAgainstMarkersOnOtherChromosomes) {
  const std::string first = Repeat({{'A', 16}, {'H', 32}, {'B', 16}});
  const std::string same_autosome =
      Repeat({{'A', 8}, {'H', 8}, {'A', 8}, {'H', 16}, {'B', 8}, {'H', 8}, {'B', 8}});
  std::string other_autosome;
  for (int k = 0; k < 16; ++k) other_autosome += "AHBH";
  Nocrosslinkage_F2 model;
  SetRows(model, {first, same_autosome, other_autosome});
  for (int i = 0; i < 64; ++i) model.sex_codes.push_back(i % 2 == 0 ? '1' : '2');
  model.run();
  ASSERT_TRUE(model.sex_linked_names.empty());
  ASSERT_EQ(model.marker_names, (std::vector<std::string>{"M1", "M2", "M3"}));
  const double r = 1023.0 / 2048;
  EXPECT_EQ(model.r_matrix(0, 1), static_cast<float>(r));
  EXPECT_EQ(model.linked(0, 1), 1);
  // P1·P1 and P2·P2 (1 - r)/4 against 1/16, F1·F1 (1 - r)/2 against 1/4, the four classes of
  // one crossing-over r/4 against 1/8.
  const double lod =
      16 * std::log10(4 * (1 - r)) + 16 * std::log10(2 * (1 - r)) + 32 * std::log10(2 * r);
  EXPECT_NEAR(lod, 4.8165, 1e-4);
  EXPECT_NEAR(model.pair_lod(0, 1), lod, 1e-9);
  EXPECT_EQ(model.linked(0, 2), 0);
  EXPECT_EQ(model.pair_lod(0, 2), 0.0);
  EXPECT_EQ(model.groups, (std::vector<std::vector<int>>{{0, 1}, {2}}));
}

// Sexed F2 of 100 individuals (8 autosomes and the sex chromosome Z, with 1 % genotyping
// errors; 9 autosomes without sex-linked markers), 15 markers each about 6.5 cM apart, in a
// shuffled order: every chromosome in one group of its own, the sex chromosome last. The key
// gives each marker's chromosome.
TEST(NocrossRun, SexedF2Of100IndividualsKeepsEveryChromosomeWhole) {
  for (const char* design : {"sexerr100", "sexnoZ100"}) {
    const std::string base = std::string(CORAVEL_TEST_DATA) + "/linkage/" + design;
    std::map<std::string, std::string> chromosome_of;
    {
      std::ifstream key(base + "_key.tsv");
      std::string line;
      std::getline(key, line);
      while (std::getline(key, line)) {
        std::istringstream fields(line);
        std::string id, original, chromosome;
        fields >> id >> original >> chromosome;
        chromosome_of[id] = chromosome;
      }
    }
    Scratch scratch;
    const std::string markers = scratch.Write("markers.txt", ReadWhole(base + "_linkage.txt"));
    const linkage_data reader(markers);
    const std::unique_ptr<linkage> analysis = create_linkage(reader);
    analysis->init(reader, scratch.File("g.map"), scratch.File("g.txt"), LinkageSettings{});
    analysis->run();
    std::map<std::string, int> group_of_chromosome;
    int placed = 0;
    const std::vector<linkage::WrittenGroup> written = analysis->written_groups();
    for (std::size_t g = 0; g < written.size(); ++g) {
      const std::string chromosome = chromosome_of[*written[g].markers[0].name];
      EXPECT_TRUE(group_of_chromosome.emplace(chromosome, g).second)
          << design << ": chromosome " << chromosome << " split";
      for (const linkage::WrittenMarker& marker : written[g].markers) {
        EXPECT_EQ(chromosome_of[*marker.name], chromosome) << design << ": " << *marker.name;
        ++placed;
      }
    }
    EXPECT_EQ(group_of_chromosome.size(), 9u) << design;
    // Every marker the segregation filter keeps is placed.
    EXPECT_EQ(placed + analysis->filtered_distorted + analysis->filtered_without_genotypes, 135)
        << design;
    if (std::string(design) == "sexerr100") {
      EXPECT_EQ(chromosome_of[*written.back().markers[0].name], "Z");
    }
    analysis->output();
  }
}

TEST(NocrossRun, AnotherSexCodeIsRefused) {
  Nocrosslinkage_F2 model;
  SetRows(model, {"AH"});
  model.sex_codes = {'1', '0'};
  model.set_marker_type();
  try {
    model.split_sex_linked();
    FAIL();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Wrong sex type of 2th individual!\n");
  }
}

TEST(NocrossRun, SexedDataPickTheirClass) {
  Scratch scratch;
  const auto analysis_of = [&](const std::string& population) {
    const std::string text = "_population\t" + population +
                             "\n_Genotypes 2\n_TotalMarker 1\n_MarkerCode P1=A,P2=B;F1=H\n\n"
                             "*markerbegin*\nind#\tSex\tm1\nI1 1 A\nI2 2 B\n*MarkerEnd*\n";
    return create_linkage(linkage_data(scratch.Write("sexed.txt", text)));
  };
  EXPECT_NE(dynamic_cast<Nocrosslinkage_F2*>(analysis_of("F2").get()), nullptr);
  EXPECT_NE(dynamic_cast<linkage_BC*>(analysis_of("BC1").get()), nullptr);
  EXPECT_NE(dynamic_cast<linkage_BC*>(analysis_of("DH").get()), nullptr);
}

}  // namespace
