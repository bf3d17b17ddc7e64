// Superior genotypes of every trait of a trait group: the genotypic values of the parents and
// of the best and worst homozygous lines over the group's QTL under the trait's significant
// effects.
#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"
#include "numerics/error.h"

namespace {

// The effects of (g, t) of a per-group table, or none.
const dvector& Effects(const std::vector<std::vector<dvector>>& table, int g, int t) {
  static const dvector kNone;
  if (g >= static_cast<int>(table.size()) || t >= static_cast<int>(table[g].size())) return kNone;
  return table[g][t];
}

// Every group sized to its trait count, each (g, t) an empty list, when the table is still empty.
template <typename T>
void CoverGroups(std::vector<std::vector<T>>& table, const ivector& trait_num) {
  if (!table.empty()) return;
  table.resize(trait_num.size());
  for (std::size_t g = 0; g < trait_num.size(); ++g) table[g].resize(trait_num[g]);
}

// Sets every effect whose P-value lies above the level to 0; one at the level keeps its value.
void FilterGroupTable(std::vector<std::vector<dvector>>& effects,
                      const std::vector<std::vector<dvector>>& p_values, double level) {
  for (std::size_t g = 0; g < effects.size() && g < p_values.size(); ++g) {
    for (std::size_t t = 0; t < effects[g].size() && t < p_values[g].size(); ++t) {
      for (std::size_t q = 0; q < effects[g][t].size() && q < p_values[g][t].size(); ++q) {
        if (p_values[g][t][q] > level) effects[g][t][q] = 0.0;
      }
    }
  }
}

// Entry i of a prediction list; a list shorter than the groups, traits or loci it must cover
// is a fault of the stage that filled it.
template <typename T>
const T& At(const std::vector<T>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) {
    throw Error("A prediction list does not cover every trait or locus! MCIM_MV::OutputSuperior");
  }
  return list[i];
}

// The genotype of (g, t) of a genotype table; none when the table does not reach it.
const ivector& Codes(const std::vector<std::vector<ivector>>& table, int g, int t) {
  static const ivector kNone;
  if (g >= static_cast<int>(table.size()) || t >= static_cast<int>(table[g].size())) return kNone;
  return table[g][t];
}

// The genotypic value of the genotypes of trait t of group g, of `loci` codes, under the
// effects: the terms of the two-parent models over the group's loci and pairs.
SuperiorSearch::GenotypeValue ValueTerms(
    int loci, const MCIM_MV::GroupEffects& e,
    const std::vector<std::vector<std::vector<ivector>>>& pair_loci, int g, int t) {
  static const std::vector<ivector> kNoPairs;
  const std::vector<ivector>& pairs =
      g < static_cast<int>(pair_loci.size()) && t < static_cast<int>(pair_loci[g].size())
          ? pair_loci[g][t]
          : kNoPairs;
  return MCIM::GenoValueTerms(loci, Effects(e.A, g, t), Effects(e.D, g, t), Effects(e.AA, g, t),
                              Effects(e.AD, g, t), Effects(e.DA, g, t), Effects(e.DD, g, t), pairs);
}

// G of a genotype of trait t of group g under the effects.
double GenotypicValue(const ivector& codes, const MCIM_MV::GroupEffects& e,
                      const std::vector<std::vector<std::vector<ivector>>>& pair_loci, int g,
                      int t) {
  for (int code : codes) {
    if (!SuperiorSearch::ValidCode(code))
      throw Error("Invalid genotype code! MCIM::CalcuGenoValue");
  }
  return ValueTerms(static_cast<int>(codes.size()), e, pair_loci, g, t)(codes);
}

}  // namespace

void MCIM_MV::PredictSuperior() {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  PredictLines(MainEffects(), -1);
  OutputSuperior(_settings.precision, 15);
}

