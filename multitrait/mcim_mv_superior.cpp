// Superior genotypes of every trait of a trait group: the genotypic values of the parents and
// of the best and worst homozygous lines over the group's QTL under the trait's significant
// effects.
#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"
#include "numerics/error.h"
#include "record/effect_kinds.h"
#include "record/superior_lines.h"
#include "record/superior_text.h"

namespace {

// Sets every effect whose P-value lies above the level to 0; one at the level keeps its value.
void FilterEffectList(dvector& effects, const dvector& p_values, double level) {
  for (std::size_t q = 0; q < effects.size() && q < p_values.size(); ++q) {
    if (p_values[q] > level) effects[q] = 0.0;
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

// The genotypic value of the genotypes of trait t of group g, of `loci` codes, under the
// effects: the terms of the two-parent models over the group's loci and pairs.
SuperiorSearch::GenotypeValue ValueTerms(int loci, const MCIM_MV::GroupEffects& effects,
                                         const std::vector<ivector>& pairs, int g, int t) {
  const MCIM_MV::TraitEffects e = effects(g, t);
  return MCIM::GenoValueTerms(loci, e.A, e.D, e.AA, e.AD, e.DA, e.DD, pairs);
}

// G of a genotype of trait t of group g under the effects.
double GenotypicValue(const ivector& codes, const MCIM_MV::GroupEffects& effects,
                      const std::vector<ivector>& pairs, int g, int t) {
  for (int code : codes) {
    if (!SuperiorSearch::ValidCode(code))
      throw Error("Invalid genotype code! MCIM::CalcuGenoValue");
  }
  return ValueTerms(static_cast<int>(codes.size()), effects, pairs, g, t)(codes);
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
  PredictSuperiorLines(*this, &MCIM_MV::CalcuParentValue, &MCIM_MV::SearchSuperiorLine, effects,
                       env);
}

void MCIM_MV::PrepPredictQtl() {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    const int Q = QtlNum(g);
    ivector loci;
    for (const Locus& qtl : QtlLoci(g)) loci.push_back(qtl.interval);
    for (int t = 0; t < k; ++t) {
      SuperiorGenotypes& superior = _records_mv[g][t].superior;
      superior.pred_interval = loci;
      superior.pred_code_p1.assign(Q, 0);
      superior.pred_code_p2.assign(Q, 1);
      superior.pred_code_f1.assign(Q, 2);
    }
  }
}

// Every record holds every effect list (empty where the model does not estimate the kind).
void MCIM_MV::PrepEffectTables() {}

void MCIM_MV::FilterEffects() {
  const double level = _settings.sl_effect;
  for (std::vector<TraitRecord>& group : _records_mv) {
    for (TraitRecord& record : group) {
      ForEachEffectKind(record, [level](int, dvector& effects, const dvector& p_values, auto&,
                                        auto&) { FilterEffectList(effects, p_values, level); });
    }
  }
}

void MCIM_MV::CalcuParentValue(const PredictionField<ivector>& genotype,
                               const GroupEffects& effects, const PredictionField<double>& value,
                               int env) {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      SuperiorGenotypes& superior = _records_mv[g][t].superior;
      EnvSlot(superior, value, env) =
          GenotypicValue(EnvSlot(superior, genotype, env), effects, superior.pred_pair, g, t);
    }
  }
}

void MCIM_MV::SearchSuperiorLine(const PredictionField<ivector>& start, const GroupEffects& effects,
                                 const PredictionField<double>& value,
                                 const PredictionField<ivector>& genotype, int env, bool highest) {
  SearchGenotype(start, effects, value, genotype, env,
                 [highest](const SuperiorSearch::GenotypeValue& value_of, ivector& codes) {
                   return SuperiorSearch::BestLine(value_of, codes, highest);
                 });
}

void MCIM_MV::SearchGenotype(
    const PredictionField<ivector>& start, const GroupEffects& effects,
    const PredictionField<double>& value, const PredictionField<ivector>& genotype, int env,
    const std::function<double(const SuperiorSearch::GenotypeValue&, ivector&)>& search) {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      SuperiorGenotypes& superior = _records_mv[g][t].superior;
      ivector& codes = EnvSlot(superior, genotype, env);
      codes = EnvSlot(superior, start, env);
      EnvSlot(superior, value, env) = search(
          ValueTerms(static_cast<int>(codes.size()), effects, superior.pred_pair, g, t), codes);
    }
  }
}

void MCIM_MV::OutputSuperior(int precision, int width) {
  SuperiorLayout layout;
  layout.precision = precision;
  layout.width = width;
  layout.with_hybrids = _with_hybrids;
  layout.interval_label = [this](std::ostream& os, int cell, int interval) {
    OutputInterval(os, cell, interval);
  };
  layout.who = "MCIM_MV::OutputSuperior";
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.superior_text.clear();
    if (QtlNum(g) == 0 && EpiNum(g) == 0) continue;
    for (int t = 0; t < k; ++t) {
      const SuperiorGenotypes& superior = At(At(_records_mv, g), t).superior;
      if (superior.pred_code_p1.size() > superior.pred_interval.size()) {
        throw Error(
            "A prediction list does not cover every trait or locus! MCIM_MV::OutputSuperior");
      }
      // The environment columns, where the model predicted per environment.
      layout.envs = _env_num >= 2 && superior.by_env ? _env_num : 0;
      _records_mv[g][t].texts.superior_text = SuperiorText(superior, layout);
    }
  }
}
