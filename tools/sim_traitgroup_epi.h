// Simulation of trait groups with epistatic QTL pairs: a two-parent cross (backcross, doubled
// haploids, recombinant inbred lines or F2) whose correlated traits share a main-effect QTL and
// additive-by-additive pairs, some pairs acting on every trait and one on the first trait only,
// written with trait groups on its "_TraitNumber" line and with its planted truth. An F2 may
// carry a dominance effect at the main-effect QTL and the additive-by-dominance,
// dominance-by-additive and dominance-by-dominance effects of the pair of every trait.
#pragma once

#include <string>
#include <vector>

namespace sim {

// Runs "coravel-simulate traitgroup-epi ..." with the arguments after "traitgroup-epi"; returns
// the paths written. Throws Error naming the option or the file on failure.
std::vector<std::string> RunTraitGroupEpistasis(const std::vector<std::string>& args,
                                                const std::string& command_line);

// The text printed by "coravel-simulate traitgroup-epi --help".
std::string TraitGroupEpistasisUsageText();

}  // namespace sim
