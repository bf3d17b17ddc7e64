// Variance components and heritabilities of every trait of a trait group: V(P) and its shares
// from the trait's raw records, q^2 of each QTL effect from the variance of its genotype
// coefficient, and the texts of the result file.
#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "scan/trait_variance.h"

namespace {

// The (g, t) entry of a per-group table, or an empty list where the class keeps no such table.
const dvector& GroupTraitRow(const std::vector<std::vector<dvector>>& table, int g, int t) {
  static const dvector kNone;
  if (g >= static_cast<int>(table.size()) || t >= static_cast<int>(table[g].size())) return kNone;
  return table[g][t];
}

}  // namespace

void MCIM_MV::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
}

// The trait's raw records with the group's labels: genotype (individuals), gene-by-environment
// and residual components as in the single-trait model; a genotype component confounded with the
// residual (one record per individual) leaves its share not estimable (NaN, printed "NA").
void MCIM_MV::CalcuTraitVarComp(int group, int trait) {
  assert(group >= 0 && group < _trait_num);
  RecordLabels labels;
  _data->PopLabelRaw(group, labels.population);
  labels.replication = _data->RepLabelRaw(group);
  labels.environment = _data->EnvLabelRaw(group);
  labels.individual = _data->IndLabelRaw(group);
  const VarianceShares shares =
      VarianceSharesOf(_y_raw[group][trait], labels, _data->RepNum(), _data->EnvNum());
  _var_p_mv[group][trait] = shares.var_p;
  _vg[group][trait] = shares.g_ratio;
  _vge[group][trait] = shares.ge_ratio;
  _ve[group][trait] = shares.e_ratio;
}

void MCIM_MV::CalcuTraitQtlHerit(int group, int trait) {
  CalcuCoeff();
  const double var_p = _var_p_mv[group][trait];
  const double ca = _coeff_var_a;
  const double cd = _coeff_var_d;
  const dvector& a = GroupTraitRow(_a, group, trait);
  _qa[group][trait].assign(a.size(), 0.0);
  for (std::size_t q = 0; q < a.size(); ++q) {
    _qa[group][trait][q] = ShareOf(ca * Sqr(a[q]), var_p);
    _herit_a[group][trait] += _qa[group][trait][q];
  }
  const dvector& d = GroupTraitRow(_d, group, trait);
  if (!d.empty()) {
    if (_qd.size() < _d.size()) _qd.resize(_d.size());
    if (_qd[group].size() < _d[group].size()) _qd[group].resize(_d[group].size());
    _qd[group][trait].assign(d.size(), 0.0);
    for (std::size_t q = 0; q < d.size(); ++q) {
      _qd[group][trait][q] = ShareOf(cd * Sqr(d[q]), var_p);
      _herit_d[group][trait] += _qd[group][trait][q];
    }
  }
  // The two-locus effects join in the epistasis classes, whose tables hold their estimates.
  if (EpiNum(group) <= 0) return;
  _herit_a_aa[group][trait] = _herit_a[group][trait];
  const struct {
    const dvector& effects;
    double coeff_var;
    bool with_a;
  } terms[] = {{GroupTraitRow(_aa, group, trait), ca * ca, true},
               {GroupTraitRow(_ad, group, trait), ca * cd, false},
               {GroupTraitRow(_da, group, trait), ca * cd, false},
               {GroupTraitRow(_dd, group, trait), cd * cd, false}};
  for (const auto& term : terms) {
    for (double effect : term.effects) {
      const double share = ShareOf(term.coeff_var * Sqr(effect), var_p);
      _herit_i[group][trait] += share;
      if (term.with_a) _herit_a_aa[group][trait] += share;
    }
  }
  // q^2 of every pair effect the class fits, for the heritability lines of the pairs
  // significant for the trait.
  const struct {
    const std::vector<std::vector<dvector>>& effects;
    std::vector<std::vector<dvector>>& shares;
    double coeff_var;
  } pair_shares[] = {
      {_aa, _qaa, ca * ca}, {_ad, _qad, ca * cd}, {_da, _qda, ca * cd}, {_dd, _qdd, cd * cd}};
  for (const auto& kind : pair_shares) {
    const dvector& effects = GroupTraitRow(kind.effects, group, trait);
    if (effects.empty()) continue;
    if (kind.shares.size() < kind.effects.size()) kind.shares.resize(kind.effects.size());
    if (kind.shares[group].size() < kind.effects[group].size()) {
      kind.shares[group].resize(kind.effects[group].size());
    }
    dvector& shares = kind.shares[group][trait];
    shares.assign(effects.size(), 0.0);
    for (std::size_t z = 0; z < effects.size(); ++z) {
      shares[z] = ShareOf(kind.coeff_var * Sqr(effects[z]), var_p);
    }
  }
}

