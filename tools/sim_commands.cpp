// The command dispatch of coravel-simulate.
#include "tools/sim_commands.h"

#include <algorithm>
#include <exception>

#include "tools/sim_cross.h"
#include "tools/sim_multiway.h"
#include "tools/sim_options.h"
#include "tools/sim_output.h"
#include "tools/sim_traitgroup.h"
#include "tools/sim_traitgroup_epi.h"
#include "tools/sim_traitgroup_epi_env.h"

namespace sim {

namespace {

using CommandRun = std::vector<std::string> (*)(const std::vector<std::string>& args,
                                                const std::string& command_line);

// One sub-command: the word matched exactly against the first argument, the function run with the
// remaining arguments and the rebuilt command line (it returns the paths it wrote), and the
// function giving its help text.
struct Command {
  const char* name;
  CommandRun run;
  std::string (*usage)();
};

const Command kCommands[] = {
    {"multiway", RunMultiway, MultiwayUsageText},
    {"traitgroup", RunTraitGroup, TraitGroupUsageText},
    {"traitgroup-epi", RunTraitGroupEpistasis, TraitGroupEpistasisUsageText},
    {"traitgroup-epi-env", RunTraitGroupEpistasisEnv, TraitGroupEpistasisEnvUsageText},
    {"rix", RunRix, RixUsageText},
};

// Linear scan with an exact, case-sensitive match. An unknown word gives nullptr, and RunSimulate
// then hands every argument to the option parser of the two-parent cross.
const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

// The flag counts at any position, so "rix --seed 3 -h" prints the rix help instead of simulating.
bool AsksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

}  // namespace

std::string CommandUsageText(const std::string& command) {
  const Command* found = FindCommand(command);
  return found != nullptr ? found->usage() : std::string();
}

int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The arguments are joined with single spaces behind the program name and passed to the run
  // functions and the file writers.
  std::string command_line = "coravel-simulate";
  for (const std::string& arg : args) command_line += " " + arg;
  try {
    // With no arguments, or a first word that names no sub-command (for example an option), the
    // whole list goes to ParseOptions.
    const Command* command = args.empty() ? nullptr : FindCommand(args[0]);
    if (command != nullptr) {
      if (AsksForHelp(args)) {
        out << command->usage();
        return 0;
      }
      const std::vector<std::string> rest(args.begin() + 1, args.end());
      for (const std::string& path : command->run(rest, command_line)) {
        out << "wrote " << path << "\n";
      }
      return 0;
    }
    const SimOptions options = ParseOptions(args);
    if (options.help) {
      out << UsageText();
      return 0;
    }
    const SimulatedCross cross = SimulateCross(options.config);
    for (const std::string& path :
         WriteCrossFiles(cross, options.prefix, options.dialects, command_line)) {
      out << "wrote " << path << "\n";
    }
  } catch (const std::exception& error) {
    err << "coravel-simulate: " << error.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace sim
