// The environment model of the SNP family with additive effects: the environment block of a
// putative QTL, the AE components of the effect model and their heritabilities.
#include "snp/mk_slct_ge.h"

#include <cassert>

#include "population/data.h"

mk_slct_GE::mk_slct_GE(const data* pop, const AnalysisSettings& settings)
    : mk_slct(pop, settings) {}

mk_slct_GE::~mk_slct_GE() = default;

ivector mk_slct_GE::CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const {
  return EnvCoeffBlock(trait, interval, pos, false, out);
}

void mk_slct_GE::EstimateEffect(int precision) { EstimateSingleLocus(precision, false, true); }

void mk_slct_GE::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuQtlHeritGE(trait);
}
