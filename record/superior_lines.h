// The call sequence of a superior-genotype prediction that every model family runs, in general
// and in every environment: the values of the parents' genotypes and the searches of the
// superior lines (and, in the dominance models, of the F1 and the superior hybrids). A family
// passes its own steps (members of the model) and the effects of the prediction.
#pragma once

#include "record/prediction_field.h"
#include "record/trait_record.h"

// P1 and P2 (the value of each parent's genotype) and the superior lines (+) and (-), both
// searched from P1: the general entries (env < 0) or those of environment env. value_of(genotype,
// effects, value, env) writes the value of a fixed genotype of every trait; search(start,
// effects, value, genotype, env, highest) the genotype of highest (lowest) value and its value.
template <typename Model, typename ValueStep, typename SearchStep, typename Effects>
void PredictSuperiorLines(Model& model, ValueStep value_of, SearchStep search,
                          const Effects& effects, int env) {
  using S = SuperiorGenotypes;
  const PredictionField<ivector> p1{&S::pred_code_p1};
  const PredictionField<ivector> p2{&S::pred_code_p2};
  (model.*value_of)(p1, effects, {&S::p1_value, &S::p1_value_env}, env);
  (model.*value_of)(p2, effects, {&S::p2_value, &S::p2_value_env}, env);
  (model.*search)(p1, effects, {&S::sl_plus_value, &S::sl_plus_value_env},
                  {&S::sl_plus_code, &S::sl_plus_code_env}, env, true);
  (model.*search)(p1, effects, {&S::sl_minus_value, &S::sl_minus_value_env},
                  {&S::sl_minus_code, &S::sl_minus_code_env}, env, false);
}

// The F1 (the value of the all-heterozygous genotype) and the superior hybrids (+) and (-),
// searched from the superior lines (+) and (-) of the same environment, with the family's steps
// as above.
template <typename Model, typename ValueStep, typename SearchStep, typename Effects>
void PredictSuperiorHybrids(Model& model, ValueStep value_of, SearchStep search,
                            const Effects& effects, int env) {
  using S = SuperiorGenotypes;
  (model.*value_of)({&S::pred_code_f1}, effects, {&S::f1_value, &S::f1_value_env}, env);
  (model.*search)({&S::sl_plus_code, &S::sl_plus_code_env}, effects,
                  {&S::sh_plus_value, &S::sh_plus_value_env},
                  {&S::sh_plus_code, &S::sh_plus_code_env}, env, true);
  (model.*search)({&S::sl_minus_code, &S::sl_minus_code_env}, effects,
                  {&S::sh_minus_value, &S::sh_minus_value_env},
                  {&S::sh_minus_code, &S::sh_minus_code_env}, env, false);
}
