// The additive epistasis model of trait groups: construction, effect estimation of every trait
// with the group's A and AA columns, the epistasis table header, the epistasis heritabilities,
// the variance components with the epistasis shares and the prediction loci of the pairs.
#include "multitrait/mcim_mv_i.h"

#include <cassert>
#include <iomanip>
#include <sstream>
#include <utility>

#include "numerics/mixed_model.h"
#include "numerics/result_text.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "result_text/herit_table.h"

MCIM_MV_I::MCIM_MV_I(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_I::MCIM_MV_I() = default;

MCIM_MV_I::~MCIM_MV_I() = default;

// The columns of a trait's mixed model: the additive column of every QTL of the group in list
// order, then the additive-by-additive column (product of the two loci's additive columns) of
// every pair in list order. Estimates are read back counted from the last column: pair z of P
// at P - z - 1, QTL q of Q at P + Q - q - 1.
void MCIM_MV_I::EstimateEffect(int precision) {
  std::ostringstream row;
  SetNumberFormat(row, precision);
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);

  SizeGroupTables();
  const int G = _trait_num;
  for (TraitRecord& record : _records) record.pairs.epi_num = 0;

  matrix qtl_columns, pair_columns;
  dvector a_i, a_j;
  for (int g = 0; g < G; ++g) {
    const std::vector<Locus>& qtl = QtlLoci(g);
    const std::vector<LocusPair>& pairs = _records[g].pairs.epi_pair;
    const int Q = static_cast<int>(qtl.size());
    const int P = static_cast<int>(pairs.size());
    _records[g].effects.qtl_num = Q;
    _records[g].pairs.epi_num = P;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(g));

    // The columns are the same for every trait of the group.
    qtl_columns.assign(Q, dvector());
    for (int q = 0; q < Q; ++q) {
      CalcuPosCoeffA(qtl_columns[q], g, qtl[q].interval, qtl[q].position);
    }
    pair_columns.assign(P, dvector());
    for (int z = 0; z < P; ++z) {
      CalcuPosCoeffA(a_i, g, pairs[z][0].interval, pairs[z][0].position);
      CalcuPosCoeffA(a_j, g, pairs[z][1].interval, pairs[z][1].position);
      MatFunc::comp_product(a_i, a_j, pair_columns[z]);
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
      for (int q = 0; q < Q; ++q) {
        OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                     name_width, value_width, true);
        double se = 0.0;
        model->output_b(&record.effects.qtl_a[q], &se, &record.effects.qtl_a_p[q], P + Q - q - 1);
        const bool significant = OutputEffect(
            record.effects.qtl_a[q], se, record.effects.qtl_a_p[q], row, precision, value_width);
        if (significant) {
          record.effects.effect_rows.push_back(row.str());
          ++qtl_kept_by[q];
        }
        record.effects.qtl_sig.push_back(significant ? 1 : 0);
        row.str("");
      }

      if (P > 0) OutputTraitEpiHead(g, t, name_width, value_width);
      record.pairs.epi_aa.assign(P, 0.0);
      record.pairs.epi_aa_p.assign(P, 0.0);
      for (int z = 0; z < P; ++z) {
        for (const Locus& locus : pairs[z]) {
          OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row,
                       name_width, value_width, true);
        }
        double se = 0.0;
        model->output_b(&record.pairs.epi_aa[z], &se, &record.pairs.epi_aa_p[z], P - z - 1);
        const bool significant = OutputEffect(record.pairs.epi_aa[z], se, record.pairs.epi_aa_p[z],
                                              row, precision, value_width);
        if (significant) {
          record.pairs.epi_rows.push_back(row.str());
          ++pair_kept_by[z];
        }
        record.pairs.epi_sig.push_back(significant ? 1 : 0);
        row.str("");
      }
      CalcuTraitHeritability(g, t);
    }
    if (k > 1) CalcuTraitCorr(g);
    for (int q = 0; q < Q; ++q) {
      if (qtl_kept_by[q] == 0) _groups_mv[g].qtl_unreported.push_back(q);
    }
    for (int z = 0; z < P; ++z) {
      if (pair_kept_by[z] == 0) _groups_mv[g].pair_unreported.push_back(z);
    }
  }
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
  OutputCorrelation(_settings.precision, 15);
}

