// The environment form of the SNP dominance model with epistasis: the environment blocks of a
// putative QTL and of a locus pair, and the environment components of the effect model.
#include "snp/mk_slct_d_i_ge.h"

#include "population/data.h"

mk_slct_D_I_GE::mk_slct_D_I_GE(const data* pop, const AnalysisSettings& settings)
    : mk_slct(pop, settings), mk_slct_D_I() {}

mk_slct_D_I_GE::~mk_slct_D_I_GE() = default;

ivector mk_slct_D_I_GE::CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const {
  return EnvCoeffBlock(trait, interval, pos, true, out);
}

ivector mk_slct_D_I_GE::constr_epi_coeff(int trait, int interval_i, int interval_j,
                                         const dvector& a_i, const dvector& d_i,
                                         const dvector& a_j, const dvector& d_j,
                                         matrix& X) const {
  PairColumns(a_i, d_i, a_j, d_j, _settings.high_order_epistasis, X);
  ByEnvironment(trait, X);
  return _data->MissGenoObs(trait, {interval_i, interval_j});
}

void mk_slct_D_I_GE::EstimateEffect(int precision) {
  EstimateWithPairs(precision, true, _settings.high_order_epistasis, true);
}
