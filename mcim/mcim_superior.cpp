// Superior genotype prediction from the significant QTL effects: the genotypic values of the
// two parents and the homozygous lines of highest and lowest genotypic value of every trait.
#include <algorithm>
#include <cassert>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"
#include "numerics/superior_search.h"
#include "settings/analysis_settings.h"

namespace {

using SuperiorSearch::Factor;

// Sets to 0.0 every estimate of one effect table whose P-value is above the level (or equal to
// it, unless keep_at_level). An estimate without a P-value, or with an undefined one, is not
// significant either.
void FilterTableRow(dvector& row, const dvector& p_values, double level, bool keep_at_level) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    const bool has_p = i < p_values.size();
    const bool kept = has_p && (keep_at_level ? p_values[i] <= level : p_values[i] < level);
    if (!kept) row[i] = 0.0;
  }
}

template <typename Table>
void CoverTraits(Table& table, int trait_num) {
  if (static_cast<int>(table.size()) < trait_num) table.resize(trait_num);
}

template <typename Table>
void RequireTraits(const Table& table, int trait_num) {
  if (static_cast<int>(table.size()) < trait_num) {
    throw Error("The effect tables do not cover every trait! MCIM::PredictSuperior");
  }
}

// Entry i of a prediction list; a list shorter than the traits or loci it must cover is a
// fault of the stage that filled it.
template <typename T>
const T& Item(const std::vector<T>& list, std::size_t i) {
  if (i >= list.size()) {
    throw Error("A prediction list does not cover every trait or locus! MCIM::OutputSuperior");
  }
  return list[i];
}

}  // namespace

void MCIM::PredictSuperior() {
  const GeneralColumns g = GeneralEffectColumns();
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  const TripletTables triplets = OwnTriplets();
  CalcuParentValue(_pred_code_p1, g.A, g.D, g.AA, g.AD, g.DA, g.DD, _pred_pair, _p1_value,
                   triplets);
  CalcuParentValue(_pred_code_p2, g.A, g.D, g.AA, g.AD, g.DA, g.DD, _pred_pair, _p2_value,
                   triplets);
  SearchSuperiorLine(_pred_code_p1, g.A, g.D, g.AA, g.AD, g.DA, g.DD, _pred_pair, _sl_plus_value,
                     _sl_plus_code, true, triplets);
  SearchSuperiorLine(_pred_code_p1, g.A, g.D, g.AA, g.AD, g.DA, g.DD, _pred_pair, _sl_minus_value,
                     _sl_minus_code, false, triplets);
  OutputSuperior(_settings.precision, 15);
}

TripletTerms TripletTables::Of(int trait) const {
  TripletTerms terms;
  if (trait < static_cast<int>(AAA.size())) terms.AAA = &AAA[trait];
  if (index != nullptr && trait < static_cast<int>(index->size())) terms.index = &(*index)[trait];
  return terms;
}

TripletTables MCIM::OwnTriplets() const {
  return {ColumnOf<&TraitRecord::triplets, &TripletEffects::tri_aaa>(_records), &_pred_triplet};
}

void MCIM::PrepPredictQtl() {
  _pred_interval.assign(_trait_num, ivector());
  _pred_position.assign(_trait_num, dvector());
  _pred_code_p1.assign(_trait_num, ivector());
  _pred_code_p2.assign(_trait_num, ivector());
  _pred_code_f1.assign(_trait_num, ivector());
  _pred_pair.assign(_trait_num, std::vector<ivector>());
  for (int t = 0; t < _trait_num; ++t) {
    const int n = QtlNum(t);
    for (int k = 0; k < n; ++k) {
      _pred_interval[t].push_back(_records[t].loci.qtl[k].interval);
      _pred_position[t].push_back(_records[t].loci.qtl[k].position);
    }
    _pred_code_p1[t].assign(n, 0);
    _pred_code_p2[t].assign(n, 1);
    _pred_code_f1[t].assign(n, 2);
  }
}

void MCIM::PrepEffectTables() {
  CoverTraits(_pred_pair, _trait_num);
  CoverTraits(_pred_triplet, _trait_num);
}

void MCIM::FilterEffects() { FilterGeneralEffects(true); }

void MCIM::FilterGeneralEffects(bool keep_at_level) {
  const double level = _settings.sl_effect;
  for (TraitRecord& record : _records) {
    FilterTableRow(record.effects.qtl_a, record.effects.qtl_a_p, level, keep_at_level);
    FilterTableRow(record.effects.qtl_d, record.effects.qtl_d_p, level, keep_at_level);
    FilterTableRow(record.pairs.epi_aa, record.pairs.epi_aa_p, level, keep_at_level);
    FilterTableRow(record.pairs.epi_ad, record.pairs.epi_ad_p, level, keep_at_level);
    FilterTableRow(record.pairs.epi_da, record.pairs.epi_da_p, level, keep_at_level);
    FilterTableRow(record.pairs.epi_dd, record.pairs.epi_dd_p, level, keep_at_level);
    FilterTableRow(record.triplets.tri_aaa, record.triplets.tri_aaa_p, level, keep_at_level);
  }
}

