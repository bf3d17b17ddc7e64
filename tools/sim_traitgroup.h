// Simulation of several traits analysed together and of RIX populations: an F2 with correlated
// traits that share QTL (one QTL acts on every trait) written with trait groups on its
// "_TraitNumber" line, and recombinant inbred lines crossed in pairs into RIX strains whose
// genotypes come from their two parent lines; each with its planted truth.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/sim_cross.h"

namespace sim {

// The options of a subcommand: every option takes one number, "--out" the file prefix, which
// is returned ("simulated" when not given). Throws Error naming an unknown option or a bad value.
std::string ParseNumbers(const std::vector<std::string>& args, const std::string& command,
                         const std::map<std::string, double*>& numbers);
// Takes "--population NAME" (BC1, BC2, DH, RI or F2) out of the options of a trait-group
// command; `fallback` when it is not given. Throws Error naming a name that is not a
// population of two parents.
CrossType TakeCrossOption(std::vector<std::string>& args, CrossType fallback);
// Refuses a group of fewer than 2 or more than 9 traits, fewer than 3 chromosomes (the planted
// QTL need them) and a residual correlation outside [0, 1), naming the option.
void CheckTraitGroupShape(int traits, double chromosomes, double correlation);
// Writes a text file whole; throws Error naming it when it cannot be written.
void WriteTextFile(const std::string& path, const std::string& text);
// The trait groups of k traits on the "_TraitNumber" line: all of them, the first two, the last
// one alone.
std::string GroupList(int traits);

// Runs "coravel-simulate traitgroup ..." with the arguments after "traitgroup"; returns the
// paths written. Throws Error naming the option or the file on failure.
std::vector<std::string> RunTraitGroup(const std::vector<std::string>& args,
                                       const std::string& command_line);

// Runs "coravel-simulate rix ..." with the arguments after "rix"; returns the paths written.
std::vector<std::string> RunRix(const std::vector<std::string>& args,
                                const std::string& command_line);

// The texts printed by "coravel-simulate traitgroup --help" and "coravel-simulate rix --help".
std::string TraitGroupUsageText();
std::string RixUsageText();

}  // namespace sim
