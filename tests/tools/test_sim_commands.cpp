// Tests of the command dispatch of coravel-simulate: every sub-command answers --help with its
// own text, the main help lists every sub-command, every option a sub-command's help names is
// one the sub-command takes, and a run writes its files.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/scratch_folder.h"
#include "tools/sim_commands.h"
#include "tools/sim_options.h"

namespace {

const std::vector<std::string> kCommands = {"multiway", "traitgroup", "traitgroup-epi",
                                            "traitgroup-epi-env", "rix"};

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome Simulate(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = sim::RunSimulate(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(SimCommands, EverySubCommandAnswersHelpWithItsOwnText) {
  for (const std::string& command : kCommands) {
    SCOPED_TRACE(command);
    for (const char* help : {"--help", "-h"}) {
      const Outcome outcome = Simulate({command, help});
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(outcome.err, "");
      EXPECT_EQ(outcome.out, sim::CommandUsageText(command));
      EXPECT_EQ(outcome.out.rfind("Usage: coravel-simulate " + command + " [options]\n", 0), 0u)
          << outcome.out;
    }
    // Help wins wherever it stands, also after options.
    EXPECT_EQ(Simulate({command, "--seed", "3", "--help"}).out, sim::CommandUsageText(command));
  }
  EXPECT_EQ(sim::CommandUsageText("simulate"), "");
}

TEST(SimCommands, MainHelpListsEverySubCommand) {
  const Outcome outcome = Simulate({"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, sim::UsageText());
  for (const std::string& command : kCommands) {
    EXPECT_NE(outcome.out.find("\n  " + command + " "), std::string::npos) << command;
  }
}

// An option that a help text names is known to its command: a value that is no number (or no
// population) is refused for what it is, never as an unknown option.
TEST(SimCommands, EveryOptionOfAHelpTextIsTaken) {
  for (const std::string command : {"traitgroup", "traitgroup-epi", "traitgroup-epi-env", "rix"}) {
    SCOPED_TRACE(command);
    const std::string text = sim::CommandUsageText(command);
    std::set<std::string> options;
    const std::regex option("--[a-z0-9-]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
      options.insert(it->str());
    }
    EXPECT_GE(options.size(), 7u);
    for (const std::string& name : options) {
      if (name == "--help" || name == "--out") continue;
      SCOPED_TRACE(name);
      const Outcome outcome = Simulate({command, name, "x"});
      EXPECT_EQ(outcome.status, 2);
      EXPECT_EQ(outcome.err.find("unknown option"), std::string::npos) << outcome.err;
      EXPECT_NE(outcome.err.find(name), std::string::npos) << outcome.err;
    }
    EXPECT_NE(Simulate({command, "--colour", "1"}).err.find("unknown option \"--colour\""),
              std::string::npos);
  }
}

TEST(SimCommands, ARunWritesItsFilesAndNamesThem) {
  test_support::ScratchFolder folder;
  const std::string prefix = folder.File("rix");
  const Outcome outcome = Simulate({"rix", "--lines", "6", "--strains", "10", "--out", prefix});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "wrote " + prefix + ".map\nwrote " + prefix + ".txt\nwrote " + prefix +
                             ".truth.txt\n");
  const Outcome bad = Simulate({"traitgroup", "--traits"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "coravel-simulate: --traits: value missing\n");
}

}  // namespace
