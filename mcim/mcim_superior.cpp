// Superior genotype prediction from the significant QTL effects: the genotypic values of the
// two parents and the homozygous lines of highest and lowest genotypic value of every trait.
#include <algorithm>
#include <cassert>
#include <iterator>
#include <sstream>
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"
#include "numerics/superior_search.h"
#include "record/effect_kinds.h"
#include "record/superior_lines.h"
#include "record/superior_text.h"
#include "result_text/text_format.h"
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
void RequireTraits(const Table& table, int trait_num, const char* who) {
  if (static_cast<int>(table.size()) < trait_num) {
    throw Error(std::string("The effect tables do not cover every trait! ") + who);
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
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  PredictLines(GeneralEffectColumns(), -1);
  OutputSuperior(_settings.precision, 15);
}

void MCIM::PredictLines(const GeneralColumns& effects, int env) {
  PredictSuperiorLines(*this, &MCIM::CalcuParentValue, &MCIM::SearchSuperiorLine, effects, env);
}

void MCIM::PrepPredictQtl() {
  for (int t = 0; t < _trait_num; ++t) {
    SuperiorGenotypes& superior = _records[t].superior;
    superior = SuperiorGenotypes();
    const int n = QtlNum(t);
    for (int k = 0; k < n; ++k) {
      superior.pred_interval.push_back(_records[t].loci.qtl[k].interval);
      superior.pred_position.push_back(_records[t].loci.qtl[k].position);
    }
    superior.pred_code_p1.assign(n, 0);
    superior.pred_code_p2.assign(n, 1);
    superior.pred_code_f1.assign(n, 2);
  }
}

// Every trait's record holds its prediction loci and effect lists: nothing to add.
void MCIM::PrepEffectTables() {}

void MCIM::FilterEffects() { FilterGeneralEffects(true); }

void MCIM::FilterGeneralEffects(bool keep_at_level) {
  const double level = _settings.sl_effect;
  for (TraitRecord& record : _records) {
    ForEachEffectKind(record, [&](int, dvector& estimates, const dvector& p_values, auto&, auto&) {
      FilterTableRow(estimates, p_values, level, keep_at_level);
    });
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

SuperiorSearch::GenotypeValue MCIM::TraitValueTerms(int trait, int loci,
                                                    const GeneralColumns& effects) const {
  const TripletTerms triplets{&TraitEntry(effects.AAA, trait),
                              &_records[trait].superior.pred_triplet};
  return GenoValueTerms(loci, effects.A[trait], effects.D[trait], effects.AA[trait],
                        effects.AD[trait], effects.DA[trait], effects.DD[trait],
                        _records[trait].superior.pred_pair, triplets);
}

void MCIM::CalcuParentValue(const PredictionField<ivector>& genotype, const GeneralColumns& effects,
                            const PredictionField<double>& value, int env) {
  // The value of the fixed genotype, which stays as it is.
  SearchGenotype(
      genotype, effects, value, genotype, env,
      [](const SuperiorSearch::GenotypeValue& value_of, ivector& codes) {
        for (int code : codes) {
          if (!SuperiorSearch::ValidCode(code))
            throw Error("Invalid genotype code! MCIM::CalcuGenoValue");
        }
        return value_of(codes);
      },
      "MCIM::PredictSuperior");
}

// The homozygous genotype of highest (lowest) value of every trait, by the shared search: every
// line when the loci allow it; a locus whose other homozygote gives the same value is a tie.
void MCIM::SearchSuperiorLine(const PredictionField<ivector>& start, const GeneralColumns& effects,
                              const PredictionField<double>& value,
                              const PredictionField<ivector>& genotype, int env, bool highest) {
  SearchGenotype(
      start, effects, value, genotype, env,
      [highest](const SuperiorSearch::GenotypeValue& value_of, ivector& codes) {
        return SuperiorSearch::BestLine(value_of, codes, highest);
      },
      "MCIM::PredictSuperior");
}

void MCIM::SearchGenotype(
    const PredictionField<ivector>& start, const GeneralColumns& effects,
    const PredictionField<double>& value, const PredictionField<ivector>& genotype, int env,
    const std::function<double(const SuperiorSearch::GenotypeValue&, ivector&)>& search,
    const char* who) {
  RequireTraits(_records, _trait_num, who);
  for (const TraitColumn<dvector>* column :
       {&effects.A, &effects.D, &effects.AA, &effects.AD, &effects.DA, &effects.DD}) {
    RequireTraits(*column, _trait_num, who);
  }
  for (int t = 0; t < _trait_num; ++t) {
    SuperiorGenotypes& superior = _records[t].superior;
    if (env >= 0 &&
        ((value.by_env != nullptr && static_cast<int>((superior.*value.by_env).size()) <= env) ||
         (genotype.by_env != nullptr &&
          static_cast<int>((superior.*genotype.by_env).size()) <= env) ||
         (start.by_env != nullptr && static_cast<int>((superior.*start.by_env).size()) <= env))) {
      throw Error("A prediction list does not cover every environment! " + std::string(who));
    }
    // The start is copied first: the genotype may be the start itself.
    ivector codes = EnvSlot(superior, start, env);
    const double found = search(TraitValueTerms(t, static_cast<int>(codes.size()), effects), codes);
    EnvSlot(superior, genotype, env) = std::move(codes);
    EnvSlot(superior, value, env) = found;
  }
}

int MCIM::CmpGenoValue(int old_code, double old_value, double& new_value, bool highest) const {
  return SuperiorSearch::AcceptLine(old_code, old_value, new_value, highest);
}

void MCIM::OutputSuperior(int precision, int width) {
  for (TraitRecord& record : _records) record.texts.superior_text.clear();
  SuperiorLayout layout;
  layout.precision = precision;
  layout.width = width;
  layout.interval_label = [this](std::ostream& os, int cell, int interval) {
    OutputInterval(os, cell, interval);
  };
  layout.who = "MCIM::OutputSuperior";
  for (int t = 0; t < _trait_num; ++t) {
    if (QtlNum(t) == 0 && EpiNum(t) == 0 && TriNum(t) == 0) continue;
    const SuperiorGenotypes& superior = Item(_records, t).superior;
    // The environment columns, where the model predicted per environment.
    layout.envs = _env_num >= 2 && superior.by_env ? _env_num : 0;
    layout.with_hybrids = superior.with_hybrids;
    _records[t].texts.superior_text = SuperiorText(superior, layout);
  }
}

int MCIM::QtlNum(int trait) const {
  assert(trait >= 0);
  if (trait >= static_cast<int>(_records.size())) return 0;
  return static_cast<int>(_records[trait].loci.qtl.size());
}

void MCIM::GenoClassLabel(int code, std::ostream& os, int width) const {
  os << Cell(GenoClassName(code), width);
}

void MCIM::OutputLabelNum(const std::string& label, std::ostream& os, int width, int number) const {
  os << Cell(label + std::to_string(number), width);
}
