// The multiway dominance and epistasis model: construction, and the estimation that joins the
// dominance model's QTL blocks with the epistasis model's pair blocks in one mixed model.
#include "multiway/mcim_mt_d_i.h"

#include <sstream>
#include <utility>

#include "numerics/mixed_model_mt.h"
#include "platform/run_status.h"
#include "population/data.h"

MCIM_MT_D_I::MCIM_MT_D_I(const data* pop, std::unique_ptr<intv_slct> slct,
                         const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {
  SetUpMultiway();
  InitGenotypeIndex();
}

MCIM_MT_D_I::~MCIM_MT_D_I() = default;

void MCIM_MT_D_I::EstimateEffect(int precision) {
  const int name_width = NameWidth();
  const int cell_width = precision + 12;
  BeginEstimation();
  SizeDominanceResults();
  SizePairResults();
  std::ostringstream row;
  SetRowFormat(row, precision);

  for (int t = 0; t < _trait_num; ++t) {
    _records[t].effects.qtl_num = static_cast<int>(QtlLoci(t).size());
    _records[t].pairs.epi_num = static_cast<int>(_records[t].pairs.epi_pair.size());
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));
    std::unique_ptr<mixed_model_MT> model = NewMixedModelMT(t);
    matrix design;
    PushDominanceBlocks(t, *model, design);
    PushPairBlocks(t, *model, design);
    FitGroupEffects(*model, t);
    _records[t].effects.pop_mean = model->output_b0();
    ReadDominanceRows(t, *model, row, precision, name_width, cell_width);
    ReadPairRows(t, *model, row, precision, name_width, cell_width);
    CalcuHeritability(t);
  }
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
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
