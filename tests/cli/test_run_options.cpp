// Tests of the command-line options of `coravel run`: every option reaches its setting, the
// defaults show in the help text, and unusable arguments are refused with a clear message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/run_options.h"
#include "numerics/error.h"
#include "settings/analysis_settings.h"

namespace {

// This is the smallest complete command line: the command word first, then the three required
// files. WithFiles appends any extra words after it.
const std::vector<std::string> kFiles = {"run",   "--map",    "a.map", "--data",
                                         "a.txt", "--result", "a.crv"};

std::vector<std::string> WithFiles(const std::vector<std::string>& extra) {
  std::vector<std::string> args = kFiles;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

class RunOptionsTest : public ::testing::Test {};

// threads parses as 0 when --threads is absent, a value that cannot be typed because --threads 0
// is refused below. The help text shows that default as all cores.
TEST_F(RunOptionsTest, FilesAndDefaults) {
  const RunOptions options = ParseRunOptions(kFiles);
  EXPECT_EQ(options.map_path, "a.map");
  EXPECT_EQ(options.data_path, "a.txt");
  EXPECT_EQ(options.result_path, "a.crv");
  EXPECT_EQ(options.format, FileDialect::own);
  EXPECT_EQ(options.threads, 0);
  EXPECT_FALSE(options.help);
  EXPECT_TRUE(options.epistasis);
  EXPECT_TRUE(options.high_order_epistasis);
  EXPECT_TRUE(options.scan_2d);
  EXPECT_EQ(options.permutation_times, 1000);
  EXPECT_EQ(options.gibbs_size, 20000);
  EXPECT_EQ(options.walk_speed, 1.0);
  EXPECT_EQ(options.precision, 4);
  EXPECT_TRUE(options.superior_prediction);
  EXPECT_FALSE(options.show_all_peaks);
}

// The name identifies a failing case. The args are appended to kFiles, and holds tests the
// settings rather than the parsed options.
struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  std::function<bool(const AnalysisSettings&)> holds;  // checked after ApplySettings
};

// Every value differs from its default (permutations 0 against 1000, gibbs 0 against 20000, walk
// speed 0.5 against 1), so an option that was dropped on its way to AnalysisSettings would be
// caught. Both the "--opt value" and "--opt=value" spellings appear, and "1e-3" shows that
// exponent notation is accepted for decimal options.
TEST_F(RunOptionsTest, EveryOptionReachesItsSetting) {
  using S = AnalysisSettings;
  const OptionCase cases[] = {
      {"no-epistasis", {"--no-epistasis"}, [](const S& s) { return !s.epistasis; }},
      {"no-high-order", {"--no-high-order"}, [](const S& s) { return !s.high_order_epistasis; }},
      {"no-2d", {"--no-2d"}, [](const S& s) { return !s.scan_2d; }},
      {"permutations",
       {"--permutations", "0"},
       [](const S& s) { return s.permutation_times == 0; }},
      {"gibbs", {"--gibbs=0"}, [](const S& s) { return s.gibbs_size == 0; }},
      {"walk-speed", {"--walk-speed", "0.5"}, [](const S& s) { return s.walk_speed == 0.5; }},
      {"filtration-window",
       {"--filtration-window", "7.5"},
       [](const S& s) { return s.filtration_window == 7.5; }},
      {"testing-window",
       {"--testing-window=20"},
       [](const S& s) { return s.testing_window == 20.0; }},
      {"sl-candidate",
       {"--sl-candidate", "0.01"},
       [](const S& s) { return s.sl_candidate == 0.01; }},
      {"sl-putative", {"--sl-putative", "0.1"}, [](const S& s) { return s.sl_putative == 0.1; }},
      {"sl-effect", {"--sl-effect", "1e-3"}, [](const S& s) { return s.sl_effect == 0.001; }},
      {"precision", {"--precision", "6"}, [](const S& s) { return s.precision == 6; }},
      {"show-all-peaks", {"--show-all-peaks"}, [](const S& s) { return s.show_all_peaks; }},
      {"no-prediction", {"--no-prediction"}, [](const S& s) { return !s.superior_prediction; }},
  };
  // A fresh AnalysisSettings per case keeps one case's option from hiding another's failure.
  for (const OptionCase& c : cases) {
    AnalysisSettings settings;
    const RunOptions options = ParseRunOptions(WithFiles(c.args));
    options.ApplySettings(settings);
    EXPECT_TRUE(c.holds(settings)) << c.name;
  }
}

TEST_F(RunOptionsTest, FormatAndThreads) {
  // The word qtlcart selects FileDialect::qtl_cartographer; the other two words match their
  // enumerator names.
  EXPECT_EQ(ParseRunOptions(WithFiles({"--format", "qtlcart"})).format,
            FileDialect::qtl_cartographer);
  EXPECT_EQ(ParseRunOptions(WithFiles({"--format=mapmaker"})).format, FileDialect::mapmaker);
  EXPECT_EQ(ParseRunOptions(WithFiles({"--format", "own"})).format, FileDialect::own);
  EXPECT_EQ(ParseRunOptions(WithFiles({"--threads", "3"})).threads, 3);
}

TEST_F(RunOptionsTest, HelpNeedsNoFiles) {
  // --help and -h need no files, with or without the command word run before them.
  EXPECT_TRUE(ParseRunOptions({"--help"}).help);
  EXPECT_TRUE(ParseRunOptions({"-h"}).help);
  EXPECT_TRUE(ParseRunOptions({"run", "--help"}).help);
}

// Only a fragment of each message is given and matched with find, so the wording around it may
// change.
TEST_F(RunOptionsTest, UnusableArgumentsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* message_part;
  };
  // The bare "--walk" is not taken as a short form of --walk-speed. "1cM" fails on its trailing
  // unit and "nan" is refused as a number. "1e3" is refused where a whole number is needed, and
  // 99999999999 is larger than a 32-bit int's 2147483647. A flag given "=yes" is refused.
  const Case cases[] = {
      {{}, "No command given"},
      {{"map"}, "Unknown command \"map\""},
      {{"run", "--data", "a.txt", "--result", "a.crv"}, "No map file given: --map FILE"},
      {{"run", "--map", "a.map", "--result", "a.crv"}, "No data file given: --data FILE"},
      {{"run", "--map", "a.map", "--data", "a.txt"}, "No result file given: --result FILE.crv"},
      {WithFiles({"--walk"}), "Unknown option \"--walk\""},
      {WithFiles({"--walk-speed"}), "The option --walk-speed needs a value"},
      {WithFiles({"--walk-speed", "fast"}), "The option --walk-speed needs a number, not \"fast\""},
      {WithFiles({"--walk-speed", "1cM"}), "needs a number, not \"1cM\""},
      {WithFiles({"--walk-speed", "nan"}), "needs a number, not \"nan\""},
      {WithFiles({"--permutations", "1e3"}), "The option --permutations needs a whole number"},
      {WithFiles({"--gibbs", ""}), "The option --gibbs needs a whole number, not \"\""},
      {WithFiles({"--precision", "99999999999"}), "needs a whole number"},
      {WithFiles({"--format", "csv"}), "--format takes own, qtlcart or mapmaker, not \"csv\""},
      {WithFiles({"--threads", "0"}), "--threads needs at least 1 thread, not 0"},
      {WithFiles({"--no-epistasis=yes"}), "The option --no-epistasis takes no value"},
  };
  for (const Case& c : cases) {
    try {
      ParseRunOptions(c.args);
      ADD_FAILURE() << "accepted: " << c.message_part;
    } catch (const UsageError& error) {
      // error.what() is streamed, so a mismatch shows the message actually raised.
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos) << error.what();
    }
  }
}

