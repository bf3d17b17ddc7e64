// Prediction and individual genotypic values of trait groups in several environments: the
// general prediction from the main effects, then in every environment the prediction from the
// main effects plus that environment's QTL-by-environment effects.
#include <cassert>

#include "multitrait/mcim_mv_d_ge.h"
#include "multitrait/mcim_mv_ge.h"

void MCIM_MV_GE::PredictSuperior() { PredictByEnvironment({}); }

void MCIM_MV_D_GE::PredictSuperior() {
  PredictByEnvironment(
      [this](const GroupEffects& effects, int env) { PredictHybrids(effects, env); });
}

void MCIM_MV_GE::PredictByEnvironment(
    const std::function<void(const GroupEffects&, int)>& hybrids) {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  const GroupEffects main = MainEffects();
  PredictLines(main, -1);
  if (hybrids) hybrids(main, -1);

  const int E = _env_num;
  for (auto* table :
       {&_p1_value_env_mv, &_p2_value_env_mv, &_sl_high_value_env, &_sl_low_value_env}) {
    table->assign(E, std::vector<dvector>());
  }
  for (auto* table : {&_sl_high_geno_env, &_sl_low_geno_env}) {
    table->assign(E, std::vector<std::vector<ivector>>());
  }
  if (hybrids) {
    for (auto* table : {&_f1_value_env_mv, &_sh_high_value_env, &_sh_low_value_env}) {
      table->assign(E, std::vector<dvector>());
    }
    for (auto* table : {&_sh_high_geno_env, &_sh_low_geno_env}) {
      table->assign(E, std::vector<std::vector<ivector>>());
    }
  }
  PrepEffectTablesGE();
  FilterEffectsGE();
  EnvEffects in_env;
  for (int e = 0; e < E; ++e) {
    AllEffectsInEnv(e, in_env);
    const GroupEffects effects = in_env.Set();
    PredictLines(effects, e);
    if (hybrids) hybrids(effects, e);
  }
  OutputSuperior(_settings.precision, 15);
}

void MCIM_MV_GE::PrepEffectTablesGE() {
  for (EnvTable* table : {&_ae, &_de, &_aae, &_ade, &_dae, &_dde}) {
    if (!table->empty()) continue;
    table->resize(_trait_num);
    for (int g = 0; g < _trait_num; ++g) (*table)[g].resize(_trait_num_mv[g]);
  }
}

// An interaction effect counts in an environment when its P-value there is at most the level.
void MCIM_MV_GE::FilterEffectsGE() {
  const double level = _settings.sl_effect;
  const std::pair<EnvTable*, const EnvTable*> tables[] = {{&_ae, &_ae_p},   {&_de, &_de_p},
                                                          {&_aae, &_aae_p}, {&_ade, &_ade_p},
                                                          {&_dae, &_dae_p}, {&_dde, &_dde_p}};
  for (const auto& [effects, p_values] : tables) {
    for (std::size_t g = 0; g < effects->size() && g < p_values->size(); ++g) {
      for (std::size_t t = 0; t < (*effects)[g].size() && t < (*p_values)[g].size(); ++t) {
        std::vector<dvector>& entries = (*effects)[g][t];
        const std::vector<dvector>& p = (*p_values)[g][t];
        for (std::size_t i = 0; i < entries.size() && i < p.size(); ++i) {
          for (std::size_t e = 0; e < entries[i].size() && e < p[i].size(); ++e) {
            if (p[i][e] > level) entries[i][e] = 0.0;
          }
        }
      }
    }
  }
}

void MCIM_MV_GE::EffectsInEnv(int env, const std::vector<std::vector<dvector>>& main,
                              const EnvTable& interaction,
                              std::vector<std::vector<dvector>>& out) const {
  assert(env >= 0);
  out = main;
  for (std::size_t g = 0; g < out.size() && g < interaction.size(); ++g) {
    for (std::size_t t = 0; t < out[g].size() && t < interaction[g].size(); ++t) {
      dvector& effects = out[g][t];
      const std::vector<dvector>& by_env = interaction[g][t];
      for (std::size_t i = 0; i < effects.size() && i < by_env.size(); ++i) {
        if (env < static_cast<int>(by_env[i].size())) effects[i] += by_env[i][env];
      }
    }
  }
}

void MCIM_MV_GE::AllEffectsInEnv(int env, EnvEffects& out) const {
  EffectsInEnv(env, _a, _ae, out.A);
  EffectsInEnv(env, _d, _de, out.D);
  EffectsInEnv(env, _aa, _aae, out.AA);
  EffectsInEnv(env, _ad, _ade, out.AD);
  EffectsInEnv(env, _da, _dae, out.DA);
  EffectsInEnv(env, _dd, _dde, out.DD);
}

void MCIM_MV_GE::EstimateIndGeno() {
  PrepIndGeno();
  PrepEffectTables();
  FilterEffects();
  CalcuIndGenoValue(MainEffects(), _ind_records_mv, _ind_value_mv, _ind_qtl_part_mv,
                    _ind_pair_part);
  SortGenoValue(_ind_value_mv, _ind_records_mv);
  PrepEffectTablesGE();
  FilterEffectsGE();
  EnvEffects in_env;
  for (int e = 0; e < static_cast<int>(_ind_records_env_mv.size()); ++e) {
    AllEffectsInEnv(e, in_env);
    CalcuIndGenoValue(in_env.Set(), _ind_records_env_mv[e], _ind_value_env_mv[e],
                      _ind_qtl_part_env_mv[e], _ind_pair_part_env[e]);
    SortGenoValue(_ind_value_env_mv[e], _ind_records_env_mv[e]);
  }
  OutputIndGeno(_settings.precision, 15);
}
