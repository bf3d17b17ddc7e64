// Effect estimation of trait groups: every trait of a group is fitted on its own mixed model
// with one additive column per QTL of the group, and gets its own effect table; the group's
// correlations follow its traits.
#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"
#include "numerics/mixed_model.h"
#include "platform/run_status.h"
#include "population/data.h"

void MCIM_MV::SizeGroupTables() {
  const int G = _trait_num;
  _trait_num_mv.assign(G, 0);
  _mean.assign(G, dvector());
  _var_p_mv.assign(G, dvector());
  _vg.assign(G, dvector());
  _vge.assign(G, dvector());
  _ve.assign(G, dvector());
  _herit_a.assign(G, dvector());
  _herit_d.assign(G, dvector());
  _herit_ae.assign(G, dvector());
  _herit_i.assign(G, dvector());
  _herit_a_aa.assign(G, dvector());
  _a.assign(G, std::vector<dvector>());
  _qa.assign(G, std::vector<dvector>());
  _a_p.assign(G, std::vector<dvector>());
  _corr_phen.assign(G, dvector());
  _corr_gene.assign(G, dvector());
  _corr_ge.assign(G, dvector());
  _effect_rows_mv.assign(G, std::vector<std::vector<std::string>>());
  _qtl_sig_mv.assign(G, std::vector<ivector>());
  _qtl_unreported.assign(G, ivector());
  _qtl_num.assign(G, 0);
  _pop_mean.assign(G, 0.0);
  _effect_rows.assign(G, std::vector<std::string>());
}

void MCIM_MV::EstimateEffect(int precision) {
  std::ostringstream row;
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(precision);
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);

  SizeGroupTables();
  dvector column;
  for (int g = 0; g < _trait_num; ++g) {
    const std::vector<Locus>& qtl = QtlLoci(g);
    const int Q = static_cast<int>(qtl.size());
    _qtl_num[g] = Q;
    ivector kept_by(Q, 0);
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(g));

    const int k = static_cast<int>(GroupTraitNames(g).size());
    assert(k == static_cast<int>(_y_mv[g].size()));
    _trait_num_mv[g] = k;
    for (std::vector<dvector>* scalars : {&_mean, &_var_p_mv, &_vg, &_vge, &_ve, &_herit_a,
                                          &_herit_d, &_herit_ae, &_herit_i, &_herit_a_aa}) {
      (*scalars)[g].assign(k, 0.0);
    }
    _a[g].assign(k, dvector());
    _qa[g].assign(k, dvector());
    _a_p[g].assign(k, dvector());
    _effect_rows_mv[g].assign(k, std::vector<std::string>());
    _qtl_sig_mv[g].assign(k, ivector());

    for (int t = 0; t < k; ++t) {
      std::unique_ptr<mixed_model> model = CreateTraitModel(g, t);
      for (int q = 0; q < Q; ++q) {
        CalcuPosCoeffA(column, g, qtl[q].interval, qtl[q].position);
        model->push_back_X(column);
      }
      FitEffectModel(*model, false, g);
      _mean[g][t] = model->output_b0();
      if (Q > 0) OutputTraitEffectHead(g, t, name_width, value_width);

      _a[g][t].assign(Q, 0.0);
      _a_p[g][t].assign(Q, 0.0);
      for (int q = 0; q < Q; ++q) {
        OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                     name_width, value_width, true);
        double se = 0.0;
        model->output_b(&_a[g][t][q], &se, &_a_p[g][t][q], Q - q - 1);
        const bool significant =
            OutputEffect(_a[g][t][q], se, _a_p[g][t][q], row, precision, value_width);
        if (significant) {
          _effect_rows_mv[g][t].push_back(row.str());
          ++kept_by[q];
        }
        _qtl_sig_mv[g][t].push_back(significant ? 1 : 0);
        row.str("");
      }
      CalcuTraitHeritability(g, t);
    }
    if (k > 1) CalcuTraitCorr(g);
    for (int q = 0; q < Q; ++q) {
      if (kept_by[q] == 0) _qtl_unreported[g].push_back(q);
    }
    // The root's effect rows of the group: those of its first trait, so that every reader of
    // the root sees whether the group has QTL.
    _effect_rows[g] = k > 0 ? _effect_rows_mv[g][0] : std::vector<std::string>();
    _pop_mean[g] = k > 0 ? _mean[g][0] : 0.0;
  }
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
  OutputCorrelation(_settings.precision, 15);
}

void MCIM_MV::OutputTraitEffectHead(int group, int trait, int name_width, int value_width) {
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  std::vector<std::string>& rows = _effect_rows_mv[group][trait];
  rows.insert(rows.begin(), head.str());
}
