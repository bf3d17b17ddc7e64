// The joint fit of every effect of a trait: the layout of the estimates, the pushing of the
// design's columns, the fitting road and the reading of the estimates into the trait's record.
#include "effects/effect_fit.h"

#include <cassert>
#include <cstddef>
#include <vector>

#include "numerics/error.h"
#include "numerics/mixed_model.h"

namespace {

// The pair columns: AA of every pair, then AD, DA and DD of every pair; factor indices into a
// pair's locus columns a_i, a_j, d_i, d_j.
constexpr int kPairFactors[4][2] = {{0, 1}, {0, 3}, {2, 1}, {2, 3}};

// Pushes one effect column, as a fixed column or as a random component of its own, followed by
// its products with the environment indicators as a random component when asked.
class ColumnPusher {
 public:
  ColumnPusher(const EffectDesign& design, const EffectColumns& columns, mixed_model& model)
      : _design(design), _columns(columns), _model(model), _single(1) {
    assert(!design.environment || columns.environments != nullptr);
  }

  void Push(const dvector& column) {
    if (_design.random_effects) {
      _single[0] = column;
      _model.push_back_U(_single);
    } else {
      _model.push_back_X(column);
    }
    if (_design.environment) {
      MatFunc::coeff_interaction(column, *_columns.environments, _interaction);
      _model.push_back_U(_interaction);
    }
  }

 private:
  const EffectDesign& _design;
  const EffectColumns& _columns;
  mixed_model& _model;
  matrix _single;
  matrix _interaction;
};

// Pushes the record's effect columns of the design in the order of the layout.
void PushEffectColumns(const EffectDesign& design, const EffectColumns& columns,
                       const EffectLayout& layout, const TraitRecord& record, mixed_model& model) {
  ColumnPusher pusher(design, columns, model);
  const std::vector<Locus>& qtl = record.loci.qtl;
  dvector column;
  for (int k = 0; design.additive && k < layout.qtl; ++k) {
    columns.additive(qtl[k], column);
    pusher.Push(column);
  }
  for (int k = 0; design.dominance && k < layout.qtl; ++k) {
    columns.dominance(qtl[k], column);
    pusher.Push(column);
  }
  // The coefficient columns of every pair's two loci, once: a_i, a_j and, with the dominance
  // forms, d_i, d_j.
  const int kinds = layout.pair_kinds;
  const int locus_columns = kinds > 1 ? 4 : 2;
  std::vector<dvector> loci(static_cast<std::size_t>(layout.pairs) * locus_columns);
  for (int k = 0; k < layout.pairs; ++k) {
    dvector* pair_columns = &loci[static_cast<std::size_t>(k) * locus_columns];
    for (int side = 0; side < 2; ++side) {
      const Locus& locus = record.pairs.epi_pair[k][side];
      columns.additive(locus, pair_columns[side]);
      if (kinds > 1) columns.dominance(locus, pair_columns[2 + side]);
    }
  }
  for (int kind = 0; kind < kinds; ++kind) {
    for (int k = 0; k < layout.pairs; ++k) {
      const dvector* pair_columns = &loci[static_cast<std::size_t>(k) * locus_columns];
      MatFunc::comp_product(pair_columns[kPairFactors[kind][0]],
                            pair_columns[kPairFactors[kind][1]], column);
      pusher.Push(column);
    }
  }
  // AAA of every triplet: the product of its three loci's additive coefficients.
  dvector factor;
  for (int k = 0; k < layout.triplets; ++k) {
    const LocusTriplet& triplet = record.triplets.triplets[k];
    columns.additive(triplet[0], column);
    for (int l = 1; l < 3; ++l) {
      columns.additive(triplet[l], factor);
      MatFunc::comp_product(column, factor, column);
    }
    pusher.Push(column);
  }
}

// Reads the fitted effects back by their places in the layout.
class EffectReader {
 public:
  EffectReader(const EffectDesign& design, mixed_model& model)
      : _random(design.random_effects), _parts(design.environment ? 2 : 1), _model(model) {}

