// The result file of a mapping run: header, one block per trait with the plot sections and
// the texts the stages composed, and the configuration section.
//
// Placeholders until the writer is written: every operation below raises
// "not available yet".
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"

namespace {

[[noreturn]] void NotYet(const char* what) {
  throw Error(std::string(what) + " is not available yet");
}

}  // namespace

void MCIM::OutputResult(std::ostream&, int, int, bool, bool) { NotYet("MCIM::OutputResult"); }

void MCIM::OutputPlotQtl(int, std::ostream&, int) { NotYet("MCIM::OutputPlotQtl"); }

void MCIM::OutputConfig(std::ostream&, int) { NotYet("MCIM::OutputConfig"); }
