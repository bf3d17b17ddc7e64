// The environment designs of the SNP models with several environments: one indicator column
// per environment of the data file, in the file's order, so that the environment terms of the
// effect tables and the listings by environment name the same environments; and the
// environment block of a putative QTL that the scans of these models test.
#include <cassert>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "population/data.h"
#include "scan/base_design.h"
#include "snp/mk_slct.h"

void mk_slct::ImportEnvDesigns() {
  const std::vector<std::string> names = _data->EnvNames();
  const int env_num = static_cast<int>(names.size());
  if (env_num != _env_num) {
    throw Error(
        "The environment names do not match the number of environments! "
        "mk_slct::ImportEnvDesigns");
  }
  _x_env.resize(_trait_num);
  for (int t = 0; t < _trait_num; ++t) {
    FileOrderEnvDesign(names, _data->EnvLabel(t), "Trait " + _data->TraitName(t),
                       "mk_slct::ImportEnvDesigns", _x_env[t]);
  }
}

ivector mk_slct::EnvCoeffBlock(int trait, int interval, double pos, bool dominance,
                               matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  const std::size_t env_num = env.size();
  assert(env_num >= 1);
  out.resize(dominance ? 2 * env_num : env_num);
  // A goes to column 0 (and D to column E); each is multiplied into its group from the last
  // environment to the first, so the block allocates nothing once it has its size.
  CalcuPosCoeffA(out[0], trait, interval, pos);
  if (dominance) {
    CalcuPosCoeffD(out[env_num], trait, interval, pos);
    for (std::size_t k = env_num; k-- > 0;) {
      MatFunc::comp_product(out[env_num], env[k], out[env_num + k]);
    }
  }
  for (std::size_t k = env_num; k-- > 0;) MatFunc::comp_product(out[0], env[k], out[k]);
  return _data->MissGenoObs(trait, {interval});
}
