// Effect estimation of the SNP epistasis model: one mixed linear model per trait with the
// additive column of every QTL and the additive-by-additive column of every epistatic pair as
// random components; then the single-locus and the pair heritabilities.
#include <cassert>

#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "selection/trait_variance.h"
#include "snp/mk_slct_i.h"

void mk_slct_I::SizeEpiEffects() {
  _epi_num.assign(_trait_num, 0);
  _epi_row_num.assign(_trait_num, 0);
  _epi_rows.assign(_trait_num, ivector());
  _vi_ratio.assign(_trait_num, 0.0);
  _va_aa_ratio.assign(_trait_num, 0.0);
  _vie_ratio.assign(_trait_num, 0.0);
  _vae_aae_ratio.assign(_trait_num, 0.0);
  _aa_eff.assign(_trait_num, dvector());
  _aa_se.assign(_trait_num, dvector());
  _aa_p.assign(_trait_num, dvector());
  _aa_herit.assign(_trait_num, dvector());
  _aae_eff.assign(_trait_num, std::vector<dvector>());
  _aae_se.assign(_trait_num, std::vector<dvector>());
  _aae_p.assign(_trait_num, std::vector<dvector>());
  _aae_herit.assign(_trait_num, std::vector<dvector>());
  _epi_text.assign(_trait_num, std::string());
}

// The QTL terms are pushed first, then the pair terms; the mixed model counts its terms back
// from the last one pushed, so QTL k of nQ is term nQ + nP - k from the end and pair m term
// nP - m.
void mk_slct_I::EstimateEffect(int precision) {
  SizeEffects();
  SizeEpiEffects();
  dvector column, column_j, short_column, e, se, p;
  for (int t = 0; t < _trait_num; ++t) {
    const int qtl_num = static_cast<int>(_qtl_interval[t].size());
    const int epi_num = static_cast<int>(_epi_interval[t][0].size());
    _qtl_num[t] = qtl_num;
    _epi_num[t] = epi_num;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));
    const ivector& drop = _miss_obs[t];
    std::unique_ptr<mixed_model> model = CreateMixedModel(t, drop);
    for (int q = 0; q < qtl_num; ++q) {
      CalcuPosCoeffA(column, t, _qtl_interval[t][q], _qtl_pos[t][q]);
      DelElements(column, drop, short_column);
      model->push_back_U(matrix{short_column});
    }
    for (int m = 0; m < epi_num; ++m) {
      CalcuPosCoeffA(column, t, _epi_interval[t][0][m], _epi_pos[t][0][m]);
      CalcuPosCoeffA(column_j, t, _epi_interval[t][1][m], _epi_pos[t][1][m]);
      for (std::size_t rec = 0; rec < column.size(); ++rec) column[rec] *= column_j[rec];
      DelElements(column, drop, short_column);
      model->push_back_U(matrix{short_column});
    }
    FitEffectModel(*model, t);
    _pop_mean[t] = model->output_b0();
    _a_eff[t].assign(qtl_num, 0.0);
    _a_se[t].assign(qtl_num, 0.0);
    _a_p[t].assign(qtl_num, 0.0);
    for (int q = 0; q < qtl_num; ++q) {
      model->output_e(e, se, p, qtl_num + epi_num - q);
      assert(!e.empty() && !se.empty() && !p.empty());
      _a_eff[t][q] = e[0];
      _a_se[t][q] = se[0];
      _a_p[t][q] = p[0];
    }
    _aa_eff[t].assign(epi_num, 0.0);
    _aa_se[t].assign(epi_num, 0.0);
    _aa_p[t].assign(epi_num, 0.0);
    for (int m = 0; m < epi_num; ++m) {
      model->output_e(e, se, p, epi_num - m);
      assert(!e.empty() && !se.empty() && !p.empty());
      _aa_eff[t][m] = e[0];
      _aa_se[t][m] = se[0];
      _aa_p[t][m] = p[0];
    }
    CalcuHeritability(t);
  }
  OutputTexts(precision, 15);
}

void mk_slct_I::CalcuHeritability(int trait) {
  mk_slct::CalcuHeritability(trait);
  CalcuEpiHerit(trait);
}

// q^2(aa) = aa^2 Va^2 / V(P) of every pair, Va the variance of the additive genotype
// coefficient; their sum is V(I)/V(P), and with the single-locus shares V(A+AA)/V(P).
void mk_slct_I::CalcuEpiHerit(int trait) {
  const int epi_num = _epi_num[trait];
  if (epi_num < 1) return;
  const double vp = _vp[trait];
  _va_aa_ratio[trait] = _va_ratio[trait];
  _aa_herit[trait].assign(epi_num, 0.0);
  for (int m = 0; m < epi_num; ++m) {
    _aa_herit[trait][m] = ShareOf(Sqr(_aa_eff[trait][m]) * Sqr(_coeff_a), vp);
    _vi_ratio[trait] += _aa_herit[trait][m];
    _va_aa_ratio[trait] += _aa_herit[trait][m];
  }
}