// G = sum over QTL of A x + D z, plus over triplets of AAA x x x, plus over epistatic pairs of
// AA x x + AD x z + DA z x + DD z z, with x and z the additive and dominance coefficients of each
// locus's code; the terms are added in that order.
SuperiorSearch::GenotypeValue MCIM::GenoValueTerms(int loci, const dvector& A, const dvector& D,
                                                   const dvector& AA, const dvector& AD,
                                                   const dvector& DA, const dvector& DD,
                                                   const std::vector<ivector>& pair_index,
                                                   const TripletTerms& triplets) {
  SuperiorSearch::GenotypeValue value(loci);
  auto locus = [loci](int k) {
    if (k < 0 || k >= loci)
      throw Error("A QTL effect has no locus in the genotype! MCIM::CalcuGenoValue");
    return k;
  };
  auto x = [&](int k) { return Factor{locus(k), false}; };
  auto z = [&](int k) { return Factor{locus(k), true}; };
  for (std::size_t i = 0; i < A.size(); ++i) value.AddTerm(A[i], {x(static_cast<int>(i))});
  for (std::size_t i = 0; i < D.size(); ++i) value.AddTerm(D[i], {z(static_cast<int>(i))});
  if (triplets.AAA != nullptr && !triplets.AAA->empty()) {
    const dvector& AAA = *triplets.AAA;
    const std::vector<ivector>* index = triplets.index;
    if (index == nullptr || index->size() < 3 || (*index)[0].size() < AAA.size() ||
        (*index)[1].size() < AAA.size() || (*index)[2].size() < AAA.size()) {
      throw Error("A triplet has no loci in the genotype! MCIM::CalcuGenoValue");
    }
    for (std::size_t r = 0; r < AAA.size(); ++r) {
      value.AddTerm(AAA[r], {x((*index)[0][r]), x((*index)[1][r]), x((*index)[2][r])});
    }
  }

  const std::size_t pairs = std::max({AA.size(), AD.size(), DA.size(), DD.size()});
  if (pairs == 0) return value;
  if (pair_index.size() < 2 || pair_index[0].size() < pairs || pair_index[1].size() < pairs) {
    throw Error("An epistatic pair has no loci in the genotype! MCIM::CalcuGenoValue");
  }
  const ivector& first = pair_index[0];
  const ivector& second = pair_index[1];
  for (std::size_t k = 0; k < AA.size(); ++k) value.AddTerm(AA[k], {x(first[k]), x(second[k])});
  for (std::size_t k = 0; k < AD.size(); ++k) value.AddTerm(AD[k], {x(first[k]), z(second[k])});
  for (std::size_t k = 0; k < DA.size(); ++k) value.AddTerm(DA[k], {z(first[k]), x(second[k])});
  for (std::size_t k = 0; k < DD.size(); ++k) value.AddTerm(DD[k], {z(first[k]), z(second[k])});
  return value;
}

double MCIM::CalcuGenoValue(const ivector& codes, const dvector& A, const dvector& D,
                            const dvector& AA, const dvector& AD, const dvector& DA,
                            const dvector& DD, const std::vector<ivector>& pair_index,
                            const TripletTerms& triplets) const {
  for (int code : codes) {
    if (!SuperiorSearch::ValidCode(code))
      throw Error("Invalid genotype code! MCIM::CalcuGenoValue");
  }
  const int loci = static_cast<int>(codes.size());
  return GenoValueTerms(loci, A, D, AA, AD, DA, DD, pair_index, triplets)(codes);
}

void MCIM::CalcuParentValue(const std::vector<ivector>& patterns, const TraitColumn<dvector>& A,
                            const TraitColumn<dvector>& D, const TraitColumn<dvector>& AA,
                            const TraitColumn<dvector>& AD, const TraitColumn<dvector>& DA,
                            const TraitColumn<dvector>& DD,
                            const std::vector<std::vector<ivector>>& pair_index, dvector& out,
                            const TripletTables& triplets) const {
  RequireTraits(patterns, _trait_num);
  RequireTraits(A, _trait_num);
  RequireTraits(D, _trait_num);
  RequireTraits(AA, _trait_num);
  RequireTraits(AD, _trait_num);
  RequireTraits(DA, _trait_num);
  RequireTraits(DD, _trait_num);
  RequireTraits(pair_index, _trait_num);
  out.assign(_trait_num, 0.0);
  for (int t = 0; t < _trait_num; ++t) {
    out[t] = CalcuGenoValue(patterns[t], A[t], D[t], AA[t], AD[t], DA[t], DD[t], pair_index[t],
                            triplets.Of(t));
  }
}

