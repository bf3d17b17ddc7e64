// The dominance model of trait groups: the A and D test columns of a putative QTL, the fit of
// A and D of every trait of a group, the effect-table header, the heritability and
// variance-component texts and the result file with the heterosis texts.
#include "multitrait/mcim_mv_d.h"

#include <sstream>
#include <utility>

#include "population/data.h"
#include "result_text/effect_head.h"
#include "result_text/text_format.h"

// Initializes the virtual base MCIM directly, as the complete object of a dominance run.
MCIM_MV_D::MCIM_MV_D(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_D::MCIM_MV_D() = default;

MCIM_MV_D::~MCIM_MV_D() = default;

// The test columns come from the shared QtlTestColumns of the group with the flags (true, false).
void MCIM_MV_D::CalcuPosCoeff(int group, int interval, double position, matrix& out) const {
  QtlTestColumns(group, interval, position, true, false, out);
}

void MCIM_MV_D::CalcuPosCoeffD(dvector& out, int group, int interval, double position) const {
  DominanceCoeff(out, group, interval, position);
}

// The plain dominance model fits no interaction with the environments.
void MCIM_MV_D::EstimateEffect(int precision) { EstimateWithHeterosis(precision, false); }

// Heterosis is reset and then summed for each trait right after its fit. The texts use
// _settings.precision and width 15, not the precision argument. The correlation text must follow
// the fits, since the correlations of a group come after its last trait.
void MCIM_MV_D::EstimateWithHeterosis(int precision, bool environment) {
  ResetHeterosis();
  TraitEffectKinds kinds;
  kinds.dominance = true;
  kinds.environment = environment;
  EstimateGroupEffects(precision, kinds, [this](int g, int t) { CalcuHeterosis(g, t); });
  const int out_precision = _settings.precision;
  OutputHeritability(out_precision, 15);
  OutputVarComp(out_precision, 15);
  OutputCorrelation(out_precision, 15);
  OutputQtlHeterosis(out_precision, 15);
  OutputHeterosis(out_precision, 15);
}

// The variance components come first, then the q^2 of the QTL, in that order.
void MCIM_MV_D::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
}

// The head is inserted at the front so that it precedes the QTL rows; its A cells are followed by
// the D cells.
void MCIM_MV_D::OutputTraitEffectHead(int group, int trait, int name_width, int value_width) {
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  WriteEffectHeadCells(head, "D", value_width);
  std::vector<std::string>& rows = _records_mv[group][trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

// Each QTL row holds q^2(a) and then q^2(d) of the trait, indexed by the group's QTL q.
void MCIM_MV_D::OutputHeritability(int precision, int width) {
  ComposeHeritText(precision, width, {"q^2(a)", "q^2(d)"},
                   [this, width](std::ostream& os, int g, int t, int q) {
                     os << Cell(_records_mv[g][t].herit.qtl_herit_a[q], width)
                        << Cell(_records_mv[g][t].herit.qtl_herit_d[q], width);
                   });
}

void MCIM_MV_D::OutputVarComp(int precision, int width) { ComposeVarComp(precision, width, true); }

// Precision and width go unused here, since the texts were composed during estimation. The
// heterosis texts are written, but no epistasis heterosis.
void MCIM_MV_D::OutputResult(std::ostream& os, int, int, bool plot_interval, bool plot_qtl) {
  OutputTraitBlocks(os, plot_interval, plot_qtl, true, false);
}
