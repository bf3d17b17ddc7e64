// The dominance by environment model: the coefficient block of the scan, effect estimation with
// A, D, AE and DE, the heritability text, the heterosis of every environment and superior
// genotypes with hybrids in every environment.
#include "mcim/mcim_d_ge.h"

#include <cassert>
#include <sstream>
#include <string>
#include <utility>

#include "result_text/effect_head.h"
#include "result_text/text_format.h"
#include "settings/analysis_settings.h"

MCIM_D_GE::MCIM_D_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_D_GE::MCIM_D_GE() = default;

MCIM_D_GE::~MCIM_D_GE() = default;

void MCIM_D_GE::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  QtlTestColumns(trait, interval, position, true, true, out);
}

void MCIM_D_GE::EstimateEffect(int precision) {
  EffectDesign design;
  design.dominance = true;
  design.environment = true;
  EstimateWithHeterosis(precision, design);
}

void MCIM_D_GE::OutputEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  WriteEffectHeadCells(head, "D", value_width);
  OutputEffectHeadEnv("AE", head, value_width);
  OutputEffectHeadEnv("DE", head, value_width);
  std::vector<std::string>& rows = _records[trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

void MCIM_D_GE::OutputHeritability(int precision, int width) {
  std::vector<std::string> labels{"q^2(a)", "q^2(d)"};
  for (const char* kind : {"ae", "de"}) {
    const std::vector<std::string> env = EnvHeritLabels(kind);
    labels.insert(labels.end(), env.begin(), env.end());
  }
  ComposeQtlHeritText(precision, width, labels, [this, width](std::ostream& os, int t, int i) {
    os << Cell(_records[t].herit.qtl_herit_a[i], width)
       << Cell(_records[t].herit.qtl_herit_d[i], width);
    for (double h : _records[t].herit.qtl_herit_ae[i]) os << Cell(h, width);
    for (double h : _records[t].herit.qtl_herit_de[i]) os << Cell(h, width);
  });
}

void MCIM_D_GE::CalcuQtlHeterosisGE(int trait) {
  assert(trait >= 0 && trait < _trait_num && trait < static_cast<int>(_records.size()));
  TraitRecord& record = _records[trait];
  HeterosisStep::QtlComponentsByEnv(record, record.effects.qtl_num, HeterosisDesignOf(true),
                                    record.heterosis);
}

// Every QTL and pair counts, significant or not, with its estimates as they came from the mixed
// model. The general part (QTL and pair sums) enters the total of every environment.
void MCIM_D_GE::CalcuHeterosis(int trait) { HeterosisOfTrait(trait, true); }

void MCIM_D_GE::PredictSuperior() {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  PredictGeneral();
  SizePredictionEnvLists();
  PrepEffectTablesGE();
  FilterEffectsGE();
  EnvTables e;
  for (int k = 0; k < _env_num; ++k) {
    EnvEffectTables(k, e);
    const GeneralColumns columns = e.Columns();
    PredictLines(columns, k);
    PredictHybrids(columns, k);
  }
  OutputSuperior(_settings.precision, 15);
}
