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
    _groups_mv[g].trait_num = k;
    _records_mv[g].assign(k, TraitRecord());

    for (int t = 0; t < k; ++t) {
      std::unique_ptr<mixed_model> model = CreateTraitModel(g, t);
      TraitRecord& record = _records_mv[g][t];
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
      record.effects.pop_mean = model->output_b0();
      if (Q > 0) OutputTraitEffectHead(g, t, name_width, value_width);

      record.effects.qtl_a.assign(Q, 0.0);
      record.effects.qtl_a_p.assign(Q, 0.0);
      if (dom) {
        record.effects.qtl_d.assign(Q, 0.0);
        record.effects.qtl_d_p.assign(Q, 0.0);
      }
      if (env) {
        record.effects.qtl_ae.assign(Q, dvector());
        record.effects.qtl_ae_p.assign(Q, dvector());
        if (dom) {
          record.effects.qtl_de.assign(Q, dvector());
          record.effects.qtl_de_p.assign(Q, dvector());
        }
      }
      for (int q = 0; q < Q; ++q) {
        OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                     name_width, value_width, true);
        double se = 0.0;
        model->output_b(&record.effects.qtl_a[q], &se, &record.effects.qtl_a_p[q],
                        effect_kinds * Q - q - 1);
        bool significant = OutputEffect(record.effects.qtl_a[q], se, record.effects.qtl_a_p[q], row,
                                        precision, value_width);
        if (dom) {
          model->output_b(&record.effects.qtl_d[q], &se, &record.effects.qtl_d_p[q], Q - q - 1);
          significant = OutputEffect(record.effects.qtl_d[q], se, record.effects.qtl_d_p[q], row,
                                     precision, value_width) ||
                        significant;
        }
        if (env) {
          model->output_e(record.effects.qtl_ae[q], se_env, record.effects.qtl_ae_p[q],
                          effect_kinds * Q - q);
          // An interaction counts at the effect level in one of the environments, as in the
          // environment models of one trait and in the readers of the result file.
          significant = OutputEffectEnv(record.effects.qtl_ae[q], se_env,
                                        record.effects.qtl_ae_p[q], row, precision, value_width) ||
                        significant;
          if (dom) {
            model->output_e(record.effects.qtl_de[q], se_env, record.effects.qtl_de_p[q], Q - q);
            significant =
                OutputEffectEnv(record.effects.qtl_de[q], se_env, record.effects.qtl_de_p[q], row,
                                precision, value_width) ||
                significant;
          }
        }
        if (significant) {
          record.effects.effect_rows.push_back(row.str());
          ++kept_by[q];
        }
        record.effects.qtl_sig.push_back(significant ? 1 : 0);
        row.str("");
      }
      CalcuTraitHeritability(g, t);
      if (after_trait) after_trait(g, t);
    }
    if (k > 1) CalcuTraitCorr(g);
    for (int q = 0; q < Q; ++q) {
      if (kept_by[q] == 0) _groups_mv[g].qtl_unreported.push_back(q);
    }
  }
}
