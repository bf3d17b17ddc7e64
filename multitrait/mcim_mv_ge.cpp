// The QTL-by-environment model of trait groups: test columns by environment, the fit of A and
// AE of every trait, the environment shares of the heritabilities and their text.
#include "multitrait/mcim_mv_ge.h"

#include <sstream>
#include <string>
#include <utility>

#include "mcim/mcim_ge.h"
#include "result_text/text_format.h"

namespace {

// The interaction heritabilities of one effect kind of a trait, one vector per QTL or pair, and
// the sum of their totals.
double KindHerit(const std::vector<dvector>& predictions, double coeff_var, double var_p,
                 int env_num, std::vector<dvector>& out) {
  // Each QTL or pair gets its own vector, which InteractionHerit fills from that entry's
  // environment predictions; element 0 is taken as the entry's total.
  out.assign(predictions.size(), dvector());
  double total = 0.0;
  for (std::size_t i = 0; i < predictions.size(); ++i) {
    InteractionHerit(predictions[i], coeff_var, var_p, env_num, out[i]);
    // Only the totals are summed into the return value; the per-environment shares stay in out for
    // the heritability text.
    total += out[i][0];
  }
  return total;
}

}  // namespace

MCIM_MV_GE::MCIM_MV_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                       const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_GE::MCIM_MV_GE() = default;

MCIM_MV_GE::~MCIM_MV_GE() = default;

void MCIM_MV_GE::CalcuPosCoeff(int group, int interval, double position, matrix& out) const {
  QtlTestColumns(group, interval, position, false, true, out);
}

// Only the environment flag is set, so the fit has no dominance columns and no pairs, and no
// callback runs after each trait.
void MCIM_MV_GE::EstimateEffect(int precision) {
  TraitEffectKinds kinds;
  kinds.environment = true;
  EstimateGroupEffects(precision, kinds, nullptr);
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
  OutputCorrelation(_settings.precision, 15);
}

// CalcuTraitVarComp must run first because it sets var_p, which both share computations divide by.
void MCIM_MV_GE::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
  CalcuTraitQtlHeritGE(group, trait);
}

void MCIM_MV_GE::CalcuTraitQtlHeritGE(int group, int trait) {
  TraitRecord& record = _records_mv[group][trait];
  Heritabilities& herit = record.herit;
  const QtlEffects& qtl = record.effects;
  const PairEffects& pairs = record.pairs;
  const double var_p = herit.var_p;
  const double ca = _coeff_var_a;
  const double cd = _coeff_var_d;
  const int E = _env_num;
  herit.sum_herit_ae += KindHerit(qtl.qtl_ae, ca, var_p, E, herit.qtl_herit_ae);
  // qtl_de is empty in models without dominance, which leaves qtl_herit_de and sum_herit_de
  // untouched.
  if (!qtl.qtl_de.empty()) {
    herit.sum_herit_de += KindHerit(qtl.qtl_de, cd, var_p, E, herit.qtl_herit_de);
  }
  if (EpiNum(group) <= 0) return;
  // Q^2(AE+AAE) starts from the QTL AE total and gains only the AAE shares; ADE, DAE and DDE go to
  // Q^2(IE) alone.
  herit.sum_herit_ae_aae = herit.sum_herit_ae;
  // AAE uses ca*ca as its coefficient variance, the same as AA in CalcuTraitQtlHerit.
  const double aae = KindHerit(pairs.epi_aae, ca * ca, var_p, E, herit.epi_herit_aae);
  herit.sum_herit_ie += aae;
  herit.sum_herit_ae_aae += aae;
  // An empty epi_ad list means only AA pairs are fitted, so the other three interaction kinds are
  // skipped.
  if (pairs.epi_ad.empty()) return;
  herit.sum_herit_ie += KindHerit(pairs.epi_dde, cd * cd, var_p, E, herit.epi_herit_dde) +
                        KindHerit(pairs.epi_dae, ca * cd, var_p, E, herit.epi_herit_dae) +
                        KindHerit(pairs.epi_ade, ca * cd, var_p, E, herit.epi_herit_ade);
}

// The header is inserted at the front of effect_rows, so ComposeHeritText reads a size above 1 as
// at least one kept QTL row.
void MCIM_MV_GE::OutputTraitEffectHead(int group, int trait, int name_width, int value_width) {
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  OutputEffectHeadEnv("AE", head, value_width);
  std::vector<std::string>& rows = _records_mv[group][trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

void MCIM_MV_GE::OutputHeritability(int precision, int width) {
  std::vector<std::string> labels{"q^2(a)"};
  const std::vector<std::string> env = EnvHeritLabels("ae");
  labels.insert(labels.end(), env.begin(), env.end());
  // The cells follow the label order: q^2(a), then every entry of qtl_herit_ae[q], whose count
  // must match the labels from EnvHeritLabels.
  ComposeHeritText(precision, width, labels, [this, width](std::ostream& os, int g, int t, int q) {
    os << Cell(_records_mv[g][t].herit.qtl_herit_a[q], width);
    for (double h : _records_mv[g][t].herit.qtl_herit_ae[q]) os << Cell(h, width);
  });
}
