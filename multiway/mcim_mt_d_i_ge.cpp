// The full multiway model: construction, and the estimation that joins the QTL blocks of the
// dominance model and the pair blocks of the epistasis model, each with its environment blocks,
// in one mixed model per trait.
#include "multiway/mcim_mt_d_i_ge.h"

#include <utility>


MCIM_MT_D_I_GE::MCIM_MT_D_I_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                               const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {
  SetUpMultiway();
  InitGenotypeIndex();
}

MCIM_MT_D_I_GE::~MCIM_MT_D_I_GE() = default;

void MCIM_MT_D_I_GE::EstimateEffect(int precision) {
  MultiwayDesign design;
  design.dominance = true;
  design.pairs = true;
  design.environment = true;
  FitParentAlleleEffects(precision, design);
}

void MCIM_MT_D_I_GE::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuQtlHeritGE(trait);
}

void MCIM_MT_D_I_GE::OutputHeritability(int precision, int width) {
  MCIM_MT_D_GE::OutputHeritability(precision, width);
  ComposeEpiHeritText(precision, width, false, true);
}

void MCIM_MT_D_I_GE::OutputVarComp(int precision, int width) {
  ComposeEpiVarComp(precision, width, true);
}
