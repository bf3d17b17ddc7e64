// The environment-interaction model: the environment designs of the traits, the coefficient
// block of the scan, the estimation of A and AE, the interaction heritabilities, the
// prediction in every environment and the interaction tables shared by the environment models.
#include "mcim/mcim_ge.h"

#include <cassert>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "record/effect_kinds.h"
#include "result_text/text_format.h"
#include "scan/base_design.h"
#include "settings/analysis_settings.h"

// out[0] is the general value and out[k + 1] environment k's, each prediction squared times
// coeff_var over (E - 1) times var_p. Example: E 3, var_p 2, coeff_var 0.5 and predictions 1, -2,
// 0 give divisor 4 and out 0.625, 0.125, 0.5, 0. Environments without a prediction stay 0.
void InteractionHerit(const dvector& predictions, double coeff_var, double var_p, int env_num,
                      dvector& out) {
  out.assign(env_num + 1, 0.0);
  // !(var_p > 0.0) also rejects NaN; with fewer than two environments the divisor would be zero or
  // negative, so all values stay 0.
  if (!(var_p > 0.0) || !std::isfinite(var_p) || env_num < 2) return;
  const double divisor = (env_num - 1) * var_p;
  for (int k = 0; k < env_num && k < static_cast<int>(predictions.size()); ++k) {
    out[k + 1] = predictions[k] * predictions[k] * coeff_var / divisor;
    out[0] += out[k + 1];
  }
}

namespace {

// Sets to 0.0 every prediction of one interaction table whose P-value is above the level (or
// equal to it, unless keep_at_level). A prediction without a P-value, or with an undefined one,
// is not significant either.
void FilterInteractionRow(std::vector<dvector>& predictions, const std::vector<dvector>& p_values,
                          double level, bool keep_at_level) {
  // Example: with level 0.05 and a P-value of exactly 0.05, the prediction is kept when
  // keep_at_level is set and zeroed otherwise.
  for (std::size_t i = 0; i < predictions.size(); ++i) {
    dvector& env = predictions[i];
    for (std::size_t k = 0; k < env.size(); ++k) {
      const bool has_p = i < p_values.size() && k < p_values[i].size();
      const bool kept = has_p && (keep_at_level ? p_values[i][k] <= level : p_values[i][k] < level);
      if (!kept) env[k] = 0.0;
    }
  }
}

}  // namespace

MCIM_GE::MCIM_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_GE::MCIM_GE() = default;

MCIM_GE::~MCIM_GE() = default;

// The base import runs first; the environment designs are read after it.
void MCIM_GE::ImportData(int permutations) {
  MCIM::ImportData(permutations);
  ImportEnvDesigns("MCIM_GE::ImportData");
}

// The same call as the dominance-by-environment model but with the first flag off, so only the
// additive block by environment is built.
void MCIM_GE::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  QtlTestColumns(trait, interval, position, false, true, out);
}

// Only environments are turned on in the design; the heritability and variance texts follow the
// fit because FitEffects writes none.
void MCIM_GE::EstimateEffect(int precision) {
  EffectDesign design;
  design.environment = true;
  FitEffects(precision, design);
  OutputHeritability(precision, 15);
  OutputVarComp(precision, 15);
}

void MCIM_GE::OutputEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  OutputEffectHeadEnv("AE", head, value_width);
  std::vector<std::string>& rows = _records[trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

// CalcuVarCompGE reads herit.var_p and the effect lists the fit filled, so it runs after the other
// two steps.
void MCIM_GE::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuVarCompGE(trait);
}

