// The dominance model with epistasis of the SNP family: the pair columns with the dominance
// products, their components in the effect model and the dominance forms of the epistasis
// tables and of the variance text.
#include "snp/mk_slct_d_i.h"

#include "population/data.h"

mk_slct_D_I::mk_slct_D_I(const data* pop, const AnalysisSettings& settings)
    : mk_slct(pop, settings), mk_slct_D(), mk_slct_I() {}

mk_slct_D_I::mk_slct_D_I() = default;

mk_slct_D_I::~mk_slct_D_I() = default;

ivector mk_slct_D_I::constr_epi_coeff(int trait, int interval_i, int interval_j,
                                      const dvector& a_i, const dvector& d_i, const dvector& a_j,
                                      const dvector& d_j, matrix& X) const {
  PairColumns(a_i, d_i, a_j, d_j, _settings.high_order_epistasis, X);
  return _data->MissGenoObs(trait, {interval_i, interval_j});
}

void mk_slct_D_I::EstimateEffect(int precision) {
  EstimateWithPairs(precision, true, _settings.high_order_epistasis, false);
}

void mk_slct_D_I::OutputVarComp(int precision, int width) {
  WriteVarComp(precision, width, true, true);
}

void mk_slct_D_I::epi_effect_table(std::ostream& out, int trait, int precision, int) {
  WriteEpiTable(out, trait, precision, true);
}

void mk_slct_D_I::epi_effect_head(std::ostream& out, int, int w, int v) {
  WriteEpiHead(out, w, v, true);
}

void mk_slct_D_I::epi_heritability(std::ostream& out, int trait, int, int width) {
  WriteEpiHeritability(out, trait, width, true);
}
