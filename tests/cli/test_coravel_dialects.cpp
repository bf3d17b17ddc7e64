// End-to-end runs of `coravel` on files in the layouts other programs write in the QTL
// Cartographer and MapMaker/QTL dialects, and on traits without variation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::Lines;
using app_test::Outcome;
using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::ScratchFolder;
using app_test::WriteWhole;

const std::string kData = CORAVEL_TEST_DATA "/population/";

// Small settings: a few permutations and the jackknife instead of a Gibbs chain.
const std::vector<std::string> kRunOptions = {"--permutations", "20", "--gibbs", "0"};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The runs of the fixtures in the layouts of R/qtl (QTL Cartographer dialect) and MapMaker/QTL.
// Their "sex" columns hold one value for every individual: such a trait is named on standard
// error and skipped, and the other trait is mapped.
TEST(DialectRuns, FixturesOfOtherProgramsRunToTheEnd) {
  ScratchFolder folder;
  const std::string f2_cross = ReadWhole(kData + "qtlcart/rqtl_f2.cro");
  // Older cross files number the cross type; 3 is the F2.
  WriteWhole(folder.File("numbered.cro"), Replaced(f2_cross, "-cross RF2", "-cross 3"));
  const struct {
    const char* name;
    std::string format;
    std::string map;
    std::string data;
    bool constant_sex;
  } cases[] = {
      {"F2 of R/qtl", "qtlcart", kData + "qtlcart/rqtl_f2.map", kData + "qtlcart/rqtl_f2.cro",
       true},
      {"backcross of R/qtl", "qtlcart", kData + "qtlcart/rqtl_bc.map",
       kData + "qtlcart/rqtl_bc.cro", true},
      {"sib-mated RILs of R/qtl", "qtlcart", kData + "qtlcart/rqtl_risib.map",
       kData + "qtlcart/rqtl_risib.cro", false},
      {"numbered cross type", "qtlcart", kData + "qtlcart/rqtl_f2.map", folder.File("numbered.cro"),
       true},
      {"MapMaker layout", "mapmaker", kData + "mapmaker/wrapped.map",
       kData + "mapmaker/wrapped.raw", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"run",   "--format", c.format,
                                     "--map", c.map,      "--data",
                                     c.data,  "--result", folder.File("result.crv")};
    args.insert(args.end(), kRunOptions.begin(), kRunOptions.end());
    const Outcome outcome = RunCoravel(args, folder, folder.File("result.crv"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const bool reported =
        outcome.err.find("trait sex has no variation; skipped\n") != std::string::npos;
    EXPECT_EQ(reported, c.constant_sex) << outcome.err;
    const std::vector<std::string> lines = Lines(outcome.result);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "_trait 1 weight"), lines.end())
        << outcome.result;
    EXPECT_EQ(outcome.result.find("sex"), std::string::npos);
  }
}

TEST(DialectRuns, NoTraitWithVariationIsRefused) {
  ScratchFolder folder;
  const std::string raw = ReadWhole(kData + "mapmaker/wrapped.raw");
  const std::size_t weight = raw.find("*weight");
  const std::size_t sex = raw.find("*sex");
  ASSERT_NE(weight, std::string::npos);
  ASSERT_NE(sex, std::string::npos);
  const std::string only_sex =
      Replaced(raw.substr(0, weight) + raw.substr(sex), "24 15 2", "24 15 1");
  WriteWhole(folder.File("sex.raw"), only_sex);
  const Outcome outcome =
      RunCoravel({"run", "--format", "mapmaker", "--map", kData + "mapmaker/wrapped.map", "--data",
                  folder.File("sex.raw"), "--result", folder.File("result.crv")},
                 folder);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "trait sex has no variation; skipped\n"
            "coravel: No trait of the data file varies: nothing to map!\n"
            "In the data file \"" + folder.File("sex.raw") + "\".\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("result.crv")));
}

}  // namespace
