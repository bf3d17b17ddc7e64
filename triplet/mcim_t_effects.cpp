// Effect estimation of the triplet models: the additive (A), additive-by-additive (AA) and
// additive-by-additive-by-additive (AAA) effects of a trait fitted in one mixed linear model,
// the header of the triplet effect table, the heritabilities of the triplets and the
// heritability and variance-component texts.
#include <cassert>
#include <sstream>
#include <string>

#include "numerics/tolerance.h"
#include "result_text/effect_head.h"
#include "result_text/herit_table.h"
#include "result_text/text_format.h"
#include "scan/trait_variance.h"
#include "triplet/mcim_t.h"

// Reuses the epistasis design and switches on the triplet columns. The header callback goes
// through the virtual OutputTriEffectHead, so the environment model adds its AAAE groups. The
// lambda captures this, so the design must not outlive the model.
MCIM::EffectDesign MCIM_T::TripletDesign(bool environment) {
  EffectDesign design = EpiDesign(false, false, environment);
  design.triplets = true;
  design.triplet_head = [this](int trait, int name_width, int value_width) {
    OutputTriEffectHead(trait, name_width, value_width);
  };
  return design;
}

void MCIM_T::EstimateEffect(int precision) {
  // Fitting fills the triplet rows and estimates. The heritability and variance texts read those
  // rows, so this order is required.
  FitEffects(precision, TripletDesign(false));
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
}

void MCIM_T::OutputTriEffectHead(int trait, int name_width, int value_width) {
  InsertTriEffectHead(trait, name_width, value_width, false);
}

// The header row is inserted at the front of tri_rows, ahead of any rows already there. This holds
// only if it is called once per fit.
void MCIM_T::InsertTriEffectHead(int trait, int name_width, int value_width, bool environment) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  for (const char* locus : {"_i", "_j", "_k"}) WriteLocusHeadCells(head, name_width, locus);
  WriteEffectHeadCells(head, "AAA", value_width);
  // The AAAE groups are added only for the environment model.
  if (environment) OutputEffectHeadEnv("AAAE", head, value_width);
  _records[trait].triplets.tri_rows.insert(_records[trait].triplets.tri_rows.begin(), head.str());
}

// q^2(aaa) = aaa^2 Va^3 / V(P): the product of three additive coefficients has the variance
// Va^3 when the loci segregate independently.
void MCIM_T::CalcuQtlHerit(int trait) {
  // The root fills var_p and the lower sums that the triplet totals build on.
  MCIM::CalcuQtlHerit(trait);
  const int pairs = EpiNum(trait);
  const int triplets = TriNum(trait);
  if (triplets <= 0) return;
  const double va = _coeff_var_a;
  const dvector& aaa = _records[trait].triplets.tri_aaa;
  assert(static_cast<int>(aaa.size()) == triplets);
  _records[trait].herit.sum_herit_t = 0.0;
  // Q^2(A+AA+AAA) starts from Q^2(A+AA) when there are pairs and from Q^2(A) otherwise, so each
  // lower term enters once.
  _records[trait].herit.sum_herit_a_aa_aaa =
      pairs > 0 ? _records[trait].herit.sum_herit_a_aa : _records[trait].herit.sum_herit_a;
  dvector& herit = _records[trait].herit.tri_herit_aaa;
  herit.assign(triplets, 0.0);
  // The loop is bounded by the size of aaa as well, in case the assert is compiled out. For
  // example, aaa = 0.5 with Va = 0.25 gives the numerator 0.25 × 0.015625 = 0.00390625.
  for (int k = 0; k < triplets && k < static_cast<int>(aaa.size()); ++k) {
    herit[k] = ShareOf(Sqr(aaa[k]) * va * va * va, _records[trait].herit.var_p);
    _records[trait].herit.sum_herit_t += herit[k];
    _records[trait].herit.sum_herit_a_aa_aaa += herit[k];
  }
}

void MCIM_T::OutputHeritability(int precision, int width) {
  MCIM_I::OutputHeritability(precision, width);
  ComposeTriHeritText(precision, width, false);
}

void MCIM_T::ComposeTriHeritText(int precision, int width, bool environment) {
  // Every text is cleared first, so a trait that is skipped below ends up with no triplet text.
  for (TraitRecord& record : _records) record.texts.tri_herit_text = std::string();
  for (int t = 0; t < _trait_num; ++t) {
    // A table of fewer than two rows holds at most the header and no triplet.
    if (TriNum(t) <= 0 || _records[t].triplets.tri_rows.size() < 2) continue;
    std::ostringstream os;
    SetNumberFormat(os, precision);
    std::vector<std::string> labels{"q^2(aaa)"};
    if (environment) {
      const std::vector<std::string> env = EnvHeritLabels("aaae");
      labels.insert(labels.end(), env.begin(), env.end());
    }
    WriteHeritHead(os, "_triplet_heritability", {"QTL_i", "QTL_j", "QTL_k"}, 10, labels, width);
    const ivector& sig = _records[t].triplets.tri_sig;
    // Only triplets whose sig entry is non-zero are listed. k indexes triplets, tri_sig and
    // tri_herit_aaa alike.
    for (std::size_t k = 0; k < sig.size(); ++k) {
      if (sig[k] == 0) continue;
      for (const Locus& locus : _records[t].triplets.triplets[k])
        OutputInterval(os, 10, locus.interval);
      os << Cell(_records[t].herit.tri_herit_aaa[k], width);
      if (environment) WriteHeritCells(os, _records[t].herit.tri_herit_aaae[k], width);
      os << "\n";
    }
    _records[t].texts.tri_herit_text = os.str();
  }
}

void MCIM_T::OutputVarComp(int precision, int width) {
  const bool by_env = _env_num > 1;
  ComposeVarCompText(precision, width, [&](int t) {
    // A total is listed only when its table has at least one row besides the header. Environment
    // totals appear only with more than one environment.
    const bool qtl_rows = _records[t].effects.effect_rows.size() >= 2;
    const bool pair_rows = _records[t].pairs.epi_rows.size() >= 2;
    const bool triplet_rows = _records[t].triplets.tri_rows.size() >= 2;
    HeritTotals totals;
    if (qtl_rows) totals.emplace_back("Q^2(A)", _records[t].herit.sum_herit_a);
    if (pair_rows) totals.emplace_back("Q^2(I)", _records[t].herit.sum_herit_i);
    if (triplet_rows) totals.emplace_back("Q^2(T)", _records[t].herit.sum_herit_t);
    if (pair_rows) totals.emplace_back("Q^2(A+AA)", _records[t].herit.sum_herit_a_aa);
    if (triplet_rows) totals.emplace_back("Q^2(A+AA+AAA)", _records[t].herit.sum_herit_a_aa_aaa);
    if (by_env) {
      if (qtl_rows) totals.emplace_back("Q^2(AE)", _records[t].herit.sum_herit_ae);
      if (pair_rows) totals.emplace_back("Q^2(IE)", _records[t].herit.sum_herit_ie);
      if (triplet_rows) totals.emplace_back("Q^2(TE)", _records[t].herit.sum_herit_te);
      if (pair_rows) totals.emplace_back("Q^2(AE+AAE)", _records[t].herit.sum_herit_ae_aae);
      if (triplet_rows)
        totals.emplace_back("Q^2(AE+AAE+AAAE)", _records[t].herit.sum_herit_ae_aae_aaae);
    }
    return totals;
  });
}
