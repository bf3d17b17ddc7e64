// Constructors and blocks of the selector intv_slct_MT_I_GE.
#include "selection/intv_slct_mt_i_ge.h"

#include <cassert>

// As the most derived class it must initialise the virtual bases itself: intv_slct gets the
// population and settings, and intv_slct_MT gets the population.
intv_slct_MT_I_GE::intv_slct_MT_I_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings), intv_slct_MT(pop) {}
intv_slct_MT_I_GE::intv_slct_MT_I_GE() = default;
intv_slct_MT_I_GE::~intv_slct_MT_I_GE() = default;

// The plain pair block comes from intv_slct_MT_I first, and interact_coeff then crosses it with
// the trait's environment design, so _x_env must hold a design for this trait.
void intv_slct_MT_I_GE::MarkerPairCoeff(int trait, int m1, int m2, matrix& out) const {
  matrix pair;
  intv_slct_MT_I::MarkerPairCoeff(trait, m1, m2, pair);
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  MatFunc::interact_coeff(pair, _x_env[trait], out);
}
