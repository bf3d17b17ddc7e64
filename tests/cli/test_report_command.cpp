// Tests of `coravel report`: its arguments, the exit statuses of an unusable command line, of a
// damaged result file (the message names the line) and of a report that would replace the
// result.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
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

// The result file is the one positional argument, and --out takes its file name either as the next
// word or after "=". The option may come before or after the result file, and --help alone is
// accepted without any result file.
TEST(ReportCommand, Arguments) {
  EXPECT_EQ(ParseReportOptions({"r.crv"}).result_path, "r.crv");
  EXPECT_EQ(ParseReportOptions({"r.crv", "--out", "x.pre"}).out_path, "x.pre");
  EXPECT_EQ(ParseReportOptions({"--out=x.pre", "r.crv"}).out_path, "x.pre");
  EXPECT_TRUE(ParseReportOptions({"--help"}).help);
  // Each case pairs an unusable argument list with the whole text of the UsageError it must raise.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The cases cover no result file, --out as the last word with no name after it, --out repeated,
  // a second positional file and an unknown option. Every message ends with the same pointer to
  // coravel report --help.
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
  // If parsing returns normally, the case was accepted and the failure names the expected message.
  // Only UsageError is caught, so any other exception type escapes and fails the test.
  for (const Case& c : cases) {
    try {
      ParseReportOptions(c.args);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      // The whole message is compared, not a part of it as in the run option tests.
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
  // An unusable command line exits with 2, while unreadable or refused files exit with 1.
  const auto usage = RunCoravel({"report"}, folder);
  EXPECT_EQ(usage.status, 2);
  const auto damaged = RunCoravel({"report", result}, folder);
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.err, "coravel: The result file \"" + result +
                             "\", line 9: the F value line of the profile has 1 values where 2 "
                             "are needed.\n");
  // Asking for the report to be written over its own result fails with status 1, and the next
  // check shows the result still begins with its header.
  EXPECT_EQ(RunCoravel({"report", result, "--out", result}, folder).status, 1);
  EXPECT_EQ(ReadWhole(result).substr(0, 25), "// Result file of Coravel");
  // The help goes to standard output with status 0 and is exactly ReportUsageText().
  const auto help = RunCoravel({"report", "--help"}, folder);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, ReportUsageText());
  // The refusal takes two lines: the first names the file, and the second gives the system's text
  // for the missing file.
  const auto absent = RunCoravel({"report", folder.File("absent.crv")}, folder);
  EXPECT_EQ(absent.status, 1);
  EXPECT_EQ(absent.err, "coravel: Can't open the result file \"" + folder.File("absent.crv") +
                            "\" for reading!\n\"" + folder.File("absent.crv") +
                            "\": No such file or directory\n");
}

// A result that is no regular file is refused without waiting for the writer of a pipe or
// reading a device for ever; a line without end is refused by its number.
TEST(ReportCommand, ResultMustBeARegularFile) {
  ScratchFolder folder;
  const std::string fifo = folder.File("pipe.crv");
  // ASSERT stops the test here, because every later case needs the pipe to exist.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string endless = folder.Write("endless.crv", "// Result file of Coravel\n");
  std::filesystem::resize_file(endless, (std::size_t{64} << 20) + 100);
  const std::string no_file = "it is no regular file (a device, a pipe or a socket)";
  const struct {
    std::string result;
    std::string reason;
  } cases[] = {
      {fifo, no_file},
      {"/dev/zero", no_file},
      {endless, "line 2 is longer than 67108864 bytes"},
  };
  for (const auto& c : cases) {
    const auto outcome =
        RunCoravel({"report", c.result, "--out", folder.File("r.pre")}, folder, "", 60);
    // The path is streamed so that a failure names its case.
    EXPECT_EQ(outcome.status, 1) << c.result;
    EXPECT_EQ(outcome.err, "coravel: Can't open the result file \"" + c.result +
                               "\" for reading!\n\"" + c.result + "\": " + c.reason + "\n");
  }
  // No r.pre appears, so none of the three refused runs left a report or a partial file behind.
  // Only the inputs and the two output captures remain.
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"endless.crv", "pipe.crv", "stderr.txt", "stdout.txt"}));
}

