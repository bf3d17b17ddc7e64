// Effect estimation of the SNP root model: one mixed linear model per trait with the design
// blocks as background and the additive column of every QTL as a random component, fitted by
// Gibbs sampling (or the jackknife); then the trait's variance components and heritabilities.
#include <cassert>
#include <vector>

#include "numerics/error.h"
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
void mk_slct::FitEffectModel(mixed_model& model, int trait) const {
  if (_settings.gibbs_size != 0) {
    model.gibbs_sampling(false, _settings.gibbs_size);
    return;
  }
  try {
    model.jackknife(false, true, true, _env_num);
  } catch (const Error& error) {
    throw Error(std::string(error.what()) + "\n" +
                input_checks::TooFewRecordsText(
                    _data->TraitName(trait), _y[trait].size() - _miss_obs[trait].size(), _env_num));
  }
}

void mk_slct::EstimateEffect(int precision) { EstimateSingleLocus(precision, false, false); }

void mk_slct::EstimateSingleLocus(int precision, bool dominance, bool environment,
                                  const ExtraTerms* extra) {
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

  // Components per QTL and effect kind: the main column, and its environment block.
  const int parts = environment ? 2 : 1;
  const int kinds = dominance ? 2 : 1;
  dvector column, short_column, e, se, p;
  matrix block, short_block;
  for (int t = 0; t < _trait_num; ++t) {
    const int qtl_num = static_cast<int>(_records[t].loci.qtl.size());
    _records[t].effects.qtl_num = qtl_num;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));
    const ivector& drop = _miss_obs[t];
    std::unique_ptr<mixed_model> model = CreateMixedModel(t, drop);
    for (int kind = 0; kind < kinds; ++kind) {
      for (int q = 0; q < qtl_num; ++q) {
        if (kind == 0) {
          CalcuPosCoeffA(column, t, _records[t].loci.qtl[q].interval,
                         _records[t].loci.qtl[q].position);
        } else {
          CalcuPosCoeffD(column, t, _records[t].loci.qtl[q].interval,
                         _records[t].loci.qtl[q].position);
        }
        DelElements(column, drop, short_column);
        model->push_back_U(matrix{short_column});
        if (environment) {
          MatFunc::coeff_interaction(column, _x_env[t], block);
          DelElements(block, drop, short_block);
          model->push_back_U(short_block);
        }
      }
    }
    const int extra_num = extra != nullptr ? extra->push(*model, t) : 0;
    FitEffectModel(*model, t);
    _records[t].effects.pop_mean = model->output_b0();

    // The components were pushed kind by kind, QTL by QTL, then the further ones; positions
    // count back from the last one pushed (1).
    const int total = kinds * parts * qtl_num + extra_num;
    auto position = [&](int kind, int q, int part) {
      return total - (kind * parts * qtl_num + parts * q + part);
    };
    auto read_main = [&](int kind, int q, dvector& eff, dvector& err, dvector& pv) {
      model->output_e(e, se, p, position(kind, q, 0));
      assert(!e.empty() && !se.empty() && !p.empty());
      eff[q] = e[0];
      err[q] = se[0];
      pv[q] = p[0];
    };
    _records[t].effects.qtl_a.assign(qtl_num, 0.0);
    _records[t].qtl_a_se.assign(qtl_num, 0.0);
    _records[t].effects.qtl_a_p.assign(qtl_num, 0.0);
    if (dominance) {
      _records[t].effects.qtl_d.assign(qtl_num, 0.0);
      _records[t].qtl_d_se.assign(qtl_num, 0.0);
      _records[t].effects.qtl_d_p.assign(qtl_num, 0.0);
    }
    if (environment) {
      _records[t].effects.qtl_ae.assign(qtl_num, dvector());
      _records[t].qtl_ae_se.assign(qtl_num, dvector());
      _records[t].effects.qtl_ae_p.assign(qtl_num, dvector());
      if (dominance) {
        _records[t].effects.qtl_de.assign(qtl_num, dvector());
        _records[t].qtl_de_se.assign(qtl_num, dvector());
        _records[t].effects.qtl_de_p.assign(qtl_num, dvector());
      }
    }
    for (int q = 0; q < qtl_num; ++q) {
      read_main(0, q, _records[t].effects.qtl_a, _records[t].qtl_a_se, _records[t].effects.qtl_a_p);
      if (dominance)
        read_main(1, q, _records[t].effects.qtl_d, _records[t].qtl_d_se,
                  _records[t].effects.qtl_d_p);
      if (environment) {
        model->output_e(_records[t].effects.qtl_ae[q], _records[t].qtl_ae_se[q],
                        _records[t].effects.qtl_ae_p[q], position(0, q, 1));
        if (dominance) {
          model->output_e(_records[t].effects.qtl_de[q], _records[t].qtl_de_se[q],
                          _records[t].effects.qtl_de_p[q], position(1, q, 1));
        }
      }
    }
    if (extra != nullptr) extra->read(*model, t);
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
