// The dominance model with additive epistasis by environment: construction, effect estimation
// with A, D, AA and their environment interactions, its texts and the result file.
#include "epistasis/mcim_d_i_ge.h"

#include <string>
#include <utility>
#include <vector>

#include "settings/analysis_settings.h"

MCIM_D_I_GE::MCIM_D_I_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                         const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_D_I_GE::MCIM_D_I_GE() = default;

MCIM_D_I_GE::~MCIM_D_I_GE() = default;

void MCIM_D_I_GE::EstimateEffect(int precision) {
  EstimateWithHeterosis(precision, EpiDesign(true, false, true));
}

void MCIM_D_I_GE::OutputHeritability(int precision, int width) {
  MCIM_I_GE::OutputHeritability(precision, width);
  MCIM_D_GE::OutputHeritability(precision, width);
}

void MCIM_D_I_GE::OutputVarComp(int precision, int width) {
  ComposeEpiVarComp(precision, width, true);
}

void MCIM_D_I_GE::OutputResult(std::ostream& os, int precision, int, bool plot_interval,
                               bool plot_qtl) {
  // Only the full-epistasis model composes "_epistasis_heterosis" texts.
  WriteResult(os, precision, plot_interval, plot_qtl, true, _with_pair_heterosis);
}
