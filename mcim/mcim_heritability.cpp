// Variance components of a trait (genotype, genotype by environment, residual) and the
// heritabilities of its QTL effects: the share of the phenotypic variance each effect explains
// given the variance of its genotype coefficient in the population.
#include <cassert>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <unordered_map>

#include "mcim/mcim.h"
#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "scan/trait_variance.h"

namespace {

// The trait's entry of a per-trait table, or an empty list when the model keeps no such table.
const dvector& TraitRow(const std::vector<dvector>& table, int trait) {
  static const dvector kNone;
  return trait < static_cast<int>(table.size()) ? table[trait] : kNone;
}

}  // namespace

bool MCIM::HeritListsSized() const {
  const std::size_t n = _trait_num;
  return _var_p.size() >= n && _var_g_ratio.size() >= n && _var_ge_ratio.size() >= n &&
         _var_e_ratio.size() >= n && _sum_herit_a.size() >= n && _sum_herit_ae.size() >= n &&
         _sum_herit_d.size() >= n && _sum_herit_de.size() >= n && _sum_herit_i.size() >= n &&
         _sum_herit_a_aa.size() >= n && _qtl_herit_a.size() >= n && _qtl_herit_d.size() >= n &&
         _epi_herit_aa.size() >= n && _epi_herit_ad.size() >= n && _epi_herit_da.size() >= n &&
         _epi_herit_dd.size() >= n;
}

void MCIM::SizeHeritLists() {
  _var_p.assign(_trait_num, 0.0);
  _var_g_ratio.assign(_trait_num, 0.0);
  _var_ge_ratio.assign(_trait_num, 0.0);
  _var_e_ratio.assign(_trait_num, 0.0);
  _sum_herit_a.assign(_trait_num, 0.0);
  _sum_herit_ae.assign(_trait_num, 0.0);
  _sum_herit_d.assign(_trait_num, 0.0);
  _sum_herit_de.assign(_trait_num, 0.0);
  _sum_herit_i.assign(_trait_num, 0.0);
  _sum_herit_a_aa.assign(_trait_num, 0.0);
  _qtl_herit_a.assign(_trait_num, dvector());
  _qtl_herit_d.assign(_trait_num, dvector());
  _epi_herit_aa.assign(_trait_num, dvector());
  _epi_herit_ad.assign(_trait_num, dvector());
  _epi_herit_da.assign(_trait_num, dvector());
  _epi_herit_dd.assign(_trait_num, dvector());
  _qtl_herit_ae.assign(_trait_num, std::vector<dvector>());
  _qtl_herit_de.assign(_trait_num, std::vector<dvector>());
  _epi_herit_aae.assign(_trait_num, std::vector<dvector>());
  _epi_herit_ade.assign(_trait_num, std::vector<dvector>());
  _epi_herit_dae.assign(_trait_num, std::vector<dvector>());
  _epi_herit_dde.assign(_trait_num, std::vector<dvector>());
  _sum_herit_ie.assign(_trait_num, 0.0);
  _sum_herit_ae_aae.assign(_trait_num, 0.0);
  _tri_herit_aaa.assign(_trait_num, dvector());
  _tri_herit_aaae.assign(_trait_num, std::vector<dvector>());
  _sum_herit_t.assign(_trait_num, 0.0);
  _sum_herit_a_aa_aaa.assign(_trait_num, 0.0);
  _sum_herit_te.assign(_trait_num, 0.0);
  _sum_herit_ae_aae_aaae.assign(_trait_num, 0.0);
}

void MCIM::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
}

void MCIM::OutputVarShare(std::ostream& os, double share, int width) {
  if (std::isnan(share)) {
    const std::ios::fmtflags flags = os.flags();
    os.setf(std::ios::right, std::ios::adjustfield);
    os << std::setw(width) << "NA";
    os.flags(flags);
  } else {
    os << std::setw(width) << share;
  }
}

void MCIM::CalcuVarComp(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  if (!HeritListsSized()) SizeHeritLists();
  const VarianceShares shares = TraitVarianceShares(*_data, trait);
  _var_p[trait] = shares.var_p;
  _var_g_ratio[trait] = shares.g_ratio;
  _var_ge_ratio[trait] = shares.ge_ratio;
  _var_e_ratio[trait] = shares.e_ratio;
}

