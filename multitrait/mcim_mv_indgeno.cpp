// Individual genotypic values of trait groups: for every trait of a group, the genotypic value
// of every record of the group from the trait's significant effects and the record's expected
// genotype coefficients at the group's QTL and pairs, with the highest and the lowest share of
// the individuals listed with every QTL's and pair's contribution.
#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "multitrait/mcim_mv.h"
#include "numerics/result_text.h"
#include "population/data.h"

void MCIM_MV::EstimateIndGeno() {
  PrepIndGeno();
  // This model has no environment effects: it lists no tables per environment.
  _ind_records_env_mv.clear();
  _ind_value_env_mv.clear();
  _ind_qtl_part_env_mv.clear();
  _ind_pair_part_env.clear();
  PrepEffectTables();
  FilterEffects();
  CalcuIndGenoValue(MainEffects(), _ind_records_mv, _ind_value_mv, _ind_qtl_part_mv,
                    _ind_pair_part);
  SortGenoValue(_ind_value_mv, _ind_records_mv);
  OutputIndGeno(_settings.precision, 15);
}

void MCIM_MV::PrepIndGeno() {
  const int G = _trait_num;
  const int env_lists = _env_num >= 2 ? _env_num : 0;
  _ind_label.assign(G, std::vector<std::string>());
  _ind_records_mv.assign(G, {});
  _ind_value_mv.assign(G, {});
  _ind_qtl_part_mv.assign(G, {});
  _ind_pair_part.assign(G, {});
  _ind_records_env_mv.assign(env_lists, std::vector<std::vector<std::vector<ivector>>>(G));
  _ind_value_env_mv.assign(env_lists, std::vector<std::vector<dvector>>(G));
  _ind_qtl_part_env_mv.assign(env_lists, std::vector<std::vector<std::vector<dvector>>>(G));
  _ind_pair_part_env.assign(env_lists, std::vector<std::vector<std::vector<dvector>>>(G));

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
    _ind_label[g] = _data->IndLabel(g);
    const int k = _trait_num_mv[g];
    _ind_records_mv[g].resize(k);
    _ind_value_mv[g].resize(k);
    _ind_qtl_part_mv[g].resize(k);
    _ind_pair_part[g].resize(k);
    for (int t = 0; t < k; ++t) {
      prepare(g, t, -std::max(_env_num, 1), _ind_records_mv[g][t], _ind_value_mv[g][t],
              _ind_qtl_part_mv[g][t], _ind_pair_part[g][t]);
    }
    for (int e = 0; e < env_lists; ++e) {
      _ind_records_env_mv[e][g].resize(k);
      _ind_value_env_mv[e][g].resize(k);
      _ind_qtl_part_env_mv[e][g].resize(k);
      _ind_pair_part_env[e][g].resize(k);
      for (int t = 0; t < k; ++t) {
        prepare(g, t, e, _ind_records_env_mv[e][g][t], _ind_value_env_mv[e][g][t],
                _ind_qtl_part_env_mv[e][g][t], _ind_pair_part_env[e][g][t]);
      }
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

void MCIM_MV::CalcuIndGenoValue(const GroupEffects& effects,
                                const std::vector<std::vector<std::vector<ivector>>>& records,
                                std::vector<std::vector<dvector>>& values,
                                std::vector<std::vector<std::vector<dvector>>>& qtl_part,
                                std::vector<std::vector<std::vector<dvector>>>& pair_part) const {
  const int G = _trait_num;
  values.resize(G);
  qtl_part.resize(G);
  pair_part.resize(G);
  for (int g = 0; g < G; ++g) {
    const int k = _trait_num_mv[g];
    values[g].resize(k);
    qtl_part[g].resize(k);
    pair_part[g].resize(k);
    const std::vector<std::vector<ivector>>& group_records = TraitEntry(records, g);
    for (int t = 0; t < k; ++t) {
      const ivector& selected = TraitEntry(TraitEntry(group_records, t), 0);
      auto of = [g, t](const std::vector<std::vector<dvector>>& table) -> const dvector& {
        return TraitEntry(TraitEntry(table, g), t);
      };
      CalcuTraitIndGeno(g, of(effects.A), of(effects.D), of(effects.AA), of(effects.AD),
                        of(effects.DA), of(effects.DD), selected, values[g][t], qtl_part[g][t],
                        pair_part[g][t]);
    }
  }
}

void MCIM_MV::SortGenoValue(std::vector<std::vector<dvector>>& values,
                            std::vector<std::vector<std::vector<ivector>>>& records) const {
  assert(values.size() <= records.size());
  for (std::size_t g = 0; g < values.size(); ++g) {
    assert(values[g].size() <= records[g].size());
    for (std::size_t t = 0; t < values[g].size(); ++t) {
      SortTraitGenoValue(values[g][t], records[g][t], TraitEntry(_ind_label, static_cast<int>(g)));
    }
  }
}

void MCIM_MV::OutputIndGeno(int precision, int width) {
  _indgeno_text.assign(_trait_num, std::vector<std::string>());
  const bool by_env = _env_num >= 2 && static_cast<int>(_ind_value_env_mv.size()) >= _env_num &&
                      static_cast<int>(_ind_records_env_mv.size()) >= _env_num;
  static const std::vector<dvector> kNoTriplets;
  std::vector<IndGenoLists> env_lists;
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    _indgeno_text[g].assign(k, std::string());
    if (QtlNum(g) == 0 && EpiNum(g) == 0) continue;
    for (int t = 0; t < k; ++t) {
      const IndGenoLists general{_ind_records_mv[g][t], _ind_value_mv[g][t], _ind_qtl_part_mv[g][t],
                                 _ind_pair_part[g][t], kNoTriplets};
      env_lists.clear();
      for (int e = 0; by_env && e < _env_num; ++e) {
        env_lists.push_back({_ind_records_env_mv[e][g][t], _ind_value_env_mv[e][g][t],
                             _ind_qtl_part_env_mv[e][g][t], _ind_pair_part_env[e][g][t],
                             kNoTriplets});
      }
      _indgeno_text[g][t] = IndGenoText(g, precision, width, general, env_lists, true);
    }
  }
}
