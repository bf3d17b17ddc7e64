// The pair blocks of the additive epistasis selector with environment interaction.
#include "selection/intv_slct_i_ge.h"

#include <cassert>

intv_slct_I_GE::intv_slct_I_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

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
  const std::size_t env_num = env.size();
  out.resize(products.size() * env_num);
  std::size_t first = 0;
  for (const MarkerProduct& product : products) {
    // The epistatic column once, then its restriction to each environment from the last to the
    // first, so the column is read before its own place is overwritten.
    MatFunc::comp_product(product.first, product.second, out[first]);
    for (std::size_t k = env_num; k-- > 0;) {
      MatFunc::comp_product(out[first], env[k], out[first + k]);
    }
    first += env_num;
  }
}
