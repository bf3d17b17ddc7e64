// Simulation of several traits analysed together and of RIX populations: an F2 with correlated
// traits that share QTL (one QTL acts on every trait) written with trait groups on its
// "_TraitNumber" line, and recombinant inbred lines crossed in pairs into RIX strains whose
// genotypes come from their two parent lines; each with its planted truth.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace sim {

// The options of a subcommand: every option takes one number, "--out" the file prefix, which
// is returned ("simulated" when not given). Throws Error naming an unknown option or a bad value.
std::string ParseNumbers(const std::vector<std::string>& args, const std::string& command,
                         const std::map<std::string, double*>& numbers);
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

}  // namespace sim
