// Variance components of a trait's raw records and the variances of the genotype
// coefficients of a population: the denominators and factors of every heritability.
#include "scan/trait_variance.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "population/data.h"

namespace {

// A share this close beyond 0 or 1 got there by rounding (a component that is the whole
// phenotypic variance, a floored component of 1e-13 or so below zero).
constexpr double kShareRounding = 1e-9;

}  // namespace

double ShareOf(double variance, double var_p) {
  if (!(var_p > 0.0) || !std::isfinite(var_p)) return 0.0;
  const double share = variance / var_p;
  if (share <= 0.0 && share >= -kShareRounding) return 0.0;
  if (share > 1.0 && share <= 1.0 + kShareRounding) return 1.0;
  return share;
}

namespace {

// A factor as the level of every record, levels numbered in order of first appearance (the
// order of the indicator columns of the factor).
struct Factor {
  ivector level;
  int levels = 0;
};

Factor LevelsOf(const std::vector<std::string>& labels) {
  std::unordered_map<std::string, int> level_of;
  Factor f;
  f.level.reserve(labels.size());
  for (const std::string& label : labels) {
    f.level.push_back(level_of.try_emplace(label, static_cast<int>(level_of.size())).first->second);
  }
  f.levels = static_cast<int>(level_of.size());
  return f;
}

// The interaction of two factors: level a_level * b.levels + b_level, every combination a
// level whether or not a record holds it.
Factor Interaction(const Factor& a, const Factor& b) {
  Factor f;
  f.levels = a.levels * b.levels;
  f.level.resize(a.level.size());
  for (std::size_t i = 0; i < a.level.size(); ++i) f.level[i] = a.level[i] * b.levels + b.level[i];
  return f;
}

// Whether a random factor is confounded with the residual: no level holds more than one record,
// so the records identify the levels one to one and the factor's variance cannot be told from
// the residual variance. Levels without records (an individual missing in an environment) do
// not count.
bool ConfoundedWithResidual(const Factor& factor) {
  ivector records(factor.levels, 0);
  for (int l : factor.level) {
    if (++records[l] > 1) return false;
  }
  return true;
}

}  // namespace

bool SeparableFromResidual(const std::vector<std::string>& labels) {
  return !ConfoundedWithResidual(LevelsOf(labels));
}

bool SeparableFromResidual(const std::vector<std::string>& labels,
                           const std::vector<std::string>& other) {
  return !ConfoundedWithResidual(Interaction(LevelsOf(other), LevelsOf(labels)));
}

// Fits the trait's raw records (replications not merged) with the individuals as the genotype
// component and, with several replications in several environments, their interaction with
// the environments as the genotype-by-environment component; estimates by MINQUE(1). A
// component whose levels each hold a single record (one record per individual, or per
// individual and environment) is confounded with the residual: it is left out of the fit, the
// residual then carries both variances, and the shares that cannot be separated are NaN
// (printed "NA"); the phenotypic variance is their sum either way.
VarianceShares TraitVarianceShares(const data& pop, int trait) {
  dvector values;
  pop.TraitValRaw(trait, values);
  RecordLabels labels;
  pop.PopLabelRaw(trait, labels.population);
  if (pop.RepNum() > 1) labels.replication = pop.RepLabelRaw(trait);
  if (pop.EnvNum() > 1) labels.environment = pop.EnvLabelRaw(trait);
  labels.individual = pop.IndLabelRaw(trait);
  return VarianceSharesOf(values, labels, pop.RepNum(), pop.EnvNum());
}

VarianceShares VarianceSharesOf(const dvector& values, const RecordLabels& labels, int rep_num,
                                int env_num) {
  const bool with_ge = rep_num > 1 && env_num > 1;

  mixed_model model;
  model.import(values);
  matrix design;
  MatFunc::coeff_X(labels.population, design);
  model.push_back_X(design);
  // The random factors are indicator columns given by the level of every record: the fit
  // needs no n x n matrix and no n-long column per level.
  if (rep_num > 1) {
    const Factor replications = LevelsOf(labels.replication);
    model.push_back_U_levels(replications.level, replications.levels);
  }
  Factor environments;
  if (env_num > 1) {
    environments = LevelsOf(labels.environment);
    model.push_back_U_levels(environments.level, environments.levels);
  }
  model.set_method_option(1, 1, 1);
  const Factor genotypes = LevelsOf(labels.individual);
  const bool g_separable = !ConfoundedWithResidual(genotypes);
  if (g_separable) model.push_back_U_levels(genotypes.level, genotypes.levels);
  bool ge_separable = false;
  if (with_ge && g_separable) {
    const Factor interaction = Interaction(environments, genotypes);
    ge_separable = !ConfoundedWithResidual(interaction);
    if (ge_separable) model.push_back_U_levels(interaction.level, interaction.levels);
  }
  model.minque1_blocks();
  dvector var;
  model.var_cmp(var);

  // The components from the residual backwards: residual, then GE and G where fitted.
  std::size_t last = var.size() - 1;
  const double var_e = var[last];
  const double var_ge = ge_separable ? var[--last] : 0.0;
  const double var_g = g_separable ? var[--last] : 0.0;
  const double var_p = var_e + var_ge + var_g;
  const double not_estimable = std::nan("");
  VarianceShares shares;
  shares.var_p = var_p;
  shares.g_ratio = g_separable ? ShareOf(var_g, var_p) : not_estimable;
  shares.ge_ratio = ge_separable ? ShareOf(var_ge, var_p) : with_ge ? not_estimable : 0.0;
  shares.e_ratio =
      g_separable && (ge_separable || !with_ge) ? ShareOf(var_e, var_p) : not_estimable;
  return shares;
}

// Genotype frequencies (QQ, Qq, qq) after the cross history of every sub-population, from an
// F1 (all heterozygous), mixed by the sub-populations' weights.
CoefficientVariances GenotypeCoefficientVariances(const data& pop) {
  const std::vector<ivector> cross_info = pop.CrossInfo();
  double total_qq_p1 = 0.0, total_het = 0.0, total_qq_p2 = 0.0;
  for (std::size_t list = 0; list < cross_info.size(); ++list) {
    double f_qq_p1 = 0.0, f_het = 1.0, f_qq_p2 = 0.0;  // f(QQ), f(Qq), f(qq)
    for (int code : cross_info[list]) {
      switch (code) {
        case 0:
        case -2:
        case -5:  // selfing
          f_qq_p1 += f_het / 4;
          f_qq_p2 += f_het / 4;
          f_het = f_het / 2;
          break;
        case 1:
        case -3:  // backcross to the first parent
          f_qq_p1 += f_het / 2;
          f_het = f_het / 2 + f_qq_p2;
          f_qq_p2 = 0.0;
          break;
        case 2:
        case -4:  // backcross to the second parent
          f_qq_p2 += f_het / 2;
          f_het = f_het / 2 + f_qq_p1;
          f_qq_p1 = 0.0;
          break;
        case -1:  // doubling
          f_qq_p1 += f_het / 2;
          f_qq_p2 += f_het / 2;
          f_het = 0.0;
          break;
        default:
          throw Error("Invalid population type in data file! MCIM::CalcuCoeff");
      }
    }
    const double weight = pop.CrossPortion(static_cast<int>(list));
    total_qq_p1 += weight * f_qq_p1;
    total_het += weight * f_het;
    total_qq_p2 += weight * f_qq_p2;
  }
  CoefficientVariances coeff;
  coeff.a = 1.0 - total_het - Sqr(total_qq_p1 - total_qq_p2);
  coeff.d = total_het - Sqr(total_het);
  return coeff;
}
