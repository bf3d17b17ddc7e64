// The effects of the effect tables as the writers count them, and the rows they list.
#include "results/result_significance.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "results/result_config.h"
#include "results/result_loci.h"

namespace {

// A P value as written, with half its last digit: in fixed notation its last decimal, in the
// exponent form of the multiway tables ("3.137e-06") the last digit of its mantissa.
bool ReadP(std::string_view cell, Written& out) {
  // A cell that does not parse, or parses to NaN or an infinity, gives no P value; out.value is
  // then read the same way in either form.
  if (!ParseReal(cell, out.value) || !std::isfinite(out.value)) return false;
  const std::size_t exponent = cell.find_first_of("eE");
  if (exponent == std::string_view::npos) {
    // For example, "0.0300" has four decimals, so its rounding is 0.5 × 10^-4 = 0.00005.
    out.rounding = 0.5 * std::pow(10.0, -CellDecimals(cell));
    return true;
  }
  double power = 0.0;
  if (!ParseReal(cell.substr(exponent + 1), power)) return false;
  // The rounding scales with the exponent: "3.137e-06" has three mantissa decimals and power -6,
  // so 0.5 × 10^(-6-3) = 5e-10.
  out.rounding = 0.5 * std::pow(10.0, power - CellDecimals(cell.substr(0, exponent)));
  return true;
}

// "%g" gives the shortest form of the level for the messages, for example 0.05 as "0.05".
std::string LevelText(double level) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", level);
  return text;
}

}  // namespace

// Each level is read by the label of its configuration line; the check of that section judges a
// line that is lost or not a number.
ResultLevels LevelsOfResult(const ResultLines& lines) {
  ResultLevels levels;
  levels.effect = ConfigNumber(lines, "QTL Effects (to present significant QTL effects)");
  levels.putative = ConfigNumber(lines, "Putative QTLs and Epistatic QTLs Detection");
  levels.walk_speed = ConfigNumber(lines, "Walk Speed");
  return levels;
}

std::vector<EffectTableRow> EffectTableRows(const ResultLines& lines, const ResultSection& table,
                                            int loci) {
  std::vector<EffectTableRow> rows;
  if (table.body.empty()) return rows;
  std::vector<std::string_view> header = RowCells(lines[table.body[0]]);
  const std::string_view first_label = header.empty() ? std::string_view() : header[0];
  // The effect columns start after four cells per locus, so a pair's first effect column is cell
  // 8.
  const std::size_t first_effect = 4 * static_cast<std::size_t>(loci);
  // The row of the block being read; a further block goes on with the rows of the first.
  std::size_t row = 0;
  bool first_block = true;
  // The header at body[0] is skipped; only the rows after it are read.
  for (std::size_t k = 1; k < table.body.size(); ++k) {
    const std::size_t line = table.body[k];
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    if (cells.empty()) continue;
    // A row that repeats the first header label opens a further block: its header takes over and
    // its rows are matched from row 0 again. No rows are made for it, so row k of that block adds
    // its effects to row k of the first block.
    if (cells[0] == first_label) {
      header = cells;
      row = 0;
      first_block = false;
      continue;
    }
    if (first_block) {
      EffectTableRow read;
      read.line = line;
      for (int l = 0; l < loci; ++l) {
        const std::size_t at = 4 * static_cast<std::size_t>(l);
        // Cells that are missing give empty strings, so loci and positions always hold `loci`
        // entries and callers may index them up to loci - 1.
        read.loci.push_back(at < cells.size() ? LocusOfLabel(cells[at]) : std::string());
        read.positions.push_back(at + 2 < cells.size() ? cells[at + 2] : std::string_view());
      }
      rows.push_back(std::move(read));
    }
    // Rows of a further block beyond the rows of the first block have nothing to join and are
    // dropped.
    if (row >= rows.size()) continue;
    EffectTableRow& into = rows[row++];
    for (std::size_t c = first_effect; c + 2 < header.size() && c + 2 < cells.size(); ++c) {
      // Column c is an effect when it is not "SE" itself and the next header cell is "SE"; its
      // estimate is at c and its P value two cells on.
      if (header[c] == "SE" || header[c + 1] != "SE") continue;
      WrittenEffect effect;
      effect.has_estimate = ReadWritten(cells[c], effect.estimate);
      effect.has_p = ReadP(cells[c + 2], effect.p);
      effect.p_cell = cells[c + 2];
      // emplace keeps the first effect if a label is repeated in a later block.
      into.effects.emplace(std::string(header[c]), effect);
    }
  }
  return rows;
}