void MCIM_MV::OutputHeritability(int precision, int width) {
  ComposeHeritText(precision, width, {"q^2(a)"},
                   [this, width](std::ostream& os, int g, int t, int q) {
                     os << std::setw(width) << _qa[g][t][q];
                   });
}

void MCIM_MV::ComposeHeritText(int precision, int width, const std::vector<std::string>& labels,
                               const std::function<void(std::ostream&, int, int, int)>& values) {
  _herit_text_mv.assign(_trait_num, std::vector<std::string>());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    _herit_text_mv[g].assign(k, std::string());
    for (int t = 0; t < k; ++t) {
      std::ostringstream os;
      os.setf(std::ios::fixed, std::ios::floatfield);
      os.setf(std::ios::left, std::ios::adjustfield);
      os.precision(precision);
      if (QtlNum(g) > 0 && _effect_rows_mv[g][t].size() > 1) {
        os << "_QTL_heritability\n" << std::setw(10) << "QTL";
        for (const std::string& label : labels) os << std::setw(width) << label;
        os << "\n";
        const std::vector<Locus>& qtl = QtlLoci(g);
        for (std::size_t q = 0; q < qtl.size(); ++q) {
          if (_qtl_sig_mv[g][t][q] == 0) continue;
          OutputInterval(os, 10, qtl[q].interval);
          values(os, g, t, static_cast<int>(q));
          os << "\n";
        }
      }
      _herit_text_mv[g][t] = os.str();
    }
  }
}

void MCIM_MV::OutputVarComp(int precision, int width) { ComposeVarComp(precision, width, false); }

void MCIM_MV::ComposeVarComp(int precision, int width, bool with_dominance) {
  _varcomp_text.assign(_trait_num, std::vector<std::string>());
  const bool with_ge = _rep_num > 1 && _env_num > 1;
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    _varcomp_text[g].assign(k, std::string());
    for (int t = 0; t < k; ++t) {
      std::ostringstream os;
      os.setf(std::ios::fixed, std::ios::floatfield);
      os.setf(std::ios::left, std::ios::adjustfield);
      os.precision(precision);
      os << "_variance_components (population mean: " << _mean[g][t]
         << "\tphenotypic variance: " << _var_p_mv[g][t] << ")\n";
      os << std::setw(width) << "V(G)/V(P)";
      if (with_ge) {
        os << std::setw(width) << "V(GE)/V(P)" << std::setw(width) << "V(e)/V(P)";
      } else if (_rep_num == 1 && _env_num > 1) {
        os << std::setw(width) << "V(GE+e)/V(P)";
      } else {
        os << std::setw(width) << "V(e)/V(P)";
      }
      os << "\n";
      OutputVarShare(os, _vg[g][t], width);
      if (with_ge) OutputVarShare(os, _vge[g][t], width);
      OutputVarShare(os, _ve[g][t], width);
      os << "\n";
      if (_effect_rows_mv[g][t].size() > 1) {
        os << std::setw(width) << "Q^2(A)";
        if (with_dominance) os << std::setw(width) << "Q^2(D)";
        if (_env_num > 1) os << std::setw(width) << "Q^2(AE)";
        if (with_dominance && _env_num > 1) os << std::setw(width) << "Q^2(DE)";
        os << "\n" << std::setw(width) << _herit_a[g][t];
        if (with_dominance) os << std::setw(width) << _herit_d[g][t];
        if (_env_num > 1) os << std::setw(width) << _herit_ae[g][t];
        if (with_dominance && _env_num > 1) os << std::setw(width) << _herit_de[g][t];
        os << "\n";
      }
      _varcomp_text[g][t] = os.str();
    }
  }
}
