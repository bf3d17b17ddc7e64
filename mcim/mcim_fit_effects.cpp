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

MCIM::EnvLists MCIM::QtlEnvLists(int trait, int kind) {
  assert(kind == 0 || kind == 1);
  QtlEffects& e = _records[trait].effects;
  return kind == 0 ? EnvLists{&e.qtl_ae, &e.qtl_ae_p} : EnvLists{&e.qtl_de, &e.qtl_de_p};
}

MCIM::EnvLists MCIM::PairEnvLists(int trait, int kind) {
  assert(kind >= 0 && kind < 4);
  PairEffects& e = _records[trait].pairs;
  const EnvLists lists[4] = {{&e.epi_aae, &e.epi_aae_p},
                             {&e.epi_ade, &e.epi_ade_p},
                             {&e.epi_dae, &e.epi_dae_p},
                             {&e.epi_dde, &e.epi_dde_p}};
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
    const int pairs =
        design.pair_kinds > 0 ? static_cast<int>(_records[t].pairs.epi_pair.size()) : 0;
    const int triplets =
        design.triplets ? static_cast<int>(_records[t].triplets.triplets.size()) : 0;
    _records[t].effects.qtl_num = m;
    _records[t].pairs.epi_num = pairs;
    if (design.triplets) _records[t].triplets.tri_num = triplets;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));

    std::unique_ptr<mixed_model> model = CreateMixedModel(t);
    PushEffectColumns(t, design, *model);
    FitEffectModel(*model, design.environment, t);
    _records[t].effects.pop_mean = model->output_b0();

    const EffectLayout layout(design, m, pairs, triplets);
    ReadQtlEffects(t, design, layout, *model, row, precision, name_width, value_width);
    ReadPairEffects(t, design, layout, *model, row, precision, name_width, value_width);
    ReadTripletEffects(t, design, layout, *model, row, precision, name_width, value_width);
    _records[t].effects.effect_tables[0] = _records[t].effects.effect_rows;
    _records[t].pairs.epi_effect_tables[0] = _records[t].pairs.epi_rows;
    CalcuHeritability(t);
  }
}

void MCIM::SizeEffectLists(const EffectDesign& design) {
  for (TraitRecord& record : _records) {
    record.effects.qtl_num = 0;
    record.effects.pop_mean = 0.0;
    record.effects.qtl_a.clear();
    record.effects.qtl_a_p.clear();
    record.effects.qtl_d.clear();
    record.effects.qtl_d_p.clear();
    record.effects.qtl_sig.clear();
    record.effects.effect_rows.clear();
    record.effects.effect_tables.assign(1, {});
  }
  for (TraitRecord& record : _records) {
    PairEffects& e = record.pairs;
    e.epi_num = 0;
    for (dvector* list : {&e.epi_aa, &e.epi_aa_p, &e.epi_ad, &e.epi_ad_p, &e.epi_da, &e.epi_da_p,
                          &e.epi_dd, &e.epi_dd_p}) {
      list->clear();
    }
  }
  for (TraitRecord& record : _records) {
    record.pairs.epi_sig.clear();
    record.pairs.epi_rows.clear();
    record.pairs.epi_effect_tables.assign(1, {});
  }
  // The interaction lists the design fills; the others stay empty, which tells the heritability
  // and prediction stages that the model has no such effect.
  const int qtl_kinds = design.dominance ? 2 : 1;
  for (int kind = 0; design.environment && kind < qtl_kinds; ++kind) {
    for (int t = 0; t < _trait_num; ++t) {
      for (EnvList* list : QtlEnvLists(t, kind)) list->clear();
    }
  }
  for (int kind = 0; design.environment && kind < design.pair_kinds; ++kind) {
    for (int t = 0; t < _trait_num; ++t) {
      for (EnvList* list : PairEnvLists(t, kind)) list->clear();
    }
  }
  if (design.triplets) {
    for (TraitRecord& record : _records) {
      record.triplets.tri_num = 0;
      record.triplets.tri_aaa.clear();
      record.triplets.tri_aaa_p.clear();
      record.triplets.tri_sig.clear();
      record.triplets.tri_rows.clear();
    }
    if (design.environment) {
      for (TraitRecord& record : _records) {
        record.triplets.tri_aaae.clear();
        record.triplets.tri_aaae_p.clear();
      }
    }
  }
  SizeHeritLists();
}

