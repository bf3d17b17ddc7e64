// The single-locus effects of every trait of a trait group: one mixed model per trait with the
// group's QTL as fixed additive (and dominance) columns and, with several environments, their
// interactions with the environments as one random component per QTL and effect, whose levels
// are the environments of the data file in its order; then the trait's effect rows and
// heritabilities, and the group's correlations after its last trait.
#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"
#include "numerics/mixed_model.h"
#include "platform/run_status.h"
#include "population/data.h"

void MCIM_MV::EstimateGroupEffects(int precision, const TraitEffectKinds& kinds,
                                   const std::function<void(int, int)>& after_trait) {
  std::ostringstream row;
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(precision);
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);
  const bool dom = kinds.dominance;
  const bool env = kinds.environment;
  assert(!env || _env_num > 1);
  // Fixed columns A_0 ... A_(Q-1) (then D_0 ... D_(Q-1)), random components AE_0 ... AE_(Q-1)
  // (then DE_0 ... DE_(Q-1)): estimates are read back counted from the last column.
  const int effect_kinds = dom ? 2 : 1;

  SizeGroupTables();
  const int G = _trait_num;
  if (dom) {
    for (auto* table : {&_d, &_d_p, &_qd}) table->assign(G, std::vector<dvector>());
  }
  if (env) {
    for (EnvTable* table : {&_ae, &_ae_p, &_qae}) table->assign(G, {});
    if (dom) {
      for (EnvTable* table : {&_de, &_de_p, &_qde}) table->assign(G, {});
    }
  }
  dvector column;
  matrix interaction;
  dvector se_env;
  for (int g = 0; g < G; ++g) {
    const std::vector<Locus>& qtl = QtlLoci(g);
    const int Q = static_cast<int>(qtl.size());
    _records[g].effects.qtl_num = Q;
    ivector kept_by(Q, 0);
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(g));

    const int k = static_cast<int>(GroupTraitNames(g).size());
    assert(k == static_cast<int>(_y_mv[g].size()));
    _trait_num_mv[g] = k;
    for (std::vector<dvector>* scalars :
         {&_mean, &_var_p_mv, &_vg, &_vge, &_ve, &_herit_a, &_herit_d, &_herit_ae, &_herit_de,
          &_herit_i, &_herit_ie, &_herit_a_aa, &_herit_ae_aae}) {
      (*scalars)[g].assign(k, 0.0);
    }
    for (auto* table : {&_a, &_qa, &_a_p}) (*table)[g].assign(k, dvector());
    if (dom) {
      for (auto* table : {&_d, &_d_p, &_qd}) (*table)[g].assign(k, dvector());
    }
    if (env) {
      for (EnvTable* table : {&_ae, &_ae_p, &_qae}) (*table)[g].assign(k, {});
      if (dom) {
        for (EnvTable* table : {&_de, &_de_p, &_qde}) (*table)[g].assign(k, {});
      }
    }
    _effect_rows_mv[g].assign(k, std::vector<std::string>());
    _qtl_sig_mv[g].assign(k, ivector());

    for (int t = 0; t < k; ++t) {
      std::unique_ptr<mixed_model> model = CreateTraitModel(g, t);
      for (int kind = 0; kind < effect_kinds; ++kind) {
        for (int q = 0; q < Q; ++q) {
          if (kind == 0) {
            CalcuPosCoeffA(column, g, qtl[q].interval, qtl[q].position);
          } else {
            CalcuPosCoeffD(column, g, qtl[q].interval, qtl[q].position);
          }
          model->push_back_X(column);
          if (env) {
            MatFunc::coeff_interaction(column, _x_env[g], interaction);
            model->push_back_U(interaction);
          }
        }
      }
      FitEffectModel(*model, env, g);
      _mean[g][t] = model->output_b0();
      if (Q > 0) OutputTraitEffectHead(g, t, name_width, value_width);

      _a[g][t].assign(Q, 0.0);
      _a_p[g][t].assign(Q, 0.0);
      if (dom) {
        _d[g][t].assign(Q, 0.0);
        _d_p[g][t].assign(Q, 0.0);
      }
      if (env) {
        _ae[g][t].assign(Q, dvector());
        _ae_p[g][t].assign(Q, dvector());
        if (dom) {
          _de[g][t].assign(Q, dvector());
          _de_p[g][t].assign(Q, dvector());
        }
      }
      for (int q = 0; q < Q; ++q) {
        OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                     name_width, value_width, true);
        double se = 0.0;
        model->output_b(&_a[g][t][q], &se, &_a_p[g][t][q], effect_kinds * Q - q - 1);
        bool significant =
            OutputEffect(_a[g][t][q], se, _a_p[g][t][q], row, precision, value_width);
        if (dom) {
          model->output_b(&_d[g][t][q], &se, &_d_p[g][t][q], Q - q - 1);
          significant = OutputEffect(_d[g][t][q], se, _d_p[g][t][q], row, precision, value_width) ||
                        significant;
        }
        if (env) {
          model->output_e(_ae[g][t][q], se_env, _ae_p[g][t][q], effect_kinds * Q - q);
          // An interaction counts at the effect level in one of the environments, as in the
          // environment models of one trait and in the readers of the result file.
          significant =
              OutputEffectEnv(_ae[g][t][q], se_env, _ae_p[g][t][q], row, precision, value_width) ||
              significant;
          if (dom) {
            model->output_e(_de[g][t][q], se_env, _de_p[g][t][q], Q - q);
            significant = OutputEffectEnv(_de[g][t][q], se_env, _de_p[g][t][q], row, precision,
                                          value_width) ||
                          significant;
          }
        }
        if (significant) {
          _effect_rows_mv[g][t].push_back(row.str());
          ++kept_by[q];
        }
        _qtl_sig_mv[g][t].push_back(significant ? 1 : 0);
        row.str("");
      }
      CalcuTraitHeritability(g, t);
      if (after_trait) after_trait(g, t);
    }
    if (k > 1) CalcuTraitCorr(g);
    for (int q = 0; q < Q; ++q) {
      if (kept_by[q] == 0) _qtl_unreported[g].push_back(q);
    }
    // The root's effect rows of the group: those of its first trait, so that every reader of
    // the root sees whether the group has QTL.
    _records[g].effects.effect_rows = k > 0 ? _effect_rows_mv[g][0] : std::vector<std::string>();
    _records[g].effects.pop_mean = k > 0 ? _mean[g][0] : 0.0;
  }
}
