// The frame of the result file: the header line, and the block of one trait with its sections in
// the order the file holds them. A model family fills the sections it has (its plot sections,
// the variance components, per kind of locus set the all-peaks text, the effect table under its
// keyword and the texts after it, the prediction texts); the writer keeps their order, the
// conditions on the effect tables and the line ends between them.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// "// Result file of Coravel" and the two empty lines that follow it at the top of every file.
void WriteResultHeader(std::ostream& os);

// An effect table under its keyword ("_QTL_effect", "_epistasis_effect",
// "_triplet_interaction_effect"): the keyword line, then every row, the head row first, each
// closed by ";". A table whose rows hold no more than the head (every effect of the trait below
// the level) is not written at all.
void WriteEffectTable(std::ostream& os, const char* keyword, const std::vector<std::string>& rows);
// Two tables of the same loci under one keyword (the genetic effects, then their interactions
// with the environments): the keyword line when either table has rows beyond its head, the rows
// of the first table when it has, an empty line, the rows of the second when it has.
void WriteSplitEffectTable(std::ostream& os, const char* keyword,
                           const std::vector<std::string>& first,
                           const std::vector<std::string>& second);

// What a trait block holds of one kind of locus set (single QTL, epistatic pairs or triplets).
struct LocusSection {
  // Whether the section is written at all (the trait has loci of the kind, or table rows).
  bool shown = false;
  // The scan's all-peaks text, written as it is before the table; nullptr when not asked for.
  const std::string* all_peaks = nullptr;
  // The effect table under its keyword (`WriteEffectTable`); no table when `rows` is nullptr
  // (the SNP models compose their tables into the texts below).
  const char* keyword = nullptr;
  const std::vector<std::string>* rows = nullptr;
  // With a second table, both stand under the keyword (`WriteSplitEffectTable`).
  const std::vector<std::string>* second_rows = nullptr;
  // After the table an empty line, then each text followed by a line end (heritabilities,
  // heterosis). The SNP texts carry their own empty lines: they follow the all-peaks text
  // directly.
  bool empty_line_before_texts = true;
  std::vector<const std::string*> texts;
};

// A section whose effect table the writer writes under its keyword, followed by an empty line and
// the texts (the interval-mapping families).
LocusSection TableSection(bool shown, const std::string* all_peaks, const char* keyword,
                          const std::vector<std::string>& rows,
                          std::vector<const std::string*> texts);
// A section of two tables under one keyword (`WriteSplitEffectTable`), followed by an empty line
// and the texts (the multiway families with environments).
LocusSection SplitTableSection(bool shown, const std::string* all_peaks, const char* keyword,
                               const std::vector<std::string>& first,
                               const std::vector<std::string>& second,
                               std::vector<const std::string*> texts);
// A section whose text holds its tables (the SNP family).
LocusSection TextSection(bool shown, const std::string* all_peaks, const std::string& text);

// The block of one trait: the "_trait" line with the trait's number (from 1) and name and an
// empty line; the plot sections; when `with_variance`, each of the variance texts (the variance
// components, with dominance the heterosis of the whole genotype) followed by a line end; the
// sections of the QTL, the pairs and the triplets; last each prediction text (superior
// genotypes, individual values) followed by a line end.
struct TraitBlock {
  int number = 0;
  std::string name;
  std::function<void(std::ostream&)> plots;
  bool with_variance = false;
  std::vector<const std::string*> variance_texts;
  LocusSection qtl;
  LocusSection pairs;
  LocusSection triplets;
  std::vector<const std::string*> prediction_texts;
};

void WriteTraitBlock(std::ostream& os, const TraitBlock& block);
