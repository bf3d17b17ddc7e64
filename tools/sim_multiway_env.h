// Environments of a simulated multiway cross: every line is observed once in each environment,
// with an environment mean, a QTL-by-environment effect per founder allele and environment, and
// an epistasis-by-environment effect of the epistatic pair per environment.
#pragma once

#include <string>
#include <vector>

#include "tools/sim_multiway_effects.h"
#include "tools/sim_random.h"

namespace sim {

struct MultiwayEnvironments {
  int count = 1;              // 1: the lines are observed once, without environments
  std::vector<double> means;  // added to the trait mean, one per environment
  std::vector<std::vector<double>> qtl_effects;  // [environment][founder] at the QTL
  std::vector<double> aa;                        // epistasis-by-environment size per environment
};

// The interaction part of a line's value in environment env: the effects of both founder
// alleles at the QTL in that environment, and aa(env) times the mean of the epistatic cells of
// the two homologues at the pair's loci (the cells' signs as in the planted epistasis).
double MultiwayEnvironmentValue(const MultiwayEnvironments& environments, int env, int founders,
                                const FounderPair& qtl, const FounderPair& epi_i,
                                const FounderPair& epi_j, bool epistasis);
// Reads "--environments m", "--env-means e1,e2,...", "--qtl-env-effects a/b/c/d,a/b/c/d,..."
// (per environment, one effect per founder) and "--epi-env aae1,aae2,..."; false when the
// option is none of them. Throws Error naming the option on a bad value.
bool ReadMultiwayEnvOption(const std::string& option, const std::string& value,
                           MultiwayEnvironments& environments);
// Fills the lists left empty with zeros and checks their sizes against the environments and
// founders; throws Error naming the option on a mismatch.
void CompleteMultiwayEnvironments(MultiwayEnvironments& environments, int founders, bool epistasis);
// The truth lines of the environments and their planted interactions.
std::string MultiwayEnvironmentTruth(const MultiwayEnvironments& environments, int founders,
                                     bool epistasis);

}  // namespace sim
