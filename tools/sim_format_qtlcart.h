// Writers of the simulated cross in the QTL Cartographer map and cross (".cro") layouts.
#pragma once

#include <ostream>
#include <string>

#include "tools/sim_cross.h"

namespace sim {

// Cross name of the "-cross" line: "B1", "B2", "ri0" (doubled haploids), "ri1"
// (recombinant inbred lines by selfing), "SF2".
std::string QtlCartCrossName(CrossType cross);
// Genotype code of the cross file: P1 "2", heterozygote "1", P2 "0", missing "-1".
const char* QtlCartGenotypeCode(std::int8_t genotype);

void WriteQtlCartMap(const SimulatedCross& cross, std::ostream& out);
void WriteQtlCartCross(const SimulatedCross& cross, std::ostream& out);

}  // namespace sim