void MCIM_MV::PredictLines(const GroupEffects& effects, int env) {
  assert(env < static_cast<int>(_sl_low_geno_env.size()));
  CalcuParentValue(_p1_geno, effects, _pair_loci, EnvSlot(_p1_value_mv, _p1_value_env_mv, env));
  CalcuParentValue(_p2_geno, effects, _pair_loci, EnvSlot(_p2_value_mv, _p2_value_env_mv, env));
  SearchSuperiorLine(_p1_geno, effects, _pair_loci,
                     EnvSlot(_sl_high_value, _sl_high_value_env, env),
                     EnvSlot(_sl_high_geno, _sl_high_geno_env, env), true);
  SearchSuperiorLine(_p1_geno, effects, _pair_loci, EnvSlot(_sl_low_value, _sl_low_value_env, env),
                     EnvSlot(_sl_low_geno, _sl_low_geno_env, env), false);
}

void MCIM_MV::PrepPredictQtl() {
  _pred_qtl.assign(_trait_num, std::vector<ivector>());
  _p1_geno.assign(_trait_num, std::vector<ivector>());
  _p2_geno.assign(_trait_num, std::vector<ivector>());
  _f1_geno.assign(_trait_num, std::vector<ivector>());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    const int Q = QtlNum(g);
    ivector loci;
    for (const Locus& qtl : QtlLoci(g)) loci.push_back(qtl.interval);
    _pred_qtl[g].assign(k, loci);
    _p1_geno[g].assign(k, ivector(Q, 0));
    _p2_geno[g].assign(k, ivector(Q, 1));
    _f1_geno[g].assign(k, ivector(Q, 2));
  }
}

void MCIM_MV::PrepEffectTables() {
  CoverGroups(_d, _trait_num_mv);
  CoverGroups(_aa, _trait_num_mv);
  CoverGroups(_ad, _trait_num_mv);
  CoverGroups(_da, _trait_num_mv);
  CoverGroups(_dd, _trait_num_mv);
  CoverGroups(_pair_loci, _trait_num_mv);
}

void MCIM_MV::FilterEffects() {
  const double level = _settings.sl_effect;
  FilterGroupTable(_a, _a_p, level);
  FilterGroupTable(_d, _d_p, level);
  FilterGroupTable(_aa, _aa_p, level);
  FilterGroupTable(_ad, _ad_p, level);
  FilterGroupTable(_da, _da_p, level);
  FilterGroupTable(_dd, _dd_p, level);
}

void MCIM_MV::CalcuParentValue(const std::vector<std::vector<ivector>>& genotypes,
                               const GroupEffects& effects,
                               const std::vector<std::vector<std::vector<ivector>>>& pair_loci,
                               std::vector<dvector>& values) const {
  values.assign(_trait_num, dvector());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    values[g].assign(k, 0.0);
    for (int t = 0; t < k; ++t) {
      values[g][t] = GenotypicValue(Codes(genotypes, g, t), effects, pair_loci, g, t);
    }
  }
}

void MCIM_MV::SearchSuperiorLine(const std::vector<std::vector<ivector>>& start,
                                 const GroupEffects& effects,
                                 const std::vector<std::vector<std::vector<ivector>>>& pair_loci,
                                 std::vector<dvector>& values,
                                 std::vector<std::vector<ivector>>& genotypes, bool highest) const {
  SearchGenotype(start, effects, pair_loci, values, genotypes,
                 [highest](const SuperiorSearch::GenotypeValue& value_of, ivector& codes) {
                   return SuperiorSearch::BestLine(value_of, codes, highest);
                 });
}

void MCIM_MV::SearchGenotype(
    const std::vector<std::vector<ivector>>& start, const GroupEffects& effects,
    const std::vector<std::vector<std::vector<ivector>>>& pair_loci, std::vector<dvector>& values,
    std::vector<std::vector<ivector>>& genotypes,
    const std::function<double(const SuperiorSearch::GenotypeValue&, ivector&)>& search) const {
  genotypes.assign(_trait_num, std::vector<ivector>());
  values.assign(_trait_num, dvector());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    genotypes[g].assign(k, ivector());
    values[g].assign(k, 0.0);
    for (int t = 0; t < k; ++t) {
      ivector& codes = genotypes[g][t];
      codes = Codes(start, g, t);
      values[g][t] =
          search(ValueTerms(static_cast<int>(codes.size()), effects, pair_loci, g, t), codes);
    }
  }
}

