// Effect estimation of the additive model of trait groups: every trait of a group is fitted on
// its own mixed model with one additive column per QTL of the group (mcim_mv_fit.cpp), and
// gets its own effect table; the group's correlations follow its traits.
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"

void MCIM_MV::SizeGroupTables() {
  const int G = _trait_num;
  // Each group's records are sized to its trait count as its estimation starts.
  _records_mv.assign(G, std::vector<TraitRecord>());
  _groups_mv.assign(G, TraitGroupRecord());
  for (TraitRecord& record : _records) record.effects.qtl_num = 0;
}

void MCIM_MV::EstimateEffect(int precision) {
  EstimateGroupEffects(precision, TraitEffectKinds{}, nullptr);
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
  OutputCorrelation(_settings.precision, 15);
}

void MCIM_MV::OutputTraitEffectHead(int group, int trait, int name_width, int value_width) {
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  std::vector<std::string>& rows = _records_mv[group][trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}
