// Tests of `coravel report`: its arguments, the exit statuses of an unusable command line, of a
// damaged result file (the message names the line) and of a report that would replace the
// result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/report_command.h"
#include "cli/run_options.h"
#include "../app/app_test_files.h"

namespace {

using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::ScratchFolder;
using app_test::WriteWhole;

TEST(ReportCommand, Arguments) {
  EXPECT_EQ(ParseReportOptions({"r.crv"}).result_path, "r.crv");
  EXPECT_EQ(ParseReportOptions({"r.crv", "--out", "x.pre"}).out_path, "x.pre");
  EXPECT_EQ(ParseReportOptions({"--out=x.pre", "r.crv"}).out_path, "x.pre");
  EXPECT_TRUE(ParseReportOptions({"--help"}).help);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, "No result file given: coravel report RESULT.crv (see coravel report --help)."},
      {{"r.crv", "--out"}, "The option --out needs a file name (see coravel report --help)."},
      {{"r.crv", "--out", "a", "--out", "b"},
       "The option --out is given twice (see coravel report --help)."},
      {{"r.crv", "s.crv"},
       "A second result file \"s.crv\": report reads one result file (see coravel report --help)."},
      {{"r.crv", "--map"},
       "Unknown option \"--map\" of report; its option is --out (see coravel report --help)."},
  };
  for (const Case& c : cases) {
    try {
      ParseReportOptions(c.args);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(ReportCommand, ExitStatuses) {
  ScratchFolder folder;
  const std::string result = folder.File("cut.crv");
  WriteWhole(result,
             "// Result file of Coravel\n\n\n_trait 1 a\n\n_plot_interval\n_critical_value 1\n"
             "_interval 1 2 ;\n1.0 ;\n");
  const auto usage = RunCoravel({"report"}, folder);
  EXPECT_EQ(usage.status, 2);
  const auto damaged = RunCoravel({"report", result}, folder);
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.err, "coravel: The result file \"" + result +
                             "\", line 9: the F value line of the profile has 1 values where 2 "
                             "are needed.\n");
  EXPECT_EQ(RunCoravel({"report", result, "--out", result}, folder).status, 1);
  EXPECT_EQ(ReadWhole(result).substr(0, 25), "// Result file of Coravel");
  const auto help = RunCoravel({"report", "--help"}, folder);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, ReportUsageText());
  const auto absent = RunCoravel({"report", folder.File("absent.crv")}, folder);
  EXPECT_EQ(absent.status, 1);
  EXPECT_EQ(absent.err, "coravel: Can't open the result file \"" + folder.File("absent.crv") +
                            "\" for reading!\n");
}

}  // namespace
