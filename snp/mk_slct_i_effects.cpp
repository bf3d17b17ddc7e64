// Effect estimation of the SNP epistasis models: one mixed linear model per trait with the
// QTL terms and, after them, the terms of every epistatic pair (AA, and AD, DA, DD with
// high-order epistasis in the dominance classes, each with its environment block in several
// environments) as random components, fitted by the shared effect fit; then the single-locus
// and the pair heritabilities.
#include "effects/effect_fit.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "scan/trait_variance.h"
#include "snp/mk_slct_i.h"

namespace {

// The record fields of the pair-effect kinds AA, AD, DA and DD, in that order.
dvector PairEffects::*const kEstimates[] = {&PairEffects::epi_aa, &PairEffects::epi_ad,
                                            &PairEffects::epi_da, &PairEffects::epi_dd};
dvector PairEffects::*const kPValues[] = {&PairEffects::epi_aa_p, &PairEffects::epi_ad_p,
                                          &PairEffects::epi_da_p, &PairEffects::epi_dd_p};
std::vector<dvector> PairEffects::*const kEnvEstimates[] = {
    &PairEffects::epi_aae, &PairEffects::epi_ade, &PairEffects::epi_dae, &PairEffects::epi_dde};
std::vector<dvector> PairEffects::*const kEnvPValues[] = {
    &PairEffects::epi_aae_p, &PairEffects::epi_ade_p, &PairEffects::epi_dae_p,
    &PairEffects::epi_dde_p};
// The standard errors are fields of the TraitRecord itself, while the estimates and P values sit
// in its pairs member; the tables follow that split.
dvector TraitRecord::*const kErrors[] = {&TraitRecord::epi_aa_se, &TraitRecord::epi_ad_se,
                                         &TraitRecord::epi_da_se, &TraitRecord::epi_dd_se};
std::vector<dvector> TraitRecord::*const kEnvErrors[] = {
    &TraitRecord::epi_aae_se, &TraitRecord::epi_ade_se, &TraitRecord::epi_dae_se,
    &TraitRecord::epi_dde_se};
// The heritability tables point into the record's herit member, in the same AA, AD, DA, DD order
// as the others.
dvector Heritabilities::*const kHerits[] = {
    &Heritabilities::epi_herit_aa, &Heritabilities::epi_herit_ad, &Heritabilities::epi_herit_da,
    &Heritabilities::epi_herit_dd};
std::vector<dvector> Heritabilities::*const kEnvHerits[] = {
    &Heritabilities::epi_herit_aae, &Heritabilities::epi_herit_ade, &Heritabilities::epi_herit_dae,
    &Heritabilities::epi_herit_dde};

}  // namespace

// The kind must be 0 to 3, the index into the four-entry tables: 0 is AA, 1 AD, 2 DA and 3 DD. No
// range check is made.
dvector& mk_slct_I::PairEstimates(TraitRecord& record, int kind) {
  return record.pairs.*kEstimates[kind];
}
const dvector& mk_slct_I::PairEstimates(const TraitRecord& record, int kind) {
  return record.pairs.*kEstimates[kind];
}
// Errors are read from the record directly rather than from record.pairs.
dvector& mk_slct_I::PairErrors(TraitRecord& record, int kind) { return record.*kErrors[kind]; }
const dvector& mk_slct_I::PairErrors(const TraitRecord& record, int kind) {
  return record.*kErrors[kind];
}
dvector& mk_slct_I::PairPValues(TraitRecord& record, int kind) {
  return record.pairs.*kPValues[kind];
}
const dvector& mk_slct_I::PairPValues(const TraitRecord& record, int kind) {
  return record.pairs.*kPValues[kind];
}
dvector& mk_slct_I::PairHeritabilities(TraitRecord& record, int kind) {
  return record.herit.*kHerits[kind];
}
const dvector& mk_slct_I::PairHeritabilities(const TraitRecord& record, int kind) {
  return record.herit.*kHerits[kind];
}
// The environment accessors return one dvector per pair, holding that pair's environment terms.
std::vector<dvector>& mk_slct_I::PairEnvEstimates(TraitRecord& record, int kind) {
  return record.pairs.*kEnvEstimates[kind];
}
const std::vector<dvector>& mk_slct_I::PairEnvEstimates(const TraitRecord& record, int kind) {
  return record.pairs.*kEnvEstimates[kind];
}
std::vector<dvector>& mk_slct_I::PairEnvErrors(TraitRecord& record, int kind) {
  return record.*kEnvErrors[kind];
}
const std::vector<dvector>& mk_slct_I::PairEnvErrors(const TraitRecord& record, int kind) {
  return record.*kEnvErrors[kind];
}
std::vector<dvector>& mk_slct_I::PairEnvPValues(TraitRecord& record, int kind) {
  return record.pairs.*kEnvPValues[kind];
}
const std::vector<dvector>& mk_slct_I::PairEnvPValues(const TraitRecord& record, int kind) {
  return record.pairs.*kEnvPValues[kind];
}
std::vector<dvector>& mk_slct_I::PairEnvHeritabilities(TraitRecord& record, int kind) {
  return record.herit.*kEnvHerits[kind];
}
const std::vector<dvector>& mk_slct_I::PairEnvHeritabilities(const TraitRecord& record, int kind) {
  return record.herit.*kEnvHerits[kind];
}

