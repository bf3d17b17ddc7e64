// The dominance model of the SNP family in several environments: the environment blocks of
// a putative QTL's A and D columns, and the AE and DE components of the effect model.
#include "snp/mk_slct_d_ge.h"

#include <cassert>

#include "population/data.h"

mk_slct_D_GE::mk_slct_D_GE(const data* pop, const AnalysisSettings& settings)
    : mk_slct(pop, settings), mk_slct_D() {}

mk_slct_D_GE::~mk_slct_D_GE() = default;

ivector mk_slct_D_GE::CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  const std::size_t env_num = env.size();
  assert(env_num >= 1);
  out.resize(2 * env_num);
  // A goes to column 0 and D to column E; each is multiplied into its group from the last
  // environment to the first, so the block allocates nothing once it has its size.
  CalcuPosCoeffA(out[0], trait, interval, pos);
  CalcuPosCoeffD(out[env_num], trait, interval, pos);
  for (std::size_t k = env_num; k-- > 0;) {
    MatFunc::comp_product(out[env_num], env[k], out[env_num + k]);
  }
  for (std::size_t k = env_num; k-- > 0;) MatFunc::comp_product(out[0], env[k], out[k]);
  return _data->MissGenoObs(trait, {interval});
}

void mk_slct_D_GE::EstimateEffect(int precision) { EstimateSingleLocus(precision, true, true); }

void mk_slct_D_GE::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuQtlHeritGE(trait);
}
