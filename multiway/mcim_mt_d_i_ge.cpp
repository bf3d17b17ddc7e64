// The full multiway model: construction, and the estimation that joins the QTL blocks of the
// dominance model and the pair blocks of the epistasis model, each with its environment blocks,
// in one mixed model per trait.
#include "multiway/mcim_mt_d_i_ge.h"

#include <utility>

#include "numerics/mixed_model_mt.h"
#include "platform/run_status.h"
#include "population/data.h"

MCIM_MT_D_I_GE::MCIM_MT_D_I_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                               const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {
  SetUpMultiway();
  InitGenotypeIndex();
}

MCIM_MT_D_I_GE::~MCIM_MT_D_I_GE() = default;

void MCIM_MT_D_I_GE::EstimateEffect(int precision) {
  const int name_width = NameWidth();
  const int cell_width = precision + 12;
  BeginEstimation();
  SizeDominanceResults();
  SizeEnvResults();
  SizeDominanceEnvResults();
  SizePairResults();
  SizePairEnvResults();

  for (int t = 0; t < _trait_num; ++t) {
    _records[t].effects.qtl_num = static_cast<int>(QtlLoci(t).size());
    _records[t].pairs.epi_num = static_cast<int>(_records[t].pairs.epi_pair.size());
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));
    std::unique_ptr<mixed_model_MT> model = NewMixedModelMT(t);
    matrix design;
    PushDominanceBlocks(t, *model, design, true);
    PushPairBlocks(t, *model, design, true);
    FitGroupEffects(*model, t);
    _records[t].effects.pop_mean = model->output_b0();
    ReadDominanceRowsGE(t, *model, precision, name_width, cell_width);
    ReadPairRowsGE(t, *model, precision, name_width, cell_width);
    CalcuHeritability(t);
  }
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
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
