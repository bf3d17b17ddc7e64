// Tests of the simulation of trait groups with epistasis by environment: two environments, the
// groups of all traits and of the last one, the planted interactions of the QTL and of the pair
// with opposite signs in the two environments, dominance only in the F2, byte-equal repeats and
// the refusal of what it cannot simulate.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/scratch_folder.h"
#include "numerics/error.h"
#include "tools/sim_traitgroup_epi_env.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(SimTraitGroupEpistasisEnv, WritesTwoEnvironmentsAndThePlantedInteractions) {
  test_support::ScratchFolder folder;
  const std::string prefix = folder.File("f2");
  const auto paths = sim::RunTraitGroupEpistasisEnv(
      {"--population", "F2", "--individuals", "60", "--out", prefix}, "coravel-simulate x");
  ASSERT_EQ(paths.size(), 3u);
  const std::string data = Read(prefix + ".txt");
  EXPECT_NE(data.find("_Population\tF2\n"), std::string::npos);
  EXPECT_NE(data.find("_Observations\t120\n"), std::string::npos);
  EXPECT_NE(data.find("_Environments\tyes\n"), std::string::npos);
  EXPECT_NE(data.find("_TraitNumber\t2\t1,2 2\n"), std::string::npos);
  const std::string truth = Read(prefix + ".truth.txt");
  EXPECT_NE(truth.find("Q1\ttrait1\tChr1\t35\tC1M04\tC1M05\t0.8\t0.6\tE1=0.5 E2=-0.5\n"),
            std::string::npos)
      << truth;
  EXPECT_NE(truth.find("E1\ttrait1\tQ2\tQ3\t0.9\tE1=0.6 E2=-0.6\n"), std::string::npos);
  EXPECT_NE(truth.find("E2\ttrait2\tQ5\tQ6\t0.765\tE1=0.6 E2=-0.6\n"), std::string::npos);

  const std::string again = folder.File("again");
  sim::RunTraitGroupEpistasisEnv({"--population", "F2", "--individuals", "60", "--out", again},
                                 "coravel-simulate x");
  EXPECT_EQ(Read(again + ".txt"), data);
  // A backcross is the default population; it has no dominance.
  const std::string bc1 = folder.File("bc1");
  sim::RunTraitGroupEpistasisEnv({"--individuals", "60", "--qtl-by-env", "0.3", "--out", bc1},
                                 "coravel-simulate x");
  EXPECT_NE(Read(bc1 + ".txt").find("_Population\tBC1\n"), std::string::npos);
  EXPECT_NE(
      Read(bc1 + ".truth.txt").find("Q1\ttrait1\tChr1\t35\tC1M04\tC1M05\t0.8\t0\tE1=0.3 E2=-0.3\n"),
      std::string::npos);
}

TEST(SimTraitGroupEpistasisEnv, RefusesWhatItCannotSimulate) {
  test_support::ScratchFolder folder;
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--population", "xyz"},
       "--population: \"xyz\" is not a population of two parents (BC1, BC2, DH, RI or F2)"},
      {{"--traits", "1"}, "--traits: a trait group needs 2 to 9 traits"},
      {{"--chromosomes", "2"}, "--chromosomes: the planted QTL need 3 chromosomes"},
      {{"--correlation", "1"}, "--correlation: from 0 to below 1"},
      {{"--environments", "3"}, "unknown option \"--environments\" of traitgroup-epi-env"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", folder.File("x")});
    try {
      sim::RunTraitGroupEpistasisEnv(args, "coravel-simulate x");
      ADD_FAILURE() << "no error for " << c.args[0];
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
