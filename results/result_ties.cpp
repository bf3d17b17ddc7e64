// Checking the values of a trait block that the writers compute from another of its tables.
#include "results/result_ties.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "population/input_checks.h"
#include "results/result_loci.h"

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + input_checks::Excerpt(std::string(text)) + "\"";
}

const ResultSection* Find(const std::vector<ResultSection>& sections, std::string_view key) {
  for (const ResultSection& section : sections) {
    if (section.key == key) return &section;
  }
  return nullptr;
}

// A value as written: the number and half the last decimal it was rounded to.
struct Written {
  double value = 0.0;
  double rounding = 0.0;
};

bool ReadWritten(std::string_view cell, Written& out) {
  if (!ParseReal(cell, out.value) || !std::isfinite(out.value)) return false;
  out.rounding = 0.5 * std::pow(10.0, -CellDecimals(cell));
  return true;
}

// An effect of the QTL effect table: its estimate, and 0 as the writers count it when its
// P value does not reach the significance level of the effects.
struct Effect {
  Written estimate;
  bool found = false;
  // The values the heterosis may have taken from the effect: the estimate, or 0.
  std::vector<Written> Counted() const {
    if (!found) return {Written{}};
    return {estimate, Written{}};
  }
};

// The effects of one QTL row by the label of their column ("A", "D", "AE1" ...).
using EffectRow = std::map<std::string, Effect, std::less<>>;

// A row of the first block of an effect table: the locus of its first QTL cell and its effects.
struct EffectTableRow {
  std::string locus;
  EffectRow effects;
};