// Resets every trait's pair state before a new fit and sets the flags that gate the heritability
// steps. _has_ad needs high order. _has_ade needs both high order and environment. _has_ae is not
// set here.
void mk_slct_I::SizeEpiEffects(bool high_order, bool environment) {
  // Fields of the kinds that the class does not estimate stay empty.
  _has_ad = high_order;
  _has_ade = high_order && environment;
  for (TraitRecord& record : _records) {
    PairEffects& pairs = record.pairs;
    Heritabilities& herit = record.herit;
    pairs.epi_num = 0;
    record.epi_row_num = 0;
    pairs.epi_sig.clear();
    // These sums must start at zero because CalcuEpiHerit and CalcuEpiHeritGE only add to
    // sum_herit_i and sum_herit_ie.
    herit.sum_herit_i = 0.0;
    herit.sum_herit_a_aa = 0.0;
    herit.sum_herit_ie = 0.0;
    herit.sum_herit_ae_aae = 0.0;
    record.epi_text.clear();
    // Every kind is cleared, including the ones not estimated. A run without high order therefore
    // leaves AD, DA and DD empty and holds no values from an earlier run.
    for (int kind = 0; kind < 4; ++kind) {
      for (dvector* list : {&PairEstimates(record, kind), &PairErrors(record, kind),
                            &PairPValues(record, kind), &PairHeritabilities(record, kind)}) {
        list->clear();
      }
      for (std::vector<dvector>* list :
           {&PairEnvEstimates(record, kind), &PairEnvErrors(record, kind),
            &PairEnvPValues(record, kind), &PairEnvHeritabilities(record, kind)}) {
        list->clear();
      }
    }
  }
}

// The pair terms follow the QTL terms kind by kind (AA, AD, DA, DD), pair by pair, each
// followed by its environment block when environment.
void mk_slct_I::EstimateWithPairs(int precision, bool dominance, bool high_order, bool environment,
                                  EffectDesign design) {
  // Runs before the fit, so the pair lists start empty and the flags read by CalcuEpiHerit match
  // this run's settings.
  SizeEpiEffects(high_order, environment);
  // With high order all four kinds AA, AD, DA and DD enter the design; otherwise only AA does.
  design.pair_kinds = high_order ? 4 : 1;
  EstimateSingleLocus(precision, dominance, environment, design);
}

// The plain model has no dominance, high order or environment, so only AA pair terms are fitted.
void mk_slct_I::EstimateEffect(int precision) { EstimateWithPairs(precision, false, false, false); }

// The single-locus heritabilities, those of the pairs and, in several environments, the
// environment shares of both.
void mk_slct_I::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  // CalcuEpiHerit takes sum_herit_a as the starting value of sum_herit_a_aa, so it runs after
  // CalcuQtlHerit.
  CalcuEpiHerit(trait);
  // Without _has_ae the environment shares of loci and pairs are skipped entirely.
  if (!_has_ae) return;
  CalcuQtlHeritGE(trait);
  CalcuEpiHeritGE(trait);
}