// The homozygous genotype of highest (lowest) value of every trait, by the shared search: every
// line when the loci allow it; a locus whose other homozygote gives the same value is a tie.
void MCIM::SearchSuperiorLine(const std::vector<ivector>& start, const TraitColumn<dvector>& A,
                              const TraitColumn<dvector>& D, const TraitColumn<dvector>& AA,
                              const TraitColumn<dvector>& AD, const TraitColumn<dvector>& DA,
                              const TraitColumn<dvector>& DD,
                              const std::vector<std::vector<ivector>>& pair_index, dvector& values,
                              std::vector<ivector>& genotypes, bool highest,
                              const TripletTables& triplets) const {
  RequireTraits(start, _trait_num);
  RequireTraits(A, _trait_num);
  RequireTraits(D, _trait_num);
  RequireTraits(AA, _trait_num);
  RequireTraits(AD, _trait_num);
  RequireTraits(DA, _trait_num);
  RequireTraits(DD, _trait_num);
  RequireTraits(pair_index, _trait_num);
  values.assign(_trait_num, 0.0);
  genotypes.assign(start.begin(), start.begin() + _trait_num);
  for (int t = 0; t < _trait_num; ++t) {
    ivector& codes = genotypes[t];
    const SuperiorSearch::GenotypeValue value_of =
        GenoValueTerms(static_cast<int>(codes.size()), A[t], D[t], AA[t], AD[t], DA[t], DD[t],
                       pair_index[t], triplets.Of(t));
    values[t] = SuperiorSearch::BestLine(value_of, codes, highest);
  }
}

int MCIM::CmpGenoValue(int old_code, double old_value, double& new_value, bool highest) const {
  return SuperiorSearch::AcceptLine(old_code, old_value, new_value, highest);
}

void MCIM::OutputSuperior(int precision, int width) {
  _superior_text.assign(_trait_num, std::string());
  const int env_num = _env_num;
  for (int t = 0; t < _trait_num; ++t) {
    if (QtlNum(t) == 0 && EpiNum(t) == 0 && TriNum(t) == 0) continue;
    // The environment columns, where the model predicted per environment.
    const bool by_env = env_num >= 2 && static_cast<int>(_sl_plus_code_env.size()) >= env_num &&
                        static_cast<int>(_sl_plus_value_env.size()) >= env_num;
    const int envs = by_env ? env_num : 0;
    const bool with_f1 = t < static_cast<int>(_f1_value.size());

    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os.precision(precision);

    os << "_genotype_value\n";
    os << std::setw(20) << "Entry" << std::setw(width) << "G";
    for (int e = 0; e < envs; ++e) OutputLabelNum("G+GE", os, width, e + 1);
    os << "\n";
    auto value_line = [&](const char* label, const dvector& general,
                          const std::vector<dvector>& per_env) {
      os << std::setw(20) << label << std::setw(width) << Item(general, t);
      for (int e = 0; e < envs; ++e) os << std::setw(width) << Item(Item(per_env, e), t);
      os << "\n";
    };
    value_line("P1", _p1_value, _p1_value_env);
    value_line("P2", _p2_value, _p2_value_env);
    value_line("SuperiorLine(+)", _sl_plus_value, _sl_plus_value_env);
    value_line("SuperiorLine(-)", _sl_minus_value, _sl_minus_value_env);
    if (with_f1) {
      value_line("F1", _f1_value, _f1_value_env);
      value_line("SuperiorHybrid(+)", _sh_plus_value, _sh_plus_value_env);
      value_line("SuperiorHybrid(-)", _sh_minus_value, _sh_minus_value_env);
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
    const ivector& loci = Item(_pred_interval, t);
    for (std::size_t k = 0; k < loci.size(); ++k) {
      OutputInterval(os, 10, loci[k]);
      GenoClassLabel(Item(Item(_sl_plus_code, t), k), os, 10);
      GenoClassLabel(Item(Item(_sl_minus_code, t), k), os, 10);
      for (int e = 0; e < envs; ++e)
        GenoClassLabel(Item(Item(Item(_sl_plus_code_env, e), t), k), os, 10);
      for (int e = 0; e < envs; ++e)
        GenoClassLabel(Item(Item(Item(_sl_minus_code_env, e), t), k), os, 10);
      if (with_f1) {
        GenoClassLabel(Item(Item(_sh_plus_code, t), k), os, 10);
        GenoClassLabel(Item(Item(_sh_minus_code, t), k), os, 10);
        for (int e = 0; e < envs; ++e)
          GenoClassLabel(Item(Item(Item(_sh_plus_code_env, e), t), k), os, 10);
        for (int e = 0; e < envs; ++e) {
          GenoClassLabel(Item(Item(Item(_sh_minus_code_env, e), t), k), os, 10);
        }
      }
      os << "\n";
    }
    _superior_text[t] = os.str();
  }
}

int MCIM::QtlNum(int trait) const {
  assert(trait >= 0);
  if (trait >= static_cast<int>(_records.size())) return 0;
  return static_cast<int>(_records[trait].loci.qtl.size());
}

void MCIM::GenoClassLabel(int code, std::ostream& os, int width) const {
  static const char* const kLabels[] = {"QQ", "qq", "Qq", "QQ/qq", "Qq/qq", "QQ/Qq"};
  const bool named = code >= 0 && code < static_cast<int>(std::size(kLabels));
  os << std::setw(width) << (named ? kLabels[code] : "ALL");
}

void MCIM::OutputLabelNum(const std::string& label, std::ostream& os, int width, int number) const {
  os << std::setw(width) << label + std::to_string(number);
}
