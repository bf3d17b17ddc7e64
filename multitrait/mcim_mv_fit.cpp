// The effects of every trait of a trait group: one mixed model per trait with the group's QTL
// as fixed additive (and dominance) columns, its epistatic pairs as fixed two-locus columns
// and, with several environments, the interaction of every column with the environments as
// one random component whose levels are the environments of the data file in its order; then
// the trait's effect and epistasis rows and heritabilities, and the group's correlations after
// its last trait.
#include <cassert>
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"
#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/result_text.h"
#include "platform/run_status.h"
#include "population/data.h"

namespace {

// A two-locus effect: its label, which locus columns its product takes (dominance or additive
// of the first and the second locus) and its lists in the trait's record.
struct PairEffectKind {
  const char* label;
  bool first_dominance;
  bool second_dominance;
  dvector PairEffects::*effect;
  dvector PairEffects::*p_value;
  std::vector<dvector> PairEffects::*by_env;
  std::vector<dvector> PairEffects::*by_env_p;
};

const PairEffectKind kPairEffectKinds[] = {
    {"AA", false, false, &PairEffects::epi_aa, &PairEffects::epi_aa_p, &PairEffects::epi_aae,
     &PairEffects::epi_aae_p},
    {"AD", false, true, &PairEffects::epi_ad, &PairEffects::epi_ad_p, &PairEffects::epi_ade,
     &PairEffects::epi_ade_p},
    {"DA", true, false, &PairEffects::epi_da, &PairEffects::epi_da_p, &PairEffects::epi_dae,
     &PairEffects::epi_dae_p},
    {"DD", true, true, &PairEffects::epi_dd, &PairEffects::epi_dd_p, &PairEffects::epi_dde,
     &PairEffects::epi_dde_p},
};

const PairEffectKind& PairEffectKindOf(const std::string& label) {
  for (const PairEffectKind& kind : kPairEffectKinds) {
    if (label == kind.label) return kind;
  }
  throw Error("Unknown two-locus effect \"" + label + "\"! MCIM_MV::EstimateGroupEffects");
}

}  // namespace

