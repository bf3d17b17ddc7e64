// The dominance, epistasis and environment model of trait groups: the fit of A, D, AE, DE, AA and
// AAE of every trait with its heterosis, the heritability and variance-component texts and the
// result file with the heterosis texts.
#include "multitrait/mcim_mv_d_i_ge.h"

#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "result_text/text_format.h"

MCIM_MV_D_I_GE::MCIM_MV_D_I_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                               const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_D_I_GE::MCIM_MV_D_I_GE() = default;

MCIM_MV_D_I_GE::~MCIM_MV_D_I_GE() = default;

void MCIM_MV_D_I_GE::CalcuPosCoeff(int group, int interval, double position, matrix& out) const {
  MCIM_MV_D_GE::CalcuPosCoeff(group, interval, position, out);
}

void MCIM_MV_D_I_GE::OutputTraitEffectHead(int group, int trait, int name_width, int value_width) {
  MCIM_MV_D_GE::OutputTraitEffectHead(group, trait, name_width, value_width);
}

void MCIM_MV_D_I_GE::EstimateEffect(int precision) { EstimateWithPairsByEnv(precision, false); }

// The epistasis heterosis texts exist only where the model has filled them (the full model).
void MCIM_MV_D_I_GE::OutputResult(std::ostream& os, int precision, int, bool plot_interval,
                                  bool plot_qtl) {
  WriteEpiTraitBlocks(os, precision, plot_interval, plot_qtl, true, _with_pair_heterosis);
}

void MCIM_MV_D_I_GE::EstimateWithPairsByEnv(int precision, bool full_epistasis) {
  ResetHeterosis();
  EstimatePairEffectsByEnv(precision, true, full_epistasis,
                           [this](int g, int t) { CalcuHeterosis(g, t); });
  const int out_precision = _settings.precision;
  OutputHeritability(out_precision, 15);
  OutputVarComp(out_precision, 15);
  OutputCorrelation(out_precision, 15);
  OutputQtlHeterosis(out_precision, 15);
  OutputHeterosis(out_precision, 15);
}

void MCIM_MV_D_I_GE::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
  CalcuTraitQtlHeritGE(group, trait);
}

void MCIM_MV_D_I_GE::OutputHeritability(int precision, int width) {
  MCIM_MV_I_GE::OutputHeritability(precision, width);
  MCIM_MV_D_GE::OutputHeritability(precision, width);
}

void MCIM_MV_D_I_GE::OutputVarComp(int precision, int width) {
  // The model runs on several environments: the GE share stands alone only with replications.
  const VarianceLayout layout =
      _rep_num > 1 ? VarianceLayout::kEnvAndResidual : VarianceLayout::kEnvResidual;
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.var_comp_text.clear();
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      record.texts.var_comp_text =
          VarCompText(record, precision, width, layout, EpiHeritTotals(record, true, true));
    }
  }
}
