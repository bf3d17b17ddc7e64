// The multiway epistasis model with environments: construction, the environment forms of the
// pair blocks, effect estimation with the interaction blocks of QTL and pairs, the epistasis
// tables and their heritabilities, and the result file.
#include "multiway/mcim_mt_i_ge.h"

#include <cassert>
#include <iomanip>
#include <utility>

#include "numerics/error.h"
#include "numerics/matrix.h"
#include "numerics/mixed_model_mt.h"
#include "result_text/text_format.h"
#include "population/data.h"
#include "result_text/effect_head.h"
#include "result_text/trait_block.h"

// SetUpMultiway runs only after the MCIM base has been built from the population, the interval
// selection and the settings.
MCIM_MT_I_GE::MCIM_MT_I_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                           const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {
  SetUpMultiway();
}

MCIM_MT_I_GE::MCIM_MT_I_GE() = default;

MCIM_MT_I_GE::~MCIM_MT_I_GE() = default;

void MCIM_MT_I_GE::constr_epi_mat(int trait, const matrix& Ci, const matrix& Cj, matrix& X) const {
  if (Ci.empty() || Cj.empty()) throw Error("Empty matrix! MCIM_MT_I::constr_epi_mat");
  // The trait indexes _x_env, which holds that trait's environment indicator columns; an
  // out-of-range trait is not checked in release builds.
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  matrix products;
  // The loci are merged before they are multiplied, so the block width is the product of the
  // merged column counts times the environment count. For example, 3 and 2 merged columns with 4
  // environments give 6 products and 24 columns.
  EpiProducts(MergedLocus(Ci), MergedLocus(Cj), products);
  MatFunc::interact_coeff(products, _x_env[trait], X);
}

void MCIM_MT_I_GE::PairScanColumns(int trait, const matrix& Ai, const matrix& Aj, matrix& scratch,
                                   matrix& X) const {
  // Unlike constr_epi_mat, the locus columns are used as given, with no merging and no empty
  // check. The caller owns scratch, which receives the products.
  EpiProducts(Ai, Aj, scratch);
  MatFunc::interact_coeff(scratch, _x_env[trait], X);
}

void MCIM_MT_I_GE::EstimateEffect(int precision) {
  // Switching on both the pair and the environment parts makes the fit carry A, AE, AA and AAE
  // blocks.
  MultiwayDesign design;
  design.pairs = true;
  design.environment = true;
  FitParentAlleleEffects(precision, design);
}

void MCIM_MT_I_GE::ReadEpiTable(int t, const MultiwayDesign&, mixed_model_MT& model,
                                std::ostringstream&, int precision, int name_width,
                                int cell_width) {
  const std::vector<LocusPair>& pairs = _records[t].pairs.epi_pair;
  const int pair_num = static_cast<int>(pairs.size());
  TraitRecord& record = _records[t];
  const SplitTables tables =
      TraitSplitTables(t, _epi_effect_text, _epi_effect_text_GE, record.pairs.epi_rows);
  // A trait without pairs gets no table header.
  if (pair_num > 0) OutputEpiEffectHead(t, name_width, cell_width);
  // Each per-pair list is reset to pair_num empty entries. This lets the loop below index them by
  // p and drops values left from an earlier call.
  for (std::vector<dvector>* list : {&record.AA_eff, &record.AA_p, &record.AA_se, &record.AAE_se,
                                     &record.pairs.epi_aae, &record.pairs.epi_aae_p}) {
    list->assign(pair_num, dvector());
  }
  for (int p = 0; p < pair_num; ++p) {
    // The position cells in fixed notation; the effect cells keep the general notation.
    std::ostringstream position, aa, aae;
    SetRowFormat(position, precision);
    for (const Locus& locus : pairs[p]) {
      OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], position,
                   name_width, cell_width, true);
    }
    // The last argument, 2, selects the pair effects. This matches OutputParentEffects, where kind
    // 2 picks _AA_grp.
    model.FixedEffect(record.AA_eff[p], record.AA_se[p], record.AA_p[p], p, 2);
    model.EffGrpSN(_AA_sn[p], p, 2);
    bool significant = OutputParentEffects(record.AA_eff[p], record.AA_se[p], record.AA_p[p],
                                           _AA_sn[p], aa, p, precision, cell_width, 2);
    // ReadEnvCells stands left of the ||, so it always runs and fills the AAE cells even when the
    // AA cells are already significant.
    significant = ReadEnvCells(t, p, model, aae, precision, cell_width, 2) || significant;
    KeepSplitRow(tables, position.str(), aa.str(), aae.str(), significant, record.pairs.epi_sig);
  }
  // Slot 0 of the pair tables receives a copy of the full row list, header included.
  record.pairs.epi_effect_tables[0] = record.pairs.epi_rows;
}

void MCIM_MT_I_GE::OutputEpiEffectHead(int trait, int name_width, int value_width) {
  std::ostringstream position, aa, aae;
  position.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(position, name_width, "_i");
  WriteLocusHeadCells(position, name_width, "_j");
  std::vector<std::string> cells;
  // There is one label per ordered parent pair, so 12 and 21 are both listed. For example, 3
  // parents give 9 labels, AA11 to AA33. The same list is reused for the AAE header.
  for (int k = 1; k <= _parent_num; ++k) {
    for (int l = 1; l <= _parent_num; ++l) {
      cells.push_back("AA" + std::to_string(k) + std::to_string(l));
      WriteEffectHeadCells(aa, cells.back(), value_width, value_width);
    }
  }
  WriteEnvBlockHeadCells(aae, cells, _env_num, value_width, value_width, "P-value");
  // The three headers are inserted at the front of the AA table, the AAE table and the full list
  // of this trait.
  InsertSplitHead(
      {_epi_effect_text[trait], _epi_effect_text_GE[trait], _records[trait].pairs.epi_rows},
      position.str(), aa.str(), aae.str());
}

void MCIM_MT_I_GE::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuQtlHeritGE(trait);
}

void MCIM_MT_I_GE::OutputHeritability(int precision, int width) {
  MCIM_MT_GE::OutputHeritability(precision, width);
  ComposeEpiHeritText(precision, width, false, true);
}

void MCIM_MT_I_GE::OutputResult(std::ostream& os, int precision, int, bool plot_interval,
                                bool plot_qtl) {
  WriteSplitResult(os, precision, plot_interval, plot_qtl, [this](int t, TraitBlock& block) {
    // The variance lines are written only for a trait that has QTL effect rows or AA table rows.
    block.with_variance =
        !_records[t].effects.effect_rows.empty() || !TraitEntry(_epi_effect_text, t).empty();
    // Each trait's pair tables stand under a heading of their own, so that a reader of the file
    // finds the AAE table of every trait.
    block.pairs = SplitTableSection(true, block.pairs.all_peaks, "_epistasis_effect",
                                    TraitEntry(_epi_effect_text, t),
                                    TraitEntry(_epi_effect_text_GE, t), std::move(block.pairs.texts));
  });
}