void MCIM_MV::EstimateGroupEffects(int precision, const TraitEffectKinds& kinds,
                                   const std::function<void(int, int)>& after_trait) {
  std::ostringstream row;
  SetNumberFormat(row, precision);
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);
  const bool dom = kinds.dominance;
  const bool env = kinds.environment;
  assert(!env || _env_num > 1);
  const int qtl_kinds = dom ? 2 : 1;
  std::vector<const PairEffectKind*> pair_kinds;
  bool pair_dominance = false;
  for (const std::string& label : kinds.pair_effects) {
    pair_kinds.push_back(&PairEffectKindOf(label));
    pair_dominance = pair_dominance || pair_kinds.back()->first_dominance ||
                     pair_kinds.back()->second_dominance;
  }
  const int K = static_cast<int>(pair_kinds.size());
  const bool has_pairs = K > 0;

  SizeGroupTables();
  const int G = _trait_num;
  if (has_pairs) {
    for (TraitRecord& record : _records) record.pairs.epi_num = 0;
  }

  // The columns of a group, the same for every trait: the QTL columns ([kind][q]) and the pair
  // columns ([kind][pair]).
  std::vector<matrix> qtl_columns(qtl_kinds), pair_columns(K);
  dvector a_i, a_j, d_i, d_j;
  matrix interaction;
  dvector se_env;
  for (int g = 0; g < G; ++g) {
    const std::vector<Locus>& qtl = QtlLoci(g);
    const std::vector<LocusPair> no_pairs;
    const std::vector<LocusPair>& pairs = has_pairs ? _records[g].pairs.epi_pair : no_pairs;
    const int Q = static_cast<int>(qtl.size());
    const int P = static_cast<int>(pairs.size());
    _records[g].effects.qtl_num = Q;
    if (has_pairs) _records[g].pairs.epi_num = P;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(g));

    for (int kind = 0; kind < qtl_kinds; ++kind) {
      qtl_columns[kind].assign(Q, dvector());
      for (int q = 0; q < Q; ++q) {
        if (kind == 0) {
          CalcuPosCoeffA(qtl_columns[kind][q], g, qtl[q].interval, qtl[q].position);
        } else {
          CalcuPosCoeffD(qtl_columns[kind][q], g, qtl[q].interval, qtl[q].position);
        }
      }
    }
    for (matrix& columns : pair_columns) columns.assign(P, dvector());
    for (int z = 0; z < P; ++z) {
      const Locus& i = pairs[z][0];
      const Locus& j = pairs[z][1];
      CalcuPosCoeffA(a_i, g, i.interval, i.position);
      CalcuPosCoeffA(a_j, g, j.interval, j.position);
      if (pair_dominance) {
        CalcuPosCoeffD(d_i, g, i.interval, i.position);
        CalcuPosCoeffD(d_j, g, j.interval, j.position);
      }
      for (int e = 0; e < K; ++e) {
        MatFunc::comp_product(pair_kinds[e]->first_dominance ? d_i : a_i,
                              pair_kinds[e]->second_dominance ? d_j : a_j, pair_columns[e][z]);
      }
    }

    const int k = static_cast<int>(GroupTraitNames(g).size());
    assert(k == static_cast<int>(_y_mv[g].size()));
    _groups_mv[g].trait_num = k;
    _records_mv[g].assign(k, TraitRecord());
    ivector qtl_kept_by(Q, 0), pair_kept_by(P, 0);
    const int columns = qtl_kinds * Q + K * P;

    for (int t = 0; t < k; ++t) {
      std::unique_ptr<mixed_model> model = CreateTraitModel(g, t);
      TraitRecord& record = _records_mv[g][t];
      for (const std::vector<matrix>* blocks : {&qtl_columns, &pair_columns}) {
        for (const matrix& block : *blocks) {
          for (const dvector& column : block) {
            model->push_back_X(column);
            if (!env) continue;
            MatFunc::coeff_interaction(column, _x_env[g], interaction);
            model->push_back_U(interaction);
          }
        }
      }
      FitEffectModel(*model, env, g);
      record.effects.pop_mean = model->output_b0();

      if (Q > 0) OutputTraitEffectHead(g, t, name_width, value_width);
      QtlEffects& effects = record.effects;
      effects.qtl_a.assign(Q, 0.0);
      effects.qtl_a_p.assign(Q, 0.0);
      if (dom) {
        effects.qtl_d.assign(Q, 0.0);
        effects.qtl_d_p.assign(Q, 0.0);
      }
      if (env) {
        effects.qtl_ae.assign(Q, dvector());
        effects.qtl_ae_p.assign(Q, dvector());
        if (dom) {
          effects.qtl_de.assign(Q, dvector());
          effects.qtl_de_p.assign(Q, dvector());
        }
      }
      for (int q = 0; q < Q; ++q) {
        OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                     name_width, value_width, true);
        double se = 0.0;
        const int a_col = q;
        const int d_col = Q + q;
        model->output_b(&effects.qtl_a[q], &se, &effects.qtl_a_p[q], columns - a_col - 1);
        bool significant =
            OutputEffect(effects.qtl_a[q], se, effects.qtl_a_p[q], row, precision, value_width);
        if (dom) {
          model->output_b(&effects.qtl_d[q], &se, &effects.qtl_d_p[q], columns - d_col - 1);
          significant =
              OutputEffect(effects.qtl_d[q], se, effects.qtl_d_p[q], row, precision, value_width) ||
              significant;
        }
        if (env) {
          model->output_e(effects.qtl_ae[q], se_env, effects.qtl_ae_p[q], columns - a_col);
          // An interaction counts at the effect level in one of the environments, as in the
          // environment models of one trait and in the readers of the result file.
          significant = OutputEffectEnv(effects.qtl_ae[q], se_env, effects.qtl_ae_p[q], row,
                                        precision, value_width) ||
                        significant;
          if (dom) {
            model->output_e(effects.qtl_de[q], se_env, effects.qtl_de_p[q], columns - d_col);
            significant = OutputEffectEnv(effects.qtl_de[q], se_env, effects.qtl_de_p[q], row,
                                          precision, value_width) ||
                          significant;
          }
        }
        if (significant) {
          effects.effect_rows.push_back(row.str());
          ++qtl_kept_by[q];
        }
        effects.qtl_sig.push_back(significant ? 1 : 0);
        row.str("");
      }

      PairEffects& pair_effects = record.pairs;
      if (P > 0) pair_effects.epi_rows.insert(pair_effects.epi_rows.begin(), kinds.pair_head);
      for (const PairEffectKind* kind : pair_kinds) {
        (pair_effects.*kind->effect).assign(P, 0.0);
        (pair_effects.*kind->p_value).assign(P, 0.0);
        if (!env) continue;
        (pair_effects.*kind->by_env).assign(P, dvector());
        (pair_effects.*kind->by_env_p).assign(P, dvector());
      }
      for (int z = 0; z < P; ++z) {
        for (const Locus& locus : pairs[z]) {
          OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row,
                       name_width, value_width, true);
        }
        bool significant = false;
        for (int e = 0; e < K; ++e) {
          const int col = qtl_kinds * Q + e * P + z;
          double& effect = (pair_effects.*pair_kinds[e]->effect)[z];
          double& p = (pair_effects.*pair_kinds[e]->p_value)[z];
          double se = 0.0;
          model->output_b(&effect, &se, &p, columns - col - 1);
          significant = OutputEffect(effect, se, p, row, precision, value_width) || significant;
        }
        for (int e = 0; e < K && env; ++e) {
          const int col = qtl_kinds * Q + e * P + z;
          dvector& effect = (pair_effects.*pair_kinds[e]->by_env)[z];
          dvector& p = (pair_effects.*pair_kinds[e]->by_env_p)[z];
          model->output_e(effect, se_env, p, columns - col);
          significant =
              OutputEffectEnv(effect, se_env, p, row, precision, value_width) || significant;
        }
        if (significant) {
          pair_effects.epi_rows.push_back(row.str());
          ++pair_kept_by[z];
        }
        pair_effects.epi_sig.push_back(significant ? 1 : 0);
        row.str("");
      }
      CalcuTraitHeritability(g, t);
      if (after_trait) after_trait(g, t);
    }
    if (k > 1) CalcuTraitCorr(g);
    for (int q = 0; q < Q; ++q) {
      if (qtl_kept_by[q] == 0) _groups_mv[g].qtl_unreported.push_back(q);
    }
    for (int z = 0; z < P; ++z) {
      if (pair_kept_by[z] == 0) _groups_mv[g].pair_unreported.push_back(z);
    }
  }
}
