// RIX populations: strain names, the strain genotypes derived from the parent lines, the
// rebuilt record lists, permutation by father line and the trait-group wrapper of RIX data.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "formats/data_files.h"
#include "platform/file_access.h"
#include "formats/data_creator.h"
#include "population/data_mv_rix.h"
#include "population/data_rix.h"
#include "population/data_rix4.h"
#include "population/rix_strains.h"
#include "settings/analysis_settings.h"
#include "tests/population/format_test_util.h"
#include "tests/population/multiway_fixture.h"

namespace {

const char* const kRixData =
    "_Population\tRIX\n"
    "_Genotypes\t3\n"
    "_Observations\t4\n"
    "_Environments\tno\n"
    "_Replications\tno\n"
    "_TraitNumber\t2\n"
    "_TotalMarker\t6\n"
    "_MarkerCode\tP1=A\tP2=B\tF1=H\n"
    "*MarkerBegin*\n"
    "_Genotype\tm1\tm2\tm3\tm4\tm5\tm6\t;\n"
    "L1\tA\tA\tB\tH\t.\tA\t;\n"
    "L2\tB\tA\tB\tA\tA\tH\t;\n"
    "L3\tA\tB\tH\tB\tB\tB\t;\n"
    "*MarkerEnd*\n"
    "*TraitBegin*\n"
    "Ind#\tyield\theight\t;\n"
    "L1xL2\t5\t1\t;\n"
    "L2-L3\t6\t.\t;\n"
    "L1XL3\t.\t2\t;\n"
    "L3xL2\t7\t3\t;\n"
    "*TraitEnd*\n";

struct RixProbe : data_RIX {
  using data::_genotypes;
  using data::_genotypes_file;
  using data::_ind_names;
  using data::_ind_names_file;
  using data::_ind_num;
  using data::_mk_code;
  using data_RIX::data_RIX;
};

TEST(DataRIX, StrainsBecomeIndividualsWithDerivedGenotypes) {
  ScratchDir dir;
  AnalysisSettings settings;
  RixProbe pop(FileDialect::own, PopCode::RIX, {-5});
  ReadFiles(pop, Fixture("roundtrip/f2.map"), dir.Write("rix.txt", kRixData), settings);
  EXPECT_EQ(pop._ind_num, 4);
  EXPECT_EQ(pop._ind_names, (std::vector<std::string>{"L1XL2", "L2-L3", "L1XL3", "L3XL2"}));
  EXPECT_EQ(pop._ind_names_file, (std::vector<std::string>{"L1", "L2", "L3"}));
  EXPECT_EQ(pop.MotherNames(), (std::vector<std::string>{"L1", "L2", "L1", "L3"}));
  EXPECT_EQ(pop.FatherNames(), (std::vector<std::string>{"L2", "L3", "L3", "L2"}));
  EXPECT_EQ(pop._mk_code, (std::vector<char>{'A', 'B', 'H', '4', '5'}));
  // Chromosome 1 holds m1 to m3, chromosome 2 m4 to m6.
  // L1 x L2: A/B -> H, A/A -> A, B/B -> B; H/A -> 4, ./A -> ., A/H -> 4.
  EXPECT_EQ(pop._genotypes[0][0], (std::vector<char>{'H', 'A', 'B'}));
  EXPECT_EQ(pop._genotypes[1][0], (std::vector<char>{'4', '.', '4'}));
  // L2 x L3: B/A -> H, A/B -> H, B/H -> 5; A/B -> H, A/B -> H, H/B -> 5.
  EXPECT_EQ(pop._genotypes[0][1], (std::vector<char>{'H', 'H', '5'}));
  EXPECT_EQ(pop._genotypes[1][1], (std::vector<char>{'H', 'H', '5'}));
  EXPECT_EQ(pop._genotypes_file[0][2], (std::vector<char>{'A', 'B', 'H'}));
  // Records are individuals: trait 0 misses record 2, trait 1 record 1.
  EXPECT_EQ(pop.MissObs(0), (std::vector<int>{2}));
  EXPECT_EQ(pop.MissObs(1), (std::vector<int>{1}));
  matrix coeff;
  pop.MkCoeffA(1, coeff);
  ASSERT_EQ(coeff.size(), 6u);
  EXPECT_EQ(coeff[1].size(), 3u);
  EXPECT_EQ(coeff[1][0], 1.0);  // L1xL2 at m2: A
  EXPECT_EQ(coeff[1][2], 0.0);  // L3xL2 at m2: B and A give the heterozygote
}

TEST(DataRIX, StrainCodes) {
  const struct {
    char m, f, code;
  } cases[] = {{'A', 'B', 'H'}, {'B', 'A', 'H'}, {'A', 'H', '4'}, {'H', 'A', '4'}, {'H', 'B', '5'},
               {'B', 'H', '5'}, {'H', 'H', 'H'}, {'A', '.', '.'}, {'.', '.', '.'}, {'A', 'A', 'A'}};
  for (const auto& c : cases) {
    EXPECT_EQ(data_RIX::StrainCode(c.m, c.f, 'A', 'B'), c.code) << c.m << c.f;
  }
}

TEST(DataRIX, StrainNamesAndMessages) {
  std::vector<int> mothers, fathers;
  std::vector<std::string> mn, fn;
  const std::vector<std::string> lines = {"A", "B", "A ", " B"};
  rix_strains::ParseStrains({"A-B", "AxB", "AXB", "AxxB", "A x B"}, lines, mothers, fathers, mn,
                            fn);
  EXPECT_EQ(mothers, (std::vector<int>{0, 0, 0, 0, 2}));
  EXPECT_EQ(fathers, (std::vector<int>{1, 1, 1, 1, 3}));
  auto message = [&](const std::string& label) {
    return ErrorOf([&] { rix_strains::ParseStrains({label}, lines, mothers, fathers, mn, fn); });
  };
  // The first line is the text of old, the second the reason, quoting the record's individual.
  auto first_line = [&](const std::string& label) {
    const std::string text = message(label);
    return text.substr(0, text.find('\n'));
  };
  EXPECT_EQ(first_line("B7"), "B7 is an invalid name of RIX strain!");
  EXPECT_EQ(first_line("A1x2xB7"), "A1x2xB7 is an invalid name of RIX strain!");
  EXPECT_EQ(first_line("CxB"), "No pre-defined strain name C!");
  EXPECT_EQ(first_line("AxC"), "No pre-defined strain name C!");
  EXPECT_EQ(first_line("DxC"), "No pre-defined strain name D!");
  EXPECT_EQ(message("A1x2xB7"),
            "A1x2xB7 is an invalid name of RIX strain!\nThe individual \"A1x2xB7\" of a trait "
            "record splits into 3 line name(s) at \"x\", \"X\" and \"-\": it must name the "
            "mother line and the father line joined by one of them (as L1xL39), and a line name "
            "that holds \"x\", \"X\" or \"-\" cannot be read.");
  EXPECT_EQ(message("AxC"),
            "No pre-defined strain name C!\nThe line \"C\" of the individual "
            "\"AxC\" of a trait record is none of the lines of the marker section "
            "(names keep their case).");
}

TEST(DataRIX, PermutationKeepsFatherBlocks) {
  std::vector<std::vector<int>> orders;
  rix_strains::FatherBlockOrders({"B", "A", "B"}, {}, 30, orders);
  ASSERT_EQ(orders.size(), 30u);
  const std::set<std::vector<int>> allowed = {{1, 0, 2}, {1, 2, 0}, {0, 2, 1}, {2, 0, 1}};
  for (const auto& order : orders) EXPECT_TRUE(allowed.count(order)) << order[0] << order[1];
  // A missing record is left out and positions count the others.
  rix_strains::FatherBlockOrders({"B", "A", "B", "A"}, {1}, 10, orders);
  for (const auto& order : orders) {
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2}));
  }
  // One father: any order of all positions.
  rix_strains::FatherBlockOrders({"A", "A", "A"}, {}, 5, orders);
  for (const auto& order : orders) EXPECT_EQ(order.size(), 3u);
}

