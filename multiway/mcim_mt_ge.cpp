// The multiway environment model: construction, the environment designs of the traits and the
// environment-specific parent-allele columns of the scan.
#include "multiway/mcim_mt_ge.h"

#include <cassert>
#include <utility>

#include "numerics/matrix.h"

MCIM_MT_GE::MCIM_MT_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                       const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {
  SetUpMultiway();
}

MCIM_MT_GE::MCIM_MT_GE() = default;

MCIM_MT_GE::~MCIM_MT_GE() = default;

void MCIM_MT_GE::ImportData(int permutations) {
  MCIM::ImportData(permutations);
  ImportEnvDesigns("MCIM_MT_GE::ImportData");
}

void MCIM_MT_GE::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  matrix parents;
  MCIM_MT::CalcuPosCoeff(trait, interval, position, parents);
  MatFunc::interact_coeff(parents, _x_env[trait], out);
}
