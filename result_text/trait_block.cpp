// The header of the result file, the effect tables under their keywords and the block of a trait.
#include "result_text/trait_block.h"

#include <utility>

namespace {

// Each text is written as it stands and followed by a line end, in list order; every pointer must
// still point at a live string when the block is written.
void WriteTexts(std::ostream& os, const std::vector<const std::string*>& texts) {
  for (const std::string* text : texts) os << *text << std::endl;
}

// Every row of a table closed by ";", when it has rows beyond its head.
void WriteRows(std::ostream& os, const std::vector<std::string>& rows) {
  // A table holding only its head row writes nothing: {head} gives no line, while {head, row}
  // gives two lines, each ending in ";".
  if (rows.size() < 2) return;
  for (const std::string& row : rows) os << row << ";" << std::endl;
}

void WriteLocusSection(std::ostream& os, const LocusSection& section) {
  // A section that is not shown writes nothing, not even its all-peaks text.
  if (!section.shown) return;
  if (section.all_peaks != nullptr) os << *section.all_peaks;
  // With both row lists set, the two tables share one keyword. With rows alone, one table is
  // written. With rows null (text sections), no table is written and the keyword is never read.
  if (section.rows != nullptr && section.second_rows != nullptr) {
    WriteSplitEffectTable(os, section.keyword, *section.rows, *section.second_rows);
  } else if (section.rows != nullptr) {
    WriteEffectTable(os, section.keyword, *section.rows);
  }
  // Text sections turn this off because their texts carry their own empty lines.
  if (section.empty_line_before_texts) os << std::endl;
  WriteTexts(os, section.texts);
}

}  // namespace

void WriteResultHeader(std::ostream& os) {
  os << "// Result file of Coravel" << std::endl << std::endl << std::endl;
}

void WriteEffectTable(std::ostream& os, const char* keyword, const std::vector<std::string>& rows) {
  // The size check comes before the keyword, so a table of the head alone leaves no keyword line
  // either.
  if (rows.size() < 2) return;
  os << keyword << std::endl;
  WriteRows(os, rows);
}

void WriteSplitEffectTable(std::ostream& os, const char* keyword,
                           const std::vector<std::string>& first,
                           const std::vector<std::string>& second) {
  if (first.size() >= 2 || second.size() >= 2) os << keyword << std::endl;
  WriteRows(os, first);
  // This empty line is written whether or not either table had rows.
  os << std::endl;
  WriteRows(os, second);
}

LocusSection TableSection(bool shown, const std::string* all_peaks, const char* keyword,
                          const std::vector<std::string>& rows,
                          std::vector<const std::string*> texts) {
  LocusSection section;
  section.shown = shown;
  section.all_peaks = all_peaks;
  section.keyword = keyword;
  // Only the address of the caller's rows is kept, so that vector must outlive the section until
  // WriteTraitBlock has run.
  section.rows = &rows;
  section.texts = std::move(texts);
  return section;
}

LocusSection SplitTableSection(bool shown, const std::string* all_peaks, const char* keyword,
                               const std::vector<std::string>& first,
                               const std::vector<std::string>& second,
                               std::vector<const std::string*> texts) {
  LocusSection section = TableSection(shown, all_peaks, keyword, first, std::move(texts));
  // The split section is the single-table section with the second row list added; TableSection
  // leaves it null.
  section.second_rows = &second;
  return section;
}

LocusSection TextSection(bool shown, const std::string* all_peaks, const std::string& text) {
  LocusSection section;
  section.shown = shown;
  section.all_peaks = all_peaks;
  // Keyword and rows stay null, so no table is written, and no empty line comes between the
  // all-peaks text and this text.
  section.empty_line_before_texts = false;
  section.texts = {&text};
  return section;
}

void WriteTraitBlock(std::ostream& os, const TraitBlock& block) {
  // Order: plots, variance texts, the QTL, pair and triplet sections, then predictions; an unset
  // plots function writes nothing.
  os << "_trait " << block.number << " " << block.name << std::endl << std::endl;
  if (block.plots) block.plots(os);
  if (block.with_variance) WriteTexts(os, block.variance_texts);
  WriteLocusSection(os, block.qtl);
  WriteLocusSection(os, block.pairs);
  WriteLocusSection(os, block.triplets);
  WriteTexts(os, block.prediction_texts);
}
