// Effect estimation of the multiway dominance model: the allele-pair blocks beside the parent
// blocks of every QTL; the QTL table head with additive and dominance cells, q^2(a) and q^2(d),
// and the variance components with Q^2(A) and Q^2(D).
#include <sstream>
#include <string>

#include "multiway/mcim_mt_d.h"
#include "result_text/effect_head.h"
#include "result_text/text_format.h"

void MCIM_MT_D::AllelePairBlock(int t, const Locus& locus, matrix& A, matrix& D,
                                ParentGroups& parent_groups, ParentGroups& pair_groups) const {
  CalcuParentPairCoeff(D, t, locus.interval, locus.position);
  GroupParentPairs(A, D, parent_groups, pair_groups, locus.interval, locus.position);
}

void MCIM_MT_D::EstimateEffect(int precision) {
  MultiwayDesign design;
  design.dominance = true;
  design.qtl_count_line = true;
  FitParentAlleleEffects(precision, design);
}

void MCIM_MT_D::OutputEffectHead(int trait, int name_width, int value_width) {
  MCIM_MT::OutputEffectHead(trait, name_width, value_width);
  std::ostringstream pairs;
  pairs.setf(std::ios::left, std::ios::adjustfield);
  for (const std::string& label : PairLabels()) {
    WriteEffectHeadCells(pairs, label, value_width, value_width);
  }
  _records[trait].effects.effect_rows.front() += pairs.str();
}

void MCIM_MT_D::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
}

void MCIM_MT_D::ComposeDominanceHeritText(int precision, int width) {
  ComposeQtlHeritText(precision, width, {"q^2(a)", "q^2(d)"},
                      [this, width](std::ostream& os, int t, int k) {
                        os << Cell(_records[t].herit.qtl_herit_a[k], width)
                           << Cell(_records[t].herit.qtl_herit_d[k], width);
                      });
}

void MCIM_MT_D::OutputHeritability(int precision, int width) {
  ComposeDominanceHeritText(precision, width);
}

void MCIM_MT_D::OutputVarComp(int precision, int width) { ComposeVarComp(precision, width, true); }
