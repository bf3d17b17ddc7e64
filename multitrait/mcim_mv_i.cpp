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
  _aa.assign(G, std::vector<dvector>());
  _aa_p.assign(G, std::vector<dvector>());
  _qaa.assign(G, std::vector<dvector>());
  _pair_sig.assign(G, std::vector<ivector>());
  _pair_unreported.assign(G, ivector());
  _epi_rows_mv.assign(G, std::vector<std::vector<std::string>>());
  _herit_ie.assign(G, dvector());
  _herit_ae_aae.assign(G, dvector());
  for (TraitRecord& record : _records) {
    record.pairs.epi_num = 0;
    record.pairs.epi_rows.clear();
  }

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
    _trait_num_mv[g] = k;
    for (std::vector<dvector>* scalars :
         {&_mean, &_var_p_mv, &_vg, &_vge, &_ve, &_herit_a, &_herit_d, &_herit_ae, &_herit_i,
          &_herit_a_aa, &_herit_ie, &_herit_ae_aae}) {
      (*scalars)[g].assign(k, 0.0);
    }
    for (std::vector<std::vector<dvector>>* table : {&_a, &_qa, &_a_p, &_aa, &_aa_p, &_qaa}) {
      (*table)[g].assign(k, dvector());
    }
    _effect_rows_mv[g].assign(k, std::vector<std::string>());
    _epi_rows_mv[g].assign(k, std::vector<std::string>());
    _qtl_sig_mv[g].assign(k, ivector());
    _pair_sig[g].assign(k, ivector());
    ivector qtl_kept_by(Q, 0), pair_kept_by(P, 0);

    for (int t = 0; t < k; ++t) {
      std::unique_ptr<mixed_model> model = CreateTraitModel(g, t);
      for (const dvector& column : qtl_columns) model->push_back_X(column);
      for (const dvector& column : pair_columns) model->push_back_X(column);
      FitEffectModel(*model, false, g);
      _mean[g][t] = model->output_b0();

      if (Q > 0) OutputTraitEffectHead(g, t, name_width, value_width);
      _a[g][t].assign(Q, 0.0);
      _a_p[g][t].assign(Q, 0.0);
      for (int q = 0; q < Q; ++q) {
        OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                     name_width, value_width, true);
        double se = 0.0;
        model->output_b(&_a[g][t][q], &se, &_a_p[g][t][q], P + Q - q - 1);
        const bool significant =
            OutputEffect(_a[g][t][q], se, _a_p[g][t][q], row, precision, value_width);
        if (significant) {
          _effect_rows_mv[g][t].push_back(row.str());
          ++qtl_kept_by[q];
        }
        _qtl_sig_mv[g][t].push_back(significant ? 1 : 0);
        row.str("");
      }

      if (P > 0) OutputTraitEpiHead(g, t, name_width, value_width);
      _aa[g][t].assign(P, 0.0);
      _aa_p[g][t].assign(P, 0.0);
      for (int z = 0; z < P; ++z) {
        for (const Locus& locus : pairs[z]) {
          OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row,
                       name_width, value_width, true);
        }
        double se = 0.0;
        model->output_b(&_aa[g][t][z], &se, &_aa_p[g][t][z], P - z - 1);
        const bool significant =
            OutputEffect(_aa[g][t][z], se, _aa_p[g][t][z], row, precision, value_width);
        if (significant) {
          _epi_rows_mv[g][t].push_back(row.str());
          ++pair_kept_by[z];
        }
        _pair_sig[g][t].push_back(significant ? 1 : 0);
        row.str("");
      }
      CalcuTraitHeritability(g, t);
    }
    if (k > 1) CalcuTraitCorr(g);
    for (int q = 0; q < Q; ++q) {
      if (qtl_kept_by[q] == 0) _qtl_unreported[g].push_back(q);
    }
    for (int z = 0; z < P; ++z) {
      if (pair_kept_by[z] == 0) _pair_unreported[g].push_back(z);
    }
    // The root's rows of the group: those of its first trait, so that every reader of the root
    // sees whether the group has QTL and pairs.
    _records[g].effects.effect_rows = k > 0 ? _effect_rows_mv[g][0] : std::vector<std::string>();
    _records[g].pairs.epi_rows = k > 0 ? _epi_rows_mv[g][0] : std::vector<std::string>();
    _records[g].effects.pop_mean = k > 0 ? _mean[g][0] : 0.0;
  }
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
  OutputCorrelation(_settings.precision, 15);
}

void MCIM_MV_I::OutputTraitEpiHead(int group, int trait, int name_width, int value_width) {
  std::vector<std::string>& rows = _epi_rows_mv[group][trait];
  rows.insert(rows.begin(), EpiEffectHead(name_width, value_width, {"AA"}, false));
}