void mk_slct_I::CalcuEpiHerit(int trait) {
  const int epi_num = _records[trait].pairs.epi_num;
  // With no pairs, the pair sums keep their reset values. sum_herit_a_aa then stays 0 rather than
  // being set to sum_herit_a.
  if (epi_num < 1) return;
  const double vp = _records[trait].herit.var_p;
  const double ca = _coeff_a, cd = _coeff_d;
  // sum_herit_a_aa holds the additive QTL shares plus every AA pair share.
  _records[trait].herit.sum_herit_a_aa = _records[trait].herit.sum_herit_a;
  _records[trait].herit.epi_herit_aa.assign(epi_num, 0.0);
  for (int m = 0; m < epi_num; ++m) {
    // The variance term is the squared effect times ca squared. For example, an effect of 0.5 with
    // ca = 2 gives 0.25 * 4 = 1.0, which is passed to ShareOf with var_p.
    _records[trait].herit.epi_herit_aa[m] =
        ShareOf(Sqr(_records[trait].pairs.epi_aa[m]) * Sqr(ca), vp);
    _records[trait].herit.sum_herit_i += _records[trait].herit.epi_herit_aa[m];
    _records[trait].herit.sum_herit_a_aa += _records[trait].herit.epi_herit_aa[m];
  }
  // AD, DA and DD shares exist only under high order. Otherwise their lists stay empty from
  // SizeEpiEffects.
  if (!_has_ad) return;
  _records[trait].herit.epi_herit_ad.assign(epi_num, 0.0);
  _records[trait].herit.epi_herit_da.assign(epi_num, 0.0);
  _records[trait].herit.epi_herit_dd.assign(epi_num, 0.0);
  for (int m = 0; m < epi_num; ++m) {
    // AD and DA weight the squared effect by cd * ca. DD uses cd squared, and AA uses ca squared.
    _records[trait].herit.epi_herit_ad[m] =
        ShareOf(Sqr(_records[trait].pairs.epi_ad[m]) * cd * ca, vp);
    _records[trait].herit.epi_herit_da[m] =
        ShareOf(Sqr(_records[trait].pairs.epi_da[m]) * cd * ca, vp);
    _records[trait].herit.epi_herit_dd[m] =
        ShareOf(Sqr(_records[trait].pairs.epi_dd[m]) * Sqr(cd), vp);
    _records[trait].herit.sum_herit_i += _records[trait].herit.epi_herit_ad[m] +
                                         _records[trait].herit.epi_herit_da[m] +
                                         _records[trait].herit.epi_herit_dd[m];
  }
}

// Builds the per-environment shares of each pair with EnvShares. Only element 0 of each pair's
// share list is added into sum_herit_ie and sum_herit_ae_aae.
void mk_slct_I::CalcuEpiHeritGE(int trait) {
  const int epi_num = _records[trait].pairs.epi_num;
  if (epi_num < 1) return;
  const double vp = _records[trait].herit.var_p;
  const double ca = _coeff_a, cd = _coeff_d;
  // The sum starts from the QTL environment total sum_herit_ae, then gains each AAE pair share.
  _records[trait].herit.sum_herit_ae_aae = _records[trait].herit.sum_herit_ae;
  _records[trait].herit.epi_herit_aae.assign(epi_num, dvector());
  for (int m = 0; m < epi_num; ++m) {
    _records[trait].herit.epi_herit_aae[m] =
        EnvShares(_records[trait].pairs.epi_aae[m], _env_num, Sqr(ca), vp);
    _records[trait].herit.sum_herit_ie += _records[trait].herit.epi_herit_aae[m][0];
    _records[trait].herit.sum_herit_ae_aae += _records[trait].herit.epi_herit_aae[m][0];
  }
  // The dominance-class environment shares need both high order and environment.
  if (!_has_ade) return;
  _records[trait].herit.epi_herit_ade.assign(epi_num, dvector());
  _records[trait].herit.epi_herit_dae.assign(epi_num, dvector());
  _records[trait].herit.epi_herit_dde.assign(epi_num, dvector());
  for (int m = 0; m < epi_num; ++m) {
    _records[trait].herit.epi_herit_ade[m] =
        EnvShares(_records[trait].pairs.epi_ade[m], _env_num, cd * ca, vp);
    _records[trait].herit.epi_herit_dae[m] =
        EnvShares(_records[trait].pairs.epi_dae[m], _env_num, cd * ca, vp);
    _records[trait].herit.epi_herit_dde[m] =
        EnvShares(_records[trait].pairs.epi_dde[m], _env_num, Sqr(cd), vp);
    _records[trait].herit.sum_herit_ie += _records[trait].herit.epi_herit_ade[m][0] +
                                          _records[trait].herit.epi_herit_dae[m][0] +
                                          _records[trait].herit.epi_herit_dde[m][0];
  }
}
