// The joint fit of every effect of a trait in one mixed linear model, split by job: sizing the
// per-trait effect lists, building the fixed (and environment-interaction) design, fitting it,
// and reading the estimates back through the layout of the fixed columns.
#include <cassert>
#include <memory>
#include <sstream>
#include <string>

#include "mcim/mcim.h"
#include "numerics/mixed_model.h"
#include "platform/run_status.h"
#include "population/data.h"

namespace {

// The pair columns: AA of every pair, then AD, DA and DD of every pair; factor indices into a
// pair's locus columns a_i, a_j, d_i, d_j.
constexpr int kPairFactors[4][2] = {{0, 1}, {0, 3}, {2, 1}, {2, 3}};

}  // namespace

MCIM::EffectLayout::EffectLayout(const EffectDesign& design, int qtl_num, int pair_num,
                                 int triplet_num)
    : qtl(qtl_num),
      pairs(pair_num),
      pair_kinds(design.pair_kinds),
      additive(design.additive),
      dominance(design.dominance),
      triplets(triplet_num) {}

int MCIM::EffectLayout::PairColumns() const { return pair_kinds * pairs; }

int MCIM::EffectLayout::QtlColumns() const { return (additive ? qtl : 0) + (dominance ? qtl : 0); }

int MCIM::EffectLayout::Additive(int k) const {
  return QtlColumns() + PairColumns() + triplets - 1 - k;
}

int MCIM::EffectLayout::Dominance(int k) const { return qtl + PairColumns() + triplets - 1 - k; }

int MCIM::EffectLayout::Pair(int kind, int k) const {
  return (pair_kinds - kind) * pairs + triplets - 1 - k;
}

int MCIM::EffectLayout::Triplet(int k) const { return triplets - 1 - k; }

MCIM::EnvLists MCIM::QtlEnvLists(int kind) {
  assert(kind == 0 || kind == 1);
  return kind == 0 ? EnvLists{&_qtl_ae, &_qtl_ae_p} : EnvLists{&_qtl_de, &_qtl_de_p};
}

MCIM::EnvLists MCIM::PairEnvLists(int kind) {
  assert(kind >= 0 && kind < 4);
  const EnvLists lists[4] = {{&_epi_aae, &_epi_aae_p},
                             {&_epi_ade, &_epi_ade_p},
                             {&_epi_dae, &_epi_dae_p},
                             {&_epi_dde, &_epi_dde_p}};
  return lists[kind];
}

void MCIM::FitEffects(int precision, const EffectDesign& design) {
  assert(design.pair_kinds == 0 || design.pair_kinds == 1 || design.pair_kinds == 4);
  assert(design.additive || !design.environment);
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);
  SizeEffectLists(design);

  std::ostringstream row;
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(precision);
  for (int t = 0; t < _trait_num; ++t) {
    const int m = static_cast<int>(_records[t].loci.qtl.size());
    const int pairs = design.pair_kinds > 0 ? static_cast<int>(_epi_pair[t].size()) : 0;
    const int triplets = design.triplets ? static_cast<int>(_triplets[t].size()) : 0;
    _qtl_num[t] = m;
    _epi_num[t] = pairs;
    if (design.triplets) _tri_num[t] = triplets;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));

    std::unique_ptr<mixed_model> model = CreateMixedModel(t);
    PushEffectColumns(t, design, *model);
    FitEffectModel(*model, design.environment, t);
    _pop_mean[t] = model->output_b0();

    const EffectLayout layout(design, m, pairs, triplets);
    ReadQtlEffects(t, design, layout, *model, row, precision, name_width, value_width);
    ReadPairEffects(t, design, layout, *model, row, precision, name_width, value_width);
    ReadTripletEffects(t, design, layout, *model, row, precision, name_width, value_width);
    _effect_tables[0][t] = _effect_rows[t];
    _epi_effect_tables[0][t] = _epi_rows[t];
    CalcuHeritability(t);
  }
}

