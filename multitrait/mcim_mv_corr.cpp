// Correlations between the traits of a trait group: genotype, gene-by-environment and residual
// (co)variance components of all traits by one multiple-trait mixed model (MINQUE), turned into
// genetic, GE and phenotypic correlations, and the correlation blocks of the result file.
#include <cassert>
#include <cmath>
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"
#include "numerics/mixed_model_mv.h"
#include "population/data.h"
#include "result_text/table_heads.h"
#include "result_text/text_format.h"
#include "scan/trait_variance.h"

// A genotype component whose levels each hold one record (one record per individual) cannot be
// told from the residual: it is left out, the genetic correlations are not estimable (NaN,
// printed "NA") and the phenotypic (co)variances are the residual ones, which then carry the
// genotypic part as well. The same holds for the gene-by-environment component.
void MCIM_MV::CalcuTraitCorr(int group) {
  assert(group >= 0 && group < _trait_num);
  const int k = _groups_mv[group].trait_num;
  const int m = k + k * (k - 1) / 2;
  const bool with_ge = _rep_num > 1 && _env_num > 1;

  mixed_model_MV model;
  model.import_data(_y_raw[group]);
  matrix design;
  std::vector<std::string> labels;
  _data->PopLabelRaw(group, labels);
  MatFunc::coeff_X(labels, design);
  model.push_back_X(design);
  matrix rep_block, env_block, geno_block, ge_block;
  if (_rep_num > 1) {
    MatFunc::coeff_X(_data->RepLabelRaw(group), rep_block);
    model.push_back_U(rep_block);
  }
  const std::vector<std::string> env_labels = _data->EnvLabelRaw(group);
  if (_env_num > 1) {
    MatFunc::coeff_X(env_labels, env_block);
    model.push_back_U(env_block);
  }
  model.set_method_option(1, 1, 1);
  const std::vector<std::string> individuals = _data->IndLabelRaw(group);
  const bool g_separable = SeparableFromResidual(individuals);
  if (g_separable) {
    MatFunc::coeff_X(individuals, geno_block);
    model.push_back_U(geno_block);
  }
  const bool ge_separable =
      with_ge && g_separable && SeparableFromResidual(individuals, env_labels);
  if (ge_separable) {
    MatFunc::interact_coeff(geno_block, env_block, ge_block);
    model.push_back_U(ge_block);
  }
  model.var_est();
  matrix V;
  model.var_cmp(V);
  // The estimates before the floor that raises negative ones: a negative covariance keeps its
  // sign in the correlation.
  const matrix& raw = model.var_unfloored().empty() ? V : model.var_unfloored();
  std::size_t last = raw.size() - 1;
  const dvector& E = raw[last];
  const dvector zeros(m, 0.0);
  const dvector& GE = ge_separable ? raw[--last] : zeros;
  const dvector& G = g_separable ? raw[--last] : zeros;
  dvector genetic, P;
  function::vec_plus_vec(G, GE, genetic);
  function::vec_plus_vec(E, genetic, P);

  const dvector not_estimable(k * (k - 1) / 2, std::nan(""));
  if (g_separable) {
    CovToCorr(group, G, _groups_mv[group].corr_gene);
  } else {
    _groups_mv[group].corr_gene = not_estimable;
  }
  if (with_ge) {
    if (ge_separable) {
      CovToCorr(group, GE, _groups_mv[group].corr_ge);
    } else {
      _groups_mv[group].corr_ge = not_estimable;
    }
  }
  CovToCorr(group, P, _groups_mv[group].corr_phen);
}

// r = cov / sqrt(var_i var_j). A pair whose variance estimates are not both positive has no
// correlation (NaN, printed "NA") rather than an infinite or undefined one; the value is kept as
// estimated, also beyond -1 or 1.
void MCIM_MV::CovToCorr(int group, const dvector& cov, dvector& out) const {
  const int k = _groups_mv[group].trait_num;
  out.assign(k * (k - 1) / 2, 0.0);
  assert(static_cast<int>(cov.size()) >= k + k * (k - 1) / 2);
  int p = 0;
  for (int i = 0; i < k; ++i) {
    for (int j = i + 1; j < k; ++j, ++p) {
      const double product = cov[i] * cov[j];
      out[p] =
          product > 0.0 && std::isfinite(product) ? cov[k + p] / std::sqrt(product) : std::nan("");
    }
  }
}

double MCIM_MV::PrintedCorrelation(double r) const {
  if (std::fabs(r) > 1.0) {
    ++_corr_beyond_one;
    return r / std::fabs(r);
  }
  return r;
}

void MCIM_MV::OutputCorrelation(int precision, int width) {
  const bool with_ge = _rep_num > 1 && _env_num > 1;
  for (int g = 0; g < _trait_num; ++g) {
    _groups_mv[g].corr_text.clear();
    if (_groups_mv[g].trait_num < 2) continue;
    _corr_beyond_one = 0;
    std::string block;
    OutputCorrMatrix(block, g, precision, width, kCorrelationTables[0], _groups_mv[g].corr_phen);
    _groups_mv[g].corr_text += block;
    OutputCorrMatrix(block, g, precision, width, kCorrelationTables[1], _groups_mv[g].corr_gene);
    _groups_mv[g].corr_text += block;
    if (with_ge) {
      OutputCorrMatrix(block, g, precision, width, kCorrelationTables[2], _groups_mv[g].corr_ge);
      _groups_mv[g].corr_text += block;
    }
    if (_corr_beyond_one > 0) {
      _groups_mv[g].corr_text += CorrelationNote(_corr_beyond_one) + "\n\n";
    }
  }
}

void MCIM_MV::OutputCorrMatrix(std::string& out, int group, int precision, int width,
                               const CorrelationTable& table, const dvector& r) const {
  std::ostringstream os;
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::right, std::ios::adjustfield);
  os.precision(precision);
  const std::vector<std::string> names = GroupTraitNames(group);
  const int k = static_cast<int>(names.size());
  os << table.key << "\n";
  os << table.label;
  for (int j = 1; j < k; ++j) os << Cell(names[j], width);
  os << "\n";
  int p = 0;
  for (int i = 0; i + 1 < k; ++i) {
    os << names[i];
    for (int blank = 0; blank < i; ++blank) os << Cell(" ", width);
    for (int j = i + 1; j < k; ++j, ++p) {
      const double value = p < static_cast<int>(r.size()) ? r[p] : std::nan("");
      if (std::isnan(value)) {
        os << Cell("NA", width);
      } else {
        os << Cell(PrintedCorrelation(value), width);
      }
    }
    os << "\n";
  }
  os << "\n";
  out = os.str();
}
