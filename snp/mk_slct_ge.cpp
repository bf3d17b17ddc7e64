// The environment model of the SNP family with additive effects: the environment block of a
// putative QTL, the AE components of the effect model and their heritabilities.
#include "snp/mk_slct_ge.h"

#include <cassert>

#include "population/data.h"

mk_slct_GE::mk_slct_GE(const data* pop, const AnalysisSettings& settings)
    : mk_slct(pop, settings) {}

mk_slct_GE::~mk_slct_GE() = default;

ivector mk_slct_GE::CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  assert(!env.empty());
  out.resize(env.size());
  // The additive column goes to column 0 and is multiplied into the others from the last to
  // the first, so no further column is allocated once the block has its size.
  CalcuPosCoeffA(out[0], trait, interval, pos);
  for (std::size_t k = env.size(); k-- > 0;) MatFunc::comp_product(out[0], env[k], out[k]);
  return _data->MissGenoObs(trait, {interval});
}

void mk_slct_GE::EstimateEffect(int precision) { EstimateSingleLocus(precision, false, true); }

void mk_slct_GE::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuQtlHeritGE(trait);
}
