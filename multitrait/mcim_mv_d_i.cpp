// The dominance and epistasis model of trait groups: construction, the fit of A, D and the pair
// effects of every trait of a group, the heritability and variance-component texts and the
// result file with the heterosis texts.
#include "multitrait/mcim_mv_d_i.h"

#include <cassert>
#include <iomanip>
#include <sstream>
#include <utility>

#include "numerics/mixed_model.h"
#include "numerics/result_text.h"
#include "platform/run_status.h"
#include "population/data.h"

MCIM_MV_D_I::MCIM_MV_D_I(const data* pop, std::unique_ptr<intv_slct> slct,
                         const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_D_I::MCIM_MV_D_I() = default;

MCIM_MV_D_I::~MCIM_MV_D_I() = default;

void MCIM_MV_D_I::EstimateEffect(int precision) { EstimatePairEffects(precision, {"AA"}); }

void MCIM_MV_D_I::EstimatePairEffects(int precision, const std::vector<std::string>& pair_effects) {
  std::ostringstream row;
  SetNumberFormat(row, precision);
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);
  // The estimate and P-value tables of the pair effects, in the order of CalcuEpiCoeff's block.
  dvector PairEffects::*const effect_of[] = {&PairEffects::epi_aa, &PairEffects::epi_ad,
                                             &PairEffects::epi_da, &PairEffects::epi_dd};
  dvector PairEffects::*const p_of[] = {&PairEffects::epi_aa_p, &PairEffects::epi_ad_p,
                                        &PairEffects::epi_da_p, &PairEffects::epi_dd_p};
  const int K = static_cast<int>(pair_effects.size());
  assert(K == 1 || K == 4);

  SizeGroupTables();
  ResetHeterosis();
  const int G = _trait_num;
  for (TraitRecord& record : _records) record.pairs.epi_num = 0;

  // Columns of a group, the same for every trait: A_0 ... A_(Q-1), D_0 ... D_(Q-1), then the
  // pair effects, effect by effect over the pairs. Estimates are read back counted from the
  // last column: effect e of pair z at (K - e) P - z - 1, D of QTL q at KP + Q - q - 1 and A at
  // KP + 2Q - q - 1.
  matrix qtl_columns, pair_columns, block;
  dvector a_i, d_i, a_j, d_j;
  for (int g = 0; g < G; ++g) {
    const std::vector<Locus>& qtl = QtlLoci(g);
    const std::vector<LocusPair>& pairs = _records[g].pairs.epi_pair;
    const int Q = static_cast<int>(qtl.size());
    const int P = static_cast<int>(pairs.size());
    _records[g].effects.qtl_num = Q;
    _records[g].pairs.epi_num = P;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(g));

    qtl_columns.assign(2 * Q, dvector());
    for (int q = 0; q < Q; ++q) {
      CalcuPosCoeffA(qtl_columns[q], g, qtl[q].interval, qtl[q].position);
      CalcuPosCoeffD(qtl_columns[Q + q], g, qtl[q].interval, qtl[q].position);
    }
    pair_columns.assign(K * P, dvector());
    for (int z = 0; z < P; ++z) {
      const Locus& i = pairs[z][0];
      const Locus& j = pairs[z][1];
      CalcuPosCoeffA(a_i, g, i.interval, i.position);
      CalcuPosCoeffD(d_i, g, i.interval, i.position);
      CalcuPosCoeffA(a_j, g, j.interval, j.position);
      CalcuPosCoeffD(d_j, g, j.interval, j.position);
      CalcuEpiCoeff(g, a_i, d_i, a_j, d_j, block);
      assert(static_cast<int>(block.size()) == K);
      for (int e = 0; e < K; ++e) pair_columns[e * P + z].swap(block[e]);
    }

    const int k = static_cast<int>(GroupTraitNames(g).size());
    assert(k == static_cast<int>(_y_mv[g].size()));
    _groups_mv[g].trait_num = k;
    _records_mv[g].assign(k, TraitRecord());
    ivector qtl_kept_by(Q, 0), pair_kept_by(P, 0);

    for (int t = 0; t < k; ++t) {
      std::unique_ptr<mixed_model> model = CreateTraitModel(g, t);
      TraitRecord& record = _records_mv[g][t];
      for (const dvector& column : qtl_columns) model->push_back_X(column);
      for (const dvector& column : pair_columns) model->push_back_X(column);
      FitEffectModel(*model, false, g);
      record.effects.pop_mean = model->output_b0();

      if (Q > 0) OutputTraitEffectHead(g, t, name_width, value_width);
      record.effects.qtl_a.assign(Q, 0.0);
      record.effects.qtl_a_p.assign(Q, 0.0);
      record.effects.qtl_d.assign(Q, 0.0);
      record.effects.qtl_d_p.assign(Q, 0.0);
      for (int q = 0; q < Q; ++q) {
        OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                     name_width, value_width, true);
        double se = 0.0;
        model->output_b(&record.effects.qtl_a[q], &se, &record.effects.qtl_a_p[q],
                        K * P + 2 * Q - q - 1);
        bool significant = OutputEffect(record.effects.qtl_a[q], se, record.effects.qtl_a_p[q], row,
                                        precision, value_width);
        model->output_b(&record.effects.qtl_d[q], &se, &record.effects.qtl_d_p[q],
                        K * P + Q - q - 1);
        significant = OutputEffect(record.effects.qtl_d[q], se, record.effects.qtl_d_p[q], row,
                                   precision, value_width) ||
                      significant;
        if (significant) {
          record.effects.effect_rows.push_back(row.str());
          ++qtl_kept_by[q];
        }
        record.effects.qtl_sig.push_back(significant ? 1 : 0);
        row.str("");
      }

      std::vector<std::string>& pair_rows = record.pairs.epi_rows;
      if (P > 0) {
        pair_rows.insert(pair_rows.begin(),
                         EpiEffectHead(name_width, value_width, pair_effects, false));
      }
      for (int e = 0; e < K; ++e) {
        (record.pairs.*effect_of[e]).assign(P, 0.0);
        (record.pairs.*p_of[e]).assign(P, 0.0);
      }
      for (int z = 0; z < P; ++z) {
        for (const Locus& locus : pairs[z]) {
          OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row,
                       name_width, value_width, true);
        }
        bool significant = false;
        for (int e = 0; e < K; ++e) {
          double& estimate = (record.pairs.*effect_of[e])[z];
          double& p = (record.pairs.*p_of[e])[z];
          double se = 0.0;
          model->output_b(&estimate, &se, &p, (K - e) * P - z - 1);
          significant = OutputEffect(estimate, se, p, row, precision, value_width) || significant;
        }
        if (significant) {
          pair_rows.push_back(row.str());
          ++pair_kept_by[z];
        }
        record.pairs.epi_sig.push_back(significant ? 1 : 0);
        row.str("");
      }
      CalcuTraitHeritability(g, t);
      CalcuHeterosis(g, t);
    }
    if (k > 1) CalcuTraitCorr(g);
    for (int q = 0; q < Q; ++q) {
      if (qtl_kept_by[q] == 0) _groups_mv[g].qtl_unreported.push_back(q);
    }
    for (int z = 0; z < P; ++z) {
      if (pair_kept_by[z] == 0) _groups_mv[g].pair_unreported.push_back(z);
    }
  }
  const int out_precision = _settings.precision;
  OutputHeritability(out_precision, 15);
  OutputVarComp(out_precision, 15);
  OutputCorrelation(out_precision, 15);
  OutputQtlHeterosis(out_precision, 15);
  OutputHeterosis(out_precision, 15);
}

