// The multiway dominance and epistasis model: construction, and the estimation that joins the
// dominance model's QTL blocks with the epistasis model's pair blocks in one mixed model.
#include "multiway/mcim_mt_d_i.h"

#include <utility>


MCIM_MT_D_I::MCIM_MT_D_I(const data* pop, std::unique_ptr<intv_slct> slct,
                         const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {
  SetUpMultiway();
  InitGenotypeIndex();
}

MCIM_MT_D_I::~MCIM_MT_D_I() = default;

void MCIM_MT_D_I::EstimateEffect(int precision) {
  MultiwayDesign design;
  design.dominance = true;
  design.pairs = true;
  FitParentAlleleEffects(precision, design);
}

void MCIM_MT_D_I::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
}

void MCIM_MT_D_I::OutputHeritability(int precision, int width) {
  ComposeDominanceHeritText(precision, width);
  ComposeEpiHeritText(precision, width, false, false);
}

void MCIM_MT_D_I::OutputVarComp(int precision, int width) {
  ComposeEpiVarComp(precision, width, true);
}
