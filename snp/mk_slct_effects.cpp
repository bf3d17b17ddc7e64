// Effect estimation of the SNP root model: one mixed linear model per trait with the design
// blocks as background and the additive column of every QTL as a random component, fitted by
// Gibbs sampling (or the jackknife) through the shared effect fit with the marker coding of
// this family; then the trait's variance components and heritabilities.
#include <cassert>
#include <vector>

#include "effects/effect_fit.h"
#include "numerics/matrix.h"
#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "scan/trait_variance.h"
#include "snp/mk_slct.h"

std::unique_ptr<mixed_model> mk_slct::CreateMixedModel(int trait, const ivector& drop) const {
  assert(trait >= 0 && trait < _trait_num);
  auto model = std::make_unique<mixed_model>();
  dvector y;
  DelElements(_y[trait], drop, y);
  model->import(y);
  matrix block;
  DelElements(_x_pop[trait], drop, block);
  model->push_back_X(block);
  if (RepBlocks()) {
    DelElements(_x_rep[trait], drop, block);
    model->push_back_U(block);
  }
  if (_env_num > 1) {
    DelElements(_x_env[trait], drop, block);
    model->push_back_U(block);
  }
  model->set_method_option(1, 1, 1);
  return model;
}

// Gibbs sampling with the run's sample size, or the jackknife by groups of the environment
// count when the size is 0; the jackknife predicts the random effects, whose standard errors
// are the QTL effects' own. Too few records for the jackknife name the trait.
FitRoad mk_slct::EffectRoad(int trait) const {
  FitRoad road;
  road.gibbs_size = _settings.gibbs_size;
  road.groups = _env_num;
  road.predict = true;
  road.too_few_records = [this, trait] {
    return input_checks::TooFewRecordsText(_data->TraitName(trait),
                                           _y[trait].size() - _miss_obs[trait].size(), _env_num);
  };
  return road;
}

EffectColumns mk_slct::EffectColumnsOf(int trait, const matrix* environments) const {
  const ivector& drop = _miss_obs[trait];
  EffectColumns columns;
  auto coding = [this, trait, &drop](bool dominance) {
    return [this, trait, &drop, dominance](const Locus& locus, dvector& out) {
      dvector full;
      dvector& column = drop.empty() ? out : full;
      if (dominance) {
        CalcuPosCoeffD(column, trait, locus.interval, locus.position);
      } else {
        CalcuPosCoeffA(column, trait, locus.interval, locus.position);
      }
      if (!drop.empty()) DelElements(full, drop, out);
    };
  };
  columns.additive = coding(false);
  columns.dominance = coding(true);
  columns.environments = environments;
  return columns;
}

void mk_slct::EstimateEffect(int precision) { EstimateSingleLocus(precision, false, false); }

void mk_slct::EstimateSingleLocus(int precision, bool dominance, bool environment,
                                  EffectDesign design) {
  // Fields of the kinds that the class does not estimate stay empty.
  _has_d = dominance;
  _has_ae = environment;
  _has_de = dominance && environment;
  for (TraitRecord& record : _records) {
    QtlEffects& effects = record.effects;
    Heritabilities& herit = record.herit;
    effects.qtl_num = 0;
    record.effect_row_num = 0;
    effects.pop_mean = 0.0;
    herit.var_p = 0.0;
    herit.var_g_ratio = 0.0;
    herit.var_ge_ratio = 0.0;
    herit.var_e_ratio = 0.0;
    herit.sum_herit_a = 0.0;
    herit.sum_herit_ae = 0.0;
    herit.sum_herit_d = 0.0;
    herit.sum_herit_de = 0.0;
    for (dvector* list : {&effects.qtl_a, &record.qtl_a_se, &effects.qtl_a_p, &herit.qtl_herit_a,
                          &effects.qtl_d, &record.qtl_d_se, &effects.qtl_d_p, &herit.qtl_herit_d}) {
      list->clear();
    }
    for (std::vector<dvector>* list :
         {&effects.qtl_ae, &record.qtl_ae_se, &effects.qtl_ae_p, &herit.qtl_herit_ae,
          &effects.qtl_de, &record.qtl_de_se, &effects.qtl_de_p, &herit.qtl_herit_de}) {
      list->clear();
    }
    record.qtl_text.clear();
    effects.qtl_sig.clear();
  }

  // Every effect a random component of its own, its environment block the next one.
  design.additive = true;
  design.dominance = dominance;
  design.environment = environment;
  design.random_effects = true;
  matrix environments;
  for (int t = 0; t < _trait_num; ++t) {
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));
    const ivector& drop = _miss_obs[t];
    std::unique_ptr<mixed_model> model = CreateMixedModel(t, drop);
    if (environment) DelElements(_x_env[t], drop, environments);
    FitTraitEffects(design, EffectColumnsOf(t, environment ? &environments : nullptr),
                    EffectRoad(t), *model, _records[t]);
    CalcuHeritability(t);
  }
  OutputTexts(precision, 15);
}

