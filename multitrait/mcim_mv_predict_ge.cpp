// Prediction and individual genotypic values of trait groups in several environments: the
// general prediction from the main effects, then in every environment the prediction from the
// main effects plus that environment's QTL-by-environment effects.
#include <cassert>

#include "multitrait/mcim_mv_d_ge.h"
#include "multitrait/mcim_mv_ge.h"
#include "record/effect_kinds.h"

// An empty function means no hybrid stage: lines only.
void MCIM_MV_GE::PredictSuperior() { PredictByEnvironment({}); }

// The dominance model adds hybrids to both the general stage and every environment stage.
void MCIM_MV_D_GE::PredictSuperior() {
  PredictByEnvironment(
      [this](const GroupEffects& effects, int env) { PredictHybrids(effects, env); });
}

// The order matters. Main effects are prepared and filtered, and the general prediction (env -1)
// is made. The per-environment tables are then reset, and the interaction effects are filtered
// before they are added into each environment.
void MCIM_MV_GE::PredictByEnvironment(
    const std::function<void(const GroupEffects&, int)>& hybrids) {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  const GroupEffects main = MainEffects();
  PredictLines(main, -1);
  if (hybrids) hybrids(main, -1);

  const int E = _env_num;
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      SuperiorGenotypes& superior = _records_mv[g][t].superior;
      // assign replaces any earlier content with E zeros or E empty genotypes, giving every
      // environment index from 0 to E-1 a slot.
      for (dvector* values : {&superior.p1_value_env, &superior.p2_value_env,
                              &superior.sl_plus_value_env, &superior.sl_minus_value_env}) {
        values->assign(E, 0.0);
      }
      for (std::vector<ivector>* genotypes :
           {&superior.sl_plus_code_env, &superior.sl_minus_code_env}) {
        genotypes->assign(E, ivector());
      }
      superior.by_env = true;
      // Hybrid tables are reset only when there is a hybrid stage to fill them.
      if (hybrids) {
        for (dvector* values :
             {&superior.f1_value_env, &superior.sh_plus_value_env, &superior.sh_minus_value_env}) {
          values->assign(E, 0.0);
        }
        for (std::vector<ivector>* genotypes :
             {&superior.sh_plus_code_env, &superior.sh_minus_code_env}) {
          genotypes->assign(E, ivector());
        }
      }
    }
  }
  PrepEffectTablesGE();
  FilterEffectsGE();
  EnvEffects in_env;
  // in_env is reused. AllEffectsInEnv overwrites it for each environment, and the function from
  // Set reads it through a pointer, so it is used before the next overwrite.
  for (int e = 0; e < E; ++e) {
    AllEffectsInEnv(e, in_env);
    const GroupEffects effects = in_env.Set();
    PredictLines(effects, e);
    if (hybrids) hybrids(effects, e);
  }
  OutputSuperior(_settings.precision, 15);
}

// Every record holds every interaction list (empty where the model does not estimate the kind).
void MCIM_MV_GE::PrepEffectTablesGE() {}

// An interaction effect counts in an environment when its P-value there is at most the level.
void MCIM_MV_GE::FilterEffectsGE() {
  const double level = _settings.sl_effect;
  // An entry is zeroed only when its P-value exceeds the level, so p equal to the level is kept.
  // With a level of 0.05, p = 0.05 stays and p = 0.051 becomes 0. The two size bounds leave
  // entries beyond the shorter table unchanged.
  auto filter = [level](std::vector<dvector>& entries, const std::vector<dvector>& p) {
    for (std::size_t i = 0; i < entries.size() && i < p.size(); ++i) {
      for (std::size_t e = 0; e < entries[i].size() && e < p[i].size(); ++e) {
        if (p[i][e] > level) entries[i][e] = 0.0;
      }
    }
  };
  for (std::vector<TraitRecord>& group : _records_mv) {
    for (TraitRecord& record : group) {
      ForEachEffectKind(record, [&filter](int, auto&, auto&, std::vector<dvector>& entries,
                                          const std::vector<dvector>& p) { filter(entries, p); });
    }
  }
}

void MCIM_MV_GE::EffectsInEnv(int env, const dvector& main, const std::vector<dvector>& interaction,
                              dvector& out) {
  assert(env >= 0);
  AddInteractionInEnv(env, main, interaction, out);
}

// The six kinds of the trait-group models (no triplets).
void MCIM_MV_GE::AllEffectsInEnv(int env, EnvEffects& out) const {
  // The table order matches the kind index that ForEachEffectKind passes, and kinds past the sixth
  // are ignored.
  std::vector<std::vector<dvector>>* const tables[] = {&out.A,  &out.D,  &out.AA,
                                                       &out.AD, &out.DA, &out.DD};
  for (auto* table : tables) table->resize(_records_mv.size());
  for (std::size_t g = 0; g < _records_mv.size(); ++g) {
    const std::size_t k = _records_mv[g].size();
    for (auto* table : tables) (*table)[g].resize(k);
    for (std::size_t t = 0; t < k; ++t) {
      ForEachEffectKind(_records_mv[g][t], [&](int kind, const dvector& main, auto&,
                                               const std::vector<dvector>& interaction, auto&) {
        if (kind < static_cast<int>(std::size(tables))) {
          EffectsInEnv(env, main, interaction, (*tables[kind])[g][t]);
        }
      });
    }
  }
}

MCIM_MV::GroupEffects MCIM_MV_GE::EnvEffects::Set() const {
  // The function captures this, so the EnvEffects must outlive it. An out-of-range group or trait
  // yields an empty vector, and the last field is always empty.
  return [this](int g, int t) -> TraitEffects {
    static const dvector kNone;
    auto of = [g, t](const std::vector<std::vector<dvector>>& table) -> const dvector& {
      if (g >= static_cast<int>(table.size()) || t >= static_cast<int>(table[g].size())) {
        return kNone;
      }
      return table[g][t];
    };
    return {of(A), of(D), of(AA), of(AD), of(DA), of(DD), kNone};
  };
}

void MCIM_MV_GE::EstimateIndGeno() {
  PrepIndGeno();
  PrepEffectTables();
  FilterEffects();
  CalcuIndGenoValue(MainEffects(), -1);
  SortGenoValue(-1);
  PrepEffectTablesGE();
  FilterEffectsGE();
  EnvEffects in_env;
  // With fewer than two environments there is no per-environment pass. For example, _env_num = 1
  // gives envs = 0, and only the general values are listed.
  const int envs = _env_num >= 2 ? _env_num : 0;
  for (int e = 0; e < envs; ++e) {
    AllEffectsInEnv(e, in_env);
    CalcuIndGenoValue(in_env.Set(), e);
    SortGenoValue(e);
  }
  OutputIndGeno(_settings.precision, 15);
}
