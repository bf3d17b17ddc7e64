// Text pieces shared by the writers of the simulated cross: number formatting and the
// folding of environments and replications into separate traits for the dialects that
// know only one record per individual.
#pragma once

#include <string>
#include <vector>

#include "tools/sim_cross.h"

namespace sim {

// A trait value with four decimals ("-0.0000" is written "0.0000").
std::string ValueText(double value);
// A distance in cM with up to four decimals and no trailing zeros ("10", "12.5").
std::string DistanceText(double cm);
// printf-style formatting into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One written trait of a dialect without environments and replications: trait `trait`
// in environment `env` and replication `rep`, named after the trait followed by
// "_Env_<label>" (several environments) and "_Rep_<label>" (several replications).
struct FoldedTrait {
  std::string name;
  int trait = 0;
  int env = 0;
  int rep = 0;
};

// The written traits, for each trait in order and within it the labels in ascending byte
// order, as the program's own QTL Cartographer export arranges them.
std::vector<FoldedTrait> FoldTraits(const SimulatedCross& cross);

// The record of individual `ind` in environment `env` and replication `rep`.
const TraitRecord& RecordOf(const SimulatedCross& cross, int env, int rep, int ind);

}  // namespace sim