void mk_slct::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
}

// Phenotypic variance and the shares of genotype, genotype by environment and residual from
// the trait's raw records; a share that cannot be told from the residual is NaN ("NA"), and a
// phenotypic variance of 0 gives shares of 0.
void mk_slct::CalcuVarComp(int trait) {
  const VarianceShares shares = TraitVarianceShares(*_data, trait);
  _records[trait].herit.var_p = shares.var_p;
  _records[trait].herit.var_g_ratio = shares.g_ratio;
  _records[trait].herit.var_ge_ratio = shares.ge_ratio;
  _records[trait].herit.var_e_ratio = shares.e_ratio;
}

void mk_slct::CalcuCoeff() {
  const CoefficientVariances coeff = GenotypeCoefficientVariances(*_data);
  _coeff_a = coeff.a;
  _coeff_d = coeff.d;
}

// q^2(a) = a^2 Va / V(P) of every QTL and their sum; with dominance likewise
// q^2(d) = d^2 Vd / V(P).
void mk_slct::CalcuQtlHerit(int trait) {
  CalcuCoeff();
  const double vp = _records[trait].herit.var_p;
  const bool dominance = _has_d;
  _records[trait].herit.qtl_herit_a.assign(_records[trait].effects.qtl_num, 0.0);
  if (dominance) _records[trait].herit.qtl_herit_d.assign(_records[trait].effects.qtl_num, 0.0);
  for (int q = 0; q < _records[trait].effects.qtl_num; ++q) {
    _records[trait].herit.qtl_herit_a[q] =
        ShareOf(Sqr(_records[trait].effects.qtl_a[q]) * _coeff_a, vp);
    _records[trait].herit.sum_herit_a += _records[trait].herit.qtl_herit_a[q];
    if (dominance) {
      _records[trait].herit.qtl_herit_d[q] =
          ShareOf(Sqr(_records[trait].effects.qtl_d[q]) * _coeff_d, vp);
      _records[trait].herit.sum_herit_d += _records[trait].herit.qtl_herit_d[q];
    }
  }
}

dvector mk_slct::EnvShares(const dvector& effects, int env_num, double coeff, double vp) {
  dvector shares(env_num + 1, 0.0);
  const double spread = (env_num - 1) * vp;
  double sum = 0.0;
  for (int e = 0; e < env_num && e < static_cast<int>(effects.size()); ++e) {
    shares[e + 1] = ShareOf(Sqr(effects[e]) * coeff, spread);
    sum += Sqr(effects[e]);
  }
  shares[0] = ShareOf(sum * coeff, spread);
  return shares;
}

// The heritabilities of the QTL-by-environment terms, spread over the E - 1 degrees of
// freedom of the environments, and their totals.
void mk_slct::CalcuQtlHeritGE(int trait) {
  const double vp = _records[trait].herit.var_p;
  const int n = _records[trait].effects.qtl_num;
  const bool dominance = _has_de;
  _records[trait].herit.qtl_herit_ae.assign(n, dvector());
  if (dominance) _records[trait].herit.qtl_herit_de.assign(n, dvector());
  for (int q = 0; q < n; ++q) {
    _records[trait].herit.qtl_herit_ae[q] =
        EnvShares(_records[trait].effects.qtl_ae[q], _env_num, _coeff_a, vp);
    _records[trait].herit.sum_herit_ae += _records[trait].herit.qtl_herit_ae[q][0];
    if (dominance) {
      _records[trait].herit.qtl_herit_de[q] =
          EnvShares(_records[trait].effects.qtl_de[q], _env_num, _coeff_d, vp);
      _records[trait].herit.sum_herit_de += _records[trait].herit.qtl_herit_de[q][0];
    }
  }
}