void MCIM_GE::CalcuVarCompGE(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  const double var_p = _records[trait].herit.var_p;
  const int qtl_num = QtlNum(trait);
  // Only the models with dominance by environment fill DE.
  const bool with_de = !_records[trait].effects.qtl_de.empty();
  // One slot per QTL; InteractionHerit later fills each slot with E + 1 values.
  _records[trait].herit.qtl_herit_ae.assign(qtl_num, dvector());
  if (with_de) _records[trait].herit.qtl_herit_de.assign(qtl_num, dvector());
  const std::vector<dvector>& ae = _records[trait].effects.qtl_ae;
  const std::vector<dvector>& de = _records[trait].effects.qtl_de;
  for (int i = 0; i < qtl_num; ++i) {
    // A QTL without an AE prediction keeps an empty slot and adds nothing to the sum.
    if (i < static_cast<int>(ae.size())) {
      InteractionHerit(ae[i], _coeff_var_a, var_p, _env_num, _records[trait].herit.qtl_herit_ae[i]);
      _records[trait].herit.sum_herit_ae += _records[trait].herit.qtl_herit_ae[i][0];
    }
    if (with_de && i < static_cast<int>(de.size())) {
      InteractionHerit(de[i], _coeff_var_d, var_p, _env_num, _records[trait].herit.qtl_herit_de[i]);
      _records[trait].herit.sum_herit_de += _records[trait].herit.qtl_herit_de[i][0];
    }
  }

  // The epistatic pairs: AAE always, ADE, DAE and DDE with the full two-locus effects.
  const int pairs = EpiNum(trait);
  if (pairs <= 0) return;
  // sum_herit_ae_aae starts from the QTL AE total, and each pair's AAE part is added to it below.
  _records[trait].herit.sum_herit_ae_aae = _records[trait].herit.sum_herit_ae;
  const double va = _coeff_var_a;
  const double vd = _coeff_var_d;
  // The three dominance pair kinds count only when epi_ad is filled; AAE always counts.
  const bool full =
      trait < static_cast<int>(_records.size()) && !_records[trait].pairs.epi_ad.empty();
  const struct {
    const std::vector<dvector>& predictions;
    std::vector<dvector>& herit;
    double coeff_var;
    bool used;
  } terms[] = {{_records[trait].pairs.epi_aae, _records[trait].herit.epi_herit_aae, va * va, true},
               {_records[trait].pairs.epi_ade, _records[trait].herit.epi_herit_ade, vd * va, full},
               {_records[trait].pairs.epi_dae, _records[trait].herit.epi_herit_dae, vd * va, full},
               {_records[trait].pairs.epi_dde, _records[trait].herit.epi_herit_dde, vd * vd, full}};
  for (const auto& term : terms) {
    if (term.used) term.herit.assign(pairs, dvector());
  }
  for (int k = 0; k < pairs; ++k) {
    for (std::size_t kind = 0; kind < std::size(terms); ++kind) {
      const auto& term = terms[kind];
      if (!term.used || k >= static_cast<int>(term.predictions.size())) continue;
      InteractionHerit(term.predictions[k], term.coeff_var, var_p, _env_num, term.herit[k]);
      // Every pair kind adds to the interaction total; only AAE, kind 0, also adds to
      // sum_herit_ae_aae.
      _records[trait].herit.sum_herit_ie += term.herit[k][0];
      if (kind == 0) _records[trait].herit.sum_herit_ae_aae += term.herit[k][0];
    }
  }
}

// The labels match each row: q^2(a), then the AE values as InteractionHerit lays them out, the
// general value first and then one per environment.
void MCIM_GE::OutputHeritability(int precision, int width) {
  std::vector<std::string> labels = EnvHeritLabels("ae");
  labels.insert(labels.begin(), "q^2(a)");
  ComposeQtlHeritText(precision, width, labels, [this, width](std::ostream& os, int t, int i) {
    os << Cell(_records[t].herit.qtl_herit_a[i], width);
    for (double h : _records[t].herit.qtl_herit_ae[i]) os << Cell(h, width);
  });
}

// Gives, for each trait, the general effects plus environment k's interaction predictions.
// Example: a 0.4 with AE predictions 0.1 and -0.3 at k 1 gives 0.1. A trait without interaction
// lists keeps its general values. An interaction with no matching general effect, or without
// environment k, throws.
void MCIM_GE::EnvEffectTable(int k, const TraitColumn<dvector>& general,
                             const TraitColumn<std::vector<dvector>>& interaction,
                             std::vector<dvector>& out) const {
  out.resize(general.size());
  for (std::size_t t = 0; t < general.size(); ++t) out[t] = general[t];
  for (std::size_t t = 0; t < interaction.size(); ++t) {
    const std::vector<dvector>& loci = interaction[t];
    if (loci.empty()) continue;
    if (t >= out.size() || out[t].size() < loci.size()) {
      throw Error("An interaction effect has no general effect! MCIM_GE::EnvEffectTable");
    }
    for (std::size_t j = 0; j < loci.size(); ++j) {
      if (k < 0 || k >= static_cast<int>(loci[j].size())) {
        throw Error(
            "An interaction effect has no prediction for the environment! "
            "MCIM_GE::EnvEffectTable");
      }
      out[t][j] += loci[j][k];
    }
  }
}

