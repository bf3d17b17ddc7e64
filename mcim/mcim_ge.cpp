// The environment-interaction model: the environment designs of the traits, the coefficient
// block of the scan, the estimation of A and AE, the interaction heritabilities, the
// prediction in every environment and the interaction tables shared by the environment models.
#include "mcim/mcim_ge.h"

#include <cassert>
#include <cmath>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "scan/base_design.h"
#include "settings/analysis_settings.h"

void InteractionHerit(const dvector& predictions, double coeff_var, double var_p, int env_num,
                      dvector& out) {
  out.assign(env_num + 1, 0.0);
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
void FilterInteraction(std::vector<std::vector<dvector>>& predictions,
                       const std::vector<std::vector<dvector>>& p_values, double level,
                       bool keep_at_level) {
  for (std::size_t t = 0; t < predictions.size(); ++t) {
    for (std::size_t i = 0; i < predictions[t].size(); ++i) {
      dvector& env = predictions[t][i];
      for (std::size_t k = 0; k < env.size(); ++k) {
        const bool has_p =
            t < p_values.size() && i < p_values[t].size() && k < p_values[t][i].size();
        const bool kept =
            has_p && (keep_at_level ? p_values[t][i][k] <= level : p_values[t][i][k] < level);
        if (!kept) env[k] = 0.0;
      }
    }
  }
}

void CoverTraits(std::vector<std::vector<dvector>>& table, int trait_num) {
  if (table.empty()) table.assign(trait_num, std::vector<dvector>());
}

}  // namespace

MCIM_GE::MCIM_GE(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_GE::MCIM_GE() = default;

MCIM_GE::~MCIM_GE() = default;

void MCIM_GE::ImportData(int permutations) {
  MCIM::ImportData(permutations);
  ImportEnvDesigns("MCIM_GE::ImportData");
}

void MCIM_GE::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  const std::size_t env_num = env.size();
  assert(env_num >= 1);
  out.resize(env_num);
  // The additive column goes to column 0 and is multiplied into the others from the last to
  // the first, so no further column is allocated once the block has its size.
  CalcuPosCoeffA(out[0], trait, interval, position);
  for (std::size_t k = env_num; k-- > 0;) MatFunc::comp_product(out[0], env[k], out[k]);
}

void MCIM_GE::EstimateEffect(int precision) {
  EffectDesign design;
  design.environment = true;
  FitEffects(precision, design);
  OutputHeritability(precision, 15);
  OutputVarComp(precision, 15);
}

void MCIM_GE::OutputEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_effect_rows.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  OutputEffectHeadEnv("AE", head, value_width);
  std::vector<std::string>& rows = _effect_rows[trait];
  rows.insert(rows.begin(), head.str());
}

void MCIM_GE::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuVarCompGE(trait);
}

