// Tests of the command-line conventions of the `coravel` program: the short usage of a bare
// call, --version, and the exit status that tells a command line that cannot be used (2) from
// a run that fails (1), each with its exact message.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_options.h"
#include "../app/app_test_files.h"

namespace {

using app_test::Outcome;
using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::ScratchFolder;
using app_test::WriteWhole;

const std::string kExamples = CORAVEL_EXAMPLES "/";

TEST(CoravelCommandLineTest, BareCallShowsTheShortUsage) {
  ScratchFolder folder;
  const Outcome outcome = RunCoravel({}, folder);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "Usage: coravel run --map FILE --data FILE --result FILE.crv [options]\n"
            "Try 'coravel --help' for more information.\n");
}

TEST(CoravelCommandLineTest, VersionAndHelpGoToStandardOutput) {
  ScratchFolder folder;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--version"}, {"run", "--version"}}) {
    const Outcome version = RunCoravel(args, folder);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "coravel (Coravel) " CORAVEL_PROJECT_VERSION "\n");
    EXPECT_EQ(version.err, "");
  }
  const Outcome help = RunCoravel({"run", "--help"}, folder);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, UsageText());
  EXPECT_EQ(help.err, "");
}

// Every refused command line leaves an earlier result as it was and writes no result.
TEST(CoravelCommandLineTest, ExitStatusTellsUsageErrorsFromFailedRuns) {
  ScratchFolder folder;
  const std::string result = folder.File("kept.crv");
  WriteWhole(result, "earlier result\n");
  const std::vector<std::string> files = {"run", "--map", kExamples + "bc1.map", "--data",
                                          kExamples + "bc1.txt"};
  auto with = [&](const std::vector<std::string>& extra) {
    std::vector<std::string> args = files;
    args.insert(args.end(), {"--no-epistasis", "--result", result});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // the message, or for a failed run its first line
  };
  const Case cases[] = {
      {with({"--permutation", "100"}), 2,
       "Unknown option \"--permutation\"; did you mean --permutations? (see coravel --help)."},
      {with({"--gibs=100"}), 2,
       "Unknown option \"--gibs\"; did you mean --gibbs? (see coravel --help)."},
      {with({"--walk", "2"}), 2,
       "Unknown option \"--walk\"; did you mean --walk-speed? (see coravel --help)."},
      {with({"--colour"}), 2, "Unknown option \"--colour\" (see coravel --help)."},
      {{"--verison"},
       2,
       "Unknown option \"--verison\"; did you mean --version? (see coravel --help)."},
      {{"map"},
       2,
       "Unknown command \"map\": the commands are run, group, report and plot (see coravel --help)."},
      {with({"--walk-speed", "fast"}), 2,
       "The option --walk-speed needs a number, not \"fast\" (see coravel --help)."},
      {with({"--threads"}), 2, "The option --threads needs a value (see coravel --help)."},
      {with({"--no-2d=yes"}), 2, "The option --no-2d takes no value (see coravel --help)."},
      {with({"--sl-effect", "1.5"}), 2,
       "The significance level of QTL effects must lie between 0 and 1 (it is 1.5)."},
      {with({"--no-epistasis"}), 2,
       "The option --no-epistasis is given twice (see coravel --help)."},
      {with({"--result", folder.File("other.crv")}), 2,
       "The option --result is given twice (see coravel --help)."},
      {with({"--precision=2", "--precision", "3"}), 2,
       "The option --precision is given twice (see coravel --help)."},
      {{"run", "--map", kExamples + "bc1.map", "--result", result},
       2,
       "No data file given: --data FILE (see coravel --help)."},
      {{"run", "--map", folder.File("absent.map"), "--data", kExamples + "bc1.txt", "--result",
        result},
       1,
       "Can not open the map file \"" + folder.File("absent.map") + "\" !\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunCoravel(c.args, folder);
    EXPECT_EQ(outcome.status, c.status) << c.err;
    const std::string expected = "coravel: " + c.err + (c.status == 2 ? "\n" : "");
    EXPECT_EQ(c.status == 2 ? outcome.err : outcome.err.substr(0, expected.size()), expected);
    EXPECT_EQ(outcome.out, "") << c.err;
    EXPECT_EQ(ReadWhole(result), "earlier result\n") << c.err;
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"kept.crv", "stderr.txt", "stdout.txt"}));
  }
}