void MCIM::PushEffectColumns(int trait, const EffectDesign& design, mixed_model& model) const {
  const std::vector<Locus>& qtl = _records[trait].loci.qtl;
  const int m = static_cast<int>(qtl.size());
  const int kinds = design.pair_kinds;
  const int pairs = kinds > 0 ? static_cast<int>(_records[trait].pairs.epi_pair.size()) : 0;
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
      const int interval = _records[trait].pairs.epi_pair[k][side].interval;
      const double position = _records[trait].pairs.epi_pair[k][side].position;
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
  for (const LocusTriplet& triplet : _records[trait].triplets.triplets) {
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
  _records[t].effects.qtl_a.assign(m, 0.0);
  _records[t].effects.qtl_a_p.assign(m, 0.0);
  if (design.dominance) {
    _records[t].effects.qtl_d.assign(m, 0.0);
    _records[t].effects.qtl_d_p.assign(m, 0.0);
  }
  for (int kind = 0; env && kind < qtl_kinds; ++kind) {
    for (EnvList* list : QtlEnvLists(t, kind)) list->assign(m, dvector());
  }
  double se = 0.0;
  dvector se_env;
  for (int k = 0; k < m; ++k) {
    const Locus& locus = _records[t].loci.qtl[k];
    OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row, name_width,
                 value_width, true);
    bool significant = false;
    if (design.additive) {
      model.output_b(&_records[t].effects.qtl_a[k], &se, &_records[t].effects.qtl_a_p[k],
                     layout.Additive(k));
      significant = OutputEffect(_records[t].effects.qtl_a[k], se, _records[t].effects.qtl_a_p[k],
                                 row, precision, value_width);
    }
    if (design.dominance) {
      model.output_b(&_records[t].effects.qtl_d[k], &se, &_records[t].effects.qtl_d_p[k],
                     layout.Dominance(k));
      significant = OutputEffect(_records[t].effects.qtl_d[k], se, _records[t].effects.qtl_d_p[k],
                                 row, precision, value_width) ||
                    significant;
    }
    for (int kind = 0; env && kind < qtl_kinds; ++kind) {
      // The interaction predictions of an effect stand one place behind its fixed column.
      const EnvLists lists = QtlEnvLists(t, kind);
      const int fixed = kind == 0 ? layout.Additive(k) : layout.Dominance(k);
      model.output_e((*lists[0])[k], se_env, (*lists[1])[k], fixed + 1);
      significant =
          OutputEffectEnv((*lists[0])[k], se_env, (*lists[1])[k], row, precision, value_width) ||
          significant;
    }
    KeepRow(row, significant, _records[t].effects.effect_rows, _records[t].effects.qtl_sig);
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
  PairEffects& effects = _records[t].pairs;
  dvector* estimates[4] = {&effects.epi_aa, &effects.epi_ad, &effects.epi_da, &effects.epi_dd};
  dvector* p_values[4] = {&effects.epi_aa_p, &effects.epi_ad_p, &effects.epi_da_p,
                          &effects.epi_dd_p};
  for (int kind = 0; kind < kinds; ++kind) {
    estimates[kind]->assign(pairs, 0.0);
    p_values[kind]->assign(pairs, 0.0);
    for (EnvList* list : PairEnvLists(t, kind)) {
      if (env) list->assign(pairs, dvector());
    }
  }
  double se = 0.0;
  dvector se_env;
  for (int k = 0; k < pairs; ++k) {
    for (int side = 0; side < 2; ++side) {
      const Locus& locus = _records[t].pairs.epi_pair[k][side];
      OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row, name_width,
                   value_width, true);
    }
    bool significant = false;
    for (int kind = 0; kind < kinds; ++kind) {
      double& estimate = (*estimates[kind])[k];
      double& p = (*p_values[kind])[k];
      model.output_b(&estimate, &se, &p, layout.Pair(kind, k));
      significant = OutputEffect(estimate, se, p, row, precision, value_width) || significant;
    }
    for (int kind = 0; env && kind < kinds; ++kind) {
      const EnvLists lists = PairEnvLists(t, kind);
      model.output_e((*lists[0])[k], se_env, (*lists[1])[k], layout.Pair(kind, k) + 1);
      significant =
          OutputEffectEnv((*lists[0])[k], se_env, (*lists[1])[k], row, precision, value_width) ||
          significant;
    }
    KeepRow(row, significant, _records[t].pairs.epi_rows, _records[t].pairs.epi_sig);
  }
}

void MCIM::ReadTripletEffects(int trait, const EffectDesign& design, const EffectLayout& layout,
                              mixed_model& model, std::ostringstream& row, int precision,
                              int name_width, int value_width) {
  if (!design.triplets) return;
  const int t = trait;
  const int triplets = layout.triplets;
  if (triplets > 0 && design.triplet_head) design.triplet_head(t, name_width, value_width);
  _records[t].triplets.tri_aaa.assign(triplets, 0.0);
  _records[t].triplets.tri_aaa_p.assign(triplets, 0.0);
  if (design.environment) {
    _records[t].triplets.tri_aaae.assign(triplets, dvector());
    _records[t].triplets.tri_aaae_p.assign(triplets, dvector());
  }
  double se = 0.0;
  dvector se_env;
  ivector intervals(3), loci(3);
  for (int k = 0; k < triplets; ++k) {
    const LocusTriplet& triplet = _records[t].triplets.triplets[k];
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
    model.output_b(&_records[t].triplets.tri_aaa[k], &se, &_records[t].triplets.tri_aaa_p[k],
                   layout.Triplet(k));
    bool significant = OutputEffect(_records[t].triplets.tri_aaa[k], se,
                                    _records[t].triplets.tri_aaa_p[k], row, precision, value_width);
    if (design.environment) {
      model.output_e(_records[t].triplets.tri_aaae[k], se_env, _records[t].triplets.tri_aaae_p[k],
                     layout.Triplet(k) + 1);
      significant =
          OutputEffectEnv(_records[t].triplets.tri_aaae[k], se_env,
                          _records[t].triplets.tri_aaae_p[k], row, precision, value_width) ||
          significant;
    }
    KeepRow(row, significant, _records[t].triplets.tri_rows, _records[t].triplets.tri_sig);
  }
}

void MCIM::KeepRow(std::ostringstream& row, bool significant, std::vector<std::string>& rows,
                   ivector& marks) {
  if (significant) rows.push_back(row.str());
  marks.push_back(significant ? 1 : 0);
  row.str(std::string());
}
