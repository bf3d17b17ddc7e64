// The dominance model with additive epistasis: construction, the forwarding of the operations
// both bases replace, effect estimation with A, D and AA, its texts and the result file.
#include "epistasis/mcim_d_i.h"

#include <utility>

#include "settings/analysis_settings.h"

MCIM_D_I::MCIM_D_I(const data* pop, std::unique_ptr<intv_slct> slct,
                   const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_D_I::MCIM_D_I() = default;

MCIM_D_I::~MCIM_D_I() = default;

void MCIM_D_I::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  MCIM_D::CalcuPosCoeff(trait, interval, position, out);
}

void MCIM_D_I::CalcuPosCoeffD(dvector& out, int trait, int interval, double position) const {
  MCIM_D::CalcuPosCoeffD(out, trait, interval, position);
}

void MCIM_D_I::GenomeScan() { MCIM_I::GenomeScan(); }

void MCIM_D_I::OutputEffectHead(int trait, int name_width, int value_width) {
  MCIM_D::OutputEffectHead(trait, name_width, value_width);
}

void MCIM_D_I::PredictSuperior() { MCIM_D::PredictSuperior(); }

void MCIM_D_I::PrepPredictQtl() { MCIM_I::PrepPredictQtl(); }

void MCIM_D_I::EstimateEffect(int precision) {
  EstimateWithHeterosis(precision, EpiDesign(true, false, false));
}

void MCIM_D_I::OutputHeritability(int precision, int width) {
  MCIM_I::OutputHeritability(precision, width);
  MCIM_D::OutputHeritability(precision, width);
}

void MCIM_D_I::OutputVarComp(int precision, int width) {
  ComposeEpiVarComp(precision, width, true);
}

void MCIM_D_I::OutputResult(std::ostream& os, int precision, int, bool plot_interval,
                            bool plot_qtl) {
  // Only the full-epistasis model composes "_epistasis_heterosis" texts.
  WriteResult(os, precision, plot_interval, plot_qtl, true, _with_pair_heterosis);
}
