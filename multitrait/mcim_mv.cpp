// The multiple-trait model root: construction, the values and base designs of every trait
// group, the joint Henderson III test of a group and the mixed model of one trait of a group.
#include "multitrait/mcim_mv.h"

#include <cassert>
#include <utility>

#include "numerics/error.h"
#include "numerics/hend3_mv.h"
#include "numerics/mixed_model.h"
#include "numerics/text.h"
#include "population/data.h"
#include "scan/base_design.h"

// MCIM is a virtual base, so this complete-object constructor initializes it directly with the
// population, the selector and the settings.
MCIM_MV::MCIM_MV(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

// Leaves MCIM untouched, because only the most-derived object initializes a virtual base.
MCIM_MV::MCIM_MV() = default;

MCIM_MV::~MCIM_MV() = default;

// The trait names of a group are the pieces of the group's name, split at spaces, commas, tabs,
// semicolons or newlines.
std::vector<std::string> MCIM_MV::GroupTraitNames(int group) const {
  std::vector<std::string> names;
  StrSplit(_data->TraitName(group), names, " ,\t;\n");
  return names;
}

// _trait_num counts trait groups here, and every per-group table is sized to it before the loop
// fills it. _records gets one empty record per group.
void MCIM_MV::ImportData(int permutations) {
  _trait_num = _data->TraitNum();
  _rep_num = _data->RepNum();
  _env_num = _data->EnvNum();
  _permu_num = permutations;
  _records.assign(_trait_num, TraitRecord());

  _y_mv.assign(_trait_num, matrix());
  _y_raw.assign(_trait_num, matrix());
  for (int g = 0; g < _trait_num; ++g) {
    _data->TraitGrpVal(g, _y_mv[g]);
    _data->TraitGrpValRaw(g, _y_raw[g]);
  }
  // The root's single value lists stay empty: the group values take their place.
  _y.assign(_trait_num, dvector());
  _obs_num.assign(_trait_num, 0);
  _x_pop.assign(_trait_num, matrix());
  _x_rep.assign(_trait_num, matrix());
  _x_env.assign(_trait_num, matrix());
  // Every group's environment design has one column per environment of the data file, in the
  // file's order: a group without records in one of them is refused before any scan.
  const std::vector<std::string> env_names = _data->EnvNames();
  // With one environment no environment design is built, so the names are checked only when there
  // are several.
  if (_env_num > 1 && static_cast<int>(env_names.size()) != _env_num) {
    throw Error(
        "The environment names do not match the number of environments! MCIM_MV::ImportData");
  }
  for (int g = 0; g < _trait_num; ++g) {
    // _y_mv[g] is [trait][record], so the first trait's row length gives the group's record count,
    // or 0 for a group without traits.
    _obs_num[g] = _y_mv[g].empty() ? 0 : static_cast<int>(_y_mv[g][0].size());
    std::vector<std::string> labels;
    _data->PopLabel(g, labels);
    MatFunc::coeff_X(labels, _x_pop[g]);
    // A replication design is built only when RepBlocks() holds; otherwise _x_rep[g] stays empty
    // and CreateHend3 and CreateTraitModel skip it.
    if (RepBlocks()) MatFunc::coeff_X(_data->RepLabel(g), _x_rep[g]);
    if (_env_num > 1) {
      FileOrderEnvDesign(env_names, _data->EnvLabel(g), "Trait group " + _data->TraitName(g),
                         "MCIM_MV::ImportData", _x_env[g]);
    }
  }
}

// A count of 0 or less gives the plain joint test; a count such as 1000 gives the permutation test
// with 1000 permutations. The values go in first, then the designs in the order population,
// replication, environment.
std::unique_ptr<Hend3_ST> MCIM_MV::CreateHend3(int group, int permutations) const {
  assert(group >= 0 && group < _trait_num);
  std::unique_ptr<Hend3_ST> test;
  if (permutations <= 0) {
    test = std::make_unique<Hend3_MV>();
  } else {
    test = std::make_unique<Hend3_Permu_MV>(permutations);
  }
  test->init(_y_mv[group]);
  test->CalcuYtY();
  test->PushBackX(_x_pop[group]);
  if (RepBlocks()) test->PushBackX(_x_rep[group]);
  if (_env_num > 1) test->PushBackX(_x_env[group]);
  return test;
}

// Row trait of the group's value matrix is the response. The population design is fixed, and
// replications and environments are random, under the same conditions as in CreateHend3.
std::unique_ptr<mixed_model> MCIM_MV::CreateTraitModel(int group, int trait) const {
  assert(group >= 0 && group < _trait_num);
  assert(trait >= 0 && trait < static_cast<int>(_y_mv[group].size()));
  auto model = std::make_unique<mixed_model>();
  model->import(_y_mv[group][trait]);
  model->push_back_X(_x_pop[group]);
  if (RepBlocks()) model->push_back_U(_x_rep[group]);
  if (_env_num > 1) model->push_back_U(_x_env[group]);
  model->set_method_option(1, 1, 1);
  return model;
}

// A checked accessor: a group or trait outside the estimated tables raises an Error. For example,
// trait 2 of a two-trait group throws.
const TraitRecord& MCIM_MV::GroupRecord(int group, int trait) const {
  if (group < 0 || group >= static_cast<int>(_records_mv.size()) || trait < 0 ||
      trait >= static_cast<int>(_records_mv[group].size())) {
    throw Error("No such trait of a trait group! MCIM_MV::GroupRecord");
  }
  return _records_mv[group][trait];
}

const TraitGroupRecord& MCIM_MV::TraitGroup(int group) const {
  if (group < 0 || group >= static_cast<int>(_groups_mv.size())) {
    throw Error("No such trait group! MCIM_MV::TraitGroup");
  }
  return _groups_mv[group];
}

// The unchecked form: out of range it returns a shared empty record, so callers before or during
// estimation see empty lists.
const TraitRecord& MCIM_MV::RecordOf(int group, int trait) const {
  static const TraitRecord kNone;
  if (group < 0 || group >= static_cast<int>(_records_mv.size()) || trait < 0 ||
      trait >= static_cast<int>(_records_mv[group].size())) {
    return kNone;
  }
  return _records_mv[group][trait];
}

const TraitGroupRecord& MCIM_MV::GroupOf(int group) const {
  static const TraitGroupRecord kNone;
  if (group < 0 || group >= static_cast<int>(_groups_mv.size())) return kNone;
  return _groups_mv[group];
}

// The returned function captures this and must not outlive the model. It reads through RecordOf,
// so a trait not yet reached yields empty lists. The order is A, D, AA, AD, DA, DD, AAA.
MCIM_MV::GroupEffects MCIM_MV::MainEffects() const {
  return [this](int g, int t) -> TraitEffects {
    const TraitRecord& record = RecordOf(g, t);
    const QtlEffects& qtl = record.effects;
    const PairEffects& pairs = record.pairs;
    return {qtl.qtl_a,    qtl.qtl_d,    pairs.epi_aa,           pairs.epi_ad,
            pairs.epi_da, pairs.epi_dd, record.triplets.tri_aaa};
  };
}