void MCIM::SizeEffectLists(const EffectDesign& design) {
  _qtl_num.assign(_trait_num, 0);
  _pop_mean.assign(_trait_num, 0.0);
  _qtl_a.assign(_trait_num, dvector());
  _qtl_a_p.assign(_trait_num, dvector());
  _qtl_d.assign(_trait_num, dvector());
  _qtl_d_p.assign(_trait_num, dvector());
  _qtl_sig.assign(_trait_num, ivector());
  _effect_rows.assign(_trait_num, std::vector<std::string>());
  _effect_tables.assign(1, std::vector<std::vector<std::string>>(_trait_num));
  _epi_num.assign(_trait_num, 0);
  for (std::vector<dvector>* list :
       {&_epi_aa, &_epi_aa_p, &_epi_ad, &_epi_ad_p, &_epi_da, &_epi_da_p, &_epi_dd, &_epi_dd_p}) {
    list->assign(_trait_num, dvector());
  }
  _epi_sig.assign(_trait_num, ivector());
  _epi_rows.assign(_trait_num, std::vector<std::string>());
  _epi_effect_tables.assign(1, std::vector<std::vector<std::string>>(_trait_num));
  _epi_pair.resize(_trait_num);
  // The interaction lists the design fills; the others stay empty, which tells the heritability
  // and prediction stages that the model has no such effect.
  const int qtl_kinds = design.dominance ? 2 : 1;
  for (int kind = 0; design.environment && kind < qtl_kinds; ++kind) {
    for (EnvList* list : QtlEnvLists(kind)) list->assign(_trait_num, std::vector<dvector>());
  }
  for (int kind = 0; design.environment && kind < design.pair_kinds; ++kind) {
    for (EnvList* list : PairEnvLists(kind)) list->assign(_trait_num, std::vector<dvector>());
  }
  if (design.triplets) {
    _triplets.resize(_trait_num);
    _tri_num.assign(_trait_num, 0);
    _tri_aaa.assign(_trait_num, dvector());
    _tri_aaa_p.assign(_trait_num, dvector());
    _tri_sig.assign(_trait_num, ivector());
    _tri_rows.assign(_trait_num, std::vector<std::string>());
    if (design.environment) {
      _tri_aaae.assign(_trait_num, std::vector<dvector>());
      _tri_aaae_p.assign(_trait_num, std::vector<dvector>());
    }
  }
  SizeHeritLists();
}

void MCIM::PushEffectColumns(int trait, const EffectDesign& design, mixed_model& model) const {
  const std::vector<Locus>& qtl = _records[trait].loci.qtl;
  const int m = static_cast<int>(qtl.size());
  const int kinds = design.pair_kinds;
  const int pairs = kinds > 0 ? static_cast<int>(_epi_pair[trait].size()) : 0;
  dvector column;
  matrix interaction;
  auto push_effect = [&] {
    model.push_back_X(column);
    if (design.environment) {
      MatFunc::coeff_interaction(column, _x_env[trait], interaction);
      model.push_back_U(interaction);
    }
  };
  for (int k = 0; design.additive && k < m; ++k) {
    CalcuPosCoeffA(column, trait, qtl[k].interval, qtl[k].position);
    push_effect();
  }
  for (int k = 0; design.dominance && k < m; ++k) {
    CalcuPosCoeffD(column, trait, qtl[k].interval, qtl[k].position);
    push_effect();
  }
  // The coefficient columns of every pair's two loci, once: a_i, a_j and, with the dominance
  // forms, d_i, d_j.
  const int locus_columns = kinds > 1 ? 4 : 2;
  std::vector<dvector> loci(static_cast<std::size_t>(pairs) * locus_columns);
  for (int k = 0; k < pairs; ++k) {
    dvector* columns = &loci[static_cast<std::size_t>(k) * locus_columns];
    for (int side = 0; side < 2; ++side) {
      const int interval = _epi_pair[trait][k][side].interval;
      const double position = _epi_pair[trait][k][side].position;
      CalcuPosCoeffA(columns[side], trait, interval, position);
      if (kinds > 1) CalcuPosCoeffD(columns[2 + side], trait, interval, position);
    }
  }
  for (int kind = 0; kind < kinds; ++kind) {
    for (int k = 0; k < pairs; ++k) {
      const dvector* columns = &loci[static_cast<std::size_t>(k) * locus_columns];
      MatFunc::comp_product(columns[kPairFactors[kind][0]], columns[kPairFactors[kind][1]], column);
      push_effect();
    }
  }
  if (!design.triplets) return;
  // AAA of every triplet: the product of its three loci's additive coefficients.
  dvector factor;
  for (const LocusTriplet& triplet : _triplets[trait]) {
    CalcuPosCoeffA(column, trait, triplet[0].interval, triplet[0].position);
    for (int l = 1; l < 3; ++l) {
      CalcuPosCoeffA(factor, trait, triplet[l].interval, triplet[l].position);
      MatFunc::comp_product(column, factor, column);
    }
    push_effect();
  }
}