// The rows of the first block of an effect table in order. A column of effects is the label
// of an effect followed by "SE" and "P-Value".
std::vector<EffectTableRow> EffectRowsInOrder(const ResultLines& lines,
                                              const ResultSection& table) {
  std::vector<EffectTableRow> rows;
  if (table.body.empty()) return rows;
  const std::vector<std::string_view> header = RowCells(lines[table.body[0]]);
  for (std::size_t k = 1; k < table.body.size(); ++k) {
    const std::vector<std::string_view> cells = RowCells(lines[table.body[k]]);
    if (cells.empty() || (!header.empty() && cells[0] == header[0])) break;
    EffectTableRow row{LocusOfLabel(cells[0]), {}};
    for (std::size_t c = 4; c + 2 < header.size() && c < cells.size(); ++c) {
      if (header[c] == "SE" || header[c] == "P-Value" || header[c + 1] != "SE") continue;
      Effect effect;
      effect.found = ReadWritten(cells[c], effect.estimate);
      if (effect.found) row.effects.emplace(std::string(header[c]), effect);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Whether the written value is the sum of the written terms (each with its sign), within the
// rounding of all of them.
bool Agrees(const Written& value, double sum, double rounding) {
  const double slack = value.rounding + rounding + 1e-9 * (1.0 + std::fabs(sum));
  return std::fabs(value.value - sum) <= slack;
}

const Effect* EffectOf(const EffectRow& row, const std::string& label) {
  const auto found = row.find(label);
  return found == row.end() ? nullptr : &found->second;
}

// HMP(q) = D and HBP(q) = D - |A|; in environment e HMP(qe) = DE and
// HBP(qe) = DE - |A + AE| + |A|; each effect the estimate or 0.
bool MidParentAgrees(const Written& hmp, const Effect& d) {
  for (const Written& dv : d.Counted()) {
    if (Agrees(hmp, dv.value, dv.rounding)) return true;
  }
  return false;
}

bool BetterParentAgrees(const Written& hbp, const Effect& a, const Effect& d, const Effect* ae) {
  const Effect none;
  for (const Written& av : a.Counted()) {
    for (const Written& dv : d.Counted()) {
      for (const Written& aev : (ae != nullptr ? *ae : none).Counted()) {
        const double sum = ae == nullptr
                               ? dv.value - std::fabs(av.value)
                               : dv.value - std::fabs(av.value + aev.value) + std::fabs(av.value);
        const double rounding =
            av.rounding * (ae == nullptr ? 1.0 : 2.0) + dv.rounding + aev.rounding;
        if (Agrees(hbp, sum, rounding)) return true;
      }
    }
  }
  return false;
}

// The heterosis of every QTL of "_QTL_heterosis" against its effects in "_QTL_effect".
void CheckQtlHeterosis(const ResultLines& lines, const ResultSection& heterosis,
                       const ResultSection& table) {
  if (heterosis.body.empty()) return;
  std::map<std::string, EffectRow> effects;
  for (EffectTableRow& row : EffectRowsInOrder(lines, table)) {
    effects.emplace(std::move(row.locus), std::move(row.effects));
  }
  const std::vector<std::string_view> header = RowCells(lines[heterosis.body[0]]);
  for (std::size_t k = 1; k < heterosis.body.size(); ++k) {
    const std::size_t line = heterosis.body[k];
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    if (cells.size() != header.size() || cells.empty()) continue;
    const auto row = effects.find(LocusOfLabel(cells[0]));
    if (row == effects.end()) continue;
    const Effect* a = EffectOf(row->second, "A");
    const Effect* d = EffectOf(row->second, "D");
    if (d == nullptr) continue;
    for (std::size_t c = 1; c < header.size(); ++c) {
      const std::string label(header[c]);
      Written value;
      if (!ReadWritten(cells[c], value)) continue;
      // "HMP(q)", "HMP(qe2)": the kind and the environment, if any.
      const bool mid = label.rfind("HMP(q", 0) == 0;
      const std::string env =
          label.size() > 7 && label[5] == 'e' ? label.substr(6, label.size() - 7) : std::string();
      const Effect* de = env.empty() ? d : EffectOf(row->second, "DE" + env);
      const Effect* ae = env.empty() ? nullptr : EffectOf(row->second, "AE" + env);
      if (de == nullptr || (!env.empty() && ae == nullptr)) continue;
      std::string expected;
      if (mid) {
        if (MidParentAgrees(value, *de)) continue;
        expected = env.empty() ? "the dominance effect D" : "the effect DE" + env;
      } else {
        if (a == nullptr) continue;
        if (BetterParentAgrees(value, *a, *de, ae)) continue;
        expected = env.empty() ? "D - |A|" : "DE" + env + " - |A + AE" + env + "| + |A|";
      }
      throw lines.At(line, "the value " + Quoted(cells[c]) + " under " + Quoted(label) +
                               " of the QTL " + Quoted(cells[0]) + " in \"_QTL_heterosis\" " +
                               "is not " + expected + " of that QTL in \"_QTL_effect\" (line " +
                               std::to_string(table.key_line + 1) + "), as a run computes it " +
                               "(an effect not significant counting as 0).");
    }
  }
}

// The heterosis of every pair of "_epistasis_heterosis" against its effects: Hr(qq) = -AA and
// Hr(qqe) = -AAE in each environment, an effect not significant counting as 0. The table lists
// the pairs of the effect table row for row.
void CheckPairHeterosis(const ResultLines& lines, const ResultSection& heterosis,
                        const ResultSection& table) {
  if (heterosis.body.empty()) return;
  const std::vector<EffectTableRow> effects = EffectRowsInOrder(lines, table);
  const std::vector<std::string_view> header = RowCells(lines[heterosis.body[0]]);
  for (std::size_t k = 1; k < heterosis.body.size() && k - 1 < effects.size(); ++k) {
    const std::size_t line = heterosis.body[k];
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    if (cells.size() != header.size()) continue;
    for (std::size_t c = 2; c < header.size(); ++c) {
      const std::string label(header[c]);
      // "Hr(qq)", "Hr(qqe2)": the effect AA, or AAE2.
      const std::string env = label.size() > 7 ? label.substr(6, label.size() - 7) : "";
      const Effect* aa = EffectOf(effects[k - 1].effects, "AA" + (env.empty() ? "" : "E" + env));
      Written value;
      if (aa == nullptr || !ReadWritten(cells[c], value)) continue;
      bool agrees = false;
      for (const Written& counted : aa->Counted()) {
        agrees = agrees || Agrees(value, -counted.value, counted.rounding);
      }
      if (agrees) continue;
      throw lines.At(
          line, "the value " + Quoted(cells[c]) + " under " + Quoted(label) + " of the pair " +
                    Quoted(std::string(cells[0]) + " and " + std::string(cells[1])) +
                    " in \"_epistasis_heterosis\" is not -" + (env.empty() ? "AA" : "AAE" + env) +
                    " of that pair in " + "\"_epistasis_effect\" (line " +
                    std::to_string(table.key_line + 1) + "), as a run computes it " +
                    "(an effect not significant counting as 0).");
    }
  }
}

// The sum of the column of the label over the rows of a table, with the rounding of its cells;
// false when the table has no such column or a cell is no number.
bool ColumnSum(const ResultLines& lines, const ResultSection& table, std::string_view label,
               Written& sum) {
  if (table.body.empty()) return false;
  const std::vector<std::string_view> header = RowCells(lines[table.body[0]]);
  const auto column = std::find(header.begin(), header.end(), label);
  if (column == header.end()) return false;
  const std::size_t c = static_cast<std::size_t>(column - header.begin());
  sum = Written{};
  for (std::size_t k = 1; k < table.body.size(); ++k) {
    const std::vector<std::string_view> cells = RowCells(lines[table.body[k]]);
    Written cell;
    if (c >= cells.size() || !ReadWritten(cells[c], cell)) return false;
    sum.value += cell.value;
    sum.rounding += cell.rounding;
  }
  return true;
}

// Half the difference of the parents over the loci of the effect tables, from the estimates:
// |sum of A - (AD + DA) / 2|, with the interactions of environment `env` (from 1; 0: none).
Written ParentHalfGap(const ResultLines& lines, const ResultSection* qtl,
                      const ResultSection* pairs, int env) {
  Written gap;
  const auto add = [&gap](const std::vector<EffectTableRow>& rows, const std::string& label,
                          double factor) {
    for (const EffectTableRow& row : rows) {
      if (const Effect* effect = EffectOf(row.effects, label)) {
        gap.value += factor * effect->estimate.value;
        gap.rounding += std::fabs(factor) * effect->estimate.rounding;
      }
    }
  };
  const std::string suffix = env == 0 ? "" : "E" + std::to_string(env);
  if (qtl != nullptr) {
    const std::vector<EffectTableRow> rows = EffectRowsInOrder(lines, *qtl);
    add(rows, "A", 1.0);
    if (env > 0) add(rows, "A" + suffix, 1.0);
  }
  if (pairs != nullptr) {
    const std::vector<EffectTableRow> rows = EffectRowsInOrder(lines, *pairs);
    for (const char* kind : {"AD", "DA"}) {
      add(rows, kind, -0.5);
      if (env > 0) add(rows, kind + suffix, -0.5);
    }
  }
  gap.value = std::fabs(gap.value);
  return gap;
}

// The heterosis of the trait in "_heterosis": the mid-parent heterosis is the sum of the HMP(q)
// of its QTL and the Hr(qq) of its pairs (in environment e that sum plus those of HMP(qe) and
// Hr(qqe)), the better-parent heterosis that less half the difference of the parents: of P1
// and P2 in "_genotype_value", or over the estimates of the effect tables (the trait groups).
// Checked where the block holds the heterosis tables of every effect table it has (a run
// writes them only for two QTL or pairs or more).
void CheckTraitHeterosis(const ResultLines& lines, const std::vector<ResultSection>& sections,
                         const ResultSection& heterosis) {
  const ResultSection* qtl = Find(sections, "_QTL_effect");
  const ResultSection* pairs = Find(sections, "_epistasis_effect");
  const ResultSection* qtl_h = Find(sections, "_QTL_heterosis");
  const ResultSection* pairs_h = Find(sections, "_epistasis_heterosis");
  if ((qtl != nullptr) != (qtl_h != nullptr) || (pairs != nullptr) != (pairs_h != nullptr) ||
      heterosis.body.size() != 3) {
    return;
  }
  const std::vector<std::string_view> head = RowCells(lines[heterosis.body[0]]);
  const std::vector<std::string_view> mid = RowCells(lines[heterosis.body[1]]);
  const std::vector<std::string_view> better = RowCells(lines[heterosis.body[2]]);
  const std::size_t columns = head.size() - 1;
  if (columns == 0 || mid.size() != columns + 1 || better.size() != columns + 2) return;
  const bool by_env = head[1] != "general";
  const ResultSection* values = Find(sections, "_genotype_value");
  std::vector<std::string_view> p1, p2;
  for (std::size_t k = 1; values != nullptr && k < values->body.size(); ++k) {
    const std::vector<std::string_view> cells = RowCells(lines[values->body[k]]);
    if (!cells.empty() && cells[0] == "P1") p1 = cells;
    if (!cells.empty() && cells[0] == "P2") p2 = cells;
  }
  Written general;
  for (const auto& [table, label] : {std::pair(qtl_h, "HMP(q)"), std::pair(pairs_h, "Hr(qq)")}) {
    Written sum;
    if (table == nullptr) continue;
    if (!ColumnSum(lines, *table, label, sum)) return;
    general.value += sum.value;
    general.rounding += sum.rounding;
  }
  for (std::size_t k = 0; k < columns; ++k) {
    Written expected = general;
    const int env = by_env ? static_cast<int>(k) + 1 : 0;
    if (by_env) {
      const std::string e = std::to_string(env);
      for (const auto& [table, label] :
           {std::pair(qtl_h, "HMP(qe" + e + ")"), std::pair(pairs_h, "Hr(qqe" + e + ")")}) {
        Written sum;
        if (table == nullptr || !ColumnSum(lines, *table, label, sum)) continue;
        expected.value += sum.value;
        expected.rounding += sum.rounding;
      }
    }
    Written written;
    if (!ReadWritten(mid[1 + k], written)) continue;
    if (!Agrees(written, expected.value, expected.rounding)) {
      throw lines.At(heterosis.body[1],
                     "the mid-parent heterosis " + Quoted(mid[1 + k]) + " under " +
                         Quoted(head[1 + k]) + " of \"_heterosis\" is not the sum of the " +
                         "heterosis of the trait's QTL and pairs in \"_QTL_heterosis\" and " +
                         "\"_epistasis_heterosis\", as a run computes it.");
    }
    Written better_value;
    if (!ReadWritten(better[2 + k], better_value)) continue;
    const Written gap = ParentHalfGap(lines, qtl, pairs, env);
    bool agrees = Agrees(better_value, written.value - gap.value, written.rounding + gap.rounding);
    Written first, second;
    const std::size_t at = 1 + (by_env ? k + 1 : 0);
    if (at < p1.size() && at < p2.size() && ReadWritten(p1[at], first) &&
        ReadWritten(p2[at], second)) {
      agrees = agrees ||
               Agrees(better_value, written.value - 0.5 * std::fabs(first.value - second.value),
                      written.rounding + first.rounding + second.rounding);
    }
    if (agrees) continue;
    throw lines.At(heterosis.body[2],
                   "the better-parent heterosis " + Quoted(better[2 + k]) + " under " +
                       Quoted(head[1 + k]) + " of \"_heterosis\" is not the mid-parent " +
                       "heterosis less half the difference of the parents P1 and P2, as a run " +
                       "computes it.");
  }
}

// The cells of the genotype classes that stand for several genotypes: a locus whose effects
// all count as 0 gives every genotype one value.
bool IsTieCode(std::string_view cell) {
  return cell == "QQ/qq" || cell == "Qq/qq" || cell == "QQ/Qq" || cell == "ALL";
}

// A locus that sets the superior genotypes (a class that is no tie) has an effect that counts,
// so it stands in an effect table: an interval listed more often so than the effect tables
// hold loci in it (by their positions) gives a row twice.
void CheckSuperiorRows(const ResultLines& lines, const std::vector<ResultSection>& sections,
                       const ResultSection& superior) {
  struct TableLoci {
    std::string_view key;
    int loci;
  };
  constexpr TableLoci kTables[] = {
      {"_QTL_effect", 1}, {"_epistasis_effect", 2}, {"_triplet_interaction_effect", 3}};
  std::map<std::string, std::set<std::string>> positions;
  for (const ResultSection& section : sections) {
    for (const TableLoci& table : kTables) {
      if (section.key != table.key) continue;
      for (std::size_t k = 1; k < section.body.size(); ++k) {
        const std::vector<std::string_view> cells = RowCells(lines[section.body[k]]);
        for (int l = 0; l < table.loci; ++l) {
          const std::size_t at = 4 * static_cast<std::size_t>(l);
          double position = 0.0;
          if (at + 2 >= cells.size() || !ParseReal(cells[at + 2], position)) break;
          positions[LocusOfLabel(cells[at])].insert(std::string(cells[at + 2]));
        }
      }
    }
  }
  std::map<std::string, std::vector<std::size_t>> setting;
  for (std::size_t k = 1; k < superior.body.size(); ++k) {
    const std::size_t line = superior.body[k];
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    if (cells.size() < 2) continue;
    if (std::all_of(cells.begin() + 1, cells.end(), IsTieCode)) continue;
    const std::string locus = LocusOfLabel(cells[0]);
    std::vector<std::size_t>& rows = setting[locus];
    rows.push_back(line);
    const auto held = positions.find(locus);
    const std::size_t loci = held == positions.end() ? 0 : held->second.size();
    if (rows.size() <= std::max<std::size_t>(loci, 1)) continue;
    throw lines.At(line, "the table \"_superior_genotype\" lists the locus " + Quoted(cells[0]) +
                             " again (line " + std::to_string(rows.front() + 1) + "), where " +
                             "the effect tables hold " + std::to_string(loci) +
                             (loci == 1 ? " locus" : " loci") + " in that interval: the row " +
                             "is given twice.");
  }
}

}  // namespace

void CheckTiedValues(const ResultLines& lines, const std::vector<ResultSection>& sections) {
  const ResultSection* heterosis = Find(sections, "_QTL_heterosis");
  const ResultSection* effects = Find(sections, "_QTL_effect");
  if (heterosis != nullptr && effects != nullptr) CheckQtlHeterosis(lines, *heterosis, *effects);
  const ResultSection* pair_heterosis = Find(sections, "_epistasis_heterosis");
  const ResultSection* pairs = Find(sections, "_epistasis_effect");
  if (pair_heterosis != nullptr && pairs != nullptr) {
    CheckPairHeterosis(lines, *pair_heterosis, *pairs);
  }
  if (const ResultSection* trait = Find(sections, "_heterosis")) {
    CheckTraitHeterosis(lines, sections, *trait);
  }
  if (const ResultSection* superior = Find(sections, "_superior_genotype")) {
    CheckSuperiorRows(lines, sections, *superior);
  }
}