  // The estimate, standard error and P value of the effect at a place.
  void Main(int place, double& estimate, double& se, double& p) {
    if (!_random) {
      _model.output_b(&estimate, &se, &p, place);
      return;
    }
    _model.output_e(_e, _se, _p, (place + 1) * _parts);
    assert(!_e.empty() && !_se.empty() && !_p.empty());
    estimate = _e[0];
    se = _se[0];
    p = _p[0];
  }

  // The predictions, standard errors and P values of the environment interaction of the effect
  // at a place, one per environment.
  void ByEnvironment(int place, dvector& estimates, dvector& se, dvector& p) {
    _model.output_e(estimates, se, p, _random ? (place + 1) * _parts - 1 : place + 1);
  }

 private:
  bool _random;
  int _parts;
  mixed_model& _model;
  dvector _e, _se, _p;
};

// Sizes one effect kind's estimates, SEs and P values to n entries, all zero.
void SizeKind(int n, dvector& estimates, dvector& errors, dvector& p_values) {
  estimates.assign(n, 0.0);
  errors.assign(n, 0.0);
  p_values.assign(n, 0.0);
}

// The same for the per-environment lists of one kind: n empty entries.
void SizeKindByEnv(int n, std::vector<dvector>& estimates, std::vector<dvector>& errors,
                   std::vector<dvector>& p_values) {
  estimates.assign(n, dvector());
  errors.assign(n, dvector());
  p_values.assign(n, dvector());
}

void ReadQtlEffects(const EffectDesign& design, const EffectLayout& layout, EffectReader& reader,
                    TraitRecord& record) {
  const int m = layout.qtl;
  QtlEffects& e = record.effects;
  SizeKind(m, e.qtl_a, record.qtl_a_se, e.qtl_a_p);
  if (design.dominance) SizeKind(m, e.qtl_d, record.qtl_d_se, e.qtl_d_p);
  if (design.environment) {
    SizeKindByEnv(m, e.qtl_ae, record.qtl_ae_se, e.qtl_ae_p);
    if (design.dominance) SizeKindByEnv(m, e.qtl_de, record.qtl_de_se, e.qtl_de_p);
  }
  for (int k = 0; k < m; ++k) {
    if (design.additive) {
      reader.Main(layout.Additive(k), e.qtl_a[k], record.qtl_a_se[k], e.qtl_a_p[k]);
    }
    if (design.dominance) {
      reader.Main(layout.Dominance(k), e.qtl_d[k], record.qtl_d_se[k], e.qtl_d_p[k]);
    }
    if (!design.environment) continue;
    reader.ByEnvironment(layout.Additive(k), e.qtl_ae[k], record.qtl_ae_se[k], e.qtl_ae_p[k]);
    if (design.dominance) {
      reader.ByEnvironment(layout.Dominance(k), e.qtl_de[k], record.qtl_de_se[k], e.qtl_de_p[k]);
    }
  }
}

void ReadPairEffects(const EffectDesign& design, const EffectLayout& layout, EffectReader& reader,
                     TraitRecord& record) {
  const int pairs = layout.pairs;
  PairEffects& e = record.pairs;
  dvector* estimates[4] = {&e.epi_aa, &e.epi_ad, &e.epi_da, &e.epi_dd};
  dvector* errors[4] = {&record.epi_aa_se, &record.epi_ad_se, &record.epi_da_se, &record.epi_dd_se};
  dvector* p_values[4] = {&e.epi_aa_p, &e.epi_ad_p, &e.epi_da_p, &e.epi_dd_p};
  std::vector<dvector>* env_estimates[4] = {&e.epi_aae, &e.epi_ade, &e.epi_dae, &e.epi_dde};
  std::vector<dvector>* env_errors[4] = {&record.epi_aae_se, &record.epi_ade_se, &record.epi_dae_se,
                                         &record.epi_dde_se};
  std::vector<dvector>* env_p_values[4] = {&e.epi_aae_p, &e.epi_ade_p, &e.epi_dae_p, &e.epi_dde_p};
  for (int kind = 0; kind < layout.pair_kinds; ++kind) {
    SizeKind(pairs, *estimates[kind], *errors[kind], *p_values[kind]);
    if (design.environment) {
      SizeKindByEnv(pairs, *env_estimates[kind], *env_errors[kind], *env_p_values[kind]);
    }
    for (int k = 0; k < pairs; ++k) {
      const int place = layout.Pair(kind, k);
      reader.Main(place, (*estimates[kind])[k], (*errors[kind])[k], (*p_values[kind])[k]);
      if (design.environment) {
        reader.ByEnvironment(place, (*env_estimates[kind])[k], (*env_errors[kind])[k],
                             (*env_p_values[kind])[k]);
      }
    }
  }
}

void ReadTripletEffects(const EffectDesign& design, const EffectLayout& layout,
                        EffectReader& reader, TraitRecord& record) {
  if (!design.triplets) return;
  const int triplets = layout.triplets;
  TripletEffects& e = record.triplets;
  SizeKind(triplets, e.tri_aaa, record.tri_aaa_se, e.tri_aaa_p);
  if (design.environment) SizeKindByEnv(triplets, e.tri_aaae, record.tri_aaae_se, e.tri_aaae_p);
  for (int k = 0; k < triplets; ++k) {
    reader.Main(layout.Triplet(k), e.tri_aaa[k], record.tri_aaa_se[k], e.tri_aaa_p[k]);
    if (design.environment) {
      reader.ByEnvironment(layout.Triplet(k), e.tri_aaae[k], record.tri_aaae_se[k],
                           e.tri_aaae_p[k]);
    }
  }
}

}  // namespace

