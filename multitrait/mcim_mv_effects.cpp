// Effect estimation of the additive model of trait groups: every trait of a group is fitted on
// its own mixed model with one additive column per QTL of the group (mcim_mv_fit.cpp), and
// gets its own effect table; the group's correlations follow its traits.
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"

void MCIM_MV::SizeGroupTables() {
  const int G = _trait_num;
  _trait_num_mv.assign(G, 0);
  _mean.assign(G, dvector());
  _var_p_mv.assign(G, dvector());
  _vg.assign(G, dvector());
  _vge.assign(G, dvector());
  _ve.assign(G, dvector());
  _herit_a.assign(G, dvector());
  _herit_d.assign(G, dvector());
  _herit_ae.assign(G, dvector());
  _herit_de.assign(G, dvector());
  _herit_i.assign(G, dvector());
  _herit_ie.assign(G, dvector());
  _herit_a_aa.assign(G, dvector());
  _herit_ae_aae.assign(G, dvector());
  _a.assign(G, std::vector<dvector>());
  _qa.assign(G, std::vector<dvector>());
  _a_p.assign(G, std::vector<dvector>());
  _corr_phen.assign(G, dvector());
  _corr_gene.assign(G, dvector());
  _corr_ge.assign(G, dvector());
  _effect_rows_mv.assign(G, std::vector<std::vector<std::string>>());
  _qtl_sig_mv.assign(G, std::vector<ivector>());
  _qtl_unreported.assign(G, ivector());
  for (TraitRecord& record : _records) {
    record.effects.qtl_num = 0;
    record.effects.pop_mean = 0.0;
    record.effects.effect_rows.clear();
  }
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
  std::vector<std::string>& rows = _effect_rows_mv[group][trait];
  rows.insert(rows.begin(), head.str());
}
