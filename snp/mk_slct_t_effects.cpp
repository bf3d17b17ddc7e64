// Effect estimation of the SNP triplet models: one mixed linear model per trait with the QTL
// terms, the pair terms and, after them, the AAA term of every triplet (each followed by its
// environment block in several environments) as random components, fitted by the shared
// effect fit; then the heritabilities.
#include "effects/effect_fit.h"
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
  EffectDesign design;
  design.triplets = true;
  EstimateWithPairs(precision, false, false, environment, design);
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
