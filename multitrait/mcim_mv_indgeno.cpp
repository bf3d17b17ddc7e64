// Individual genotypic values of trait groups: for every trait of a group, the genotypic value
// of every record of the group from the trait's significant effects and the record's expected
// genotype coefficients at the group's QTL and pairs, with the highest and the lowest share of
// the individuals listed with every QTL's and pair's contribution.
#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "multitrait/mcim_mv.h"
#include "result_text/text_format.h"
#include "population/data.h"

void MCIM_MV::EstimateIndGeno() {
  PrepIndGeno();
  // This model has no environment effects: it lists no tables per environment.
  for (std::vector<TraitRecord>& group : _records_mv) {
    for (TraitRecord& record : group) {
      IndividualValues& values = record.individuals;
      values.ind_records_env.clear();
      values.ind_value_env.clear();
      values.ind_qtl_part_env.clear();
      values.ind_epi_part_env.clear();
      values.by_env = false;
    }
  }
  PrepEffectTables();
  FilterEffects();
  CalcuIndGenoValue(MainEffects(), -1);
  SortGenoValue(-1);
  OutputIndGeno(_settings.precision, 15);
}

void MCIM_MV::PrepIndGeno() {
  const int G = _trait_num;
  const int env_lists = _env_num >= 2 ? _env_num : 0;

  // One table: the selected records as its first record list, values and contributions 0.
  auto prepare = [this](int g, int t, int env, std::vector<ivector>& records, dvector& values,
                        std::vector<dvector>& qtl_part, std::vector<dvector>& pair_part) {
    int count = 0;
    records.assign(1, ivector());
    SelectIndRecords(g, t, env, records[0], count);
    values.assign(count, 0.0);
    qtl_part.assign(QtlNum(g), dvector(count, 0.0));
    pair_part.assign(EpiNum(g), dvector(count, 0.0));
  };
  for (int g = 0; g < G; ++g) {
    const std::vector<std::string> labels = _data->IndLabel(g);
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      IndividualValues& values = _records_mv[g][t].individuals;
      values.ind_label = labels;
      prepare(g, t, -std::max(_env_num, 1), values.ind_records, values.ind_value,
              values.ind_qtl_part, values.ind_epi_part);
      values.ind_records_env.assign(env_lists, std::vector<ivector>());
      values.ind_value_env.assign(env_lists, dvector());
      values.ind_qtl_part_env.assign(env_lists, std::vector<dvector>());
      values.ind_epi_part_env.assign(env_lists, std::vector<dvector>());
      for (int e = 0; e < env_lists; ++e) {
        prepare(g, t, e, values.ind_records_env[e], values.ind_value_env[e],
                values.ind_qtl_part_env[e], values.ind_epi_part_env[e]);
      }
      values.by_env = env_lists > 0;
    }
  }
}

void MCIM_MV::SelectIndRecords(int group, int trait, int environment, ivector& records,
                               int& count) const {
  assert(group >= 0 && group < static_cast<int>(_y_mv.size()));
  assert(trait >= 0 && trait < static_cast<int>(_y_mv[group].size()));
  const int m = static_cast<int>(_y_mv[group][trait].size());
  records.clear();
  if (environment < 0) {
    for (int rec = 0; rec < m; ++rec) records.push_back(rec);
  } else {
    const std::vector<std::string> names = _data->EnvNames();
    assert(environment < static_cast<int>(names.size()));
    const std::vector<std::string> labels = _data->EnvLabel(group);
    for (int rec = 0; rec < m && rec < static_cast<int>(labels.size()); ++rec) {
      if (labels[rec] == names[environment]) records.push_back(rec);
    }
  }
  count = static_cast<int>(records.size());
}

void MCIM_MV::CalcuIndGenoValue(const GroupEffects& effects, int env) {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      IndividualValues& values = _records_mv[g][t].individuals;
      const bool general = env < 0;
      const std::vector<ivector>& records =
          general ? values.ind_records : values.ind_records_env[env];
      const ivector& selected = TraitEntry(records, 0);
      const TraitEffects e = effects(g, t);
      CalcuTraitIndGeno(g, e.A, e.D, e.AA, e.AD, e.DA, e.DD, selected,
                        general ? values.ind_value : values.ind_value_env[env],
                        general ? values.ind_qtl_part : values.ind_qtl_part_env[env],
                        general ? values.ind_epi_part : values.ind_epi_part_env[env]);
    }
  }
}

void MCIM_MV::SortGenoValue(int env) {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      IndividualValues& values = _records_mv[g][t].individuals;
      if (env < 0) {
        SortTraitGenoValue(values.ind_value, values.ind_records, values.ind_label);
      } else {
        SortTraitGenoValue(values.ind_value_env[env], values.ind_records_env[env],
                           values.ind_label);
      }
    }
  }
}

void MCIM_MV::OutputIndGeno(int precision, int width) {
  static const std::vector<dvector> kNoTriplets;
  std::vector<IndGenoLists> env_lists;
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.ind_text.clear();
    if (QtlNum(g) == 0 && EpiNum(g) == 0) continue;
    for (int t = 0; t < k; ++t) {
      const IndividualValues& values = _records_mv[g][t].individuals;
      const bool by_env = _env_num >= 2 && values.by_env;
      const IndGenoLists general{values.ind_label,    values.ind_records,  values.ind_value,
                                 values.ind_qtl_part, values.ind_epi_part, kNoTriplets};
      env_lists.clear();
      for (int e = 0; by_env && e < _env_num; ++e) {
        env_lists.push_back({values.ind_label, values.ind_records_env.at(e),
                             values.ind_value_env.at(e), values.ind_qtl_part_env.at(e),
                             values.ind_epi_part_env.at(e), kNoTriplets});
      }
      _records_mv[g][t].texts.ind_text = IndGenoText(g, precision, width, general, env_lists, true);
    }
  }
}
