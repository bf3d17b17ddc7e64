// Effect estimation of the SNP triplet models: one mixed linear model per trait with the QTL
// terms, the pair terms and, after them, the AAA term of every triplet (each followed by its
// environment block in several environments) as random components; then the heritabilities.
#include <cassert>

#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "scan/trait_variance.h"
#include "snp/mk_slct_t.h"

void mk_slct_T::EstimateEffect(int precision) { EstimateWithTriplets(precision, false); }

void mk_slct_T::EstimateWithTriplets(int precision, bool environment) {
  _tri_num.assign(_trait_num, 0);
  _tri_row_num.assign(_trait_num, 0);
  _tri_rows.assign(_trait_num, ivector());
  _vtri_ratio.assign(_trait_num, 0.0);
  _va_aa_aaa_ratio.assign(_trait_num, 0.0);
  _vtrie_ratio.assign(_trait_num, 0.0);
  _vae_aae_aaae_ratio.assign(_trait_num, 0.0);
  _tri_text.assign(_trait_num, std::string());
  for (auto* table : {&_aaa_eff, &_aaa_se, &_aaa_p, &_aaa_herit}) {
    table->assign(_trait_num, dvector());
  }
  for (auto* table : {&_aaae_eff, &_aaae_se, &_aaae_p, &_aaae_herit}) {
    table->clear();
    if (environment) table->assign(_trait_num, std::vector<dvector>());
  }
  const int parts = environment ? 2 : 1;

  ExtraTerms triplets;
  triplets.push = [&](mixed_model& model, int t) {
    const int tri_num = static_cast<int>(_tri_interval[t][0].size());
    _tri_num[t] = tri_num;
    const ivector& drop = _miss_obs[t];
    dvector a_i, a_j, a_k, column, short_column;
    matrix block, short_block;
    for (int i = 0; i < tri_num; ++i) {
      CalcuPosCoeffA(a_i, t, _tri_interval[t][0][i], _tri_pos[t][0][i]);
      CalcuPosCoeffA(a_j, t, _tri_interval[t][1][i], _tri_pos[t][1][i]);
      CalcuPosCoeffA(a_k, t, _tri_interval[t][2][i], _tri_pos[t][2][i]);
      column.resize(a_i.size());
      for (std::size_t rec = 0; rec < a_i.size(); ++rec) {
        column[rec] = a_i[rec] * a_j[rec] * a_k[rec];
      }
      DelElements(column, drop, short_column);
      model.push_back_U(matrix{short_column});
      if (environment) {
        MatFunc::coeff_interaction(column, _x_env[t], block);
        DelElements(block, drop, short_block);
        model.push_back_U(short_block);
      }
    }
    return parts * tri_num;
  };
  triplets.read = [&](mixed_model& model, int t) {
    const int tri_num = _tri_num[t];
    _aaa_eff[t].assign(tri_num, 0.0);
    _aaa_se[t].assign(tri_num, 0.0);
    _aaa_p[t].assign(tri_num, 0.0);
    if (environment) {
      _aaae_eff[t].assign(tri_num, dvector());
      _aaae_se[t].assign(tri_num, dvector());
      _aaae_p[t].assign(tri_num, dvector());
    }
    dvector e, s, p;
    for (int i = 0; i < tri_num; ++i) {
      model.output_e(e, s, p, parts * (tri_num - i));
      assert(!e.empty() && !s.empty() && !p.empty());
      _aaa_eff[t][i] = e[0];
      _aaa_se[t][i] = s[0];
      _aaa_p[t][i] = p[0];
      if (environment) {
        model.output_e(_aaae_eff[t][i], _aaae_se[t][i], _aaae_p[t][i],
                       parts * (tri_num - i) - 1);
      }
    }
  };
  EstimateWithPairs(precision, false, false, environment, &triplets);
}

void mk_slct_T::CalcuHeritability(int trait) {
  mk_slct_I::CalcuHeritability(trait);
  CalcuTriHerit(trait);
  if (!_aaae_eff.empty()) CalcuTriHeritGE(trait);
}

// The total V(A+AA+AAA)/V(P) starts from the single-locus and pair shares; a trait without
// pairs has no V(A+AA)/V(P) of its own, and its total starts from V(A)/V(P).
void mk_slct_T::CalcuTriHerit(int trait) {
  const int tri_num = _tri_num[trait];
  if (tri_num < 1) return;
  const double vp = _vp[trait];
  const double ca3 = _coeff_a * _coeff_a * _coeff_a;
  _va_aa_aaa_ratio[trait] = _epi_num[trait] > 0 ? _va_aa_ratio[trait] : _va_ratio[trait];
  _aaa_herit[trait].assign(tri_num, 0.0);
  for (int i = 0; i < tri_num; ++i) {
    _aaa_herit[trait][i] = ShareOf(Sqr(_aaa_eff[trait][i]) * ca3, vp);
    _vtri_ratio[trait] += _aaa_herit[trait][i];
    _va_aa_aaa_ratio[trait] += _aaa_herit[trait][i];
  }
}

void mk_slct_T::CalcuTriHeritGE(int trait) {
  const int tri_num = _tri_num[trait];
  if (tri_num < 1) return;
  const double vp = _vp[trait];
  const double ca3 = _coeff_a * _coeff_a * _coeff_a;
  _vae_aae_aaae_ratio[trait] = _epi_num[trait] > 0 ? _vae_aae_ratio[trait] : _vae_ratio[trait];
  _aaae_herit[trait].assign(tri_num, dvector());
  for (int i = 0; i < tri_num; ++i) {
    _aaae_herit[trait][i] = EnvShares(_aaae_eff[trait][i], _env_num, ca3, vp);
    _vtrie_ratio[trait] += _aaae_herit[trait][i][0];
    _vae_aae_aaae_ratio[trait] += _aaae_herit[trait][i][0];
  }
}
