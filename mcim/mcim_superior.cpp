// Superior genotype prediction from the significant QTL effects: parental values and the
// homozygous lines of highest and lowest genotypic value.
//
// Placeholders until the prediction is written: every operation below raises
// "not available yet".
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"

namespace {

[[noreturn]] void NotYet(const char* what) {
  throw Error(std::string(what) + " is not available yet");
}

}  // namespace

void MCIM::PredictSuperior() { NotYet("MCIM::PredictSuperior"); }

void MCIM::PrepPredictQtl() { NotYet("MCIM::PrepPredictQtl"); }

void MCIM::PrepEffectTables() { NotYet("MCIM::PrepEffectTables"); }

void MCIM::FilterEffects() { NotYet("MCIM::FilterEffects"); }

void MCIM::OutputSuperior(int, int) { NotYet("MCIM::OutputSuperior"); }

double MCIM::CalcuGenoValue(const ivector&, const dvector&, const dvector&, const dvector&,
                            const dvector&, const dvector&, const dvector&,
                            const std::vector<ivector>&) const {
  NotYet("MCIM::CalcuGenoValue");
}

void MCIM::CalcuParentValue(const std::vector<ivector>&, const std::vector<dvector>&,
                            const std::vector<dvector>&, const std::vector<dvector>&,
                            const std::vector<dvector>&, const std::vector<dvector>&,
                            const std::vector<dvector>&, const std::vector<std::vector<ivector>>&,
                            dvector&) const {
  NotYet("MCIM::CalcuParentValue");
}

void MCIM::SearchSuperiorLine(const std::vector<ivector>&, const std::vector<dvector>&,
                              const std::vector<dvector>&, const std::vector<dvector>&,
                              const std::vector<dvector>&, const std::vector<dvector>&,
                              const std::vector<dvector>&, const std::vector<std::vector<ivector>>&,
                              dvector&, std::vector<ivector>&, bool) const {
  NotYet("MCIM::SearchSuperiorLine");
}

int MCIM::CmpGenoValue(int, double, double&, bool) const { NotYet("MCIM::CmpGenoValue"); }

int MCIM::QtlNum(int) const { NotYet("MCIM::QtlNum"); }

void MCIM::GenoClassLabel(int, std::ostream&, int) const { NotYet("MCIM::GenoClassLabel"); }

void MCIM::OutputLabelNum(const std::string&, std::ostream&, int, int) const {
  NotYet("MCIM::OutputLabelNum");
}
