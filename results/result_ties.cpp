// Checking the values of a trait block that the writers compute from another of its tables.
#include "results/result_ties.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>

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

// The rows of the first block of "_QTL_effect" by their locus. A column of effects is the
// label of an effect followed by "SE" and "P-Value".
std::map<std::string, EffectRow> QtlEffects(const ResultLines& lines, const ResultSection& table) {
  std::map<std::string, EffectRow> rows;
  if (table.body.empty()) return rows;
  const std::vector<std::string_view> header = RowCells(lines[table.body[0]]);
  for (std::size_t k = 1; k < table.body.size(); ++k) {
    const std::vector<std::string_view> cells = RowCells(lines[table.body[k]]);
    if (cells.empty() || (!header.empty() && cells[0] == header[0])) break;
    EffectRow row;
    for (std::size_t c = 4; c + 2 < header.size() && c < cells.size(); ++c) {
      if (header[c] == "SE" || header[c] == "P-Value" || header[c + 1] != "SE") continue;
      Effect effect;
      effect.found = ReadWritten(cells[c], effect.estimate);
      if (effect.found) row.emplace(std::string(header[c]), effect);
    }
    rows.emplace(LocusOfLabel(cells[0]), std::move(row));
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
        const double sum = ae == nullptr ? dv.value - std::fabs(av.value)
                                         : dv.value - std::fabs(av.value + aev.value) +
                                               std::fabs(av.value);
        const double rounding = av.rounding * (ae == nullptr ? 1.0 : 2.0) + dv.rounding +
                                aev.rounding;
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
  const std::map<std::string, EffectRow> effects = QtlEffects(lines, table);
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
      const std::string env = label.size() > 7 && label[5] == 'e'
                                  ? label.substr(6, label.size() - 7)
                                  : std::string();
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
  if (const ResultSection* superior = Find(sections, "_superior_genotype")) {
    CheckSuperiorRows(lines, sections, *superior);
  }
}
