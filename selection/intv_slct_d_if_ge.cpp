// The pair blocks of the full two-locus epistasis selector with environment interaction.
#include "selection/intv_slct_d_if_ge.h"

#include <cassert>

// As the most derived class of a virtual hierarchy, this constructor builds the shared intv_slct
// root itself; the root initialisers of the intermediate bases are skipped.
intv_slct_D_IF_GE::intv_slct_D_IF_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_D_IF_GE::intv_slct_D_IF_GE() = default;

intv_slct_D_IF_GE::~intv_slct_D_IF_GE() = default;

void intv_slct_D_IF_GE::PairCoeff(int trait, int a, int b, matrix& out) const {
  assert(trait >= 0 && trait < _trait_num);
  const matrix& coeff_a = _coeff_a[trait];
  const matrix& coeff_d = _coeff_d[trait];
  // Marker m is column m - 1; an interval's right marker is its number + 1.
  assert(a >= 1 && a < static_cast<int>(coeff_a.size()) && a < static_cast<int>(coeff_d.size()));
  assert(b >= 1 && b < static_cast<int>(coeff_a.size()) && b < static_cast<int>(coeff_d.size()));
  // Interval x spans markers x and x + 1, which are columns x - 1 and x, so the left markers use
  // these indices and the right markers use a and b directly.
  const int left_a = a - 1;
  const int left_b = b - 1;
  // Eight products times m environments: with m = 3 the block has 24 columns, and D_L(a).D_L(b)
  // within E2 is column 3 · 3 + 1 = 10.
  PairEnvironmentBlock(trait,
                       {{coeff_a[left_a], coeff_a[left_b]},
                        {coeff_a[left_a], coeff_d[left_b]},
                        {coeff_d[left_a], coeff_a[left_b]},
                        {coeff_d[left_a], coeff_d[left_b]},
                        {coeff_a[a], coeff_a[b]},
                        {coeff_a[a], coeff_d[b]},
                        {coeff_d[a], coeff_a[b]},
                        {coeff_d[a], coeff_d[b]}},
                       out);
}
