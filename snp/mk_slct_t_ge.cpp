// The environment form of the SNP triplet model: the environment blocks of a putative QTL, of a
// locus pair and of a locus triple, and the AE, AAE and AAAE components of the effect model.
#include "snp/mk_slct_t_ge.h"

#include "population/data.h"

mk_slct_T_GE::mk_slct_T_GE(const data* pop, const AnalysisSettings& settings)
    : mk_slct(pop, settings), mk_slct_T() {}

mk_slct_T_GE::~mk_slct_T_GE() = default;

ivector mk_slct_T_GE::CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const {
  return EnvCoeffBlock(trait, interval, pos, false, out);
}

ivector mk_slct_T_GE::constr_epi_coeff(int trait, int interval_i, int interval_j,
                                       const dvector& a_i, const dvector& d_i, const dvector& a_j,
                                       const dvector& d_j, matrix& X) const {
  PairColumns(a_i, d_i, a_j, d_j, false, X);
  ByEnvironment(trait, X);
  return _data->MissGenoObs(trait, {interval_i, interval_j});
}

ivector mk_slct_T_GE::constr_tri_coeff(int trait, int interval_i, int interval_j,
                                       int interval_k, const dvector& a_i, const dvector& d_i,
                                       const dvector& a_j, const dvector& d_j,
                                       const dvector& a_k, const dvector& d_k,
                                       matrix& X) const {
  const ivector missing = mk_slct_T::constr_tri_coeff(trait, interval_i, interval_j, interval_k,
                                                      a_i, d_i, a_j, d_j, a_k, d_k, X);
  ByEnvironment(trait, X);
  return missing;
}

void mk_slct_T_GE::EstimateEffect(int precision) { EstimateWithTriplets(precision, true); }
