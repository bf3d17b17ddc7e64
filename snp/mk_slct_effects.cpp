// Effect estimation of the SNP root model: one mixed linear model per trait with the design
// blocks as background and the additive column of every QTL as a random component, fitted by
// Gibbs sampling (or the jackknife); then the trait's variance components and heritabilities.
#include <cassert>
#include <vector>

#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "selection/trait_variance.h"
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
                input_checks::TooFewRecordsText(_data->TraitName(trait),
                                                _y[trait].size() - _miss_obs[trait].size(),
                                                _env_num));
  }
}

void mk_slct::SizeEffects() {
  _qtl_num.assign(_trait_num, 0);
  _effect_row_num.assign(_trait_num, 0);
  _pop_mean.assign(_trait_num, 0.0);
  _vp.assign(_trait_num, 0.0);
  _vg_ratio.assign(_trait_num, 0.0);
  _vge_ratio.assign(_trait_num, 0.0);
  _ve_ratio.assign(_trait_num, 0.0);
  _va_ratio.assign(_trait_num, 0.0);
  _vae_ratio.assign(_trait_num, 0.0);
  _a_eff.assign(_trait_num, dvector());
  _a_se.assign(_trait_num, dvector());
  _a_p.assign(_trait_num, dvector());
  _a_herit.assign(_trait_num, dvector());
  _qtl_text.assign(_trait_num, std::string());
  _qtl_rows.assign(_trait_num, ivector());
}

void mk_slct::EstimateEffect(int precision) {
  SizeEffects();
  dvector column, short_column, e, se, p;
  for (int t = 0; t < _trait_num; ++t) {
    const int qtl_num = static_cast<int>(_qtl_interval[t].size());
    _qtl_num[t] = qtl_num;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));
    const ivector& drop = _miss_obs[t];
    std::unique_ptr<mixed_model> model = CreateMixedModel(t, drop);
    for (int q = 0; q < qtl_num; ++q) {
      CalcuPosCoeffA(column, t, _qtl_interval[t][q], _qtl_pos[t][q]);
      DelElements(column, drop, short_column);
      model->push_back_U(matrix{short_column});
    }
    FitEffectModel(*model, t);
    _pop_mean[t] = model->output_b0();
    _a_eff[t].assign(qtl_num, 0.0);
    _a_se[t].assign(qtl_num, 0.0);
    _a_p[t].assign(qtl_num, 0.0);
    for (int q = 0; q < qtl_num; ++q) {
      model->output_e(e, se, p, qtl_num - q);
      assert(!e.empty() && !se.empty() && !p.empty());
      _a_eff[t][q] = e[0];
      _a_se[t][q] = se[0];
      _a_p[t][q] = p[0];
    }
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
  _vp[trait] = shares.var_p;
  _vg_ratio[trait] = shares.g_ratio;
  _vge_ratio[trait] = shares.ge_ratio;
  _ve_ratio[trait] = shares.e_ratio;
}

void mk_slct::CalcuCoeff() {
  const CoefficientVariances coeff = GenotypeCoefficientVariances(*_data);
  _coeff_a = coeff.a;
  _coeff_d = coeff.d;
}

// q^2(a) = a^2 Va / V(P) of every QTL and their sum.
void mk_slct::CalcuQtlHerit(int trait) {
  CalcuCoeff();
  const double vp = _vp[trait];
  _a_herit[trait].assign(_qtl_num[trait], 0.0);
  for (int q = 0; q < _qtl_num[trait]; ++q) {
    _a_herit[trait][q] = ShareOf(Sqr(_a_eff[trait][q]) * _coeff_a, vp);
    _va_ratio[trait] += _a_herit[trait][q];
  }
}
