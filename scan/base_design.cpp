// Trait observations, base designs and the base Henderson III test object.
#include "scan/base_design.h"

#include <string>
#include <vector>

#include "numerics/error.h"
#include "numerics/hend3.h"
#include "numerics/hend3_permu.h"
#include "population/data.h"

// The blocks are written into the caller's matrices; x_rep and x_env are cleared first, so a
// matrix reused from another trait is left empty rather than holding stale columns when its flag
// is off.
void TraitBaseDesign(const data& pop, int trait, bool rep_blocks, bool env_blocks, dvector& y,
                     matrix& x_pop, matrix& x_rep, matrix& x_env) {
  pop.TraitVal(trait, y);
  std::vector<std::string> labels;
  pop.PopLabel(trait, labels);
  MatFunc::coeff_X(labels, x_pop);
  x_rep.clear();
  x_env.clear();
  if (rep_blocks) MatFunc::coeff_X(pop.RepLabel(trait), x_rep);
  if (env_blocks) MatFunc::coeff_X(pop.EnvLabel(trait), x_env);
}

void FileOrderEnvDesign(const std::vector<std::string>& names,
                        const std::vector<std::string>& labels, const std::string& owner,
                        const std::string& where, matrix& out) {
  const std::size_t env_num = names.size();
  // One indicator column per file environment, each as long as labels, so record rec sets a single
  // 1 in column env.
  out.assign(env_num, dvector(labels.size(), 0.0));
  std::vector<int> records(env_num, 0);
  for (std::size_t rec = 0; rec < labels.size(); ++rec) {
    // A linear search by name that takes the first matching environment and throws when none
    // matches.
    std::size_t env = 0;
    while (env < env_num && names[env] != labels[rec]) ++env;
    if (env == env_num) throw Error("No predefined environment " + labels[rec] + " in data file!");
    out[env][rec] = 1.0;
    ++records[env];
  }
  // Counting runs over all records before this check, so the error names the first empty
  // environment in file order; names {E1,E2} with labels {E1,E1} gives counts {2,0} and names E2.
  for (std::size_t env = 0; env < env_num; ++env) {
    if (records[env] == 0) {
      throw Error(owner + " has no records in environment " + names[env] +
                  ": QTL-by-environment mapping needs records of every trait in every "
                  "environment! " +
                  where);
    }
  }
}

std::unique_ptr<Hend3_ST> NewBaseHend3(const dvector& y, const matrix& x_pop, const matrix* x_rep,
                                       const matrix* x_env, int permutations) {
  std::unique_ptr<Hend3_ST> test;
  if (permutations <= 0) {
    test = std::make_unique<Hend3_ST>();
  } else {
    test = std::make_unique<Hend3_Permu_ST>(permutations);
  }
  // The response and its y'y are set before any block is pushed, and the blocks go in as
  // population, replications, environments.
  test->init(y);
  test->CalcuYtY();
  test->PushBackX(x_pop);
  if (x_rep != nullptr) test->PushBackX(*x_rep);
  if (x_env != nullptr) test->PushBackX(*x_env);
  return test;
}

void AllTraitBaseDesigns(const data& pop, bool rep_blocks, bool env_blocks,
                         std::vector<dvector>& y, std::vector<matrix>& x_pop,
                         std::vector<matrix>& x_rep, std::vector<matrix>& x_env, ivector& obs_num) {
  const int traits = pop.TraitNum();
  y.assign(traits, dvector());
  obs_num.assign(traits, 0);
  x_pop.assign(traits, matrix());
  x_rep.assign(traits, matrix());
  x_env.assign(traits, matrix());
  for (int t = 0; t < traits; ++t) {
    TraitBaseDesign(pop, t, rep_blocks, env_blocks, y[t], x_pop[t], x_rep[t], x_env[t]);
    // Each trait's record count is the length of its own y, so traits with different missing
    // records get different counts.
    obs_num[t] = static_cast<int>(y[t].size());
  }
}
