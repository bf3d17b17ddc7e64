// Effect estimation of the triplet models: the additive (A), additive-by-additive (AA) and
// additive-by-additive-by-additive (AAA) effects of a trait fitted in one mixed linear model,
// the header of the triplet effect table, the heritabilities of the triplets and the
// heritability and variance-component texts.
#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>

#include "numerics/result_text.h"
#include "numerics/tolerance.h"
#include "scan/trait_variance.h"
#include "triplet/mcim_t.h"

MCIM::EffectDesign MCIM_T::TripletDesign(bool environment) {
  EffectDesign design = EpiDesign(false, false, environment);
  design.triplets = true;
  design.triplet_head = [this](int trait, int name_width, int value_width) {
    OutputTriEffectHead(trait, name_width, value_width);
  };
  return design;
}

void MCIM_T::EstimateEffect(int precision) {
  FitEffects(precision, TripletDesign(false));
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
}

void MCIM_T::OutputTriEffectHead(int trait, int name_width, int value_width) {
  InsertTriEffectHead(trait, name_width, value_width, false);
}

void MCIM_T::InsertTriEffectHead(int trait, int name_width, int value_width, bool environment) {
  assert(trait >= 0 && trait < static_cast<int>(_tri_rows.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  for (const char* locus : {"i", "j", "k"}) {
    const std::string l(locus);
    head << std::setw(10) << "QTL_" + l << std::setw(name_width) << "interval_" + l << std::setw(12)
         << "position_" + l << std::setw(15) << "range_" + l;
  }
  head << std::setw(value_width) << "AAA" << std::setw(12) << "SE" << std::setw(12) << "P-Value";
  if (environment) OutputEffectHeadEnv("AAAE", head, value_width);
  _tri_rows[trait].insert(_tri_rows[trait].begin(), head.str());
}

// q^2(aaa) = aaa^2 Va^3 / V(P): the product of three additive coefficients has the variance
// Va^3 when the loci segregate independently.
void MCIM_T::CalcuQtlHerit(int trait) {
  MCIM::CalcuQtlHerit(trait);
  const int pairs = EpiNum(trait);
  const int triplets = TriNum(trait);
  if (triplets <= 0) return;
  const double va = _coeff_var_a;
  const dvector& aaa = TraitEntry(_tri_aaa, trait);
  assert(static_cast<int>(aaa.size()) == triplets);
  _sum_herit_t[trait] = 0.0;
  _sum_herit_a_aa_aaa[trait] = pairs > 0 ? _sum_herit_a_aa[trait] : _sum_herit_a[trait];
  dvector& herit = _tri_herit_aaa[trait];
  herit.assign(triplets, 0.0);
  for (int k = 0; k < triplets && k < static_cast<int>(aaa.size()); ++k) {
    herit[k] = ShareOf(Sqr(aaa[k]) * va * va * va, _var_p[trait]);
    _sum_herit_t[trait] += herit[k];
    _sum_herit_a_aa_aaa[trait] += herit[k];
  }
}

void MCIM_T::OutputHeritability(int precision, int width) {
  MCIM_I::OutputHeritability(precision, width);
  ComposeTriHeritText(precision, width, false);
}

void MCIM_T::ComposeTriHeritText(int precision, int width, bool environment) {
  _tri_herit_text.assign(_trait_num, std::string());
  for (int t = 0; t < _trait_num; ++t) {
    if (TriNum(t) <= 0 || TraitEntry(_tri_rows, t).size() < 2) continue;
    std::ostringstream os;
    SetNumberFormat(os, precision);
    os << "_triplet_heritability\n";
    os << std::setw(10) << "QTL_i" << std::setw(10) << "QTL_j" << std::setw(10) << "QTL_k"
       << std::setw(width) << "q^2(aaa)";
    if (environment) {
      for (const std::string& label : EnvHeritLabels("aaae")) os << std::setw(width) << label;
    }
    os << "\n";
    const ivector& sig = _tri_sig[t];
    for (std::size_t k = 0; k < sig.size(); ++k) {
      if (sig[k] == 0) continue;
      for (const Locus& locus : _triplets[t][k]) OutputInterval(os, 10, locus.interval);
      os << std::setw(width) << TraitEntry(_tri_herit_aaa, t)[k];
      if (environment) {
        for (double h : TraitEntry(_tri_herit_aaae, t)[k]) os << std::setw(width) << h;
      }
      os << "\n";
    }
    _tri_herit_text[t] = os.str();
  }
}

void MCIM_T::OutputVarComp(int precision, int width) {
  const bool by_env = _env_num > 1;
  ComposeVarCompText(precision, width, [&](int t) {
    const bool qtl_rows = _effect_rows[t].size() >= 2;
    const bool pair_rows = _epi_rows[t].size() >= 2;
    const bool triplet_rows = TraitEntry(_tri_rows, t).size() >= 2;
    HeritTotals totals;
    if (qtl_rows) totals.emplace_back("Q^2(A)", _sum_herit_a[t]);
    if (pair_rows) totals.emplace_back("Q^2(I)", _sum_herit_i[t]);
    if (triplet_rows) totals.emplace_back("Q^2(T)", _sum_herit_t[t]);
    if (pair_rows) totals.emplace_back("Q^2(A+AA)", _sum_herit_a_aa[t]);
    if (triplet_rows) totals.emplace_back("Q^2(A+AA+AAA)", _sum_herit_a_aa_aaa[t]);
    if (by_env) {
      if (qtl_rows) totals.emplace_back("Q^2(AE)", _sum_herit_ae[t]);
      if (pair_rows) totals.emplace_back("Q^2(IE)", _sum_herit_ie[t]);
      if (triplet_rows) totals.emplace_back("Q^2(TE)", _sum_herit_te[t]);
      if (pair_rows) totals.emplace_back("Q^2(AE+AAE)", _sum_herit_ae_aae[t]);
      if (triplet_rows) totals.emplace_back("Q^2(AE+AAE+AAAE)", _sum_herit_ae_aae_aaae[t]);
    }
    return totals;
  });
}
