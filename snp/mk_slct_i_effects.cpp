// Effect estimation of the SNP epistasis models: one mixed linear model per trait with the
// QTL terms and, after them, the terms of every epistatic pair (AA, and AD, DA, DD with
// high-order epistasis in the dominance classes, each with its environment block in several
// environments) as random components; then the single-locus and the pair heritabilities.
#include <cassert>

#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "scan/trait_variance.h"
#include "snp/mk_slct_i.h"

void mk_slct_I::SizeEpiEffects(bool high_order, bool environment) {
  _epi_num.assign(_trait_num, 0);
  _epi_row_num.assign(_trait_num, 0);
  _epi_rows.assign(_trait_num, ivector());
  _vi_ratio.assign(_trait_num, 0.0);
  _va_aa_ratio.assign(_trait_num, 0.0);
  _vie_ratio.assign(_trait_num, 0.0);
  _vae_aae_ratio.assign(_trait_num, 0.0);
  _epi_text.assign(_trait_num, std::string());
  // Tables of the kinds that the class does not estimate stay empty.
  std::vector<dvector>* main[] = {&_aa_eff, &_aa_se, &_aa_p, &_aa_herit, &_ad_eff, &_ad_se,
                                  &_ad_p,   &_ad_herit, &_da_eff, &_da_se, &_da_p, &_da_herit,
                                  &_dd_eff, &_dd_se, &_dd_p, &_dd_herit};
  std::vector<std::vector<dvector>>* env[] = {
      &_aae_eff, &_aae_se, &_aae_p, &_aae_herit, &_ade_eff, &_ade_se, &_ade_p, &_ade_herit,
      &_dae_eff, &_dae_se, &_dae_p, &_dae_herit, &_dde_eff, &_dde_se, &_dde_p, &_dde_herit};
  const int kinds = high_order ? 4 : 1;
  for (int k = 0; k < 16; ++k) {
    main[k]->clear();
    env[k]->clear();
    if (k / 4 >= kinds) continue;
    main[k]->assign(_trait_num, dvector());
    if (environment) env[k]->assign(_trait_num, std::vector<dvector>());
  }
}

// The pair terms are pushed kind by kind (AA, AD, DA, DD), pair by pair, each followed by its
// environment block when environment; the mixed model counts its terms back from the last
// one pushed, so the terms of the QTL, pushed before them, are read with their number added.
void mk_slct_I::EstimateWithPairs(int precision, bool dominance, bool high_order,
                                  bool environment, const ExtraTerms* after) {
  SizeEpiEffects(high_order, environment);
  const int kinds = high_order ? 4 : 1;
  const int parts = environment ? 2 : 1;
  std::vector<dvector>* const eff[] = {&_aa_eff, &_ad_eff, &_da_eff, &_dd_eff};
  std::vector<dvector>* const se[] = {&_aa_se, &_ad_se, &_da_se, &_dd_se};
  std::vector<dvector>* const pv[] = {&_aa_p, &_ad_p, &_da_p, &_dd_p};
  std::vector<std::vector<dvector>>* const env_eff[] = {&_aae_eff, &_ade_eff, &_dae_eff,
                                                        &_dde_eff};
  std::vector<std::vector<dvector>>* const env_se[] = {&_aae_se, &_ade_se, &_dae_se, &_dde_se};
  std::vector<std::vector<dvector>>* const env_p[] = {&_aae_p, &_ade_p, &_dae_p, &_dde_p};

  // The number of the further terms pushed after the pairs of the current trait.
  int after_num = 0;
  ExtraTerms pairs;
  pairs.push = [&](mixed_model& model, int t) {
    const int epi_num = static_cast<int>(_epi_interval[t][0].size());
    _epi_num[t] = epi_num;
    const ivector& drop = _miss_obs[t];
    std::vector<matrix> columns(epi_num);
    dvector a_i, d_i, a_j, d_j, short_column;
    for (int m = 0; m < epi_num; ++m) {
      CalcuPosCoeffA(a_i, t, _epi_interval[t][0][m], _epi_pos[t][0][m]);
      CalcuPosCoeffA(a_j, t, _epi_interval[t][1][m], _epi_pos[t][1][m]);
      if (high_order) {
        CalcuPosCoeffD(d_i, t, _epi_interval[t][0][m], _epi_pos[t][0][m]);
        CalcuPosCoeffD(d_j, t, _epi_interval[t][1][m], _epi_pos[t][1][m]);
      }
      PairColumns(a_i, d_i, a_j, d_j, high_order, columns[m]);
    }
    matrix block, short_block;
    for (int kind = 0; kind < kinds; ++kind) {
      for (int m = 0; m < epi_num; ++m) {
        const dvector& column = columns[m][kind];
        DelElements(column, drop, short_column);
        model.push_back_U(matrix{short_column});
        if (environment) {
          MatFunc::coeff_interaction(column, _x_env[t], block);
          DelElements(block, drop, short_block);
          model.push_back_U(short_block);
        }
      }
    }
    after_num = after != nullptr ? after->push(model, t) : 0;
    return kinds * parts * epi_num + after_num;
  };
  pairs.read = [&](mixed_model& model, int t) {
    const int epi_num = _epi_num[t];
    const int total = kinds * parts * epi_num + after_num;
    dvector e, s, p;
    for (int kind = 0; kind < kinds; ++kind) {
      (*eff[kind])[t].assign(epi_num, 0.0);
      (*se[kind])[t].assign(epi_num, 0.0);
      (*pv[kind])[t].assign(epi_num, 0.0);
      if (environment) {
        (*env_eff[kind])[t].assign(epi_num, dvector());
        (*env_se[kind])[t].assign(epi_num, dvector());
        (*env_p[kind])[t].assign(epi_num, dvector());
      }
      for (int m = 0; m < epi_num; ++m) {
        const int first = kind * parts * epi_num + parts * m;
        model.output_e(e, s, p, total - first);
        assert(!e.empty() && !s.empty() && !p.empty());
        (*eff[kind])[t][m] = e[0];
        (*se[kind])[t][m] = s[0];
        (*pv[kind])[t][m] = p[0];
        if (environment) {
          model.output_e((*env_eff[kind])[t][m], (*env_se[kind])[t][m], (*env_p[kind])[t][m],
                         total - first - 1);
        }
      }
    }
    if (after != nullptr) after->read(model, t);
  };
  EstimateSingleLocus(precision, dominance, environment, &pairs);
}