const WrittenEffect* EffectOf(const EffectTableRow& row, std::string_view label) {
  const auto found = row.effects.find(label);
  return found == row.effects.end() ? nullptr : &found->second;
}

Significance SignificanceAt(const WrittenEffect& effect, double level) {
  if (!effect.has_p) return Significance::either;
  // The slack is the P value's rounding plus 1e-12 for floating error. With level 0.05, "0.050"
  // (rounding 0.0005) is either, and "0.0100" is yes.
  const double slack = effect.p.rounding + 1e-12;
  if (effect.p.value + slack < level) return Significance::yes;
  if (effect.p.value - slack > level) return Significance::no;
  return Significance::either;
}

Written CountedAt(const WrittenEffect* effect, double level) {
  if (effect == nullptr || !effect->has_estimate) return Written{};
  switch (SignificanceAt(*effect, level)) {
    case Significance::yes:
      return effect->estimate;
    case Significance::no:
      return Written{};
    case Significance::either:
      break;
  }
  // In the either case the result is the midpoint between 0 and the estimate, with a rounding that
  // reaches both. For estimate 0.40 with rounding 0.005, this gives 0.20 ± 0.205, which spans
  // -0.005 to 0.405.
  const double half = 0.5 * effect->estimate.value;
  return {half, std::fabs(half) + effect->estimate.rounding};
}

bool IsSnpModel(const ResultLines& lines, const std::vector<ResultSection>& sections) {
  // Only the SNP models write the three-SNP table. Otherwise the third body line of the variance
  // components, its second line of labels, starts with "V(" in these models.
  if (FindSection(sections, "_three_SNP_interaction_heritability") != nullptr) return true;
  const ResultSection* variance = FindSection(sections, "_variance_components");
  if (variance == nullptr || variance->body.size() < 3) return false;
  return FirstRowCell(lines[variance->body[2]]).rfind("V(", 0) == 0;
}

double ListingLevel(const ResultLines& lines, const std::vector<ResultSection>& sections,
                    const ResultLevels& levels) {
  // A cross of four or eight parents names the parents' alleles in its effects ("A1", "AA12").
  bool multiway = false;
  for (const std::string_view key : {"_QTL_effect", "_epistasis_effect"}) {
    const ResultSection* table = FindSection(sections, key);
    if (table == nullptr || table->body.empty()) continue;
    for (const std::string_view cell : RowCells(lines[table->body[0]])) {
      // letters is the index of the first cell character that is not 'A'. "AA12" gives 2 followed
      // by a digit. "AA" gives npos and "D12" gives 0, and neither counts.
      const std::size_t letters = cell.find_first_not_of('A');
      multiway = multiway || (letters > 0 && letters < cell.size() &&
                              std::isdigit(static_cast<unsigned char>(cell[letters])) != 0);
    }
  }
  // The parentheses fall as (multiway || IsSnpModel(...)) ? putative : effect.
  return multiway || IsSnpModel(lines, sections) ? levels.putative : levels.effect;
}