// Variance components, q^2 of every QTL and pair effect, and their totals.
void MCIM_MV_D_I::CalcuTraitHeritability(int group, int trait) {
  MCIM_MV_I::CalcuTraitHeritability(group, trait);
}

// The additive epistasis model's texts first; the dominance QTL text then replaces the additive
// one, so that the trait shows q^2(a) and q^2(d) of its QTL and q^2(aa) of its pairs.
void MCIM_MV_D_I::OutputHeritability(int precision, int width) {
  MCIM_MV_I::OutputHeritability(precision, width);
  MCIM_MV_D::OutputHeritability(precision, width);
}

// One environment: V(G)/V(P) and V(e)/V(P), then the totals of the QTL and of the pairs that
// have rows for the trait; the heading and the value lines are always ended.
void MCIM_MV_D_I::OutputVarComp(int precision, int width) {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.var_comp_text.clear();
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      record.texts.var_comp_text = VarCompText(record, precision, width, VarianceLayout::kResidual,
                                               EpiHeritTotals(record, true, false));
    }
  }
}

// The trait blocks open with "_trait " as in every result file, which the readers of the
// desktop split at blanks. The epistasis heterosis texts exist only where the model has filled
// them (the full model).
void MCIM_MV_D_I::OutputResult(std::ostream& os, int precision, int, bool plot_interval,
                               bool plot_qtl) {
  WriteEpiTraitBlocks(os, precision, plot_interval, plot_qtl, true, _with_pair_heterosis);
}
