// The multiway dominance model with environments: construction, the environment forms of the
// scan columns, effect estimation with the interaction blocks of the parent and allele-pair
// columns, the two QTL tables, the heritability text and the result file.
#include "multiway/mcim_mt_d_ge.h"

#include <cassert>
#include <sstream>
#include <utility>

#include "numerics/matrix.h"
#include "numerics/mixed_model_mt.h"
#include "population/data.h"
#include "result_text/effect_head.h"
#include "result_text/text_format.h"
#include "result_text/trait_block.h"

// MCIM is a virtual base, so this most-derived constructor is the one that builds it. The set-up
// runs first and the genotype index after it, the same order the dominance base's protected
// constructor expects of its subclasses' constructors.
MCIM_MT_D_GE::MCIM_MT_D_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                           const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {
  SetUpMultiway();
  InitGenotypeIndex();
}

// Leaves MCIM and the set-up to the constructor of the full model that derives from this class.
MCIM_MT_D_GE::MCIM_MT_D_GE() = default;

MCIM_MT_D_GE::~MCIM_MT_D_GE() = default;

// Each column of the dominance model's parent-allele and allele-pair columns is multiplied by
// every environment indicator of the trait. With 3 parents (3 parent columns and 3 pair columns
// when none are merged) and 2 environments, out has 12 columns, and ScanCommonDf1 counts 2 * (2 +
// 3) = 10 degrees of freedom.
void MCIM_MT_D_GE::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  matrix genetic;
  MCIM_MT_D::CalcuPosCoeff(trait, interval, position, genetic);
  MatFunc::interact_coeff(genetic, _x_env[trait], out);
}

// Unlike the dominance model without environments, no qtl_count_line is set, so no "_QTLNum" line
// is printed.
void MCIM_MT_D_GE::EstimateEffect(int precision) {
  MultiwayDesign design;
  design.dominance = true;
  design.environment = true;
  FitParentAlleleEffects(precision, design);
}

// The design and the shared row stream go unused: each QTL gets three fresh streams, split between
// the genetic table, the environment table and the full rows.
void MCIM_MT_D_GE::ReadQtlTable(int t, const MultiwayDesign&, mixed_model_MT& model,
                                std::ostringstream&, int precision, int name_width,
                                int cell_width) {
  const std::vector<Locus>& qtl = QtlLoci(t);
  const int qtl_num = static_cast<int>(qtl.size());
  TraitRecord& record = _records[t];
  QtlEffects& effects = record.effects;
  const SplitTables tables =
      TraitSplitTables(t, _effect_text, _effect_text_GE, effects.effect_rows);
  // The header is inserted only when the trait has QTL, so a trait without QTL keeps empty lists.
  if (qtl_num > 0) OutputEffectHead(t, name_width, cell_width);
  // Every result list is sized to the QTL count, including the environment lists that ReadEnvCells
  // indexes by q. This model always has dominance and environments, so nothing here depends on the
  // design.
  for (std::vector<dvector>* list :
       {&record.A_eff, &record.A_p, &record.A_se, &record.D_eff, &record.D_p, &record.D_se,
        &record.AE_se, &record.DE_se, &effects.qtl_ae, &effects.qtl_ae_p, &effects.qtl_de,
        &effects.qtl_de_p}) {
    list->assign(qtl_num, dvector());
  }
  for (int q = 0; q < qtl_num; ++q) {
    // The position cells in fixed notation; the effect cells keep the general notation.
    std::ostringstream position, genetic, environment;
    SetRowFormat(position, precision);
    OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], position,
                 name_width, cell_width, true);
    // The A cells come from model component kind 0 and the D cells from kind 1, which
    // PushEffectBlocks pushed after all the parent blocks.
    bool significant = ReadParentCells(t, q, model, genetic, precision, cell_width);
    model.FixedEffect(record.D_eff[q], record.D_se[q], record.D_p[q], q, 1);
    model.EffGrpSN(_D_sn[q], q, 1);
    significant = OutputParentEffects(record.D_eff[q], record.D_se[q], record.D_p[q], _D_sn[q],
                                      genetic, q, precision, cell_width, 1) ||
                  significant;
    // Kind 0 writes the AE cells of every environment and kind 1 the DE cells, in the order
    // OutputEffectHead writes their labels.
    significant = ReadEnvCells(t, q, model, environment, precision, cell_width, 0) || significant;
    significant = ReadEnvCells(t, q, model, environment, precision, cell_width, 1) || significant;
    // The three parts and the significance of any A, D, AE or DE cell go to KeepSplitRow together
    // with qtl_sig.
    KeepSplitRow(tables, position.str(), genetic.str(), environment.str(), significant,
                 effects.qtl_sig);
  }
  // The single effect table is a copy of the full rows, taken after every QTL has been read.
  effects.effect_tables[0] = effects.effect_rows;
}

