// Trait observations, base designs and the base Henderson III test object.
#include "selection/base_design.h"

#include <string>
#include <vector>

#include "numerics/hend3.h"
#include "numerics/hend3_permu.h"
#include "population/data.h"

// With blocks not asked for, x_rep and x_env come back empty rather than holding the columns of a
// trait from an earlier call.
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

// A permutation count of 0 or less gives the plain test object. The X blocks always enter in the
// same order: population, then replication, then environment. A null pointer leaves its block out.
std::unique_ptr<Hend3_ST> NewBaseHend3(const dvector& y, const matrix& x_pop, const matrix* x_rep,
                                       const matrix* x_env, int permutations) {
  std::unique_ptr<Hend3_ST> test;
  if (permutations <= 0) {
    test = std::make_unique<Hend3_ST>();
  } else {
    test = std::make_unique<Hend3_Permu_ST>(permutations);
  }
  // y and its YtY are set before any X block is pushed.
  test->init(y);
  test->CalcuYtY();
  test->PushBackX(x_pop);
  if (x_rep != nullptr) test->PushBackX(*x_rep);
  if (x_env != nullptr) test->PushBackX(*x_env);
  return test;
}
