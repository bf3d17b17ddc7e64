// Tests of the own data writer: the layout, round trips through the reader and failed writes.
#include <gtest/gtest.h>

#include "formats/data_files.h"
#include "../population/population_test_util.h"
#include "settings/analysis_settings.h"

namespace {

using Strings = std::vector<std::string>;

// Each test gets fresh default settings and its own scratch folder.
class OwnDataWriter : public testing::Test {
 protected:
  AnalysisSettings settings;
  ScratchFolder dir_;
};

// Compares field by field, so a failing round trip names the field that differs. The map fields
// are included because SaveFiles writes the map as well as the data.
void ExpectSamePopulation(const TestPopulation& a, const TestPopulation& b) {
  EXPECT_EQ(a._pop_name, b._pop_name);
  EXPECT_EQ(a._ind_num, b._ind_num);
  EXPECT_EQ(a._obs_num, b._obs_num);
  EXPECT_EQ(a._obs_num_raw, b._obs_num_raw);
  EXPECT_EQ(a._total_mk, b._total_mk);
  EXPECT_EQ(a._trait_num, b._trait_num);
  EXPECT_EQ(a._mk_code, b._mk_code);
  EXPECT_EQ(a._has_env, b._has_env);
  EXPECT_EQ(a._has_rep, b._has_rep);
  EXPECT_EQ(a._mk_num, b._mk_num);
  EXPECT_EQ(a._mk_dst, b._mk_dst);
  EXPECT_EQ(a._chr_names, b._chr_names);
  EXPECT_EQ(a._mk_names, b._mk_names);
  EXPECT_EQ(a._ind_names, b._ind_names);
  EXPECT_EQ(a._genotypes, b._genotypes);
  EXPECT_EQ(a._trait_names, b._trait_names);
  EXPECT_EQ(a._trait_vals, b._trait_vals);
  EXPECT_EQ(a._trait_vals_raw, b._trait_vals_raw);
  EXPECT_EQ(a._ind_labels, b._ind_labels);
  EXPECT_EQ(a._ind_labels_raw, b._ind_labels_raw);
  EXPECT_EQ(a._env_labels, b._env_labels);
  EXPECT_EQ(a._env_labels_raw, b._env_labels_raw);
  EXPECT_EQ(a._rep_labels, b._rep_labels);
  EXPECT_EQ(a._env_names, b._env_names);
  EXPECT_EQ(a._rep_names, b._rep_names);
  EXPECT_EQ(a._miss_obs, b._miss_obs);
  EXPECT_EQ(a._miss_obs_raw, b._miss_obs_raw);
  EXPECT_EQ(a._ind_index, b._ind_index);
}

TEST_F(OwnDataWriter, WritesTheLayout) {
  // Population type 0 with cross {-1}, the same pair the round trip cases use for this DH file.
  TestPopulation pop(0, 0, {-1});
  ReadFiles(pop, Fixture("one_chromosome.map"), Fixture("dh_replicates_environments.txt"), settings);
  const std::string path = dir_.File("out.txt");
  pop.WriteData(path);
  // Genotype and trait rows end with "\t;". Each observation row names its environment, replicate
  // and individual, and a missing value is written as ".".
  EXPECT_EQ(ReadText(path),
            "#\tFile format for Coravel 2.0\n\n_Population\tDH\n_Genotypes\t2\n_Observations\t6\n"
            "_Environments\tyes\n_Replications\tyes\n_TraitNumber\t2\n_TotalMarker\t2\n"
            "_MarkerCode\tP1=A\tP2=B\t\n\n*MarkerBegin*\n_Genotype\tm1\tm2\t;\nI1\tA\tB\t;\n"
            "I2\tB\tB\t;\n*MarkerEnd*\n\n*TraitBegin*\nEnv#\tRep#\tInd#\tyield\theight\t;\n"
            "E1\tr1\ti2\t10\t1\t;\nE2\tr1\ti1\t5\t.\t;\nE2\tr1\ti2\t7\t.\t;\n"
            "E1\tr2\ti2\t11\t2\t;\nE2\tr2\ti1\t.\t.\t;\nE1\tr3\ti2\t.\t2\t;\n*TraitEnd*\n");
}

// Each case is saved in the own format with SaveFiles, then read back with the same population
// type and cross.
TEST_F(OwnDataWriter, RoundTripsGiveTheSamePopulation) {
  const struct {
    int pop_type;
    std::vector<int> cross;
    const char* map;
    const char* data;
  } cases[] = {
      {5, {0}, "one_chromosome.map", "f2_three_individuals.txt"},
      {0, {-1}, "one_chromosome.map", "dh_replicates_environments.txt"},
      {2, {1}, "one_chromosome.map", "per_marker_layout.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    TestPopulation first(0, c.pop_type, c.cross);
    ReadFiles(first, Fixture(c.map), Fixture(c.data), settings);
    first.SaveFiles(FileDialect::own, dir_.File("out.map"), dir_.File("out.txt"),
                    settings.precision);
    TestPopulation second(0, c.pop_type, c.cross);
    ReadFiles(second, dir_.File("out.map"), dir_.File("out.txt"), settings);
    if (c.pop_type == 2) {
      // Names from the title of a per-marker file keep their case; written in the first
      // column they come back upper-cased, and the marker names the other way round.
      EXPECT_EQ(second._ind_names, Strings({"I1", "I2", "I3"}));
      EXPECT_EQ(second._genotypes, first._genotypes);
      EXPECT_EQ(second._trait_vals, first._trait_vals);
      EXPECT_EQ(second._ind_index, first._ind_index);
      // For the per-marker case only the four fields above are compared.
      continue;
    }
    ExpectSamePopulation(first, second);
  }
}

TEST_F(OwnDataWriter, RixWritesItsStrainsAsRead) {
  // The "_file" fields are set after the read, and the written marker table comes from them: two
  // strains, S1 and S2, with the codes given here.
  TestPopulation pop(0, 9, {-5});
  ReadFiles(pop, Fixture("one_chromosome.map"), Fixture("f2_three_individuals.txt"), settings);
  pop._ind_num_file = 2;
  pop._ind_names_file = {"S1", "S2"};
  // One chromosome, two strains, two markers each. The '.' is written as it stands.
  pop._genotypes_file = {{{'1', '1'}, {'2', '.'}}};
  const std::string path = dir_.File("rix.txt");
  pop.WriteData(path);
  const std::string text = ReadText(path);
  EXPECT_NE(text.find("_Genotypes\t2\n"), std::string::npos);
  EXPECT_NE(text.find("S1\t1\t1\t;\nS2\t2\t.\t;\n*MarkerEnd*"), std::string::npos);
}

TEST_F(OwnDataWriter, ReportsWhatItCanNotWrite) {
  TestPopulation pop(0, 5, {0});
  ReadFiles(pop, Fixture("one_chromosome.map"), Fixture("f2_three_individuals.txt"), settings);
  EXPECT_EQ(ErrorText([&] { pop.WriteData("/nonexistent/dir/out.txt"); }),
            "Can not open a file to save data!");
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(ErrorText([&] { pop.WriteData("/dev/full"); }),
              "Can not write the data file \"/dev/full\" completely!");
  }
  // A population whose genotype table is kept elsewhere is not written as an empty table.
  TestPopulation incomplete = pop;
  incomplete._genotypes.clear();
  EXPECT_EQ(ErrorText([&] { incomplete.WriteData(dir_.File("x.txt")); }),
            "The population does not hold the complete genotype and trait tables of the own data "
            "format; it can not be saved in it!");
  // The check comes before the file is opened, so no file is left behind.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("x.txt")));
}

TEST_F(OwnDataWriter, ExportToAFormatWithoutWriterIsAnError) {
  TestPopulation pop(0, 5, {0});
  ReadFiles(pop, Fixture("one_chromosome.map"), Fixture("f2_three_individuals.txt"), settings);
  // MapMaker/QTL files (format 2) are read only: the export must not report success.
  EXPECT_EQ(ErrorText([&] {
              pop.SaveFiles(FileDialect::mapmaker, dir_.File("x.map"), dir_.File("x.txt"),
                            settings.precision);
            }),
            "Data can only be saved in the own format (0) or the QTL Cartographer format (1)!");
  // A refused export creates neither of its files.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("x.map")));
  // The same population still saves in the own format.
  pop.SaveFiles(FileDialect::own, dir_.File("y.map"), dir_.File("y.txt"), settings.precision);
  EXPECT_TRUE(std::filesystem::exists(dir_.File("y.txt")));
}

}  // namespace