void MCIM_MT_D_GE::OutputEffectHead(int trait, int name_width, int value_width) {
  std::ostringstream position, genetic, environment;
  position.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(position, name_width);
  // Parent labels come first, then pair labels, matching the A-then-D order of the cells in
  // ReadQtlTable.
  for (const auto& labels : {ParentLabels(), PairLabels()}) {
    for (const std::string& label : labels) {
      WriteEffectHeadCells(genetic, label, value_width, value_width);
    }
  }
  // The environment head holds all parent-label blocks across the environments, then all
  // pair-label blocks, matching the AE-then-DE order of ReadEnvCells.
  for (const auto& labels : {ParentLabels(), PairLabels()}) {
    WriteEnvBlockHeadCells(environment, labels, _env_num, value_width, value_width);
  }
  InsertSplitHead(
      {_effect_text[trait], _effect_text_GE[trait], _records[trait].effects.effect_rows},
      position.str(), genetic.str(), environment.str());
}

// The environment shares are computed after the genetic variance components and QTL
// heritabilities.
void MCIM_MT_D_GE::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuQtlHeritGE(trait);
}

void MCIM_MT_D_GE::OutputHeritability(int precision, int width) {
  std::vector<std::string> labels{"q^2(a)", "q^2(d)"};
  // The AE labels precede the DE labels, the same order in which the lambda below writes
  // qtl_herit_ae and then qtl_herit_de.
  for (const char* kind : {"ae", "de"}) {
    for (const std::string& label : EnvHeritLabels(kind)) labels.push_back(label);
  }
  ComposeQtlHeritText(precision, width, labels, [this, width](std::ostream& os, int t, int k) {
    os << Cell(_records[t].herit.qtl_herit_a[k], width)
       << Cell(_records[t].herit.qtl_herit_d[k], width);
    // Each QTL gets one cell per environment share, so the number of cells follows the length of
    // each share list.
    for (double share : _records[t].herit.qtl_herit_ae[k]) os << Cell(share, width);
    for (double share : _records[t].herit.qtl_herit_de[k]) os << Cell(share, width);
  });
}

// The width argument goes unused; the cell widths come from the texts built during estimation.
void MCIM_MT_D_GE::OutputResult(std::ostream& os, int precision, int, bool plot_interval,
                                bool plot_qtl) {
  WriteSplitResult(os, precision, plot_interval, plot_qtl, [this](int t, TraitBlock& block) {
    // Variance components are shown only when the full rows are non-empty.
    block.with_variance = !_records[t].effects.effect_rows.empty();
    // Both tables of a trait stand under its own heading, so that a reader of the file finds
    // the environment table whenever it has rows.
    block.qtl =
        SplitTableSection(true, block.qtl.all_peaks, "_QTL_effect", TraitEntry(_effect_text, t),
                          TraitEntry(_effect_text_GE, t), std::move(block.qtl.texts));
  });
}
