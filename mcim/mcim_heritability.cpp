// Variance components of a trait (genotype, genotype by environment, residual) and the
// heritabilities of its QTL effects: the share of the phenotypic variance each effect explains
// given the variance of its genotype coefficient in the population.
#include <cassert>
#include <cmath>
#include <sstream>
#include <string>
#include <unordered_map>

#include "mcim/mcim.h"
#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "record/variance_components.h"
#include "result_text/herit_table.h"
#include "result_text/text_format.h"
#include "scan/trait_variance.h"

// Only the record count is checked: once there is a record for every trait, the heritability lists
// count as sized.
bool MCIM::HeritListsSized() const {
  return _records.size() >= static_cast<std::size_t>(_trait_num);
}

// Resets every record's heritabilities to a fresh Heritabilities, so any values from an earlier
// call are lost.
void MCIM::SizeHeritLists() {
  for (TraitRecord& record : _records) record.herit = Heritabilities();
}

// The variance components come first because CalcuQtlHerit divides by the var_p that CalcuVarComp
// stores for the trait.
void MCIM::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
}

void MCIM::OutputVarShare(std::ostream& os, double share, int width) {
  WriteShareCell(os, share, width);
}

void MCIM::CalcuVarComp(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  // The lists are sized before the first write, so the per-trait assignments below have a record
  // to land in.
  if (!HeritListsSized()) SizeHeritLists();
  const VarianceShares shares = TraitVarianceShares(*_data, trait);
  _records[trait].herit.var_p = shares.var_p;
  _records[trait].herit.var_g_ratio = shares.g_ratio;
  _records[trait].herit.var_ge_ratio = shares.ge_ratio;
  _records[trait].herit.var_e_ratio = shares.e_ratio;
}

// Each effect's heritability is ShareOf its explained variance, the squared effect times its
// coefficient variance, against var_p. For example, a = 2 with Va = 0.5 explains 2.0 before
// ShareOf relates it to var_p.
void MCIM::CalcuQtlHerit(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  // Va and Vd are recomputed on every call from the population, so they follow the current data.
  CalcuCoeff();
  if (!HeritListsSized()) SizeHeritLists();
  const double var_p = _records[trait].herit.var_p;
  const double va = _coeff_var_a;
  const double vd = _coeff_var_d;

  const dvector& a = _records[trait].effects.qtl_a;
  const dvector& d = _records[trait].effects.qtl_d;
  // The sums restart at zero on every call, so a repeated call replaces the totals instead of
  // adding to them; sum_herit_a_aa stays 0.0 for a trait without epistatic pairs.
  _records[trait].herit.sum_herit_a = 0.0;
  _records[trait].herit.sum_herit_d = 0.0;
  _records[trait].herit.sum_herit_i = 0.0;
  _records[trait].herit.sum_herit_a_aa = 0.0;

  dvector& herit_a = _records[trait].herit.qtl_herit_a;
  herit_a.assign(a.size(), 0.0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    herit_a[i] = ShareOf(Sqr(a[i]) * va, var_p);
    _records[trait].herit.sum_herit_a += herit_a[i];
  }
  // Models without dominance estimates leave qtl_d empty, and qtl_herit_d and its sum are then not
  // filled.
  if (!d.empty()) {
    dvector& herit_d = _records[trait].herit.qtl_herit_d;
    herit_d.assign(d.size(), 0.0);
    for (std::size_t i = 0; i < d.size(); ++i) {
      herit_d[i] = ShareOf(Sqr(d[i]) * vd, var_p);
      _records[trait].herit.sum_herit_d += herit_d[i];
    }
  }

  // Traits without epistatic pairs stop here, after the single-locus shares.
  if (trait >= static_cast<int>(_records.size()) || _records[trait].pairs.epi_num <= 0) return;
  const std::size_t pairs = _records[trait].pairs.epi_num;
  const dvector& aa = _records[trait].pairs.epi_aa;
  const dvector& ad = _records[trait].pairs.epi_ad;
  const dvector& da = _records[trait].pairs.epi_da;
  const dvector& dd = _records[trait].pairs.epi_dd;
  assert(aa.size() == pairs);
  // This total starts from the additive sum and adds the AA shares, so it covers A plus AA. The
  // interaction total sum_herit_i gets the AA, AD, DA and DD shares.
  _records[trait].herit.sum_herit_a_aa = _records[trait].herit.sum_herit_a;
  dvector& herit_aa = _records[trait].herit.epi_herit_aa;
  herit_aa.assign(pairs, 0.0);
  for (std::size_t k = 0; k < pairs && k < aa.size(); ++k) {
    // An AA term multiplies two additive coefficients, so its coefficient variance is Va squared.
    herit_aa[k] = ShareOf(Sqr(aa[k]) * va * va, var_p);
    _records[trait].herit.sum_herit_i += herit_aa[k];
    _records[trait].herit.sum_herit_a_aa += herit_aa[k];
  }
  // The dominance epistasis effects, in the models that estimate them.
  const struct {
    const dvector& effects;
    dvector& herit;
    double coeff_var;
  } dominance_terms[] = {{ad, _records[trait].herit.epi_herit_ad, vd * va},
                         {da, _records[trait].herit.epi_herit_da, vd * va},
                         {dd, _records[trait].herit.epi_herit_dd, vd * vd}};
  for (const auto& term : dominance_terms) {
    if (term.effects.empty()) continue;
    assert(term.effects.size() == pairs);
    term.herit.assign(pairs, 0.0);
    for (std::size_t k = 0; k < pairs && k < term.effects.size(); ++k) {
      term.herit[k] = ShareOf(Sqr(term.effects[k]) * term.coeff_var, var_p);
      _records[trait].herit.sum_herit_i += term.herit[k];
    }
  }
}