void MCIM_GE::CalcuVarCompGE(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  if (static_cast<int>(_qtl_herit_ae.size()) < _trait_num) _qtl_herit_ae.resize(_trait_num);
  const double var_p = _var_p[trait];
  const int qtl_num = QtlNum(trait);
  const bool with_de = !_qtl_de.empty();
  if (with_de && static_cast<int>(_qtl_herit_de.size()) < _trait_num) {
    _qtl_herit_de.resize(_trait_num);
  }
  _qtl_herit_ae[trait].assign(qtl_num, dvector());
  if (with_de) _qtl_herit_de[trait].assign(qtl_num, dvector());
  static const std::vector<dvector> kNone;
  auto entry =
      [trait](const std::vector<std::vector<dvector>>& table) -> const std::vector<dvector>& {
    return trait < static_cast<int>(table.size()) ? table[trait] : kNone;
  };
  const std::vector<dvector>& ae = entry(_qtl_ae);
  const std::vector<dvector>& de = entry(_qtl_de);
  for (int i = 0; i < qtl_num; ++i) {
    if (i < static_cast<int>(ae.size())) {
      InteractionHerit(ae[i], _coeff_var_a, var_p, _env_num, _qtl_herit_ae[trait][i]);
      _sum_herit_ae[trait] += _qtl_herit_ae[trait][i][0];
    }
    if (with_de && i < static_cast<int>(de.size())) {
      InteractionHerit(de[i], _coeff_var_d, var_p, _env_num, _qtl_herit_de[trait][i]);
      _sum_herit_de[trait] += _qtl_herit_de[trait][i][0];
    }
  }

  // The epistatic pairs: AAE always, ADE, DAE and DDE with the full two-locus effects.
  const int pairs = EpiNum(trait);
  if (pairs <= 0) return;
  for (auto* list : {&_epi_herit_aae, &_epi_herit_ade, &_epi_herit_dae, &_epi_herit_dde}) {
    if (static_cast<int>(list->size()) < _trait_num) list->resize(_trait_num);
  }
  if (static_cast<int>(_sum_herit_ie.size()) < _trait_num) _sum_herit_ie.resize(_trait_num, 0.0);
  if (static_cast<int>(_sum_herit_ae_aae.size()) < _trait_num) {
    _sum_herit_ae_aae.resize(_trait_num, 0.0);
  }
  _sum_herit_ae_aae[trait] = _sum_herit_ae[trait];
  const double va = _coeff_var_a;
  const double vd = _coeff_var_d;
  const bool full = trait < static_cast<int>(_epi_ad.size()) && !_epi_ad[trait].empty();
  const struct {
    const std::vector<dvector>& predictions;
    std::vector<dvector>& herit;
    double coeff_var;
    bool used;
  } terms[] = {{entry(_epi_aae), _epi_herit_aae[trait], va * va, true},
               {entry(_epi_ade), _epi_herit_ade[trait], vd * va, full},
               {entry(_epi_dae), _epi_herit_dae[trait], vd * va, full},
               {entry(_epi_dde), _epi_herit_dde[trait], vd * vd, full}};
  for (const auto& term : terms) {
    if (term.used) term.herit.assign(pairs, dvector());
  }
  for (int k = 0; k < pairs; ++k) {
    for (std::size_t kind = 0; kind < std::size(terms); ++kind) {
      const auto& term = terms[kind];
      if (!term.used || k >= static_cast<int>(term.predictions.size())) continue;
      InteractionHerit(term.predictions[k], term.coeff_var, var_p, _env_num, term.herit[k]);
      _sum_herit_ie[trait] += term.herit[k][0];
      if (kind == 0) _sum_herit_ae_aae[trait] += term.herit[k][0];
    }
  }
}

void MCIM_GE::OutputHeritability(int precision, int width) {
  std::vector<std::string> labels = EnvHeritLabels("ae");
  labels.insert(labels.begin(), "q^2(a)");
  ComposeQtlHeritText(precision, width, labels, [this, width](std::ostream& os, int t, int i) {
    os << std::setw(width) << _qtl_herit_a[t][i];
    for (double h : _qtl_herit_ae[t][i]) os << std::setw(width) << h;
  });
}

