// Constructors and blocks of the selector intv_slct_MT_D_I_GE.
#include "selection/intv_slct_mt_d_i_ge.h"

#include <cassert>

intv_slct_MT_D_I_GE::intv_slct_MT_D_I_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings), intv_slct_MT(pop) {}
intv_slct_MT_D_I_GE::intv_slct_MT_D_I_GE() = default;
intv_slct_MT_D_I_GE::~intv_slct_MT_D_I_GE() = default;

// The qualified forwards pick which base's block serves this selector: markers take the
// dominance-environment block, with both additive and dominance columns crossed with environments.
void intv_slct_MT_D_I_GE::MarkerCoeff(int trait, int marker, matrix& out) const {
  intv_slct_MT_D_GE::MarkerCoeff(trait, marker, out);
}

// Pairs take the environment-crossed pair block of intv_slct_MT_I_GE.
void intv_slct_MT_D_I_GE::MarkerPairCoeff(int trait, int m1, int m2, matrix& out) const {
  intv_slct_MT_I_GE::MarkerPairCoeff(trait, m1, m2, out);
}
