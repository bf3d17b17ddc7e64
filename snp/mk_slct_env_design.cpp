// The environment designs of the SNP models with several environments: one indicator column
// per environment of the data file, in the file's order, so that the environment terms of the
// effect tables and the listings by environment name the same environments.
#include <string>
#include <vector>

#include "numerics/error.h"
#include "population/data.h"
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
    const std::vector<std::string> labels = _data->EnvLabel(t);
    matrix& design = _x_env[t];
    design.assign(env_num, dvector(labels.size(), 0.0));
    ivector records(env_num, 0);
    for (std::size_t rec = 0; rec < labels.size(); ++rec) {
      int env = 0;
      while (env < env_num && names[env] != labels[rec]) ++env;
      if (env == env_num)
        throw Error("No predefined environment " + labels[rec] + " in data file!");
      design[env][rec] = 1.0;
      ++records[env];
    }
    for (int env = 0; env < env_num; ++env) {
      if (records[env] == 0) {
        throw Error("Trait " + _data->TraitName(t) + " has no records in environment " +
                    names[env] +
                    ": QTL-by-environment mapping needs records of every trait in every "
                    "environment! mk_slct::ImportEnvDesigns");
      }
    }
  }
}
