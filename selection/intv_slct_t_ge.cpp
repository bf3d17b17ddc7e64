// The triplet blocks of the interval-triplet selector with environment interaction.
#include "selection/intv_slct_t_ge.h"

#include <cassert>

intv_slct_T_GE::intv_slct_T_GE(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_T_GE::intv_slct_T_GE() = default;

intv_slct_T_GE::~intv_slct_T_GE() = default;

void intv_slct_T_GE::TripletCoeff(int trait, int a, int b, int c, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  assert(!env.empty());
  const std::size_t env_num = env.size();
  intv_slct_T::TripletCoeff(trait, a, b, c, out);
  out.resize(2 * env_num);
  // Triplet column i moves to column i * m, from the last to the first so that none is
  // overwritten before it is read; then each is restricted to every environment, the last
  // environment first, so the column is read before its own place is overwritten.
  out[env_num].swap(out[1]);
  for (std::size_t first = 0; first < out.size(); first += env_num) {
    for (std::size_t k = env_num; k-- > 0;) MatFunc::comp_product(out[first], env[k], out[first + k]);
  }
}