void MCIM_MV_I::OutputTraitEpiHead(int group, int trait, int name_width, int value_width) {
  std::vector<std::string>& rows = _records_mv[group][trait].pairs.epi_rows;
  rows.insert(rows.begin(), EpiEffectHead(name_width, value_width, {"AA"}, false));
}

// q^2(aa) = cA^2 aa^2 / V(P) of every pair joins the QTL shares: Q^2(I) and Q^2(A+AA).
void MCIM_MV_I::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
}

void MCIM_MV_I::OutputHeritability(int precision, int width) {
  MCIM_MV::OutputHeritability(precision, width);
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    const std::vector<LocusPair>& pairs = _records[g].pairs.epi_pair;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.epi_herit_text.clear();
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      std::ostringstream os;
      SetNumberFormat(os, precision);
      if (EpiNum(g) > 0 && record.pairs.epi_rows.size() >= 2) {
        WriteHeritHead(os, "_epistasis_heritability", {"QTL_i", "QTL_j"}, 10, {"q^2(aa)"}, width);
      }
      const ivector& sig = record.pairs.epi_sig;
      for (std::size_t z = 0; z < sig.size(); ++z) {
        if (sig[z] == 0) continue;
        OutputInterval(os, 10, pairs[z][0].interval);
        OutputInterval(os, 10, pairs[z][1].interval);
        os << std::setw(width) << record.herit.epi_herit_aa[z] << "\n";
      }
      record.texts.epi_herit_text = os.str();
    }
  }
}

// The shares of V(P), then the heritability totals of the QTL and of the pairs that have rows
// for the trait (with several environments also their interaction totals); the heading and the
// value lines are always ended, empty when no total applies.
void MCIM_MV_I::OutputVarComp(int precision, int width) {
  const VarianceLayout layout = VarianceLayoutFor(_rep_num, _env_num);
  const bool by_env = _env_num > 1;
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.var_comp_text.clear();
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      record.texts.var_comp_text =
          VarCompText(record, precision, width, layout, EpiHeritTotals(record, false, by_env));
    }
  }
}

// The loci of a group's prediction: its QTL, then each pair locus (first locus, then second, in
// pair order) that matches no locus listed so far by interval and position; the pair index
// table names every pair's two loci in that list. All traits of a group share it.
void MCIM_MV_I::PrepPredictQtl() {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    ivector loci;
    dvector positions;
    for (const Locus& qtl : QtlLoci(g)) {
      loci.push_back(qtl.interval);
      positions.push_back(qtl.position);
    }
    std::vector<ivector> index(2);
    for (const LocusPair& pair : _records[g].pairs.epi_pair) {
      for (int side = 0; side < 2; ++side) {
        int found = -1;
        for (std::size_t l = 0; l < loci.size() && found < 0; ++l) {
          if (loci[l] == pair[side].interval && IsEqual(positions[l], pair[side].position)) {
            found = static_cast<int>(l);
          }
        }
        if (found < 0) {
          found = static_cast<int>(loci.size());
          loci.push_back(pair[side].interval);
          positions.push_back(pair[side].position);
        }
        index[side].push_back(found);
      }
    }
    const int n = static_cast<int>(loci.size());
    for (int t = 0; t < k; ++t) {
      SuperiorGenotypes& superior = _records_mv[g][t].superior;
      superior.pred_interval = loci;
      superior.pred_pair = index;
      superior.pred_code_p1.assign(n, 0);
      superior.pred_code_p2.assign(n, 1);
      superior.pred_code_f1.assign(n, 2);
    }
  }
}
