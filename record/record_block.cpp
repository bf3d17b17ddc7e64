// The block of a trait in the result file, filled from the trait's record.
#include "record/record_block.h"

namespace {

// The superior genotypes and the individual values, when the run predicts them.
void AddPredictionTexts(const TraitRecord& record, const AnalysisSettings& settings,
                        TraitBlock& block) {
  // The block keeps pointers to the record's own strings, so it stays valid only while `record`
  // lives. The superior-genotype text always comes before the individual values when both are
  // asked for.
  if (settings.superior_prediction) block.prediction_texts.push_back(&record.texts.superior_text);
  if (settings.individual_genotype) block.prediction_texts.push_back(&record.texts.ind_text);
}

}  // namespace

TraitBlock RecordTraitBlock(const TraitRecord& record, const TraitRecord& scans,
                            const AnalysisSettings& settings, const BlockParts& parts) {
  // The 1D all-peaks text needs only show_all_peaks. The 2D and 3D texts also need the run to have
  // done that scan.
  const bool peaks = settings.show_all_peaks;
  const bool peaks_2d = peaks && settings.scan_2d;
  const bool peaks_3d = peaks && settings.scan_3d;
  TraitBlock block;
  // Each row list holds its header row first, so any non-empty list means that table was written.
  block.with_variance = !record.effects.effect_rows.empty() || !record.pairs.epi_rows.empty() ||
                        !record.triplets.tri_rows.empty();
  block.variance_texts = {&record.texts.var_comp_text};
  // The QTL section is always written (true). Its all-peaks text comes from `scans`, while the
  // effect rows and heritability text come from `record`.
  block.qtl = TableSection(true, peaks ? &scans.texts.all_peaks_text : nullptr, "_QTL_effect",
                           record.effects.effect_rows, {&record.texts.herit_text});
  block.pairs =
      TableSection(parts.pairs, peaks_2d ? &scans.texts.all_peaks_text_2d : nullptr,
                   "_epistasis_effect", record.pairs.epi_rows, {&record.texts.epi_herit_text});
  block.triplets = TableSection(parts.triplets, peaks_3d ? &scans.texts.all_peaks_text_3d : nullptr,
                                "_triplet_interaction_effect", record.triplets.tri_rows,
                                {&record.texts.tri_herit_text});
  // Appended after the entries set above, so "_heterosis" follows the variance components and
  // "_QTL_heterosis" follows the QTL heritabilities.
  if (parts.heterosis) {
    block.variance_texts.push_back(&record.heterosis.heterosis_text);
    block.qtl.texts.push_back(&record.heterosis.qtl_heterosis_text);
  }
  if (parts.epi_heterosis) block.pairs.texts.push_back(&record.heterosis.epi_heterosis_text);
  AddPredictionTexts(record, settings, block);
  return block;
}

// Unlike RecordTraitBlock, each section is gated by its written-row count rather than by
// BlockParts. The all-peaks texts are read from the record itself, and the 2D and 3D ones depend
// only on show_all_peaks. No heterosis text is added.
TraitBlock SnpTraitBlock(const TraitRecord& record, const AnalysisSettings& settings) {
  const bool peaks = settings.show_all_peaks;
  TraitBlock block;
  block.with_variance =
      record.effect_row_num > 0 || record.epi_row_num > 0 || record.tri_row_num > 0;
  block.variance_texts = {&record.texts.var_comp_text};
  // A section is written only when its count is above zero; e.g. epi_row_num 0 leaves the pair
  // section out even if its all-peaks text is set.
  block.qtl = TextSection(record.effect_row_num > 0, peaks ? &record.texts.all_peaks_text : nullptr,
                          record.qtl_text);
  block.pairs = TextSection(record.epi_row_num > 0,
                            peaks ? &record.texts.all_peaks_text_2d : nullptr, record.epi_text);
  block.triplets = TextSection(record.tri_row_num > 0,
                               peaks ? &record.texts.all_peaks_text_3d : nullptr, record.tri_text);
  AddPredictionTexts(record, settings, block);
  return block;
}
