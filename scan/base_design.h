// The observations of one trait and the fixed blocks of its base model (population groups,
// replications as blocks, environments), and the Henderson III test object that holds them:
// shared by the selectors and by every model family.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "numerics/matrix.h"

class data;
class Hend3_ST;

// The trait's values over its non-missing records (y) and the indicator designs of its
// population groups, of its replications when rep_blocks and of its environments when
// env_blocks (x_rep and x_env are left empty otherwise), one row per record of y.
void TraitBaseDesign(const data& pop, int trait, bool rep_blocks, bool env_blocks, dvector& y,
                     matrix& x_pop, matrix& x_rep, matrix& x_env);

// TraitBaseDesign of every trait of the population, and each trait's count of records.
void AllTraitBaseDesigns(const data& pop, bool rep_blocks, bool env_blocks,
                         std::vector<dvector>& y, std::vector<matrix>& x_pop,
                         std::vector<matrix>& x_rep, std::vector<matrix>& x_env, ivector& obs_num);

// The environment design of the records whose environment labels are given: one indicator
// column per environment of the data file, in the file's order (names, from data::EnvNames),
// so that every trait and trait group lists its environment effects in one order. Throws "No
// predefined environment <label> in data file!" for a label outside the file's environments,
// and "<owner> has no records in environment <name>: QTL-by-environment mapping needs records
// of every trait in every environment! <where>" when an environment has no record.
void FileOrderEnvDesign(const std::vector<std::string>& names,
                        const std::vector<std::string>& labels, const std::string& owner,
                        const std::string& where, matrix& out);

// A Henderson III object holding y and the base blocks x_pop, then x_rep and x_env where
// given: a plain test object when permutations <= 0, a permutation test object with that many
// permutations otherwise. The object refers to the columns of the blocks, which must outlive
// it.
std::unique_ptr<Hend3_ST> NewBaseHend3(const dvector& y, const matrix& x_pop, const matrix* x_rep,
                                       const matrix* x_env, int permutations);
