// The QTL-by-environment model of trait groups: test columns by environment, the fit of A and
// AE of every trait, the environment shares of the heritabilities and their text.
#include "multitrait/mcim_mv_ge.h"

#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

#include "mcim/mcim_ge.h"

namespace {

// The (g, t) entry of an environment table, or an empty list where the class keeps no such
// table.
const std::vector<dvector>& EnvRow(const MCIM_MV::EnvTable& table, int g, int t) {
  static const std::vector<dvector> kNone;
  if (g >= static_cast<int>(table.size()) || t >= static_cast<int>(table[g].size())) return kNone;
  return table[g][t];
}

// The interaction heritabilities of one effect kind of a trait, one vector per QTL or pair, and
// the sum of their totals.
double KindHerit(const std::vector<dvector>& predictions, double coeff_var, double var_p,
                 int env_num, MCIM_MV::EnvTable& herit, int g, int t, int traits) {
  if (herit.size() <= static_cast<std::size_t>(g)) herit.resize(g + 1);
  if (herit[g].size() < static_cast<std::size_t>(traits)) herit[g].resize(traits);
  std::vector<dvector>& out = herit[g][t];
  out.assign(predictions.size(), dvector());
  double total = 0.0;
  for (std::size_t i = 0; i < predictions.size(); ++i) {
    InteractionHerit(predictions[i], coeff_var, var_p, env_num, out[i]);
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
  assert(group >= 0 && group < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[group];
  const std::size_t env_num = env.size();
  assert(env_num >= 1);
  out.resize(env_num);
  // The additive column goes to column 0 and is multiplied into the others from the last to
  // the first, so no further column is allocated once the block has its size.
  CalcuPosCoeffA(out[0], group, interval, position);
  for (std::size_t k = env_num; k-- > 0;) MatFunc::comp_product(out[0], env[k], out[k]);
}

void MCIM_MV_GE::EstimateEffect(int precision) {
  TraitEffectKinds kinds;
  kinds.environment = true;
  EstimateGroupEffects(precision, kinds, nullptr);
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
  OutputCorrelation(_settings.precision, 15);
}

void MCIM_MV_GE::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
  CalcuTraitQtlHeritGE(group, trait);
}

void MCIM_MV_GE::CalcuTraitQtlHeritGE(int group, int trait) {
  const int g = group;
  const int t = trait;
  const int traits = _trait_num_mv[g];
  const double var_p = _var_p_mv[g][t];
  const double ca = _coeff_var_a;
  const double cd = _coeff_var_d;
  const int E = _env_num;
  _herit_ae[g][t] += KindHerit(EnvRow(_ae, g, t), ca, var_p, E, _qae, g, t, traits);
  if (!_de.empty()) {
    _herit_de[g][t] += KindHerit(EnvRow(_de, g, t), cd, var_p, E, _qde, g, t, traits);
  }
  if (EpiNum(g) <= 0) return;
  _herit_ae_aae[g][t] = _herit_ae[g][t];
  const double aae = KindHerit(EnvRow(_aae, g, t), ca * ca, var_p, E, _qaae, g, t, traits);
  _herit_ie[g][t] += aae;
  _herit_ae_aae[g][t] += aae;
  if (_ad.empty()) return;
  _herit_ie[g][t] += KindHerit(EnvRow(_dde, g, t), cd * cd, var_p, E, _qdde, g, t, traits) +
                     KindHerit(EnvRow(_dae, g, t), ca * cd, var_p, E, _qdae, g, t, traits) +
                     KindHerit(EnvRow(_ade, g, t), ca * cd, var_p, E, _qade, g, t, traits);
}

void MCIM_MV_GE::OutputTraitEffectHead(int group, int trait, int name_width, int value_width) {
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  OutputEffectHeadEnv("AE", head, value_width);
  std::vector<std::string>& rows = _effect_rows_mv[group][trait];
  rows.insert(rows.begin(), head.str());
}

void MCIM_MV_GE::OutputHeritability(int precision, int width) {
  std::vector<std::string> labels{"q^2(a)"};
  const std::vector<std::string> env = EnvHeritLabels("ae");
  labels.insert(labels.end(), env.begin(), env.end());
  ComposeHeritText(precision, width, labels, [this, width](std::ostream& os, int g, int t, int q) {
    os << std::setw(width) << _qa[g][t][q];
    for (double h : _qae[g][t][q]) os << std::setw(width) << h;
  });
}
