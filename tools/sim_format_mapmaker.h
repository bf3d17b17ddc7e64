// Writers of the simulated cross in the MapMaker/QTL layouts: the map file with its
// "*OrderInfo:", "*Units:", "*Chromosomes:" and "*MapFunc:" sections and the raw data file.
#pragma once

#include <ostream>
#include <string>

#include "tools/sim_cross.h"

namespace sim {

// The words after "data type" on the first line of the raw file: "f2 intercross",
// "ri self", "dh", "bc1 backcross", "bc2 backcross". The word right after "type" is the
// population name the program's reader takes, so a backcross is named "bc1" or "bc2"
// rather than MapMaker's "f2 backcross", which the reader would take for an F2.
std::string MapMakerDataType(CrossType cross);
// Genotype symbol of the raw file: P1 'A', P2 'B', heterozygote 'H', missing '-'.
char MapMakerGenotypeChar(std::int8_t genotype);

void WriteMapMakerMap(const SimulatedCross& cross, std::ostream& out);
void WriteMapMakerRaw(const SimulatedCross& cross, std::ostream& out);

}  // namespace sim
