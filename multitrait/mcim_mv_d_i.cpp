// The dominance and epistasis model of trait groups: construction, the fit of A, D and the pair
// effects of every trait of a group, the heritability and variance-component texts and the
// result file with the heterosis texts.
#include "multitrait/mcim_mv_d_i.h"

#include <cassert>
#include <iomanip>
#include <sstream>
#include <utility>

#include "result_text/text_format.h"
#include "population/data.h"

MCIM_MV_D_I::MCIM_MV_D_I(const data* pop, std::unique_ptr<intv_slct> slct,
                         const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_D_I::MCIM_MV_D_I() = default;

MCIM_MV_D_I::~MCIM_MV_D_I() = default;

void MCIM_MV_D_I::EstimateEffect(int precision) { EstimatePairEffects(precision, {"AA"}); }

void MCIM_MV_D_I::EstimatePairEffects(int precision, const std::vector<std::string>& pair_effects) {
  assert(pair_effects.size() == 1 || pair_effects.size() == 4);
  ResetHeterosis();
  TraitEffectKinds kinds;
  kinds.dominance = true;
  kinds.pair_effects = pair_effects;
  kinds.pair_head = EpiEffectHead(NameWidth(), ValueWidth(precision), pair_effects, false);
  EstimateGroupEffects(precision, kinds, [this](int g, int t) { CalcuHeterosis(g, t); });
  const int out_precision = _settings.precision;
  OutputHeritability(out_precision, 15);
  OutputVarComp(out_precision, 15);
  OutputCorrelation(out_precision, 15);
  OutputQtlHeterosis(out_precision, 15);
  OutputHeterosis(out_precision, 15);
}

// Variance components, q^2 of every QTL and pair effect, and their totals.
void MCIM_MV_D_I::CalcuTraitHeritability(int group, int trait) {
  MCIM_MV_I::CalcuTraitHeritability(group, trait);
}

// The additive epistasis model's texts first; the dominance QTL text then replaces the additive
// one, so that the trait shows q^2(a) and q^2(d) of its QTL and q^2(aa) of its pairs.
void MCIM_MV_D_I::OutputHeritability(int precision, int width) {
  MCIM_MV_I::OutputHeritability(precision, width);
  MCIM_MV_D::OutputHeritability(precision, width);
}

// One environment: V(G)/V(P) and V(e)/V(P), then the totals of the QTL and of the pairs that
// have rows for the trait; the heading and the value lines are always ended.
void MCIM_MV_D_I::OutputVarComp(int precision, int width) {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.var_comp_text.clear();
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      record.texts.var_comp_text = VarCompText(record, precision, width, VarianceLayout::kResidual,
                                               EpiHeritTotals(record, true, false));
    }
  }
}

// The trait blocks open with "_trait " as in every result file, which the readers of the
// desktop split at blanks. The epistasis heterosis texts exist only where the model has filled
// them (the full model).
void MCIM_MV_D_I::OutputResult(std::ostream& os, int precision, int, bool plot_interval,
                               bool plot_qtl) {
  WriteEpiTraitBlocks(os, precision, plot_interval, plot_qtl, true, _with_pair_heterosis);
}
