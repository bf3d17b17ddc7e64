// The block of a trait in the result file, filled from the trait's record: its variance
// components, its QTL, pair and triplet sections and its prediction texts, each gated as the
// run's settings ask.
#pragma once

#include <string>

#include "record/trait_record.h"
#include "result_text/trait_block.h"
#include "settings/analysis_settings.h"

// What a model adds to the sections every record has.
struct BlockParts {
  bool pairs = false;     // the trait has epistatic pairs: the pair section is written
  bool triplets = false;  // the trait has triplets: the triplet section is written
  // The dominance models' "_heterosis" text after the variance components and "_QTL_heterosis"
  // text after the QTL heritabilities; the full two-locus models' "_epistasis_heterosis" text
  // after the pair heritabilities.
  bool heterosis = false;
  bool epi_heterosis = false;
};

// The block of `record` without its number, name and plot sections. `scans` is the record that
// holds the all-peaks texts of the scans: the trait's own, or its group's in the trait-group
// models. The variance components stand when any effect table of the trait has rows.
TraitBlock RecordTraitBlock(const TraitRecord& record, const TraitRecord& scans,
                            const AnalysisSettings& settings, const BlockParts& parts);

// The block of a trait of the SNP models, without its number, name and plot sections. Their QTL,
// pair and triplet texts hold the effect and heritability tables; each is written, after its
// all-peaks text, when its effect table has rows, and the variance components when any has.
TraitBlock SnpTraitBlock(const TraitRecord& record, const AnalysisSettings& settings);
