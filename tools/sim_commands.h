// The commands of coravel-simulate: the two-parent cross of the options alone, and the
// sub-commands multiway, traitgroup, traitgroup-epi, traitgroup-epi-env and rix, each with its
// own --help.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sim {

// The help text of a sub-command; empty for a word that is none.
std::string CommandUsageText(const std::string& command);

// Runs coravel-simulate with the arguments (without the program name): the help asked for, or
// the simulation with the paths written on out. Returns the exit status: 0, or 2 with the
// message on err when the arguments cannot be used or a file cannot be written.
int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
