// The simulated cross as SNP data: the own data format with its markers marked as SNP markers
// (the token "S" after the total marker count), which sends a run down the SNP mapping route.
#pragma once

#include <ostream>
#include <string>

#include "tools/sim_cross.h"

namespace sim {

// The own data text with "S" added to its "_TotalMarker" line.
std::string MarkAsSnpData(const std::string& own_data);

// Writes the own data file of the cross marked as SNP data.
void WriteSnpData(const SimulatedCross& cross, std::ostream& out);

}  // namespace sim
