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
  _has_aaae = environment;
  for (TraitRecord& record : _records) {
    TripletEffects& triplets = record.triplets;
    Heritabilities& herit = record.herit;
    triplets.tri_num = 0;
    record.tri_row_num = 0;
    triplets.tri_sig.clear();
    herit.sum_herit_t = 0.0;
    herit.sum_herit_a_aa_aaa = 0.0;
    herit.sum_herit_te = 0.0;
    herit.sum_herit_ae_aae_aaae = 0.0;
    record.tri_text.clear();
    for (dvector* list :
         {&triplets.tri_aaa, &record.tri_aaa_se, &triplets.tri_aaa_p, &herit.tri_herit_aaa}) {
      list->clear();
    }
    for (std::vector<dvector>* list :
         {&triplets.tri_aaae, &record.tri_aaae_se, &triplets.tri_aaae_p, &herit.tri_herit_aaae}) {
      list->clear();
    }
  }
  const int parts = environment ? 2 : 1;

  ExtraTerms triplets;
  triplets.push = [&](mixed_model& model, int t) {
    const int tri_num = static_cast<int>(_records[t].triplets.triplets.size());
    _records[t].triplets.tri_num = tri_num;
    const ivector& drop = _miss_obs[t];
    dvector a_i, a_j, a_k, column, short_column;
    matrix block, short_block;
    for (int i = 0; i < tri_num; ++i) {
      CalcuPosCoeffA(a_i, t, _records[t].triplets.triplets[i][0].interval,
                     _records[t].triplets.triplets[i][0].position);
      CalcuPosCoeffA(a_j, t, _records[t].triplets.triplets[i][1].interval,
                     _records[t].triplets.triplets[i][1].position);
      CalcuPosCoeffA(a_k, t, _records[t].triplets.triplets[i][2].interval,
                     _records[t].triplets.triplets[i][2].position);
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
    const int tri_num = _records[t].triplets.tri_num;
    _records[t].triplets.tri_aaa.assign(tri_num, 0.0);
    _records[t].tri_aaa_se.assign(tri_num, 0.0);
    _records[t].triplets.tri_aaa_p.assign(tri_num, 0.0);
    if (environment) {
      _records[t].triplets.tri_aaae.assign(tri_num, dvector());
      _records[t].tri_aaae_se.assign(tri_num, dvector());
      _records[t].triplets.tri_aaae_p.assign(tri_num, dvector());
    }
    dvector e, s, p;
    for (int i = 0; i < tri_num; ++i) {
      model.output_e(e, s, p, parts * (tri_num - i));
      assert(!e.empty() && !s.empty() && !p.empty());
      _records[t].triplets.tri_aaa[i] = e[0];
      _records[t].tri_aaa_se[i] = s[0];
      _records[t].triplets.tri_aaa_p[i] = p[0];
      if (environment) {
        model.output_e(_records[t].triplets.tri_aaae[i], _records[t].tri_aaae_se[i],
                       _records[t].triplets.tri_aaae_p[i], parts * (tri_num - i) - 1);
      }
    }
  };
  EstimateWithPairs(precision, false, false, environment, &triplets);
}

void mk_slct_T::CalcuHeritability(int trait) {
  mk_slct_I::CalcuHeritability(trait);
  CalcuTriHerit(trait);
  if (_has_aaae) CalcuTriHeritGE(trait);
}

// The total V(A+AA+AAA)/V(P) starts from the single-locus and pair shares; a trait without
// pairs has no V(A+AA)/V(P) of its own, and its total starts from V(A)/V(P).
void mk_slct_T::CalcuTriHerit(int trait) {
  const int tri_num = _records[trait].triplets.tri_num;
  if (tri_num < 1) return;
  const double vp = _records[trait].herit.var_p;
  const double ca3 = _coeff_a * _coeff_a * _coeff_a;
  _records[trait].herit.sum_herit_a_aa_aaa = _records[trait].pairs.epi_num > 0
                                                 ? _records[trait].herit.sum_herit_a_aa
                                                 : _records[trait].herit.sum_herit_a;
  _records[trait].herit.tri_herit_aaa.assign(tri_num, 0.0);
  for (int i = 0; i < tri_num; ++i) {
    _records[trait].herit.tri_herit_aaa[i] =
        ShareOf(Sqr(_records[trait].triplets.tri_aaa[i]) * ca3, vp);
    _records[trait].herit.sum_herit_t += _records[trait].herit.tri_herit_aaa[i];
    _records[trait].herit.sum_herit_a_aa_aaa += _records[trait].herit.tri_herit_aaa[i];
  }
}

void mk_slct_T::CalcuTriHeritGE(int trait) {
  const int tri_num = _records[trait].triplets.tri_num;
  if (tri_num < 1) return;
  const double vp = _records[trait].herit.var_p;
  const double ca3 = _coeff_a * _coeff_a * _coeff_a;
  _records[trait].herit.sum_herit_ae_aae_aaae = _records[trait].pairs.epi_num > 0
                                                    ? _records[trait].herit.sum_herit_ae_aae
                                                    : _records[trait].herit.sum_herit_ae;
  _records[trait].herit.tri_herit_aaae.assign(tri_num, dvector());
  for (int i = 0; i < tri_num; ++i) {
    _records[trait].herit.tri_herit_aaae[i] =
        EnvShares(_records[trait].triplets.tri_aaae[i], _env_num, ca3, vp);
    _records[trait].herit.sum_herit_te += _records[trait].herit.tri_herit_aaae[i][0];
    _records[trait].herit.sum_herit_ae_aae_aaae += _records[trait].herit.tri_herit_aaae[i][0];
  }
}
