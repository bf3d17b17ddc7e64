// Individual genotypic values: the value of every record predicted from the significant
// QTL effects, with the highest and lowest share of the individuals listed.
//
// Placeholders until the individual values are written: every operation below raises
// "not available yet".
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"

namespace {

[[noreturn]] void NotYet(const char* what) {
  throw Error(std::string(what) + " is not available yet");
}

}  // namespace

void MCIM::EstimateIndGeno() { NotYet("MCIM::EstimateIndGeno"); }

void MCIM::PrepIndGeno() { NotYet("MCIM::PrepIndGeno"); }

void MCIM::OutputIndGeno(int, int) { NotYet("MCIM::OutputIndGeno"); }

void MCIM::SelectRecords(int, int, ivector&, int&) const { NotYet("MCIM::SelectRecords"); }

void MCIM::CalcuIndGenoValue(const std::vector<dvector>&, const std::vector<dvector>&,
                             const std::vector<dvector>&, const std::vector<dvector>&,
                             const std::vector<dvector>&, const std::vector<dvector>&,
                             const std::vector<ivector>&, std::vector<dvector>&,
                             std::vector<std::vector<dvector>>&,
                             std::vector<std::vector<dvector>>&) const {
  NotYet("MCIM::CalcuIndGenoValue");
}

void MCIM::SortGenoValue(std::vector<dvector>&, std::vector<std::vector<ivector>>&) const {
  NotYet("MCIM::SortGenoValue");
}

void MCIM::OutputQtlLabel(int, std::ostream&, int) const { NotYet("MCIM::OutputQtlLabel"); }

void MCIM::OutputQtlPairLabel(int, int, std::ostream&, int) const {
  NotYet("MCIM::OutputQtlPairLabel");
}

void MCIM::OutputGenoRows(int, const std::vector<ivector>&, const dvector&,
                          const std::vector<dvector>&, const std::vector<dvector>&, int, int,
                          std::ostream&, int, bool) const {
  NotYet("MCIM::OutputGenoRows");
}