// q^2(aa) = cA^2 aa^2 / V(P) of every pair joins the QTL shares: Q^2(I) and Q^2(A+AA).
void MCIM_MV_I::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
}

void MCIM_MV_I::OutputHeritability(int precision, int width) {
  MCIM_MV::OutputHeritability(precision, width);
  _epi_herit_text_mv.assign(_trait_num, std::vector<std::string>());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    const std::vector<LocusPair>& pairs = _records[g].pairs.epi_pair;
    _epi_herit_text_mv[g].assign(k, std::string());
    for (int t = 0; t < k; ++t) {
      std::ostringstream os;
      SetNumberFormat(os, precision);
      if (EpiNum(g) > 0 && _epi_rows_mv[g][t].size() >= 2) {
        os << "_epistasis_heritability\n"
           << std::setw(10) << "QTL_i" << std::setw(10) << "QTL_j" << std::setw(width) << "q^2(aa)"
           << "\n";
      }
      const ivector& sig = _pair_sig[g][t];
      for (std::size_t z = 0; z < sig.size(); ++z) {
        if (sig[z] == 0) continue;
        OutputInterval(os, 10, pairs[z][0].interval);
        OutputInterval(os, 10, pairs[z][1].interval);
        os << std::setw(width) << _qaa[g][t][z] << "\n";
      }
      _epi_herit_text_mv[g][t] = os.str();
    }
  }
}

// The shares of V(P), then the heritability totals of the QTL and of the pairs that have rows
// for the trait (with several environments also their interaction totals); the heading and the
// value lines are always ended, empty when no total applies.
void MCIM_MV_I::OutputVarComp(int precision, int width) {
  _varcomp_text.assign(_trait_num, std::vector<std::string>());
  const bool with_ge = _rep_num > 1 && _env_num > 1;
  const bool by_env = _env_num > 1;
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    _varcomp_text[g].assign(k, std::string());
    for (int t = 0; t < k; ++t) {
      std::ostringstream os;
      SetNumberFormat(os, precision);
      os << "_variance_components (population mean: " << _mean[g][t]
         << "\tphenotypic variance: " << _var_p_mv[g][t] << ")\n";
      os << std::setw(width) << "V(G)/V(P)";
      if (with_ge) {
        os << std::setw(width) << "V(GE)/V(P)" << std::setw(width) << "V(e)/V(P)";
      } else if (_rep_num == 1 && by_env) {
        os << std::setw(width) << "V(GE+e)/V(P)";
      } else {
        os << std::setw(width) << "V(e)/V(P)";
      }
      os << "\n";
      OutputVarShare(os, _vg[g][t], width);
      if (with_ge) OutputVarShare(os, _vge[g][t], width);
      OutputVarShare(os, _ve[g][t], width);
      os << "\n";

      const bool qtl_rows = _effect_rows_mv[g][t].size() >= 2;
      const bool pair_rows = _epi_rows_mv[g][t].size() >= 2;
      std::vector<std::pair<const char*, double>> totals;
      if (qtl_rows) totals.emplace_back("Q^2(A)", _herit_a[g][t]);
      if (pair_rows) {
        totals.emplace_back("Q^2(I)", _herit_i[g][t]);
        totals.emplace_back("Q^2(A+AA)", _herit_a_aa[g][t]);
      }
      if (qtl_rows && by_env) totals.emplace_back("Q^2(AE)", _herit_ae[g][t]);
      if (pair_rows && by_env) {
        totals.emplace_back("Q^2(IE)", _herit_ie[g][t]);
        totals.emplace_back("Q^2(AE+AAE)", _herit_ae_aae[g][t]);
      }
      for (const auto& total : totals) os << std::setw(width) << total.first;
      os << "\n";
      for (const auto& total : totals) os << std::setw(width) << total.second;
      os << "\n";
      _varcomp_text[g][t] = os.str();
    }
  }
}

// The loci of a group's prediction: its QTL, then each pair locus (first locus, then second, in
// pair order) that matches no locus listed so far by interval and position; the pair index
// table names every pair's two loci in that list. All traits of a group share it.
void MCIM_MV_I::PrepPredictQtl() {
  _pred_qtl.assign(_trait_num, std::vector<ivector>());
  _pair_loci.assign(_trait_num, std::vector<std::vector<ivector>>());
  _p1_geno.assign(_trait_num, std::vector<ivector>());
  _p2_geno.assign(_trait_num, std::vector<ivector>());
  _f1_geno.assign(_trait_num, std::vector<ivector>());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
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
    _pred_qtl[g].assign(k, loci);
    _pair_loci[g].assign(k, index);
    _p1_geno[g].assign(k, ivector(n, 0));
    _p2_geno[g].assign(k, ivector(n, 1));
    _f1_geno[g].assign(k, ivector(n, 2));
  }
}
