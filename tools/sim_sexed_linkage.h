// The sexed linkage marker data file of a simulated F2 in which one parent sex passes on its
// chromosomes without crossing-over (as silkworm females or Drosophila males do).
#pragma once

#include <ostream>

#include "tools/sim_cross.h"

namespace sim {

// The cross's map and trait records with genotypes drawn anew: every individual gets one
// recombinant gamete of the F1 parent that crosses over and one whole chromosome of the other.
// On the last chromosome, the sex chromosome, the parent without crossing-over gives its P1
// chromosome to the individuals of sex code 1 and its P2 chromosome to those of sex code 2;
// on the autosomes either one at random. Individuals alternate between sex codes 1 and 2.
// Without a sex chromosome (sex_chromosome false) every chromosome is an autosome. With the
// configuration's genotyping-error rate, a genotype is read as one of the two other classes at
// that rate (drawn from a stream of its own, so that the data without errors stay the same).
void WriteSexedLinkageData(const SimulatedCross& cross, std::ostream& out,
                           bool sex_chromosome = true);

}  // namespace sim
