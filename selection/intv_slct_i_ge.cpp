// The pair blocks of the additive epistasis selector with environment interaction.
#include "selection/intv_slct_i_ge.h"

#include <cassert>

intv_slct_I_GE::intv_slct_I_GE(data* pop) : intv_slct(pop) {}

intv_slct_I_GE::intv_slct_I_GE() = default;

intv_slct_I_GE::~intv_slct_I_GE() = default;

void intv_slct_I_GE::PairCoeff(int trait, int a, int b, matrix& out) const {
  assert(trait >= 0 && trait < _trait_num);
  const matrix& coeff = _coeff_a[trait];
  // Marker m is column m - 1; an interval's right marker is its number + 1.
  assert(a >= 1 && a < static_cast<int>(coeff.size()));
  assert(b >= 1 && b < static_cast<int>(coeff.size()));
  PairEnvironmentBlock(trait, {{coeff[a - 1], coeff[b - 1]}, {coeff[a], coeff[b]}}, out);
}

void intv_slct_I_GE::PairEnvironmentBlock(int trait, std::initializer_list<MarkerProduct> products,
                                          matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  assert(!env.empty());
  out.resize(products.size() * env.size());
  std::size_t col = 0;
  for (const MarkerProduct& product : products) {
    for (const dvector& indicator : env) {
      // The epistatic column first, then its restriction to the environment, in place.
      MatFunc::comp_product(product.first, product.second, out[col]);
      MatFunc::comp_product(out[col], indicator, out[col]);
      ++col;
    }
  }
}
