// Simulation of trait groups with epistasis by environment: a backcross (additive genotypes) or
// an F2 (with dominance) scored in two environments, whose correlated traits share a main-effect
// QTL with an additive-by-environment effect and an additive-by-additive pair with an
// additive-by-additive-by-environment effect, written with trait groups on its "_TraitNumber"
// line and with its planted truth.
#pragma once

#include <string>
#include <vector>

namespace sim {

// Runs "coravel-simulate traitgroup-epi-env ..." with the arguments after
// "traitgroup-epi-env"; returns the paths written. Throws Error naming the option or the file on
// failure.
std::vector<std::string> RunTraitGroupEpistasisEnv(const std::vector<std::string>& args,
                                                   const std::string& command_line);

// The text printed by "coravel-simulate traitgroup-epi-env --help".
std::string TraitGroupEpistasisEnvUsageText();

}  // namespace sim