TEST(DataRIX, TraitGroupsWrapTheConvertedPopulation) {
  ScratchDir dir;
  AnalysisSettings settings;
  const std::string path =
      dir.Write("rixg.txt", Replace(kRixData, "_TraitNumber\t2", "_TraitNumber\t2\t1,2"));
  const int open_mode = g_nOpenMode;
  g_nOpenMode = 0;
  const std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, Fixture("roundtrip/f2.map"), path, settings);
  g_nOpenMode = open_mode;
  ASSERT_NE(dynamic_cast<const data_MV_RIX*>(pop.get()), nullptr);
  EXPECT_EQ(pop->PopType(), 9);
  matrix values;
  pop->TraitGrpVal(0, values);
  EXPECT_EQ(values, (matrix{{5, 7}, {1, 3}}));
  EXPECT_EQ(pop->IndLabel(0), (std::vector<std::string>{"L1XL2", "L3XL2"}));
}

}  // namespace

namespace {

// Four-parent RIX: three lines of a four-way cross, homozygous founder classes at two markers.
struct Rix4Probe : MultiwayFixture<data_RIX4> {
  Rix4Probe() : data(FileDialect::own, PopCode::RIX, {-5}), MultiwayFixture(false, "ABCD", "/") {}
  using data::_ind_labels;
  using data::_ind_names;
  using data::_ind_names_file;
  using data::_ind_num;
  using data::_obs_num;
  using data::_trait_num;
  using data::_trait_vals;
  using data_MT::_geno_codes;
  using data_MT::_mk_genos;
  using data_MT::_mk_genos_file;
};

TEST(DataRIX4, StrainClassesFromTheFoundersOfTheLines) {
  Rix4Probe pop;
  pop.Load({{0, 10}}, {{"A", "C"}, {"B", "C"}, {"D", "A/B"}});
  pop._ind_names = {"L1", "L2", "L3"};
  pop._trait_num = 1;
  pop._ind_labels = {"L1xL2", "L2-L3", "L3XL3"};
  pop._trait_vals = {{"1", ".", "3"}};
  pop._obs_num = 3;
  pop.RemoveMissObs();
  EXPECT_EQ(pop._ind_num, 3);
  EXPECT_EQ(pop._ind_names_file, (std::vector<std::string>{"L1", "L2", "L3"}));
  EXPECT_EQ(pop._mk_genos_file[0][2], (std::vector<std::string>{"D", "AB"}));
  // A x B: the heterozygote of founders 0 and 1; C x C stays C; a heterozygous line gives '.'.
  EXPECT_EQ(pop._mk_genos[0][0], (std::vector<std::string>{"AB", "C"}));
  EXPECT_EQ(pop._mk_genos[0][1], (std::vector<std::string>{"BD", "."}));
  EXPECT_EQ(pop._mk_genos[0][2], (std::vector<std::string>{"D", "."}));
  EXPECT_EQ(pop.MissObs(0), (std::vector<int>{1}));
  EXPECT_EQ(pop.FatherNames(), (std::vector<std::string>{"L2", "L3", "L3"}));
}

}  // namespace
