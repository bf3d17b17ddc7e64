// Individual genotypic values of trait groups: for every trait of a group, the genotypic value
// of every record of the group from the trait's significant effects and the record's expected
// genotype coefficients at the group's QTL and pairs, with the highest and the lowest share of
// the individuals listed with every QTL's and pair's contribution.
#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "multitrait/mcim_mv.h"
#include "population/data.h"

void MCIM_MV::EstimateIndGeno() {
  PrepIndGeno();
  // This model has no environment effects: it lists no tables per environment.
  for (std::vector<TraitRecord>& group : _records_mv) {
    for (TraitRecord& record : group) IndGeno::DropEnvTables(record.individuals);
  }
  PrepEffectTables();
  FilterEffects();
  CalcuIndGenoValue(MainEffects(), -1);
  SortGenoValue(-1);
  OutputIndGeno(_settings.precision, 15);
}

void MCIM_MV::PrepIndGeno() {
  int count = 0;
  for (int g = 0; g < _trait_num; ++g) {
    const std::vector<std::string> labels = _data->IndLabel(g);
    const IndGeno::Design design = IndGenoDesign(g);
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      IndGeno::PrepTables(
          _records_mv[g][t].individuals, labels, _env_num, design,
          [&](int env, ivector& records) { SelectIndRecords(g, t, env, records, count); });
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
    const IndGeno::Design design = IndGenoDesign(g);
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      IndGeno::Values(design, effects(g, t),
                      IndGeno::TableOf(_records_mv[g][t].individuals, env, design.who));
    }
  }
}

void MCIM_MV::SortGenoValue(int env) {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      IndividualValues& values = _records_mv[g][t].individuals;
      const IndGeno::Table table = IndGeno::TableOf(values, env, "MCIM_MV::SortGenoValue");
      IndGeno::Sort(table.values, table.records, values.ind_label,
                    IndGeno::TieTolerance(_y_mv[g][t]));
    }
  }
}

void MCIM_MV::OutputIndGeno(int precision, int width) {
  // Tied values are listed in record order among the lowest too.
  IndGeno::Layout layout = IndGenoLayout(precision, width);
  layout.lowest_in_record_order = true;
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.ind_text.clear();
    if (QtlNum(g) == 0 && EpiNum(g) == 0) continue;
    const IndGeno::Design design = IndGenoDesign(g);
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      record.texts.ind_text = IndGeno::TraitText(design, layout, record.individuals, _env_num);
    }
  }
}
