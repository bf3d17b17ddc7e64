// End-to-end runs of `coravel` on files in the layouts other programs write in the QTL
// Cartographer and MapMaker/QTL dialects, and on traits without variation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::Lines;
using app_test::Outcome;
using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::ScratchFolder;
using app_test::WithoutTimeLine;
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
      {"doubled haploids of R/qtl", "qtlcart", kData + "qtlcart/rqtl_bc.map",
       kData + "qtlcart/rqtl_dh.cro", true},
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

// Features of files that other packages write, each on examples/bc1: MapMaker's own columns
// after the names of the order list and a computed trait after the declared one give exactly
// the stored result of the example in its MapMaker dialect (with its settings); the other
// parent's homozygote on a backcross's chromosome 5 gives exactly the result of the file with
// those genotypes missing, and a warning per marker.
TEST(DialectRuns, FilesOfOtherPackagesGiveTheResultsOfTheirPlainForms) {
  ScratchFolder folder;
  const std::string examples = CORAVEL_EXAMPLES "/";
  const std::string stored = ReadWhole(CORAVEL_TEST_DATA "/../example_results/bc1.mapmaker.crv");
  const std::vector<std::string> stored_options = {"--threads", "1",       "--permutations",
                                                   "100",       "--gibbs", "1000"};
  const struct {
    const char* what;
    std::string map, data, warning;
  } mapmaker[] = {
      {"order list with MapMaker's columns", kData + "mapmaker/bc1_orderinfo_columns.map",
       examples + "bc1.raw", ""},
      {"computed trait", examples + "bc1_mapmaker.map", kData + "mapmaker/bc1_computed_trait.raw",
       "Warning: line 81 of the data file \"" + kData +
           "mapmaker/bc1_computed_trait.raw\", from the trait \"log_trait1=log(trait1)\" on, "
           "are not read: line two declares 1 trait(s).\n"},
  };
  for (const auto& c : mapmaker) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"run",   "--format", "mapmaker",
                                     "--map", c.map,      "--data",
                                     c.data,  "--result", folder.File("r.crv")};
    args.insert(args.end(), stored_options.begin(), stored_options.end());
    const Outcome outcome = RunCoravel(args, folder, folder.File("r.crv"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(WithoutTimeLine(outcome.result), stored);
    EXPECT_EQ(outcome.err.rfind(c.warning, 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.err.find("Warning"), c.warning.empty() ? std::string::npos : 0u);
  }

  std::string results[2];
  std::string errors[2];
  const std::string crosses[2] = {kData + "qtlcart/bc1_other_homozygote_chr5.cro",
                                  kData + "qtlcart/bc1_other_homozygote_chr5_as_missing.cro"};
  for (int k = 0; k < 2; ++k) {
    const std::string map = examples + "bc1_qtlcart.map";
    std::vector<std::string> args = {"run",      "--format", "qtlcart",
                                     "--map",    map,        "--data",
                                     crosses[k], "--result", folder.File("r.crv")};
    args.insert(args.end(), kRunOptions.begin(), kRunOptions.end());
    const Outcome outcome = RunCoravel(args, folder, folder.File("r.crv"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    results[k] = WithoutTimeLine(outcome.result);
    errors[k] = outcome.err;
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(errors[1].find("Warning"), std::string::npos) << errors[1];
  // One line per marker of chromosome 5 that carries the code, then the count, before the run.
  std::vector<std::string> warnings;
  for (const std::string& line : Lines(errors[0])) {
    if (line.rfind("Warning: ", 0) == 0) warnings.push_back(line);
  }
  ASSERT_GE(warnings.size(), 2u) << errors[0];
  EXPECT_EQ(errors[0].find("Warning: marker \"C5M"), 0u) << errors[0];
  for (std::size_t k = 0; k + 1 < warnings.size(); ++k) {
    EXPECT_EQ(warnings[k].rfind("Warning: marker \"C5M", 0), 0u) << warnings[k];
    EXPECT_NE(warnings[k].find(" genotype(s) of the other parent's homozygote P2 (\"0\") read "
                               "as missing."),
              std::string::npos)
        << warnings[k];
  }
  EXPECT_NE(warnings.back().find(" marker(s) of the data file \"" + crosses[0] +
                                 "\" read as missing: a B1 population carries no homozygote of "
                                 "the other parent P2."),
            std::string::npos)
      << warnings.back();
}

// The QTL of a result file: per "_QTL_effect" row, its interval and its position.
std::vector<std::pair<std::string, double>> QtlOf(const std::string& result) {
  std::vector<std::pair<std::string, double>> qtl;
  const std::vector<std::string> lines = Lines(result);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k] != "_QTL_effect") continue;
    for (std::size_t row = k + 2; row < lines.size() && !lines[row].empty(); ++row) {
      std::istringstream fields(lines[row]);
      std::string name, interval;
      double position = 0;
      fields >> name >> interval >> position;
      qtl.emplace_back(interval, position);
    }
  }
  return qtl;
}

// The files of examples/bc1 with the features that the files of other packages carry, each
// giving the result of the example: a MapMaker map as MapMaker saves it ("*Units: 1", the
// distances as Haldane recombination fractions to four decimals) gives the same QTL in the same
// intervals within 0.2 cM; comment lines in the raw file (as QTL Cartographer's Prepraw writes
// them) and the older header of a cross file with QTL Cartographer's "-ParentalDifferences"
// give exactly the stored results.
TEST(DialectRuns, FeaturesOfOtherPackagesFilesGiveTheResultsOfTheExample) {
  ScratchFolder folder;
  const std::string examples = CORAVEL_EXAMPLES "/";
  const std::string stored = CORAVEL_TEST_DATA "/../example_results/";
  const std::vector<std::string> stored_options = {"--threads", "1",       "--permutations",
                                                   "100",       "--gibbs", "1000"};
  const struct {
    const char* what;
    std::string format, map, data, stored;
    bool exact;
  } cases[] = {
      {"MapMaker map with recombination fractions", "mapmaker",
       kData + "peer/bc1_mapmaker_fractions.map", examples + "bc1.raw", "bc1.mapmaker.crv", false},
      {"MapMaker raw file with comment lines", "mapmaker", examples + "bc1_mapmaker.map",
       kData + "peer/bc1_prepraw_comments.raw", "bc1.mapmaker.crv", true},
      {"cross file with the older header", "qtlcart", examples + "bc1_qtlcart.map",
       kData + "peer/bc1_parental_differences.cro", "bc1.qtlcart.crv", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"run",   "--format", c.format,
                                     "--map", c.map,      "--data",
                                     c.data,  "--result", folder.File("r.crv")};
    args.insert(args.end(), stored_options.begin(), stored_options.end());
    const Outcome outcome = RunCoravel(args, folder, folder.File("r.crv"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err.find("Warning"), std::string::npos) << outcome.err;
    const std::string expected = ReadWhole(stored + c.stored);
    if (c.exact) {
      EXPECT_EQ(WithoutTimeLine(outcome.result), expected);
      continue;
    }
    const auto found = QtlOf(outcome.result);
    const auto planted = QtlOf(expected);
    ASSERT_EQ(found.size(), planted.size()) << outcome.result;
    ASSERT_EQ(found.size(), 2u);
    for (std::size_t q = 0; q < found.size(); ++q) {
      EXPECT_EQ(found[q].first, planted[q].first);
      EXPECT_NEAR(found[q].second, planted[q].second, 0.2);
    }
  }
}

// The rows of the QTL effect table: each QTL's name, interval, position and its additive and
// dominance effects with their standard errors, as printed; the support range and P values
// (which depend on the scan grid of the map) are left out.
std::vector<std::string> EffectRowsOf(const std::string& result) {
  std::vector<std::string> rows;
  const std::vector<std::string> lines = Lines(result);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k] != "_QTL_effect") continue;
    for (std::size_t row = k + 2; row < lines.size() && !lines[row].empty(); ++row) {
      std::istringstream fields(lines[row]);
      std::string name, interval, position, range, a, se_a, p_a, d, se_d;
      fields >> name >> interval >> position >> range >> a >> se_a >> p_a >> d >> se_d;
      rows.push_back(name + " " + interval + " " + position + " " + a + " " + se_a + " " + d + " " +
                     se_d);
    }
  }
  return rows;
}

