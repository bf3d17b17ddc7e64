// The dominance-by-environment model of trait groups: test columns of A and D by environment,
// the fit of A, D, AE and DE of every trait, their heritability text and the heterosis of every
// trait in every environment.
#include "multitrait/mcim_mv_d_ge.h"

#include <sstream>
#include <string>
#include <utility>

#include "result_text/effect_head.h"
#include "result_text/text_format.h"

// The shared MCIM root is built here with the population, the interval selection and the settings;
// the protected default constructor leaves that to a most-derived subclass.
MCIM_MV_D_GE::MCIM_MV_D_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                           const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_D_GE::MCIM_MV_D_GE() = default;

MCIM_MV_D_GE::~MCIM_MV_D_GE() = default;

void MCIM_MV_D_GE::CalcuPosCoeff(int group, int interval, double position, matrix& out) const {
  QtlTestColumns(group, interval, position, true, true, out);
}

// With environment set, the heterosis step of each trait also runs CalcuQtlHeterosisGE and works
// by environment.
void MCIM_MV_D_GE::EstimateEffect(int precision) { EstimateWithHeterosis(precision, true); }

void MCIM_MV_D_GE::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
  CalcuTraitQtlHeritGE(group, trait);
}

// The header goes in front of any rows already in effect_rows, so a second call would add a second
// header.
void MCIM_MV_D_GE::OutputTraitEffectHead(int group, int trait, int name_width, int value_width) {
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  WriteEffectHeadCells(head, "D", value_width);
  OutputEffectHeadEnv("AE", head, value_width);
  OutputEffectHeadEnv("DE", head, value_width);
  std::vector<std::string>& rows = _records_mv[group][trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

void MCIM_MV_D_GE::OutputHeritability(int precision, int width) {
  // The label order (a, d, the ae labels, then the de labels) must match the cell order written in
  // the lambda below, or the columns shift.
  std::vector<std::string> labels{"q^2(a)", "q^2(d)"};
  for (const char* kind : {"ae", "de"}) {
    const std::vector<std::string> env = EnvHeritLabels(kind);
    labels.insert(labels.end(), env.begin(), env.end());
  }
  ComposeHeritText(precision, width, labels, [this, width](std::ostream& os, int g, int t, int q) {
    os << Cell(_records_mv[g][t].herit.qtl_herit_a[q], width)
       << Cell(_records_mv[g][t].herit.qtl_herit_d[q], width);
    // One cell per stored environment share, so the number of ae and de labels must equal these
    // list sizes.
    for (double h : _records_mv[g][t].herit.qtl_herit_ae[q]) os << Cell(h, width);
    for (double h : _records_mv[g][t].herit.qtl_herit_de[q]) os << Cell(h, width);
  });
}

void MCIM_MV_D_GE::CalcuQtlHeterosisGE(int group, int trait) {
  TraitRecord& record = _records_mv[group][trait];
  // The QTL count comes from qtl_sig, and the design keeps only QTL with a row for the trait.
  HeterosisStep::QtlComponentsByEnv(record, static_cast<int>(record.effects.qtl_sig.size()),
                                    HeterosisDesignOf(true), record.heterosis);
}

// CalcuQtlHeterosis, then CalcuQtlHeterosisGE, fill the QTL components before the trait's
// heterosis is summed from them.
void MCIM_MV_D_GE::CalcuHeterosis(int group, int trait) { HeterosisOfTrait(group, trait, true); }