void MCIM::ReadQtlEffects(int trait, const EffectDesign& design, const EffectLayout& layout,
                          mixed_model& model, std::ostringstream& row, int precision,
                          int name_width, int value_width) {
  const int t = trait;
  const int m = layout.qtl;
  const bool env = design.environment;
  const int qtl_kinds = design.dominance ? 2 : 1;
  if (m > 0) OutputEffectHead(t, name_width, value_width);
  _qtl_a[t].assign(m, 0.0);
  _qtl_a_p[t].assign(m, 0.0);
  if (design.dominance) {
    _qtl_d[t].assign(m, 0.0);
    _qtl_d_p[t].assign(m, 0.0);
  }
  for (int kind = 0; env && kind < qtl_kinds; ++kind) {
    for (EnvList* list : QtlEnvLists(kind)) (*list)[t].assign(m, dvector());
  }
  double se = 0.0;
  dvector se_env;
  for (int k = 0; k < m; ++k) {
    const Locus& locus = _records[t].loci.qtl[k];
    OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row, name_width,
                 value_width, true);
    bool significant = false;
    if (design.additive) {
      model.output_b(&_qtl_a[t][k], &se, &_qtl_a_p[t][k], layout.Additive(k));
      significant = OutputEffect(_qtl_a[t][k], se, _qtl_a_p[t][k], row, precision, value_width);
    }
    if (design.dominance) {
      model.output_b(&_qtl_d[t][k], &se, &_qtl_d_p[t][k], layout.Dominance(k));
      significant = OutputEffect(_qtl_d[t][k], se, _qtl_d_p[t][k], row, precision, value_width) ||
                    significant;
    }
    for (int kind = 0; env && kind < qtl_kinds; ++kind) {
      // The interaction predictions of an effect stand one place behind its fixed column.
      const EnvLists lists = QtlEnvLists(kind);
      const int fixed = kind == 0 ? layout.Additive(k) : layout.Dominance(k);
      model.output_e((*lists[0])[t][k], se_env, (*lists[1])[t][k], fixed + 1);
      significant = OutputEffectEnv((*lists[0])[t][k], se_env, (*lists[1])[t][k], row, precision,
                                    value_width) ||
                    significant;
    }
    KeepRow(row, significant, _effect_rows[t], _qtl_sig[t]);
  }
}