void MCIM_GE::EnvEffectTable(int k, const std::vector<dvector>& general,
                             const std::vector<std::vector<dvector>>& interaction,
                             std::vector<dvector>& out) const {
  out = general;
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

void MCIM_GE::EnvEffectTables(int k, EnvTables& out) const {
  EnvEffectTable(k, _qtl_a, _qtl_ae, out.a);
  EnvEffectTable(k, _qtl_d, _qtl_de, out.d);
  EnvEffectTable(k, _epi_aa, _epi_aae, out.aa);
  EnvEffectTable(k, _epi_ad, _epi_ade, out.ad);
  EnvEffectTable(k, _epi_da, _epi_dae, out.da);
  EnvEffectTable(k, _epi_dd, _epi_dde, out.dd);
  EnvEffectTable(k, _tri_aaa, _tri_aaae, out.aaa);
}

void MCIM_GE::PrepEffectTablesGE() {
  CoverTraits(_qtl_ae, _trait_num);
  CoverTraits(_qtl_de, _trait_num);
  CoverTraits(_epi_aae, _trait_num);
  CoverTraits(_epi_ade, _trait_num);
  CoverTraits(_epi_dae, _trait_num);
  CoverTraits(_epi_dde, _trait_num);
  CoverTraits(_tri_aaae, _trait_num);
}

void MCIM_GE::FilterEffectsGE() { FilterInteractionEffects(true); }

void MCIM_GE::FilterInteractionEffects(bool keep_at_level) {
  const double level = _settings.sl_effect;
  FilterInteraction(_qtl_ae, _qtl_ae_p, level, keep_at_level);
  FilterInteraction(_qtl_de, _qtl_de_p, level, keep_at_level);
  FilterInteraction(_epi_aae, _epi_aae_p, level, keep_at_level);
  FilterInteraction(_epi_ade, _epi_ade_p, level, keep_at_level);
  FilterInteraction(_epi_dae, _epi_dae_p, level, keep_at_level);
  FilterInteraction(_epi_dde, _epi_dde_p, level, keep_at_level);
  FilterInteraction(_tri_aaae, _tri_aaae_p, level, keep_at_level);
}

void MCIM_GE::SizePredictionEnvLists() {
  _p1_value_env.assign(_env_num, dvector());
  _p2_value_env.assign(_env_num, dvector());
  _sl_plus_value_env.assign(_env_num, dvector());
  _sl_plus_code_env.assign(_env_num, std::vector<ivector>());
  _sl_minus_value_env.assign(_env_num, dvector());
  _sl_minus_code_env.assign(_env_num, std::vector<ivector>());
}

void MCIM_GE::PredictLinesInEnv(int k, const EnvTables& e) {
  const TripletTables triplets{&e.aaa, &_pred_triplet};
  CalcuParentValue(_pred_code_p1, e.a, e.d, e.aa, e.ad, e.da, e.dd, _pred_pair, _p1_value_env[k],
                   triplets);
  CalcuParentValue(_pred_code_p2, e.a, e.d, e.aa, e.ad, e.da, e.dd, _pred_pair, _p2_value_env[k],
                   triplets);
  SearchSuperiorLine(_pred_code_p1, e.a, e.d, e.aa, e.ad, e.da, e.dd, _pred_pair,
                     _sl_plus_value_env[k], _sl_plus_code_env[k], true, triplets);
  SearchSuperiorLine(_pred_code_p1, e.a, e.d, e.aa, e.ad, e.da, e.dd, _pred_pair,
                     _sl_minus_value_env[k], _sl_minus_code_env[k], false, triplets);
}

void MCIM_GE::PredictSuperior() {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  const TripletTables triplets = OwnTriplets();
  CalcuParentValue(_pred_code_p1, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd, _pred_pair,
                   _p1_value, triplets);
  CalcuParentValue(_pred_code_p2, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd, _pred_pair,
                   _p2_value, triplets);
  SearchSuperiorLine(_pred_code_p1, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd, _pred_pair,
                     _sl_plus_value, _sl_plus_code, true, triplets);
  SearchSuperiorLine(_pred_code_p1, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd, _pred_pair,
                     _sl_minus_value, _sl_minus_code, false, triplets);
  SizePredictionEnvLists();
  PrepEffectTablesGE();
  FilterEffectsGE();
  EnvTables tables;
  for (int k = 0; k < _env_num; ++k) {
    EnvEffectTables(k, tables);
    PredictLinesInEnv(k, tables);
  }
  OutputSuperior(_settings.precision, 15);
}

void MCIM_GE::EstimateIndGeno() {
  IndGenoValuesByEnv();
  OutputIndGeno(_settings.precision, 15);
}

void MCIM_GE::IndGenoValuesByEnv() {
  PrepIndGeno();
  PrepEffectTables();
  FilterEffects();
  // The selected records of every trait, general or of one environment.
  auto selected = [this](const std::vector<std::vector<ivector>>& lists) {
    std::vector<ivector> out(_trait_num);
    for (int t = 0; t < _trait_num && t < static_cast<int>(lists.size()); ++t) {
      if (!lists[t].empty()) out[t] = lists[t][0];
    }
    return out;
  };
  CalcuIndGenoValue(_qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd, selected(_ind_records),
                    _ind_value, _ind_qtl_part, _ind_epi_part, &_tri_aaa, &_ind_tri_part);
  SortGenoValue(_ind_value, _ind_records);
  PrepEffectTablesGE();
  FilterEffectsGE();
  assert(static_cast<int>(_ind_records_env.size()) == _env_num);
  EnvTables tables;
  for (int e = 0; e < _env_num; ++e) {
    EnvEffectTables(e, tables);
    CalcuIndGenoValue(tables.a, tables.d, tables.aa, tables.ad, tables.da, tables.dd,
                      selected(_ind_records_env[e]), _ind_value_env[e], _ind_qtl_part_env[e],
                      _ind_epi_part_env[e], &tables.aaa, &_ind_tri_part_env[e]);
    SortGenoValue(_ind_value_env[e], _ind_records_env[e]);
  }
}