TEST_F(RunOptionsTest, VersionNeedsNoFiles) {
  EXPECT_TRUE(ParseRunOptions({"--version"}).version);
  EXPECT_TRUE(ParseRunOptions({"run", "--version"}).version);
  EXPECT_FALSE(ParseRunOptions(kFiles).version);
  // CORAVEL_PROJECT_VERSION is joined to the literals at compile time, so it has to expand to a
  // string literal.
  EXPECT_EQ(VersionText(), "coravel (Coravel) " CORAVEL_PROJECT_VERSION "\n");
}

// Exact messages: the hint names the option meant, and an option given a second time is
// refused whichever spelling either time used.
TEST_F(RunOptionsTest, UnknownAndRepeatedOptionsAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Near misses such as "--permutation", "--sl-putatve", "--no-epsitasis", "--filtration" and
  // "--hepl" get a hint naming the option meant. "--sl", "-x" and a bare word get none, and a bare
  // word counts as an unknown option because run takes no positional argument. -h then --help
  // counts as one option given twice and is reported as --help.
  const Case cases[] = {
      {WithFiles({"--permutation", "10"}),
       "Unknown option \"--permutation\"; did you mean --permutations? (see coravel --help)."},
      {WithFiles({"--sl-putatve=0.1"}),
       "Unknown option \"--sl-putatve\"; did you mean --sl-putative? (see coravel --help)."},
      {WithFiles({"--no-epsitasis"}),
       "Unknown option \"--no-epsitasis\"; did you mean --no-epistasis? (see coravel --help)."},
      {WithFiles({"--filtration"}),
       "Unknown option \"--filtration\"; did you mean --filtration-window? (see coravel --help)."},
      {WithFiles({"--sl"}), "Unknown option \"--sl\" (see coravel --help)."},
      {WithFiles({"-x"}), "Unknown option \"-x\" (see coravel --help)."},
      {WithFiles({"extra.txt"}), "Unknown option \"extra.txt\" (see coravel --help)."},
      {{"--hepl"}, "Unknown option \"--hepl\"; did you mean --help? (see coravel --help)."},
      {WithFiles({"--map", "b.map"}), "The option --map is given twice (see coravel --help)."},
      {WithFiles({"--format=own", "--format", "qtlcart"}),
       "The option --format is given twice (see coravel --help)."},
      {WithFiles({"--show-all-peaks", "--show-all-peaks"}),
       "The option --show-all-peaks is given twice (see coravel --help)."},
      {{"run", "-h", "--help"}, "The option --help is given twice (see coravel --help)."},
  };
  for (const Case& c : cases) {
    try {
      ParseRunOptions(c.args);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// Each part is searched for on its own, so this checks presence, not the order of options or which
// option a default sits beside.
TEST_F(RunOptionsTest, HelpShowsEveryOptionWithItsDefault) {
  const std::string usage = UsageText();
  for (const char* part : {"--map FILE",
                           "--data FILE",
                           "--format own|qtlcart|mapmaker",
                           "--result FILE.crv",
                           "--no-epistasis",
                           "--no-high-order",
                           "--no-2d",
                           "--permutations N",
                           "(default: 1000)",
                           "--gibbs N",
                           "(default: 20000)",
                           "--walk-speed CM",
                           "(default: 1)",
                           "--filtration-window CM",
                           "(default: 10)",
                           "--testing-window CM",
                           "--sl-candidate P",
                           "(default: 0.05)",
                           "--sl-putative P",
                           "--sl-effect P",
                           "--precision N",
                           "(default: 4)",
                           "--show-all-peaks",
                           "--no-prediction",
                           "--threads N",
                           "(default: all cores"}) {
    // The missing part is streamed so the failure names it.
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
}

}  // namespace