void MCIM::ReadPairEffects(int trait, const EffectDesign& design, const EffectLayout& layout,
                           mixed_model& model, std::ostringstream& row, int precision,
                           int name_width, int value_width) {
  const int t = trait;
  const int pairs = layout.pairs;
  const int kinds = layout.pair_kinds;
  const bool env = design.environment;
  if (pairs > 0 && design.pair_head) design.pair_head(t, name_width, value_width);
  std::vector<dvector>* estimates[4] = {&_epi_aa, &_epi_ad, &_epi_da, &_epi_dd};
  std::vector<dvector>* p_values[4] = {&_epi_aa_p, &_epi_ad_p, &_epi_da_p, &_epi_dd_p};
  for (int kind = 0; kind < kinds; ++kind) {
    (*estimates[kind])[t].assign(pairs, 0.0);
    (*p_values[kind])[t].assign(pairs, 0.0);
    for (EnvList* list : PairEnvLists(kind)) {
      if (env) (*list)[t].assign(pairs, dvector());
    }
  }
  double se = 0.0;
  dvector se_env;
  for (int k = 0; k < pairs; ++k) {
    for (int side = 0; side < 2; ++side) {
      const Locus& locus = _epi_pair[t][k][side];
      OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row, name_width,
                   value_width, true);
    }
    bool significant = false;
    for (int kind = 0; kind < kinds; ++kind) {
      double& estimate = (*estimates[kind])[t][k];
      double& p = (*p_values[kind])[t][k];
      model.output_b(&estimate, &se, &p, layout.Pair(kind, k));
      significant = OutputEffect(estimate, se, p, row, precision, value_width) || significant;
    }
    for (int kind = 0; env && kind < kinds; ++kind) {
      const EnvLists lists = PairEnvLists(kind);
      model.output_e((*lists[0])[t][k], se_env, (*lists[1])[t][k], layout.Pair(kind, k) + 1);
      significant = OutputEffectEnv((*lists[0])[t][k], se_env, (*lists[1])[t][k], row, precision,
                                    value_width) ||
                    significant;
    }
    KeepRow(row, significant, _epi_rows[t], _epi_sig[t]);
  }
}

void MCIM::ReadTripletEffects(int trait, const EffectDesign& design, const EffectLayout& layout,
                              mixed_model& model, std::ostringstream& row, int precision,
                              int name_width, int value_width) {
  if (!design.triplets) return;
  const int t = trait;
  const int triplets = layout.triplets;
  if (triplets > 0 && design.triplet_head) design.triplet_head(t, name_width, value_width);
  _tri_aaa[t].assign(triplets, 0.0);
  _tri_aaa_p[t].assign(triplets, 0.0);
  if (design.environment) {
    _tri_aaae[t].assign(triplets, dvector());
    _tri_aaae_p[t].assign(triplets, dvector());
  }
  double se = 0.0;
  dvector se_env;
  ivector intervals(3), loci(3);
  for (int k = 0; k < triplets; ++k) {
    const LocusTriplet& triplet = _triplets[t][k];
    for (int l = 0; l < 3; ++l) {
      intervals[l] = triplet[l].interval;
      loci[l] = l;
    }
    MatFunc::SortIntPairs(intervals, loci);
    for (int m = 0; m < 3; ++m) {
      const Locus& locus = triplet[loci[m]];
      OutputQtlPos(intervals[m], locus.position, locus.range[0], locus.range[1], row, name_width,
                   value_width, true);
    }
    model.output_b(&_tri_aaa[t][k], &se, &_tri_aaa_p[t][k], layout.Triplet(k));
    bool significant =
        OutputEffect(_tri_aaa[t][k], se, _tri_aaa_p[t][k], row, precision, value_width);
    if (design.environment) {
      model.output_e(_tri_aaae[t][k], se_env, _tri_aaae_p[t][k], layout.Triplet(k) + 1);
      significant = OutputEffectEnv(_tri_aaae[t][k], se_env, _tri_aaae_p[t][k], row, precision,
                                    value_width) ||
                    significant;
    }
    KeepRow(row, significant, _tri_rows[t], _tri_sig[t]);
  }
}

void MCIM::KeepRow(std::ostringstream& row, bool significant, std::vector<std::string>& rows,
                   ivector& marks) {
  if (significant) rows.push_back(row.str());
  marks.push_back(significant ? 1 : 0);
  row.str(std::string());
}
