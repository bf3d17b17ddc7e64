// coravel-simulate: writes a simulated two-parent cross with planted QTL in the three
// file dialects the program reads, with a file listing what was planted.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "tools/sim_cross.h"
#include "tools/sim_multiway.h"
#include "tools/sim_options.h"
#include "tools/sim_output.h"
#include "tools/sim_traitgroup.h"
#include "tools/sim_traitgroup_epi.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (!args.empty() && args[0] == "multiway") {
      if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << sim::MultiwayUsageText();
        return 0;
      }
      std::string command_line = "coravel-simulate";
      for (const std::string& arg : args) command_line += " " + arg;
      const std::vector<std::string> rest(args.begin() + 1, args.end());
      for (const std::string& path : sim::RunMultiway(rest, command_line))
        std::cout << "wrote " << path << "\n";
      return 0;
    }
    if (!args.empty() && (args[0] == "traitgroup" || args[0] == "rix")) {
      std::string command_line = "coravel-simulate";
      for (const std::string& arg : args) command_line += " " + arg;
      const std::vector<std::string> rest(args.begin() + 1, args.end());
      const std::vector<std::string> paths = args[0] == "rix"
                                                 ? sim::RunRix(rest, command_line)
                                                 : sim::RunTraitGroup(rest, command_line);
      for (const std::string& path : paths) std::cout << "wrote " << path << "\n";
      return 0;
    }
    if (!args.empty() && args[0] == "traitgroup-epi") {
      std::string command_line = "coravel-simulate";
      for (const std::string& arg : args) command_line += " " + arg;
      const std::vector<std::string> rest(args.begin() + 1, args.end());
      for (const std::string& path : sim::RunTraitGroupEpistasis(rest, command_line))
        std::cout << "wrote " << path << "\n";
      return 0;
    }
    const sim::SimOptions options = sim::ParseOptions(args);
    if (options.help) {
      std::cout << sim::UsageText();
      return 0;
    }
    std::string command_line = "coravel-simulate";
    for (const std::string& arg : args) command_line += " " + arg;
    const sim::SimulatedCross cross = sim::SimulateCross(options.config);
    for (const std::string& path :
         sim::WriteCrossFiles(cross, options.prefix, options.dialects, command_line)) {
      std::cout << "wrote " << path << "\n";
    }
  } catch (const std::exception& error) {
    std::cerr << "coravel-simulate: " << error.what() << "\n";
    return 2;
  }
  return 0;
}