// The report's target is checked before the result is read: a pipe is refused at once.
TEST(ReportCommand, ReportTargetIsCheckedFirst) {
  ScratchFolder folder;
  const std::string fifo = folder.File("pipe.pre");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The result file is absent too. Getting the report-file message rather than the result-file one
  // shows that the target is checked before the result is opened.
  const auto outcome =
      RunCoravel({"report", folder.File("absent.crv"), "--out", fifo}, folder, "", 60);
  EXPECT_EQ(outcome.status, 1);
  // Unlike the result refusals, this message is one line with no second line of system text.
  EXPECT_EQ(outcome.err, "coravel: Can't write the report file \"" + fifo +
                             "\": it is no regular file (a device, a pipe or a socket)\n");
}

// A report replaced by a new one keeps its permission bits; a report name of 250 characters
// is written although its temporary name is cut to fit.
// The configuration section as a run without permutations and Gibbs samples writes it.
const std::string kConfiguration =
    "_Configuration_setting_in_computation\n"
    "_General  This process performed putative QTLs mapping and their effects estimation,\n"
    " as well as epistatic QTLs detection and high-order epistasis effects estimation by 2D "
    "genomic scan.\n"
    "Replication is considered as block                no        \n"
    "Superior Genotype Prediction                      no        \n\n"
    "_Significance_Level_Configuration                 \n"
    "Candidate Interval and Interval Pairs             0.05      \n"
    "Putative QTLs and Epistatic QTLs Detection        0.05      \n"
    "QTL Effects (to present significant QTL effects)  0.05      \n\n"
    "_Genome_Scan_Configuration                        \n"
    "Testing Window                                    10.00     \n"
    "Walk Speed                                        1.00      \n"
    "Filtration Window                                 10.00     \n\n";

TEST(ReportCommand, ReplacedReportKeepsItsModeAndLongNamesAreWritten) {
  ScratchFolder folder;
  // The result holds an interval profile, a QTL profile, the configuration section and a time
  // line. The expected report (below) drops both profile sections, keeps everything else and
  // begins with an empty line.
  const std::string result = folder.Write(
      "r.crv",
      "// Result file of Coravel\n\n\n_trait 1 a\n\n_plot_interval\n_critical_value 1\n"
      "_interval 1 2 ;\n1.0 2.0 ;\n\n_plot_QTL\n_critical_value 5.28\n_interval 1 2 ;\n"
      "_distance 0.00 0.00 ;\n0.05 0.03 ;\n\n" +
          kConfiguration + "Time used: 0:0:1\n");
  // 246 characters plus ".pre" make the 250-character report name.
  const std::string report = folder.File(std::string(246, 'p') + ".pre");
  ReportOptions options;
  options.result_path = result;
  options.out_path = report;
  // RunReport returns the path it wrote, here the --out path.
  EXPECT_EQ(RunReport(options), report);
  const std::string text = ReadWhole(report);
  EXPECT_EQ(text,
            "\n// Result file of Coravel\n\n\n_trait 1 a\n\n" + kConfiguration +
                "Time used: 0:0:1\n");
  // Setting mode 0600 and writing other text means the second run must replace an existing file
  // whose mode and contents both differ from a fresh report.
  ASSERT_EQ(chmod(report.c_str(), 0600), 0);
  WriteWhole(report, "an earlier report");
  EXPECT_EQ(RunReport(options), report);
  // Nothing of the earlier text survives the replacement.
  EXPECT_EQ(ReadWhole(report), text);
  struct stat info {};
  ASSERT_EQ(stat(report.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Only the report and the result remain, so no temporary file is left behind under the long
  // name.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{std::string(246, 'p') + ".pre", "r.crv"}));
}

}  // namespace
