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
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      SuperiorGenotypes& superior = _records_mv[g][t].superior;
      for (dvector* values : {&superior.p1_value_env, &superior.p2_value_env,
                              &superior.sl_plus_value_env, &superior.sl_minus_value_env}) {
        values->assign(E, 0.0);
      }
      for (std::vector<ivector>* genotypes :
           {&superior.sl_plus_code_env, &superior.sl_minus_code_env}) {
        genotypes->assign(E, ivector());
      }
      superior.by_env = true;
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
  auto filter = [level](std::vector<dvector>& entries, const std::vector<dvector>& p) {
    for (std::size_t i = 0; i < entries.size() && i < p.size(); ++i) {
      for (std::size_t e = 0; e < entries[i].size() && e < p[i].size(); ++e) {
        if (p[i][e] > level) entries[i][e] = 0.0;
      }
    }
  };
  for (std::vector<TraitRecord>& group : _records_mv) {
    for (TraitRecord& record : group) {
      QtlEffects& qtl = record.effects;
      PairEffects& pairs = record.pairs;
      filter(qtl.qtl_ae, qtl.qtl_ae_p);
      filter(qtl.qtl_de, qtl.qtl_de_p);
      filter(pairs.epi_aae, pairs.epi_aae_p);
      filter(pairs.epi_ade, pairs.epi_ade_p);
      filter(pairs.epi_dae, pairs.epi_dae_p);
      filter(pairs.epi_dde, pairs.epi_dde_p);
    }
  }
}

void MCIM_MV_GE::EffectsInEnv(int env, const dvector& main, const std::vector<dvector>& interaction,
                              dvector& out) {
  assert(env >= 0);
  out = main;
  for (std::size_t i = 0; i < out.size() && i < interaction.size(); ++i) {
    if (env < static_cast<int>(interaction[i].size())) out[i] += interaction[i][env];
  }
}

void MCIM_MV_GE::AllEffectsInEnv(int env, EnvEffects& out) const {
  for (auto* table : {&out.A, &out.D, &out.AA, &out.AD, &out.DA, &out.DD}) {
    table->resize(_records_mv.size());
  }
  for (std::size_t g = 0; g < _records_mv.size(); ++g) {
    const std::size_t k = _records_mv[g].size();
    for (auto* table : {&out.A, &out.D, &out.AA, &out.AD, &out.DA, &out.DD}) {
      (*table)[g].resize(k);
    }
    for (std::size_t t = 0; t < k; ++t) {
      const QtlEffects& qtl = _records_mv[g][t].effects;
      const PairEffects& pairs = _records_mv[g][t].pairs;
      EffectsInEnv(env, qtl.qtl_a, qtl.qtl_ae, out.A[g][t]);
      EffectsInEnv(env, qtl.qtl_d, qtl.qtl_de, out.D[g][t]);
      EffectsInEnv(env, pairs.epi_aa, pairs.epi_aae, out.AA[g][t]);
      EffectsInEnv(env, pairs.epi_ad, pairs.epi_ade, out.AD[g][t]);
      EffectsInEnv(env, pairs.epi_da, pairs.epi_dae, out.DA[g][t]);
      EffectsInEnv(env, pairs.epi_dd, pairs.epi_dde, out.DD[g][t]);
    }
  }
}

MCIM_MV::GroupEffects MCIM_MV_GE::EnvEffects::Set() const {
  return [this](int g, int t) -> TraitEffects {
    static const dvector kNone;
    auto of = [g, t](const std::vector<std::vector<dvector>>& table) -> const dvector& {
      if (g >= static_cast<int>(table.size()) || t >= static_cast<int>(table[g].size())) {
        return kNone;
      }
      return table[g][t];
    };
    return {of(A), of(D), of(AA), of(AD), of(DA), of(DD)};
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
  const int envs = _env_num >= 2 ? _env_num : 0;
  for (int e = 0; e < envs; ++e) {
    AllEffectsInEnv(e, in_env);
    CalcuIndGenoValue(in_env.Set(), e);
    SortGenoValue(e);
  }
  OutputIndGeno(_settings.precision, 15);
}
