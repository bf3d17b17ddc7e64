// Trait groups of the simulator in several environments and of a backcross: every record of
// every environment is written with its environment label, the backcross carries no dominance
// effects, the pleiotropic QTL gets its additive-by-environment effects, and options out of
// range are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/scratch_folder.h"
#include "numerics/error.h"
#include "tools/sim_traitgroup.h"

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

TEST(SimTraitGroup, BackcrossInTwoEnvironments) {
  test_support::ScratchFolder folder;
  const std::string prefix = folder.File("groups");
  const std::vector<std::string> paths =
      sim::RunTraitGroup({"--population", "BC1", "--individuals", "30", "--environments", "2",
                          "--qtl-by-env", "0.6", "--missing", "0", "--out", prefix},
                         "coravel-simulate traitgroup");
  ASSERT_EQ(paths.size(), 3u);
  const std::string data = ReadWhole(prefix + ".txt");
  const std::string truth = ReadWhole(prefix + ".truth.txt");
  EXPECT_NE(data.find("_Population\tBC1\n"), std::string::npos);
  EXPECT_NE(data.find("_TraitNumber\t3\t1,2,3 1,2 3\n"), std::string::npos);
  EXPECT_EQ(Count(data, "\nE1\t"), 30u);
  EXPECT_EQ(Count(data, "\nE2\t"), 30u);
  // The pleiotropic QTL of every trait rises by 0.6 in E1 and falls by 0.6 in E2; no QTL of a
  // backcross has a dominance effect.
  EXPECT_EQ(Count(truth, "\t0\tE1=0.6 E2=-0.6\n"), 3u);
  EXPECT_EQ(Count(truth, "\t0\tE1=0 E2=0\n"), 2u);
}

TEST(SimTraitGroup, OptionsOutOfRangeAreRefused) {
  test_support::ScratchFolder folder;
  const std::string prefix = folder.File("groups");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--environments", "0"}, "--environments: from 1 to 9"},
      {{"--population", "F3"},
       "--population: \"F3\" is not a population of two parents (BC1, BC2, DH, RI or F2)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", prefix});
    try {
      sim::RunTraitGroup(args, "coravel-simulate traitgroup");
      ADD_FAILURE() << c.message;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
