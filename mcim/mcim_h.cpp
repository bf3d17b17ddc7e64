// The heterosis-QTL model: dominance effects only.
#include "mcim/mcim_h.h"

#include <cassert>
#include <sstream>
#include <string>
#include <utility>

#include "result_text/effect_head.h"
#include "result_text/herit_table.h"
#include "result_text/text_format.h"
#include "settings/analysis_settings.h"

MCIM_H::MCIM_H(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings), MCIM_D() {}

MCIM_H::~MCIM_H() = default;

void MCIM_H::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  out.resize(1);
  CalcuPosCoeffD(out[0], trait, interval, position);
}

// The model computes no heterosis: without additive effects the better-parent heterosis has no
// meaning, so the heterosis texts stay empty and the result file holds a bare line in their place.
void MCIM_H::EstimateEffect(int precision) {
  EffectDesign design;
  design.additive = false;
  design.dominance = true;
  FitEffects(precision, design);
  OutputHeritability(precision, 15);
  OutputVarComp(precision, 15);
}

void MCIM_H::OutputEffectHead(int trait, int name_width, int) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  // The dominance cells keep the width of the statistics whatever the precision.
  WriteLocusHeadCells(head, name_width);
  WriteEffectHeadCells(head, "D", kEffectStatWidth);
  std::vector<std::string>& rows = _records[trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

void MCIM_H::OutputHeritability(int precision, int width) {
  for (TraitRecord& record : _records) record.texts.herit_text = std::string();
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os.precision(precision);
    const int qtl_num = _records[t].effects.qtl_num;
    if (qtl_num > 0) {
      WriteHeritHead(os, "_QTL_heritability", {"QTL"}, 10, {"h^2(d)"}, width);
    }
    assert(static_cast<int>(_records[t].herit.qtl_herit_d.size()) >= qtl_num);
    for (int k = 0; k < qtl_num; ++k) {
      OutputInterval(os, 10, _records[t].loci.qtl[k].interval);
      os << Cell(_records[t].herit.qtl_herit_d[k], width) << "\n";
    }
    _records[t].texts.herit_text = os.str();
  }
}