// One F2 with nine dominant markers on chromosome 2, written by R/qtl as a MapMaker raw file
// and converted by QTL Cartographer's Rcross into a cross file: both give the QTL of chromosome
// 2 with the same position and effects (C read as "not P1", D as "not P2", as the writers mean
// them). The maps differ only in the form of their distances (recombination fractions against
// cM), which moves the grid points of the scan by less than 0.0001 cM. Its 38.0 cM is the peak
// of R/qtl's scanone on these data.
TEST(DialectRuns, DominantCodesOfARawFileGiveTheQtlOfItsRcrossConversion) {
  ScratchFolder folder;
  const std::vector<std::string> options = {"--permutations", "0", "--gibbs",       "0", "--no-2d",
                                            "--threads",      "1", "--no-epistasis"};
  const struct {
    std::string format, map, data;
  } files[] = {{"mapmaker", kData + "peer/f2dom_maps.txt", kData + "peer/f2dom.raw"},
               {"qtlcart", kData + "peer/f2dom_rmap.map", kData + "peer/f2dom_rcross.cro"}};
  std::vector<std::string> rows[2];
  for (int k = 0; k < 2; ++k) {
    std::vector<std::string> args = {"run",         "--format",   files[k].format,
                                     "--map",       files[k].map, "--data",
                                     files[k].data, "--result",   folder.File("r.crv")};
    args.insert(args.end(), options.begin(), options.end());
    const Outcome outcome = RunCoravel(args, folder, folder.File("r.crv"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    rows[k] = EffectRowsOf(outcome.result);
  }
  ASSERT_EQ(rows[0].size(), 1u);
  EXPECT_EQ(rows[0][0], "2-4 D2M4-D2M5 38.0 -0.7311 0.1258 -0.0127 0.1923");
  EXPECT_EQ(rows[1], rows[0]);
}

// Three genotyping errors (the other parent's homozygote on chromosomes 1, 2 and 3) in the
// backcross examples/bc1: the file loads with a warning for each and their count, and gives
// exactly the result of the file with those genotypes missing. `coravel plot` tells the same
// warnings for the files it reads.
TEST(DialectRuns, StrayGenotypingErrorsInABackcrossAreReadAsMissing) {
  ScratchFolder folder;
  const std::string map = CORAVEL_EXAMPLES "/bc1.map";
  const std::string coded = kData + "peer/bc1_stray_p2.txt";
  const std::string files[2] = {coded, kData + "peer/bc1_stray_p2_as_missing.txt"};
  std::string results[2];
  std::string errors[2];
  for (int k = 0; k < 2; ++k) {
    std::vector<std::string> args = {"run",
                                     "--map",
                                     map,
                                     "--data",
                                     files[k],
                                     "--result",
                                     folder.File("r" + std::to_string(k) + ".crv"),
                                     "--no-epistasis"};
    args.insert(args.end(), kRunOptions.begin(), kRunOptions.end());
    const Outcome outcome = RunCoravel(args, folder, folder.File("r" + std::to_string(k) + ".crv"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    results[k] = WithoutTimeLine(outcome.result);
    errors[k] = outcome.err;
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(errors[1].find("Warning"), std::string::npos) << errors[1];
  std::string warnings;
  for (const char* marker : {"C1M06", "C2M01", "C3M01"}) {
    warnings += "Warning: marker \"" + std::string(marker) +
                "\": 1 genotype(s) of the other parent's homozygote P2 (\"B\") read as missing.\n";
  }
  warnings += "Warning: 3 genotype(s) on 3 marker(s) of the data file \"" + coded +
              "\" read as missing: a BC1 population carries no homozygote of the other parent "
              "P2.\n";
  EXPECT_EQ(errors[0].rfind(warnings, 0), 0u) << errors[0];
#if CORAVEL_TEST_WITH_GRAPHS
  // The result has no epistasis map: the plot fails after the files are read and their warnings
  // told.
  const Outcome plot = RunCoravel({"plot", folder.File("r0.crv"), "--map", map, "--data", coded,
                                   "--graph", "epi2d", "--out", folder.File("p.bmp")},
                                  folder);
  EXPECT_EQ(plot.status, 1);
  EXPECT_EQ(plot.err, warnings + "coravel: Trait 1 of the result file \"" + folder.File("r0.crv") +
                          "\" has no epistasis map to draw.\n");
#endif
}

// R/qtl writes its doubled haploids as "-cross dh" with 0 for AA and 1 for BB: the run says how
// it reads them, and its result reads back in `coravel report` and `coravel plot`.
TEST(DialectRuns, DoubledHaploidsOfRqtlReadBack) {
  ScratchFolder folder;
  const std::string map = kData + "qtlcart/rqtl_bc.map";
  const std::string cross = kData + "qtlcart/rqtl_dh.cro";
  const std::string result = folder.File("dh.crv");
  std::vector<std::string> args = {"run",    "--format", "qtlcart",  "--map", map,
                                   "--data", cross,      "--result", result};
  args.insert(args.end(), kRunOptions.begin(), kRunOptions.end());
  const Outcome run = RunCoravel(args, folder, result);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.rfind("Warning: the cross type \"dh\" in line 4 of the data file \"" + cross +
                              "\" is R/qtl's, not QTL Cartographer's",
                          0),
            0u)
      << run.err;
  const Outcome report = RunCoravel({"report", result, "--out", folder.File("dh.pre")}, folder);
  EXPECT_EQ(report.status, 0) << report.err;
#if CORAVEL_TEST_WITH_GRAPHS
  const Outcome plot = RunCoravel({"plot", result, "--format", "qtlcart", "--map", map, "--data",
                                   cross, "--graph", "qtl", "--out", folder.File("dh.bmp")},
                                  folder);
  EXPECT_EQ(plot.status, 0) << plot.err;
#endif
}

}  // namespace
