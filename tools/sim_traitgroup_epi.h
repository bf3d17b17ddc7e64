// Simulation of trait groups with epistatic QTL pairs: a cross of additive genotypes (backcross,
// doubled haploids or recombinant inbred lines) whose correlated traits share a main-effect QTL
// and additive-by-additive pairs, some pairs acting on every trait and one on the first trait
// only, written with trait groups on its "_TraitNumber" line and with its planted truth.
#pragma once

#include <string>
#include <vector>

namespace sim {

// Runs "coravel-simulate traitgroup-epi ..." with the arguments after "traitgroup-epi"; returns
// the paths written. Throws Error naming the option or the file on failure.
std::vector<std::string> RunTraitGroupEpistasis(const std::vector<std::string>& args,
                                                const std::string& command_line);

}  // namespace sim
