// The dominance model of the SNP family in several environments: the environment blocks of
// a putative QTL's A and D columns, and the AE and DE components of the effect model.
#include "snp/mk_slct_d_ge.h"

#include <cassert>

#include "population/data.h"

mk_slct_D_GE::mk_slct_D_GE(const data* pop, const AnalysisSettings& settings)
    : mk_slct(pop, settings), mk_slct_D() {}

mk_slct_D_GE::~mk_slct_D_GE() = default;

ivector mk_slct_D_GE::CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const {
  return EnvCoeffBlock(trait, interval, pos, true, out);
}

void mk_slct_D_GE::EstimateEffect(int precision) { EstimateSingleLocus(precision, true, true); }

void mk_slct_D_GE::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuQtlHeritGE(trait);
}
