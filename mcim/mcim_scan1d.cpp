// The one-dimensional genome scan: F tests of putative QTL at the test points of every
// marker interval against the selector's cofactors, the critical value, peaks, stepwise
// model selection, support ranges and the merging of QTL whose ranges overlap.
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"

namespace {

[[noreturn]] void NotYet(const char* what) {
  throw Error(std::string(what) + " is not available yet");
}

}  // namespace

void MCIM::GenomeScan1D() { NotYet("MCIM::GenomeScan1D"); }

void MCIM::Scan1D() { NotYet("MCIM::Scan1D"); }

void MCIM::ScanInterval(int, int, const std::vector<ivector>&, dvector&, dvector&, dvector&,
                        dvector&, double*, double*) const {
  NotYet("MCIM::ScanInterval");
}

void MCIM::CalcuCriticalF() { NotYet("MCIM::CalcuCriticalF"); }

void MCIM::SearchPeak(std::vector<ivector>&, std::vector<ivector>&, std::vector<dvector>&, bool) {
  NotYet("MCIM::SearchPeak");
}

void MCIM::QtlModelSlct() { NotYet("MCIM::QtlModelSlct"); }

void MCIM::CalcuQtlRange() { NotYet("MCIM::CalcuQtlRange"); }

void MCIM::MergeQtl() { NotYet("MCIM::MergeQtl"); }

void MCIM::EraseQtl(int, int) { NotYet("MCIM::EraseQtl"); }

void MCIM::OutputAllPeaks1D(int) { NotYet("MCIM::OutputAllPeaks1D"); }
