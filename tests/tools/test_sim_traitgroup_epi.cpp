// Tests of the simulation of trait groups with epistatic pairs: the groups on the data file's
// "_TraitNumber" line, the population asked for, the planted pairs in the truth file, byte-equal
// repeats, and the refusal of a population with heterozygotes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../common/scratch_folder.h"
#include "numerics/error.h"
#include "tools/sim_traitgroup_epi.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(SimTraitGroupEpistasis, WritesGroupsPopulationAndPlantedPairs) {
  test_support::ScratchFolder folder;
  const std::string prefix = folder.File("epi");
  const auto paths = sim::RunTraitGroupEpistasis(
      {"--population", "DH", "--individuals", "60", "--out", prefix}, "coravel-simulate x");
  ASSERT_EQ(paths.size(), 3u);
  const std::string data = Read(prefix + ".txt");
  EXPECT_NE(data.find("_Population\tDH\n"), std::string::npos);
  EXPECT_NE(data.find("_Genotypes\t60\n"), std::string::npos);
  EXPECT_NE(data.find("_TraitNumber\t3\t1,2,3 1,2 3\n"), std::string::npos);
  const std::string truth = Read(prefix + ".truth.txt");
  // One pair of every trait on chromosomes 2 and 3, and the first trait's second pair.
  EXPECT_NE(truth.find("E1\ttrait1\tQ2\tQ3\t0.9\t"), std::string::npos) << truth;
  EXPECT_NE(truth.find("E2\ttrait2\tQ7\tQ8\t0.8\t"), std::string::npos);
  EXPECT_NE(truth.find("E3\ttrait3\tQ12\tQ13\t0.7\t"), std::string::npos);
  EXPECT_NE(truth.find("E4\ttrait1\tQ4\tQ5\t1.2\t"), std::string::npos);
  EXPECT_NE(truth.find("Trait groups (\"_TraitNumber\" line): 1,2,3 1,2 3\n"), std::string::npos);

  // The same command writes the same bytes; a backcross is the default population.
  const std::string again = folder.File("again");
  sim::RunTraitGroupEpistasis({"--population", "DH", "--individuals", "60", "--out", again},
                              "coravel-simulate x");
  EXPECT_EQ(Read(again + ".txt"), data);
  const std::string bc1 = folder.File("bc1");
  sim::RunTraitGroupEpistasis({"--individuals", "60", "--out", bc1}, "coravel-simulate x");
  EXPECT_NE(Read(bc1 + ".txt").find("_Population\tBC1\n"), std::string::npos);
}

// An F2 with dominance at the main-effect QTL and dominance terms of the pair of every trait:
// the truth names them; the additive-by-additive pairs stay as in the backcross.
TEST(SimTraitGroupEpistasis, WritesAnF2WithDominanceTermsOfThePairs) {
  test_support::ScratchFolder folder;
  const std::string prefix = folder.File("f2");
  sim::RunTraitGroupEpistasis({"--population", "F2", "--individuals", "60", "--dominance", "0.6",
                               "--ad", "0.3", "--dd", "1.2", "--out", prefix},
                              "coravel-simulate x");
  EXPECT_NE(Read(prefix + ".txt").find("_Population\tF2\n"), std::string::npos);
  const std::string truth = Read(prefix + ".truth.txt");
  EXPECT_NE(truth.find("Q1\ttrait1\tChr1\t35\tC1M04\tC1M05\t0.8\t0.6\t"), std::string::npos)
      << truth;
  EXPECT_NE(truth.find("E1\ttrait1\tQ2\tQ3\t0.9\t"), std::string::npos);
  EXPECT_NE(truth.find("Dominance terms of the pair of every trait (chromosome 2 x chromosome 3), "
                       "dominance coefficient +0.5 heterozygote, -0.5 homozygotes: AD 0.3000, "
                       "DA 0.0000, DD 1.2000"),
            std::string::npos)
      << truth;
  // Without dominance terms the F2 differs from the one with them only in its trait values.
  const std::string plain = folder.File("plain");
  sim::RunTraitGroupEpistasis(
      {"--population", "F2", "--individuals", "60", "--dominance", "0.6", "--out", plain},
      "coravel-simulate x");
  EXPECT_EQ(Read(plain + ".map"), Read(prefix + ".map"));
  EXPECT_NE(Read(plain + ".txt"), Read(prefix + ".txt"));
  EXPECT_EQ(Read(plain + ".truth.txt").find("Dominance terms"), std::string::npos);
}

TEST(SimTraitGroupEpistasis, RefusesWhatItCannotSimulate) {
  test_support::ScratchFolder folder;
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--population", "xyz"},
       "--population: \"xyz\" is not a population of two parents (BC1, BC2, DH, RI or F2)"},
      {{"--dd", "1.2"},
       "--dominance, --ad, --da, --dd: dominance effects need an F2 (--population F2)"},
      {{"--population", "DH", "--dominance", "0.5"},
       "--dominance, --ad, --da, --dd: dominance effects need an F2 (--population F2)"},
      {{"--traits", "1"}, "--traits: a trait group needs 2 to 9 traits"},
      {{"--chromosomes", "2"}, "--chromosomes: the planted QTL need 3 chromosomes"},
      {{"--pairs", "2"}, "unknown option \"--pairs\" of traitgroup-epi"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", folder.File("x")});
    try {
      sim::RunTraitGroupEpistasis(args, "coravel-simulate x");
      ADD_FAILURE() << "no error for " << c.args[0];
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