void mk_slct_I::EstimateEffect(int precision) { EstimateWithPairs(precision, false, false, false); }

// The single-locus heritabilities, those of the pairs and, in several environments, the
// environment shares of both.
void mk_slct_I::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuEpiHerit(trait);
  if (_ae_eff.empty()) return;
  CalcuQtlHeritGE(trait);
  CalcuEpiHeritGE(trait);
}

void mk_slct_I::CalcuEpiHerit(int trait) {
  const int epi_num = _epi_num[trait];
  if (epi_num < 1) return;
  const double vp = _vp[trait];
  const double ca = _coeff_a, cd = _coeff_d;
  _va_aa_ratio[trait] = _va_ratio[trait];
  _aa_herit[trait].assign(epi_num, 0.0);
  for (int m = 0; m < epi_num; ++m) {
    _aa_herit[trait][m] = ShareOf(Sqr(_aa_eff[trait][m]) * Sqr(ca), vp);
    _vi_ratio[trait] += _aa_herit[trait][m];
    _va_aa_ratio[trait] += _aa_herit[trait][m];
  }
  if (_ad_eff.empty()) return;
  _ad_herit[trait].assign(epi_num, 0.0);
  _da_herit[trait].assign(epi_num, 0.0);
  _dd_herit[trait].assign(epi_num, 0.0);
  for (int m = 0; m < epi_num; ++m) {
    _ad_herit[trait][m] = ShareOf(Sqr(_ad_eff[trait][m]) * cd * ca, vp);
    _da_herit[trait][m] = ShareOf(Sqr(_da_eff[trait][m]) * cd * ca, vp);
    _dd_herit[trait][m] = ShareOf(Sqr(_dd_eff[trait][m]) * Sqr(cd), vp);
    _vi_ratio[trait] += _ad_herit[trait][m] + _da_herit[trait][m] + _dd_herit[trait][m];
  }
}

void mk_slct_I::CalcuEpiHeritGE(int trait) {
  const int epi_num = _epi_num[trait];
  if (epi_num < 1) return;
  const double vp = _vp[trait];
  const double ca = _coeff_a, cd = _coeff_d;
  _vae_aae_ratio[trait] = _vae_ratio[trait];
  _aae_herit[trait].assign(epi_num, dvector());
  for (int m = 0; m < epi_num; ++m) {
    _aae_herit[trait][m] = EnvShares(_aae_eff[trait][m], _env_num, Sqr(ca), vp);
    _vie_ratio[trait] += _aae_herit[trait][m][0];
    _vae_aae_ratio[trait] += _aae_herit[trait][m][0];
  }
  if (_ade_eff.empty()) return;
  _ade_herit[trait].assign(epi_num, dvector());
  _dae_herit[trait].assign(epi_num, dvector());
  _dde_herit[trait].assign(epi_num, dvector());
  for (int m = 0; m < epi_num; ++m) {
    _ade_herit[trait][m] = EnvShares(_ade_eff[trait][m], _env_num, cd * ca, vp);
    _dae_herit[trait][m] = EnvShares(_dae_eff[trait][m], _env_num, cd * ca, vp);
    _dde_herit[trait][m] = EnvShares(_dde_eff[trait][m], _env_num, Sqr(cd), vp);
    _vie_ratio[trait] +=
        _ade_herit[trait][m][0] + _dae_herit[trait][m][0] + _dde_herit[trait][m][0];
  }
}