// out is overwritten for each k, so one EnvTables can be reused across environments. Effect kinds
// the model lacks have empty lists and add nothing.
void MCIM_GE::EnvEffectTables(int k, EnvTables& out) const {
  EnvEffectTable(k, ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_a>(_records),
                 ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_ae>(_records), out.a);
  EnvEffectTable(k, ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_d>(_records),
                 ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_de>(_records), out.d);
  EnvEffectTable(k, ColumnOf<&TraitRecord::pairs, &PairEffects::epi_aa>(_records),
                 ColumnOf<&TraitRecord::pairs, &PairEffects::epi_aae>(_records), out.aa);
  EnvEffectTable(k, ColumnOf<&TraitRecord::pairs, &PairEffects::epi_ad>(_records),
                 ColumnOf<&TraitRecord::pairs, &PairEffects::epi_ade>(_records), out.ad);
  EnvEffectTable(k, ColumnOf<&TraitRecord::pairs, &PairEffects::epi_da>(_records),
                 ColumnOf<&TraitRecord::pairs, &PairEffects::epi_dae>(_records), out.da);
  EnvEffectTable(k, ColumnOf<&TraitRecord::pairs, &PairEffects::epi_dd>(_records),
                 ColumnOf<&TraitRecord::pairs, &PairEffects::epi_dde>(_records), out.dd);
  EnvEffectTable(k, ColumnOf<&TraitRecord::triplets, &TripletEffects::tri_aaa>(_records),
                 ColumnOf<&TraitRecord::triplets, &TripletEffects::tri_aaae>(_records), out.aaa);
}

// Every trait's record holds its interaction lists: nothing to add.
void MCIM_GE::PrepEffectTablesGE() {}

// Unlike a strict test, this keeps a prediction whose P-value equals the level.
void MCIM_GE::FilterEffectsGE() { FilterInteractionEffects(true); }

void MCIM_GE::FilterInteractionEffects(bool keep_at_level) {
  const double level = _settings.sl_effect;
  for (TraitRecord& record : _records) {
    ForEachEffectKind(record, [&](int, auto&, auto&, std::vector<dvector>& estimates,
                                  const std::vector<dvector>& p_values) {
      FilterInteractionRow(estimates, p_values, level, keep_at_level);
    });
  }
}

// Gives every trait one slot per environment for each prediction value (0.0) and genotype code
// list (empty), and marks the results as per environment.
void MCIM_GE::SizePredictionEnvLists() {
  for (TraitRecord& record : _records) {
    SuperiorGenotypes& s = record.superior;
    for (dvector* values :
         {&s.p1_value_env, &s.p2_value_env, &s.sl_plus_value_env, &s.sl_minus_value_env,
          &s.f1_value_env, &s.sh_plus_value_env, &s.sh_minus_value_env}) {
      values->assign(_env_num, 0.0);
    }
    for (std::vector<ivector>* codes :
         {&s.sl_plus_code_env, &s.sl_minus_code_env, &s.sh_plus_code_env, &s.sh_minus_code_env}) {
      codes->assign(_env_num, ivector());
    }
    s.by_env = true;
  }
}

// The general prediction runs first with environment index -1. Then each environment runs on
// general effects plus its filtered interaction predictions. Filtering turns non-significant
// predictions into 0.0, so they add nothing to the combined tables.
void MCIM_GE::PredictSuperior() {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  PredictLines(GeneralEffectColumns(), -1);
  SizePredictionEnvLists();
  PrepEffectTablesGE();
  FilterEffectsGE();
  EnvTables tables;
  for (int k = 0; k < _env_num; ++k) {
    EnvEffectTables(k, tables);
    PredictLines(tables.Columns(), k);
  }
  OutputSuperior(_settings.precision, 15);
}

void MCIM_GE::EstimateIndGeno() {
  IndGenoValuesByEnv();
  OutputIndGeno(_settings.precision, 15);
}

// The same order as PredictSuperior: general values with index -1, then each environment on its
// combined tables, each sorted right after it is computed.
void MCIM_GE::IndGenoValuesByEnv() {
  PrepIndGeno();
  PrepEffectTables();
  FilterEffects();
  CalcuIndGenoValue(GeneralEffectColumns(), -1);
  SortGenoValue(-1);
  PrepEffectTablesGE();
  FilterEffectsGE();
  EnvTables tables;
  for (int e = 0; e < _env_num; ++e) {
    EnvEffectTables(e, tables);
    CalcuIndGenoValue(tables.Columns(), e);
    SortGenoValue(e);
  }
}