// Va and Vd from the genotype frequencies that the population's generation steps leave,
// starting from the F1 (all Qq).
void MCIM::CalcuCoeff() {
  const CoefficientVariances coeff = GenotypeCoefficientVariances(*_data);
  _coeff_var_a = coeff.a;
  _coeff_var_d = coeff.d;
}

void MCIM::OutputHeritability(int precision, int width) {
  ComposeQtlHeritText(precision, width, {"q^2(a)"}, [this, width](std::ostream& os, int t, int k) {
    const dvector& herit = _records[t].herit.qtl_herit_a;
    assert(k < static_cast<int>(herit.size()));
    os << Cell(herit[k], width);
  });
}

// All heritability texts are cleared first. A trait gets a table only when it has QTL and at least
// two effect rows. Only QTL whose qtl_sig entry is nonzero are listed, and values writes the
// model's cells for trait t and QTL k after the interval cell.
void MCIM::ComposeQtlHeritText(int precision, int width, const std::vector<std::string>& labels,
                               const std::function<void(std::ostream&, int, int)>& values) {
  for (TraitRecord& record : _records) record.texts.herit_text = std::string();
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os.precision(precision);
    if (_records[t].effects.qtl_num > 0 && _records[t].effects.effect_rows.size() >= 2) {
      WriteHeritHead(os, "_QTL_heritability", {"QTL"}, 10, labels, width);
      const ivector& sig = _records[t].effects.qtl_sig;
      assert(sig.size() == _records[t].loci.qtl.size());
      for (std::size_t k = 0; k < sig.size(); ++k) {
        if (sig[k] == 0) continue;
        OutputInterval(os, 10, _records[t].loci.qtl[k].interval);
        values(os, t, static_cast<int>(k));
        os << "\n";
      }
    }
    _records[t].texts.herit_text = os.str();
  }
}

// Passes the model's environment count to the free labelling function.
std::vector<std::string> MCIM::EnvHeritLabels(const std::string& kind) const {
  return ::EnvHeritLabels(kind, _env_num);
}

void MCIM::OutputVarComp(int precision, int width) { ComposeVarComp(precision, width, false); }

void MCIM::ComposeVarComp(int precision, int width, bool with_dominance) {
  for (TraitRecord& record : _records) record.texts.var_comp_text = std::string();
  for (int t = 0; t < _trait_num; ++t) {
    _records[t].texts.var_comp_text = QtlVarCompText(_records[t], precision, width, with_dominance);
  }
}

// The variance shares are always written; the heritability totals need at least two effect rows.
// For example, with one environment and with_dominance set, only Q^2(A) and Q^2(D) appear; the AE
// and DE totals need more than one environment.
std::string MCIM::QtlVarCompText(const TraitRecord& record, int precision, int width,
                                 bool with_dominance) const {
  std::ostringstream os;
  SetNumberFormat(os, precision);
  WriteVarianceShares(os, VarianceComponentsOf(record), VarianceLayoutFor(_rep_num, _env_num),
                      width);
  if (record.effects.effect_rows.size() >= 2) {
    HeritTotals totals{{"Q^2(A)", record.herit.sum_herit_a}};
    if (with_dominance) totals.emplace_back("Q^2(D)", record.herit.sum_herit_d);
    if (_env_num > 1) totals.emplace_back("Q^2(AE)", record.herit.sum_herit_ae);
    if (with_dominance && _env_num > 1) totals.emplace_back("Q^2(DE)", record.herit.sum_herit_de);
    WriteHeritTotals(os, totals, width);
  }
  return os.str();
}