void MCIM_MV::OutputSuperior(int precision, int width) {
  _superior_text_mv.assign(_trait_num, std::vector<std::string>());
  // The environment columns, where the model predicted per environment.
  const bool by_env = _env_num >= 2 && static_cast<int>(_sl_high_value_env.size()) >= _env_num &&
                      static_cast<int>(_sl_high_geno_env.size()) >= _env_num;
  const int envs = by_env ? _env_num : 0;
  const bool with_f1 = !_f1_value_mv.empty();
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    _superior_text_mv[g].assign(k, std::string());
    if (QtlNum(g) == 0 && EpiNum(g) == 0) continue;
    for (int t = 0; t < k; ++t) {
      std::ostringstream os;
      os.setf(std::ios::fixed, std::ios::floatfield);
      os.setf(std::ios::left, std::ios::adjustfield);
      os.precision(precision);
      os << "_genotype_value\n";
      os << std::setw(20) << "Entry" << std::setw(width) << "G";
      for (int e = 0; e < envs; ++e) OutputLabelNum("G+GE", os, width, e + 1);
      os << "\n";
      auto value_line = [&](const char* label, const std::vector<dvector>& general,
                            const std::vector<std::vector<dvector>>& per_env) {
        os << std::setw(20) << label << std::setw(width) << At(At(general, g), t);
        for (int e = 0; e < envs; ++e) os << std::setw(width) << At(At(At(per_env, e), g), t);
        os << "\n";
      };
      value_line("P1", _p1_value_mv, _p1_value_env_mv);
      value_line("P2", _p2_value_mv, _p2_value_env_mv);
      value_line("SuperiorLine(+)", _sl_high_value, _sl_high_value_env);
      value_line("SuperiorLine(-)", _sl_low_value, _sl_low_value_env);
      if (with_f1) {
        value_line("F1", _f1_value_mv, _f1_value_env_mv);
        value_line("SuperiorHybrid(+)", _sh_high_value, _sh_high_value_env);
        value_line("SuperiorHybrid(-)", _sh_low_value, _sh_low_value_env);
      }

      os << "\n_superior_genotype\n";
      os << std::setw(10) << "QTL" << std::setw(10) << "GSL(+)" << std::setw(10) << "GSL(-)";
      for (int e = 0; e < envs; ++e) OutputLabelNum("SL(+)", os, 10, e + 1);
      for (int e = 0; e < envs; ++e) OutputLabelNum("SL(-)", os, 10, e + 1);
      if (with_f1) {
        os << std::setw(10) << "GSH(+)" << std::setw(10) << "GSH(-)";
        for (int e = 0; e < envs; ++e) OutputLabelNum("SH(+)", os, 10, e + 1);
        for (int e = 0; e < envs; ++e) OutputLabelNum("SH(-)", os, 10, e + 1);
      }
      os << "\n";
      // The genotype label of locus q in a general table, and in every environment's table.
      auto label = [&](int q, const std::vector<std::vector<ivector>>& general) {
        GenoClassLabel(At(At(At(general, g), t), q), os, 10);
      };
      auto env_labels = [&](int q, const std::vector<std::vector<std::vector<ivector>>>& per_env) {
        for (int e = 0; e < envs; ++e) GenoClassLabel(At(At(At(At(per_env, e), g), t), q), os, 10);
      };
      const ivector& loci = At(At(_pred_qtl, g), t);
      const int L = static_cast<int>(At(At(_p1_geno, g), t).size());
      for (int q = 0; q < L; ++q) {
        OutputInterval(os, 10, At(loci, q));
        label(q, _sl_high_geno);
        label(q, _sl_low_geno);
        env_labels(q, _sl_high_geno_env);
        env_labels(q, _sl_low_geno_env);
        if (with_f1) {
          label(q, _sh_high_geno);
          label(q, _sh_low_geno);
          env_labels(q, _sh_high_geno_env);
          env_labels(q, _sh_low_geno_env);
        }
        os << "\n";
      }
      _superior_text_mv[g][t] = os.str();
    }
  }
}
