// The additive model of trait groups with its lists open to the tests, and the trait-group
// populations the tests load.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "formats/data_creator.h"
#include "multitrait/mcim_mv.h"
#include "selection/intv_slct_mv.h"
#include "settings/analysis_settings.h"

namespace mv_test {

// Trait groups planted in the records of a model: group g gets trait_num[g] traits, each with an
// empty record.
inline void PlantGroups(std::vector<std::vector<TraitRecord>>& records,
                        std::vector<TraitGroupRecord>& groups, const ivector& trait_num) {
  groups.assign(trait_num.size(), TraitGroupRecord());
  records.assign(trait_num.size(), std::vector<TraitRecord>());
  for (std::size_t g = 0; g < trait_num.size(); ++g) {
    groups[g].trait_num = trait_num[g];
    records[g].resize(trait_num[g]);
  }
}

// A table of the tests planted in the records, [g][t]: the field of part `part` of record (g, t)
// becomes table[g][t] (records are added where the table reaches beyond them).
template <typename Part, typename T>
void Plant(std::vector<std::vector<TraitRecord>>& records, Part TraitRecord::*part, T Part::*field,
           const std::vector<std::vector<T>>& table) {
  if (records.size() < table.size()) records.resize(table.size());
  for (std::size_t g = 0; g < table.size(); ++g) {
    if (records[g].size() < table[g].size()) records[g].resize(table[g].size());
    for (std::size_t t = 0; t < table[g].size(); ++t) records[g][t].*part.*field = table[g][t];
  }
}

// A table of the tests planted in the group records, [g]: the field of group g becomes table[g].
template <typename T>
void PlantGroup(std::vector<TraitGroupRecord>& groups, T TraitGroupRecord::*field,
                const std::vector<T>& table) {
  if (groups.size() < table.size()) groups.resize(table.size());
  for (std::size_t g = 0; g < table.size(); ++g) groups[g].*field = table[g];
}

class OpenMV : public MCIM_MV {
 public:
  OpenMV(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV>(pop, settings), settings) {}

  using MCIM::_env_num;
  using MCIM::_intervals;
  using MCIM::_records;
  using MCIM::_rep_num;
  using MCIM::_slct;
  using MCIM::_trait_num;
  using MCIM::QtlLoci;
  using MCIM_MV::_groups_mv;
  using MCIM_MV::_records_mv;
  using MCIM_MV::_y_raw;
};

// The trait-group example: an F2 with groups (trait1, trait2, trait3), (trait1, trait2),
// (trait3).
inline std::unique_ptr<data> LoadTraitGroups(const std::string& map, const std::string& txt,
                                             AnalysisSettings& settings) {
  return data_creator::create(FileDialect::own, map, txt, settings);
}

// Settings of a quick run: no epistasis, the critical value by the false-discovery-rate rule,
// a short Gibbs chain.
inline AnalysisSettings QuickSettings() {
  AnalysisSettings settings;
  settings.epistasis = false;
  settings.high_order_epistasis = false;
  settings.scan_2d = false;
  settings.permutation_times = 0;
  settings.gibbs_size = 1000;
  return settings;
}

}  // namespace mv_test
