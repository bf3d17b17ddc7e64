// The fit of the epistasis-by-environment models of trait groups: one mixed model per trait of
// a group with the group's QTL as fixed additive (and dominance) columns and its epistatic pairs
// as fixed two-locus columns (AA, or AA, AD, DA and DD), each column followed by its interaction
// with the environments as one random component whose levels are the environments of the data
// file in its order; then the trait's effect and epistasis rows and heritabilities, and the
// group's correlations after its last trait.
#include <cassert>
#include <sstream>
#include <string>

#include "multitrait/mcim_mv_i_ge.h"
#include "numerics/mixed_model.h"
#include "numerics/result_text.h"
#include "platform/run_status.h"
#include "population/data.h"

// The fixed columns after the trait model's own are A_0 ... A_(Q-1), then D_0 ... D_(Q-1), then
// for every pair kind its columns of pairs 0 ... P-1; the random components after the trait
// model's own are the interactions of these columns in the same order. Column c of n
// (0-based) is read back at n - c - 1 fixed columns and n - c random components from the last.
void MCIM_MV_I_GE::EstimatePairEffectsByEnv(int precision, bool dominance, bool full_epistasis,
                                            const std::function<void(int, int)>& after_trait) {
  std::ostringstream row;
  SetNumberFormat(row, precision);
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);
  const std::vector<PairKind> kinds = PairKinds(full_epistasis);
  const int pair_kinds = static_cast<int>(kinds.size());
  const int qtl_kinds = dominance ? 2 : 1;

  SizeGroupTables();
  const int G = _trait_num;
  for (TraitRecord& record : _records) record.pairs.epi_num = 0;

  // The QTL columns of a group ([kind][q]) and its pair columns ([kind][pair]).
  std::vector<matrix> qtl_columns(qtl_kinds), pair_columns(pair_kinds);
  dvector a_i, a_j, d_i, d_j;
  matrix interaction;
  dvector se_env;
  for (int g = 0; g < G; ++g) {
    const std::vector<Locus>& qtl = QtlLoci(g);
    const std::vector<LocusPair>& pairs = _records[g].pairs.epi_pair;
    const int Q = static_cast<int>(qtl.size());
    const int P = static_cast<int>(pairs.size());
    _records[g].effects.qtl_num = Q;
    _records[g].pairs.epi_num = P;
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
      MatFunc::comp_product(a_i, a_j, pair_columns[0][z]);
      if (!full_epistasis) continue;
      CalcuPosCoeffD(d_i, g, i.interval, i.position);
      CalcuPosCoeffD(d_j, g, j.interval, j.position);
      MatFunc::comp_product(a_i, d_j, pair_columns[1][z]);
      MatFunc::comp_product(d_i, a_j, pair_columns[2][z]);
      MatFunc::comp_product(d_i, d_j, pair_columns[3][z]);
    }

    const int k = static_cast<int>(GroupTraitNames(g).size());
    assert(k == static_cast<int>(_y_mv[g].size()));
    _groups_mv[g].trait_num = k;
    _records_mv[g].assign(k, TraitRecord());
    ivector qtl_kept_by(Q, 0), pair_kept_by(P, 0);
    const int columns = qtl_kinds * Q + pair_kinds * P;

    for (int t = 0; t < k; ++t) {
      std::unique_ptr<mixed_model> model = CreateTraitModel(g, t);
      TraitRecord& record = _records_mv[g][t];
      for (const std::vector<matrix>* blocks : {&qtl_columns, &pair_columns}) {
        for (const matrix& block : *blocks) {
          for (const dvector& column : block) {
            model->push_back_X(column);
            MatFunc::coeff_interaction(column, _x_env[g], interaction);
            model->push_back_U(interaction);
          }
        }
      }
      FitEffectModel(*model, true, g);
      record.effects.pop_mean = model->output_b0();

      if (Q > 0) OutputTraitEffectHead(g, t, name_width, value_width);
      record.effects.qtl_a.assign(Q, 0.0);
      record.effects.qtl_a_p.assign(Q, 0.0);
      record.effects.qtl_ae.assign(Q, dvector());
      record.effects.qtl_ae_p.assign(Q, dvector());
      if (dominance) {
        record.effects.qtl_d.assign(Q, 0.0);
        record.effects.qtl_d_p.assign(Q, 0.0);
        record.effects.qtl_de.assign(Q, dvector());
        record.effects.qtl_de_p.assign(Q, dvector());
      }
      for (int q = 0; q < Q; ++q) {
        OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                     name_width, value_width, true);
        double se = 0.0;
        const int a_col = q;
        const int d_col = Q + q;
        model->output_b(&record.effects.qtl_a[q], &se, &record.effects.qtl_a_p[q],
                        columns - a_col - 1);
        bool significant = OutputEffect(record.effects.qtl_a[q], se, record.effects.qtl_a_p[q], row,
                                        precision, value_width);
        if (dominance) {
          model->output_b(&record.effects.qtl_d[q], &se, &record.effects.qtl_d_p[q],
                          columns - d_col - 1);
          significant = OutputEffect(record.effects.qtl_d[q], se, record.effects.qtl_d_p[q], row,
                                     precision, value_width) ||
                        significant;
        }
        model->output_e(record.effects.qtl_ae[q], se_env, record.effects.qtl_ae_p[q],
                        columns - a_col);
        significant = OutputEffectEnv(record.effects.qtl_ae[q], se_env, record.effects.qtl_ae_p[q],
                                      row, precision, value_width) ||
                      significant;
        if (dominance) {
          model->output_e(record.effects.qtl_de[q], se_env, record.effects.qtl_de_p[q],
                          columns - d_col);
          significant = OutputEffectEnv(record.effects.qtl_de[q], se_env,
                                        record.effects.qtl_de_p[q], row, precision, value_width) ||
                        significant;
        }
        if (significant) {
          record.effects.effect_rows.push_back(row.str());
          ++qtl_kept_by[q];
        }
        record.effects.qtl_sig.push_back(significant ? 1 : 0);
        row.str("");
      }

      if (P > 0) InsertEpiHeadByEnv(g, t, name_width, value_width, full_epistasis);
      PairEffects& pair_effects = record.pairs;
      for (const PairKind& kind : kinds) {
        (pair_effects.*kind.effect).assign(P, 0.0);
        (pair_effects.*kind.p_value).assign(P, 0.0);
        (pair_effects.*kind.by_env).assign(P, dvector());
        (pair_effects.*kind.by_env_p).assign(P, dvector());
      }
      for (int z = 0; z < P; ++z) {
        for (const Locus& locus : pairs[z]) {
          OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row,
                       name_width, value_width, true);
        }
        bool significant = false;
        for (int kind = 0; kind < pair_kinds; ++kind) {
          const int col = qtl_kinds * Q + kind * P + z;
          double& effect = (pair_effects.*kinds[kind].effect)[z];
          double& p = (pair_effects.*kinds[kind].p_value)[z];
          double se = 0.0;
          model->output_b(&effect, &se, &p, columns - col - 1);
          significant = OutputEffect(effect, se, p, row, precision, value_width) || significant;
        }
        for (int kind = 0; kind < pair_kinds; ++kind) {
          const int col = qtl_kinds * Q + kind * P + z;
          dvector& effects = (pair_effects.*kinds[kind].by_env)[z];
          dvector& p = (pair_effects.*kinds[kind].by_env_p)[z];
          model->output_e(effects, se_env, p, columns - col);
          significant =
              OutputEffectEnv(effects, se_env, p, row, precision, value_width) || significant;
        }
        if (significant) {
          record.pairs.epi_rows.push_back(row.str());
          ++pair_kept_by[z];
        }
        record.pairs.epi_sig.push_back(significant ? 1 : 0);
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
