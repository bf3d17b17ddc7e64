// Effect estimation of the single-locus additive model with its effect rows, and the
// heritabilities and variance components computed from the same fit.
//
// Placeholders until the estimation is written: every operation below raises
// "not available yet".
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"

namespace {

[[noreturn]] void NotYet(const char* what) {
  throw Error(std::string(what) + " is not available yet");
}

}  // namespace

void MCIM::EstimateEffect(int) { NotYet("MCIM::EstimateEffect"); }

void MCIM::OutputEffectHead(int, int, int) { NotYet("MCIM::OutputEffectHead"); }

void MCIM::OutputQtlPos(int, double, double, double, std::ostream&, int, int, bool) const {
  NotYet("MCIM::OutputQtlPos");
}

bool MCIM::OutputEffect(double, double, double, std::ostream&, int, int) const {
  NotYet("MCIM::OutputEffect");
}

void MCIM::OutputInterval(std::ostream&, int, int) const { NotYet("MCIM::OutputInterval"); }

int MCIM::NameWidth() const { NotYet("MCIM::NameWidth"); }

void MCIM::CalcuHeritability(int) { NotYet("MCIM::CalcuHeritability"); }

void MCIM::CalcuVarComp(int) { NotYet("MCIM::CalcuVarComp"); }

void MCIM::CalcuQtlHerit(int) { NotYet("MCIM::CalcuQtlHerit"); }

void MCIM::CalcuCoeff() { NotYet("MCIM::CalcuCoeff"); }

void MCIM::OutputHeritability(int, int) { NotYet("MCIM::OutputHeritability"); }

void MCIM::OutputVarComp(int, int) { NotYet("MCIM::OutputVarComp"); }