EffectLayout::EffectLayout(const EffectDesign& design, int qtl_num, int pair_num, int triplet_num)
    : qtl(qtl_num),
      pairs(pair_num),
      pair_kinds(design.pair_kinds),
      additive(design.additive),
      dominance(design.dominance),
      triplets(triplet_num) {}

int EffectLayout::PairColumns() const { return pair_kinds * pairs; }

int EffectLayout::QtlColumns() const { return (additive ? qtl : 0) + (dominance ? qtl : 0); }

int EffectLayout::Additive(int k) const { return QtlColumns() + PairColumns() + triplets - 1 - k; }

int EffectLayout::Dominance(int k) const { return qtl + PairColumns() + triplets - 1 - k; }

int EffectLayout::Pair(int kind, int k) const {
  return (pair_kinds - kind) * pairs + triplets - 1 - k;
}

int EffectLayout::Triplet(int k) const { return triplets - 1 - k; }

void FitMixedModel(mixed_model& model, const FitRoad& road) {
  if (road.gibbs_size != 0) {
    model.gibbs_sampling(false, road.gibbs_size);
    return;
  }
  try {
    model.jackknife(false, true, road.predict, road.groups);
  } catch (const Error& error) {
    if (!road.too_few_records) throw;
    throw Error(std::string(error.what()) + "\n" + road.too_few_records());
  }
}

void FitTraitEffects(const EffectDesign& design, const EffectColumns& columns, const FitRoad& road,
                     mixed_model& model, TraitRecord& record) {
  assert(design.pair_kinds == 0 || design.pair_kinds == 1 || design.pair_kinds == 4);
  assert(design.additive || !design.environment);
  const int m = static_cast<int>(record.loci.qtl.size());
  const int pairs = design.pair_kinds > 0 ? static_cast<int>(record.pairs.epi_pair.size()) : 0;
  const int triplets = design.triplets ? static_cast<int>(record.triplets.triplets.size()) : 0;
  record.effects.qtl_num = m;
  if (design.pair_kinds > 0) record.pairs.epi_num = pairs;
  if (design.triplets) record.triplets.tri_num = triplets;

  const EffectLayout layout(design, m, pairs, triplets);
  PushEffectColumns(design, columns, layout, record, model);
  FitMixedModel(model, road);
  record.effects.pop_mean = model.output_b0();

  EffectReader reader(design, model);
  ReadQtlEffects(design, layout, reader, record);
  ReadPairEffects(design, layout, reader, record);
  ReadTripletEffects(design, layout, reader, record);
}