void MCIM::CalcuQtlHerit(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  CalcuCoeff();
  if (!HeritListsSized()) SizeHeritLists();
  const double var_p = _var_p[trait];
  const double va = _coeff_var_a;
  const double vd = _coeff_var_d;

  const dvector& a = TraitRow(_qtl_a, trait);
  const dvector& d = TraitRow(_qtl_d, trait);
  _sum_herit_a[trait] = 0.0;
  _sum_herit_d[trait] = 0.0;
  _sum_herit_i[trait] = 0.0;
  _sum_herit_a_aa[trait] = 0.0;

  dvector& herit_a = _qtl_herit_a[trait];
  herit_a.assign(a.size(), 0.0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    herit_a[i] = ShareOf(Sqr(a[i]) * va, var_p);
    _sum_herit_a[trait] += herit_a[i];
  }
  if (!d.empty()) {
    dvector& herit_d = _qtl_herit_d[trait];
    herit_d.assign(d.size(), 0.0);
    for (std::size_t i = 0; i < d.size(); ++i) {
      herit_d[i] = ShareOf(Sqr(d[i]) * vd, var_p);
      _sum_herit_d[trait] += herit_d[i];
    }
  }

  if (trait >= static_cast<int>(_epi_num.size()) || _epi_num[trait] <= 0) return;
  const std::size_t pairs = _epi_num[trait];
  const dvector& aa = TraitRow(_epi_aa, trait);
  const dvector& ad = TraitRow(_epi_ad, trait);
  const dvector& da = TraitRow(_epi_da, trait);
  const dvector& dd = TraitRow(_epi_dd, trait);
  assert(aa.size() == pairs);
  _sum_herit_a_aa[trait] = _sum_herit_a[trait];
  dvector& herit_aa = _epi_herit_aa[trait];
  herit_aa.assign(pairs, 0.0);
  for (std::size_t k = 0; k < pairs && k < aa.size(); ++k) {
    herit_aa[k] = ShareOf(Sqr(aa[k]) * va * va, var_p);
    _sum_herit_i[trait] += herit_aa[k];
    _sum_herit_a_aa[trait] += herit_aa[k];
  }
  // The dominance epistasis effects, in the models that estimate them.
  const struct {
    const dvector& effects;
    dvector& herit;
    double coeff_var;
  } dominance_terms[] = {{ad, _epi_herit_ad[trait], vd * va},
                         {da, _epi_herit_da[trait], vd * va},
                         {dd, _epi_herit_dd[trait], vd * vd}};
  for (const auto& term : dominance_terms) {
    if (term.effects.empty()) continue;
    assert(term.effects.size() == pairs);
    term.herit.assign(pairs, 0.0);
    for (std::size_t k = 0; k < pairs && k < term.effects.size(); ++k) {
      term.herit[k] = ShareOf(Sqr(term.effects[k]) * term.coeff_var, var_p);
      _sum_herit_i[trait] += term.herit[k];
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
    const dvector& herit = TraitRow(_qtl_herit_a, t);
    assert(k < static_cast<int>(herit.size()));
    os << std::setw(width) << herit[k];
  });
}

void MCIM::ComposeQtlHeritText(int precision, int width, const std::vector<std::string>& labels,
                               const std::function<void(std::ostream&, int, int)>& values) {
  _herit_text.assign(_trait_num, std::string());
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os.precision(precision);
    if (_qtl_num[t] > 0 && _effect_rows[t].size() >= 2) {
      os << "_QTL_heritability\n" << std::setw(10) << "QTL";
      for (const std::string& label : labels) os << std::setw(width) << label;
      os << "\n";
      const ivector& sig = _qtl_sig[t];
      assert(sig.size() == _records[t].loci.qtl.size());
      for (std::size_t k = 0; k < sig.size(); ++k) {
        if (sig[k] == 0) continue;
        OutputInterval(os, 10, _records[t].loci.qtl[k].interval);
        values(os, t, static_cast<int>(k));
        os << "\n";
      }
    }
    _herit_text[t] = os.str();
  }
}

std::vector<std::string> MCIM::EnvHeritLabels(const std::string& kind) const {
  std::vector<std::string> labels{"q^2(" + kind + ")"};
  for (int k = 1; k <= _env_num; ++k) labels.push_back("q^2(" + kind + std::to_string(k) + ")");
  return labels;
}

void MCIM::OutputVarComp(int precision, int width) { ComposeVarComp(precision, width, false); }

void MCIM::ComposeVarComp(int precision, int width, bool with_dominance) {
  _var_comp_text.assign(_trait_num, std::string());
  const bool with_ge = _rep_num > 1 && _env_num > 1;
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os.precision(precision);
    os << "_variance_components (population mean: " << _pop_mean[t]
       << "\tphenotypic variance: " << _var_p[t] << ")\n";
    os << std::setw(width) << "V(G)/V(P)";
    if (with_ge) {
      os << std::setw(width) << "V(GE)/V(P)" << std::setw(width) << "V(e)/V(P)";
    } else if (_rep_num == 1 && _env_num > 1) {
      os << std::setw(width) << "V(GE+e)/V(P)";
    } else {
      os << std::setw(width) << "V(e)/V(P)";
    }
    os << "\n";
    OutputVarShare(os, _var_g_ratio[t], width);
    if (with_ge) OutputVarShare(os, _var_ge_ratio[t], width);
    OutputVarShare(os, _var_e_ratio[t], width);
    os << "\n";
    if (_effect_rows[t].size() >= 2) {
      os << std::setw(width) << "Q^2(A)";
      if (with_dominance) os << std::setw(width) << "Q^2(D)";
      if (_env_num > 1) os << std::setw(width) << "Q^2(AE)";
      if (with_dominance && _env_num > 1) os << std::setw(width) << "Q^2(DE)";
      os << "\n" << std::setw(width) << _sum_herit_a[t];
      if (with_dominance) os << std::setw(width) << _sum_herit_d[t];
      if (_env_num > 1) os << std::setw(width) << _sum_herit_ae[t];
      if (with_dominance && _env_num > 1) os << std::setw(width) << _sum_herit_de[t];
      os << "\n";
    }
    _var_comp_text[t] = os.str();
  }
}
