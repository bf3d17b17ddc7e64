// Writers of the simulated cross in the program's own keyword formats: the map file
// ("*MapBegin*" ... "*MapEnd*") and the data file ("*MarkerBegin*", "*TraitBegin*").
#pragma once

#include <ostream>

#include "tools/sim_cross.h"

namespace sim {

// Genotype characters of the own data file: P1 'A', P2 'B', heterozygote 'H', missing '.'.
char OwnGenotypeChar(std::int8_t genotype);

void WriteOwnMap(const SimulatedCross& cross, std::ostream& out);
void WriteOwnData(const SimulatedCross& cross, std::ostream& out);

}  // namespace sim
