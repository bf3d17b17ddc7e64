// Output of a simulated cross: the "truth" file that lists what was planted and the
// map and data files of the chosen dialects under one file-name prefix.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/sim_cross.h"

namespace sim {

struct Dialects {
  bool own = true;       // <prefix>.map and <prefix>.txt
  bool qtlcart = true;   // <prefix>_qtlcart.map and <prefix>.cro
  bool mapmaker = true;  // <prefix>_mapmaker.map and <prefix>.raw
  bool linkage = false;  // <prefix>_linkage.txt, the marker data of linkage grouping
  bool snp = false;      // <prefix>.map and <prefix>.txt marked as SNP data (instead of own)
  bool sexed = false;    // <prefix>_sexed.txt, sexed F2 marker data of linkage grouping
};

// Lists the settings, the planted QTL with their flanking markers and effects, the
// epistatic pairs, the environment effects and the realised genetic variance and
// heritability of every trait.
void WriteTruth(const SimulatedCross& cross, const std::string& command_line, std::ostream& out);

// Writes <prefix>.truth.txt and the files of the chosen dialects; returns their paths.
// Throws Error naming the file when one cannot be written.
std::vector<std::string> WriteCrossFiles(const SimulatedCross& cross, const std::string& prefix,
                                         const Dialects& dialects, const std::string& command_line);

}  // namespace sim
