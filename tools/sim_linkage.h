// The marker data file of linkage grouping for a simulated cross: the markers of all
// chromosomes in a shuffled order, a few markers with distorted segregation added, every
// individual with the sex code 0, and the trait records after the marker section.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/sim_cross.h"

namespace sim {

// Names of the distorted markers: D1, D2, ...
std::vector<std::string> DistortedMarkerNames(int count);

// The order of the markers in the linkage file: indexes into the map's markers counted
// chromosome by chromosome, and -1 - k for distorted marker k.
std::vector<int> LinkageMarkerOrder(const SimulatedCross& cross);

// The trait header lines and the trait section ("*TraitBegin*" on) of the own data file, for
// the linkage marker data files to carry on to mapping.
void TraitPartOfOwnData(const SimulatedCross& cross, std::vector<std::string>& header_lines,
                        std::string& trait_part);

void WriteLinkageData(const SimulatedCross& cross, std::ostream& out);

// The kind of each map marker (counted chromosome by chromosome) in the linkage and sexed
// files: 0 codominant, 'C' dominant for P1, 'D' dominant for P2; a share dominant_share of
// them dominant.
std::vector<char> DominantKinds(const SimulatedCross& cross);
// The code of a genotype at a marker of the kind: A, H, B, or . at a codominant marker; C for
// A and H at a C marker; D for H and B at a D marker.
char LinkageGenotypeChar(std::int8_t genotype, char kind);
// The marker code line of the linkage and sexed files.
std::string LinkageMarkerCodeLine(const SimulatedCross& cross);

// The truth file's part on the linkage file: the distorted markers and their class shares.
void WriteLinkageTruth(const SimulatedCross& cross, std::ostream& out);

}  // namespace sim
