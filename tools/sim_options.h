// Command-line options of coravel-simulate and their translation into a simulation setup.
#pragma once

#include <string>
#include <vector>

#include "tools/sim_cross.h"
#include "tools/sim_output.h"

namespace sim {

struct SimOptions {
  SimConfig config;
  std::string prefix = "simulated";
  Dialects dialects;
  bool help = false;
};

// Parses the arguments (without the program name). Throws Error with a message that
// names the offending option when an argument cannot be read.
SimOptions ParseOptions(const std::vector<std::string>& args);

// The text printed by --help.
std::string UsageText();

}  // namespace sim