namespace {

// The loci of a row as its QTL cells name them and the positions written (a locus of a pair placed
// at a QTL takes the QTL's label and position).
using RowLocus = std::pair<std::string, double>;

// The effect of the row with the smallest P value; null when the row has an effect that may be
// significant at the level (or none that can be judged).
const WrittenEffect* Unlisted(const EffectTableRow& row, double level) {
  const WrittenEffect* lowest = nullptr;
  for (const auto& [label, effect] : row.effects) {
    // A row returns null as soon as one effect is yes or either. A row without effects also
    // returns null, so every effect compared below has a P value that was read.
    if (SignificanceAt(effect, level) != Significance::no) return nullptr;
    if (lowest == nullptr || effect.p.value < lowest->p.value) lowest = &effect;
  }
  return lowest;
}

std::string LociText(const std::vector<std::string_view>& cells, int loci) {
  std::string text;
  for (int l = 0; l < loci; ++l) {
    const std::size_t at = 4 * static_cast<std::size_t>(l);
    if (at >= cells.size()) break;
    // The cells are joined as "a and b" for a pair and "a, b and c" for a triplet.
    text += (text.empty() ? "" : l + 1 == loci ? " and " : ", ") + std::string(cells[at]);
  }
  return text;
}

}  // namespace

void CheckListedRows(const ResultLines& lines, const std::vector<ResultSection>& sections,
                     const ResultLevels& levels) {
  const double level = ListingLevel(lines, sections, levels);
  // The negated test also skips a NaN level, which fits no range.
  if (!(level >= 0.0 && level <= 1.0)) return;
  const struct {
    std::string_view key;
    int loci;
    const char* what;
  } kTables[] = {{"_epistasis_effect", 2, "pair"}, {"_triplet_interaction_effect", 3, "triplet"}};
  // The loci of the pairs and triplets listed, whose QTL stand in "_QTL_effect" whatever their
  // P values.
  std::vector<RowLocus> interacting;
  for (const auto& kind : kTables) {
    const ResultSection* table = FindSection(sections, kind.key);
    if (table == nullptr) continue;
    for (const EffectTableRow& row : EffectTableRows(lines, *table, kind.loci)) {
      // Loci are collected from every row, whether it is listed for a significant effect or not.
      // Positions that do not parse are left out, so such loci cannot vouch for a QTL.
      for (int l = 0; l < kind.loci; ++l) {
        double position = 0.0;
        if (ParseReal(row.positions[l], position)) interacting.emplace_back(row.loci[l], position);
      }
      const WrittenEffect* lowest = Unlisted(row, level);
      if (lowest == nullptr) continue;
      // The first row of a pair or triplet with every effect certainly above the level throws, so
      // the triplet table is checked only if the epistasis table passes.
      throw lines.At(row.line, "the " + std::string(kind.what) + " " +
                                   QuotedExcerpt(LociText(RowCells(lines[row.line]), kind.loci)) +
                                   " of the table " + QuotedExcerpt(table->key) +
                                   " has no effect significant at " + LevelText(level) +
                                   " (its smallest P value " + QuotedExcerpt(lowest->p_cell) +
                                   "), where a run lists a " + kind.what +
                                   " only when one of its effects is significant.");
    }
  }
  const ResultSection* qtl = FindSection(sections, "_QTL_effect");
  if (qtl == nullptr) return;
  for (const EffectTableRow& row : EffectTableRows(lines, *qtl, 1)) {
    const WrittenEffect* lowest = Unlisted(row, level);
    double position = 0.0;
    // A QTL row is skipped when an effect may be significant, or when its position cannot be read.
    if (lowest == nullptr || !ParseReal(row.positions[0], position)) continue;
    const RowLocus locus(row.loci[0], position);
    // A QTL passes when its label and parsed position exactly equal those of a locus of some pair
    // or triplet row.
    if (std::find(interacting.begin(), interacting.end(), locus) != interacting.end()) continue;
    throw lines.At(row.line, "the QTL " + QuotedExcerpt(RowCells(lines[row.line])[0]) +
                                 " of the table \"_QTL_effect\" has no effect significant at " +
                                 LevelText(level) + " (its smallest P value " +
                                 QuotedExcerpt(lowest->p_cell) +
                                 ") and is no locus of a listed pair or triplet, where a run "
                                 "lists a QTL for a significant effect or for the pairs and "
                                 "triplets it belongs to.");
  }
}