#if CORAVEL_TEST_WITH_GRAPHS
// `coravel plot` runs the graphs program beside `coravel`; a `coravel` copied alone says which
// program it could not start.
TEST(CoravelCommandLineTest, PlotNamesTheMissingGraphsProgram) {
  ScratchFolder folder;
  const std::string lone = folder.File("coravel");
  std::filesystem::copy_file(CORAVEL_EXE, lone);
  std::filesystem::permissions(lone, std::filesystem::perms::owner_all);
  const Outcome outcome = app_test::RunProgram(lone, {"plot", "--help"}, folder);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "coravel: Cannot start the graphs program " + folder.File("coravel-plot") +
                             ": No such file or directory\n");
  const Outcome beside = RunCoravel({"plot", "--help"}, folder);
  EXPECT_EQ(beside.status, 0);
  EXPECT_EQ(beside.out.rfind("Usage: coravel plot ", 0), 0u) << beside.out;
}
#endif

// Map and data files that are no regular files are refused at once: a pipe without a writer
// is not waited for, a device is not read.
TEST(CoravelCommandLineTest, RunInputsMustBeRegularFiles) {
  ScratchFolder folder;
  const std::string fifo = folder.File("pipe.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string no_file = "it is no regular file (a device, a pipe or a socket)";
  const struct {
    std::string map;
    std::string data;
    std::string err;
  } cases[] = {
      {kExamples + "bc1.map", fifo,
       "Can not open the data file \"" + fifo + "\" !\n" + fifo + ": " + no_file},
      {fifo, kExamples + "bc1.txt",
       "Can not open the map file \"" + fifo + "\" !\n" + fifo + ": " + no_file},
      {kExamples + "bc1.map", "/dev/zero",
       "Can not open the data file \"/dev/zero\" !\n/dev/zero: " + no_file},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunCoravel(
        {"run", "--map", c.map, "--data", c.data, "--result", folder.File("r.crv")}, folder, "",
        60);
    EXPECT_EQ(outcome.status, 1) << c.err;
    EXPECT_EQ(outcome.err, "coravel: " + c.err + "\n");
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"pipe.txt", "stderr.txt", "stdout.txt"}));
}

// An input too large for the memory ends `report` and `group` with the out-of-memory message
// of `run`, naming the file, not with the standard library's "std::bad_alloc". The memory is
// bounded with the shell's ulimit, which the sanitizers' reserved address space does not fit.
TEST(CoravelCommandLineTest, InputsTooLargeForTheMemoryAreNamed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit does not work under AddressSanitizer";
#else
  ScratchFolder folder;
  const std::string line = std::string(999, 'x') + "\n";
  std::string lines;
  for (int k = 0; k < 80000; ++k) lines += line;
  const std::string result = folder.Write("big.crv", "// Result file of Coravel\n" + lines);
  const std::string markers = folder.Write("big.txt", "_Population\tF2\n" + lines);
  lines.clear();
  const struct {
    std::string command;
    std::string err;
  } cases[] = {
      {"report '" + result + "' --out '" + folder.File("big.pre") + "'",
       "coravel: Out of memory while reading the result file \"" + result + "\".\n"},
      {"group --data '" + markers + "' --map-out '" + folder.File("g.map") + "' --data-out '" +
           folder.File("g.txt") + "'",
       "coravel: Out of memory while reading the marker data file \"" + markers + "\".\n"},
  };
  for (const auto& c : cases) {
    const std::string shell = "ulimit -v 100000; exec " CORAVEL_EXE " " + c.command + " >'" +
                              folder.File("out.txt") + "' 2>'" + folder.File("err.txt") + "'";
    const Outcome outcome = app_test::RunProgram("/bin/sh", {"-c", shell}, folder);
    EXPECT_EQ(outcome.status, 1) << c.command;
    EXPECT_EQ(ReadWhole(folder.File("err.txt")), c.err);
    EXPECT_EQ(ReadWhole(folder.File("out.txt")), "");
  }
#endif
}

}  // namespace
