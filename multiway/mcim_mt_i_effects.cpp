// Effect estimation of the multiway epistasis model: the block of allele-pair cells of an
// epistatic pair beside the parent-allele blocks of the QTL, the epistasis table, the
// heritabilities and the variance components.
#include <iomanip>
#include <sstream>
#include <string>

#include "multiway/mcim_mt_i.h"
#include "numerics/mixed_model_mt.h"
#include "result_text/effect_head.h"

void MCIM_MT_I::CellBlock(int t, const LocusPair& pair, matrix& X, ParentGroups& cells) const {
  matrix Ci, Cj;
  ParentGroups Gi, Gj;
  // EpiLocus merges each locus so that its columns and groups match one to one. Block column
  // s·|Gj| + t therefore lines up with cell group s·|Gj| + t.
  EpiLocus(t, pair[0], Ci, Gi);
  EpiLocus(t, pair[1], Cj, Gj);
  GroupEpiEffects(Gi, Gj, cells);
  // The plain products of the two loci's columns, also in the classes whose pair tests use
  // their environment forms.
  MCIM_MT_I::constr_epi_mat(t, Ci, Cj, X);
}

void MCIM_MT_I::ReadEpiTable(int t, const MultiwayDesign&, mixed_model_MT& model,
                             std::ostringstream& row, int precision, int name_width,
                             int cell_width) {
  const std::vector<LocusPair>& pairs = _records[t].pairs.epi_pair;
  const int pair_num = static_cast<int>(pairs.size());
  // The head is inserted in front of epi_rows only when the trait has pairs.
  if (pair_num > 0) OutputEpiEffectHead(t, name_width, cell_width);
  TraitRecord& record = _records[t];
  // The estimate, p-value and standard error lists are reset to one empty entry per pair, then
  // filled in pair order below.
  for (std::vector<dvector>* list : {&record.AA_eff, &record.AA_p, &record.AA_se}) {
    list->assign(pair_num, dvector());
  }
  for (int p = 0; p < pair_num; ++p) {
    for (const Locus& locus : pairs[p]) {
      OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row, name_width,
                   cell_width, true);
    }
    model.FixedEffect(record.AA_eff[p], record.AA_se[p], record.AA_p[p], p, 2);
    model.EffGrpSN(_AA_sn[p], p, 2);
    const bool significant = OutputParentEffects(record.AA_eff[p], record.AA_se[p], record.AA_p[p],
                                                 _AA_sn[p], row, p, precision, cell_width, 2);
    KeepRow(row, significant, record.pairs.epi_rows, record.pairs.epi_sig);
  }
  // The rows, head included, are copied into slot 0 of epi_effect_tables, which must already
  // exist.
  record.pairs.epi_effect_tables[0] = record.pairs.epi_rows;
}

void MCIM_MT_I::EstimateEffect(int precision) {
  MultiwayDesign design;
  design.pairs = true;
  FitParentAlleleEffects(precision, design);
}

void MCIM_MT_I::OutputEpiEffectHead(int trait, int name_width, int value_width) {
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(head, name_width, "_i");
  WriteLocusHeadCells(head, name_width, "_j");
  // The heads go with parent k outer and l inner, matching cell k·n + l. For example, n = 2 gives
  // AA11, AA12, AA21, AA22.
  for (int k = 1; k <= _parent_num; ++k) {
    for (int l = 1; l <= _parent_num; ++l) {
      WriteEffectHeadCells(head, "AA" + std::to_string(k) + std::to_string(l), value_width,
                           value_width);
    }
  }
  _records[trait].pairs.epi_rows.insert(_records[trait].pairs.epi_rows.begin(), head.str());
}

void MCIM_MT_I::CalcuHeritability(int trait) {
  // There are no environment shares here; the environment subclasses add them after CalcuQtlHerit.
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
}

void MCIM_MT_I::OutputVarComp(int precision, int width) {
  ComposeEpiVarComp(precision, width, false);
}
