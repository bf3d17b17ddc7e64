// Checking the genotypic values, heterosis, superior genotypes and individual values of a trait.
#include "results/result_predictions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "result_text/table_heads.h"
#include "results/result_lines.h"
#include "results/result_loci.h"

namespace {

bool StartsWith(std::string_view line, std::string_view key) { return line.rfind(key, 0) == 0; }

// The line after the last line of a section.
std::size_t EndOf(const ResultSection& section) {
  return section.body.empty() ? section.key_line + 1 : section.body.back() + 1;
}

// The entries of "_genotype_value": the parents and superior lines of every population, then
// the F1 and the superior hybrids of a population with heterozygotes.
constexpr std::string_view kEntries[] = {"P1",
                                         "P2",
                                         "SuperiorLine(+)",
                                         "SuperiorLine(-)",
                                         "F1",
                                         "SuperiorHybrid(+)",
                                         "SuperiorHybrid(-)"};
constexpr std::size_t kLineEntries = 4;

void CheckGenotypeValues(const ResultLines& lines, const ResultSection& section) {
  const std::size_t rows = section.body.empty() ? 0 : section.body.size() - 1;
  for (std::size_t r = 0; r < rows && r < std::size(kEntries); ++r) {
    const std::size_t line = section.body[r + 1];
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    const std::string_view entry = cells.empty() ? std::string_view() : cells[0];
    if (entry == kEntries[r]) continue;
    throw lines.At(line, "the entry " + QuotedExcerpt(entry) +
                             " of the table \"_genotype_value\" " + "stands where its entry " +
                             QuotedExcerpt(kEntries[r]) + " stands: the " +
                             "genotypic values are those of P1, P2, SuperiorLine(+) and (-), " +
                             "then F1, SuperiorHybrid(+) and (-) where the population has " +
                             "heterozygotes.");
  }
  if (rows != kLineEntries && rows != std::size(kEntries)) {
    const std::size_t at =
        rows > std::size(kEntries) ? section.body[std::size(kEntries) + 1] : EndOf(section);
    throw lines.At(at, "the table \"_genotype_value\" has " + std::to_string(rows) +
                           " entries where it holds 4 (a population without heterozygotes) or "
                           "7 (with them): an entry is lost or added.");
  }
}

void CheckHeterosisRows(const ResultLines& lines, const ResultSection& section) {
  constexpr std::string_view kRows[] = {"mid-parent", "better parent"};
  const std::size_t rows = section.body.empty() ? 0 : section.body.size() - 1;
  for (std::size_t r = 0; r < rows && r < std::size(kRows); ++r) {
    const std::size_t line = section.body[r + 1];
    if (StartsWith(lines[line], kRows[r]) &&
        (lines[line].size() == kRows[r].size() || lines[line][kRows[r].size()] == ' ')) {
      continue;
    }
    throw lines.At(line, "the row " + QuotedExcerpt(lines[line]) + " of the table \"_heterosis\" " +
                             "stands where its row " + QuotedExcerpt(kRows[r]) + " stands.");
  }
  if (rows != std::size(kRows)) {
    const std::size_t at = rows > 2 ? section.body[3] : EndOf(section);
    throw lines.At(at, "the table \"_heterosis\" has " + std::to_string(rows) +
                           " rows where it holds the rows \"mid-parent\" and \"better parent\".");
  }
}

// The effect tables and the loci of each of their rows.
struct EffectTableLoci {
  std::string_view key;
  int loci;
};

constexpr EffectTableLoci kEffectTables[] = {
    {"_QTL_effect", 1}, {"_epistasis_effect", 2}, {"_triplet_interaction_effect", 3}};

// Every locus of the effect tables is a locus of the prediction, so "_superior_genotype"
// lists it; a locus it lacks is a row lost. On a map of one chromosome the effect tables name
// the interval alone where "_superior_genotype" names it with its chromosome: "4" is "1-4".
void CheckSuperiorLoci(const ResultLines& lines, const std::vector<ResultSection>& sections,
                       const ResultSection& superior) {
  std::vector<std::string> listed;
  for (std::size_t k = 1; k < superior.body.size(); ++k) {
    const std::vector<std::string_view> cells = RowCells(lines[superior.body[k]]);
    if (!cells.empty()) listed.push_back(LocusOfLabel(cells[0]));
  }
  for (const ResultSection& table : sections) {
    const auto kind =
        std::find_if(std::begin(kEffectTables), std::end(kEffectTables),
                     [&table](const EffectTableLoci& t) { return t.key == table.key; });
    if (kind == std::end(kEffectTables) || table.body.empty()) continue;
    const std::vector<std::string_view> header = RowCells(lines[table.body[0]]);
    for (std::size_t k = 1; k < table.body.size(); ++k) {
      const std::vector<std::string_view> cells = RowCells(lines[table.body[k]]);
      if (!header.empty() && !cells.empty() && cells[0] == header[0]) break;
      for (int l = 0; l < kind->loci; ++l) {
        const std::size_t at = 4 * static_cast<std::size_t>(l);
        if (at >= cells.size()) break;
        if (std::find(listed.begin(), listed.end(), LocusOfLabel(cells[at])) != listed.end()) {
          continue;
        }
        throw lines.At(EndOf(superior),
                       "the table \"_superior_genotype\" (line " +
                           std::to_string(superior.key_line + 1) + ") does not list the locus " +
                           QuotedExcerpt(cells[at]) + " of the effect table " +
                           QuotedExcerpt(table.key) + " (line " +
                           std::to_string(table.body[k] + 1) + "): its row is lost.");
      }
    }
  }
}

// A row of an individual's genotypic value: its value, then the contribution of every locus,
// pair and triplet; the value is their sum, up to the rounding of the cells written.
void CheckIndividualSums(const ResultLines& lines, const ResultSection& section) {
  if (section.body.empty()) return;
  const std::vector<std::string_view> header = RowCells(lines[section.body[0]]);
  for (std::size_t k = 1; k < section.body.size(); ++k) {
    const std::size_t line = section.body[k];
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    if (cells.size() < 3) continue;
    double value = 0.0;
    double sum = 0.0;
    int decimals = 0;
    bool numbers = ParseReal(cells[1], value);
    for (std::size_t c = 1; c < cells.size() && numbers; ++c) {
      double part = 0.0;
      numbers = ParseReal(cells[c], part) && std::isfinite(part);
      if (c > 1) sum += part;
      decimals = std::max(decimals, CellDecimals(cells[c]));
    }
    if (!numbers) continue;  // the cells are checked as numbers on their own
    const double rounding = 0.5 * std::pow(10.0, -decimals) * static_cast<double>(cells.size());
    if (std::fabs(value - sum) <= rounding + 1e-9 * std::fabs(sum)) continue;
    char total[64];
    std::snprintf(total, sizeof total, "%.*f", decimals, sum);
    throw lines.At(line, "the genotypic value " + QuotedExcerpt(cells[1]) + " under " +
                             QuotedExcerpt(header.size() > 1 ? header[1] : "G") + " of the table " +
                             QuotedExcerpt(section.key) + " is not the sum " + total +
                             " of the contributions of its loci.");
  }
}

// The head of a table of individual genotypic values in the part of environment `env` (0: the
// general part): "Entry", the value's label of that part, then the terms of the loci, the same
// in every table of the trait (those of the first table, `terms`): a term moved or misspelt
// would give its contributions to another locus.
void CheckIndividualHead(const ResultLines& lines, const ResultSection& section, int env,
                         std::vector<std::string_view>& terms) {
  if (section.body.empty()) return;
  const std::size_t line = section.body[0];
  const std::vector<std::string_view> cells = RowCells(lines[line]);
  std::vector<std::string> expected = IndividualValueHead(env);
  const bool first = terms.empty();
  if (first && cells.size() > expected.size()) terms.assign(cells.begin() + 2, cells.end());
  expected.insert(expected.end(), terms.begin(), terms.end());
  if (std::equal(cells.begin(), cells.end(), expected.begin(), expected.end())) return;
  std::string text;
  for (const std::string& cell : expected) text += (text.empty() ? "" : " ") + cell;
  std::string read;
  for (const std::string_view cell : cells) read += (read.empty() ? "" : " ") + std::string(cell);
  throw lines.At(line, "the head " + QuotedExcerpt(read) + " of the table " +
                           QuotedExcerpt(section.key) +
                           " is none that a run writes: " + QuotedExcerpt(text) +
                           " was expected (the entry, the value of the part, then the loci " +
                           "of the first table).");
}

// The individual genotypic values of a trait: the part "_general", then "_environment_1",
// "_environment_2" ... in order, each with the table of its highest values and then that of its
// lowest, of one share and as many rows, every individual once in a table. A part or a table
// moved, lost or given twice, a row lost from one table or an individual given twice would show
// other individuals, or the values of another environment, under the part's name.
void CheckIndividualParts(const ResultLines& lines, const std::vector<ResultSection>& sections) {
  std::vector<const ResultSection*> parts;
  // The parts stand under the key line "_individual_genotype_value", right before the first.
  const ResultSection* before = nullptr;
  const ResultSection* key = nullptr;
  for (const ResultSection& section : sections) {
    if (section.key == "_general" || StartsWith(section.key, "_environment_") ||
        StartsWith(section.key, "_for_")) {
      if (parts.empty() && (before == nullptr || before->key != "_individual_genotype_value")) {
        throw lines.At(section.key_line,
                       "the section " + QuotedExcerpt(section.key) +
                           " of the individual genotypic " +
                           "values stands without the line \"_individual_genotype_value\" " +
                           "right before it, which a run writes above their parts: it is lost.");
      }
      parts.push_back(&section);
    }
    if (section.key == "_individual_genotype_value") {
      // One key line stands above all parts: a second one would be copied into the report.
      if (key != nullptr) {
        throw lines.At(section.key_line,
                       "the line \"_individual_genotype_value\" is given a second time (first "
                       "in " +
                           LineName(key->key_line) +
                           "): a run writes it once, above the parts of the individual genotypic "
                           "values.");
      }
      key = &section;
    }
    before = &section;
  }
  if (key != nullptr && parts.empty()) {
    throw lines.At(EndOf(*key), "the line \"_individual_genotype_value\" (line " +
                                    std::to_string(key->key_line + 1) + ") is followed by none " +
                                    "of its parts \"_general\", \"_environment_1\" ...: they " +
                                    "are lost.");
  }
  std::string share;
  const ResultSection* highest = nullptr;
  // The head of the first table, whose terms every table repeats.
  std::vector<std::string_view> terms;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const ResultSection& section = *parts[k];
    const std::size_t part = k / 3;
    std::string expected = part == 0 ? "_general" : "_environment_" + std::to_string(part);
    if (k % 3 == 1) {
      constexpr std::string_view kHighest = "%_highest_value";
      const std::string_view key = section.key;
      if (share.empty() && StartsWith(key, "_for_") && key.size() > kHighest.size() + 5 &&
          key.substr(key.size() - kHighest.size()) == kHighest) {
        share = std::string(key.substr(5, key.size() - kHighest.size() - 5));
      }
      expected = "_for_" + (share.empty() ? "N" : share) + "%_highest_value";
    }
    if (k % 3 == 2) expected = "_for_" + share + "%_lowest_value";
    if (section.key != expected) {
      throw lines.At(section.key_line,
                     "the section " + QuotedExcerpt(section.key) + " of the individual genotypic " +
                         "values stands where a run writes " + QuotedExcerpt(expected) +
                         ": the parts " +
                         "are \"_general\", then \"_environment_1\" ..., each with the table of " +
                         "its highest values and then that of its lowest.");
    }
    if (k % 3 == 0) continue;
    CheckIndividualHead(lines, section, static_cast<int>(part), terms);
    std::map<std::string_view, std::size_t> individuals;
    for (std::size_t r = 1; r < section.body.size(); ++r) {
      const std::vector<std::string_view> cells = RowCells(lines[section.body[r]]);
      if (cells.empty()) continue;
      const auto [first, added] = individuals.emplace(cells[0], section.body[r]);
      if (added) continue;
      throw lines.At(section.body[r], "the individual " + QuotedExcerpt(cells[0]) + " is given a " +
                                          "second time in the table " + QuotedExcerpt(section.key) +
                                          " (first in line " + std::to_string(first->second + 1) +
                                          "): a run lists every individual once.");
    }
    if (k % 3 == 1) {
      highest = &section;
      continue;
    }
    if (section.body.size() == highest->body.size()) continue;
    throw lines.At(EndOf(section),
                   "the table " + QuotedExcerpt(section.key) + " (line " +
                       std::to_string(section.key_line + 1) + ") has " +
                       std::to_string(section.body.size() - 1) + " rows where the table of the " +
                       "highest values (line " + std::to_string(highest->key_line + 1) + ") has " +
                       std::to_string(highest->body.size() - 1) + ": a row is lost or added.");
  }
  if (parts.size() % 3 != 0) {
    const std::size_t k = parts.size();
    const std::string lost = k % 3 == 1
                                 ? "_for_" + (share.empty() ? "N" : share) + "%_highest_value"
                                 : "_for_" + share + "%_lowest_value";
    throw lines.At(EndOf(*parts.back()),
                   "the individual genotypic values end without the "
                   "table " +
                       QuotedExcerpt(lost) + " of their part " +
                       QuotedExcerpt(parts[k - k % 3]->key) + ": it is lost.");
  }
}

}  // namespace

void CheckPredictions(const ResultLines& lines, const std::vector<ResultSection>& sections) {
  for (const ResultSection& section : sections) {
    if (section.key == "_genotype_value") CheckGenotypeValues(lines, section);
    if (section.key == "_heterosis") CheckHeterosisRows(lines, section);
    if (section.key == "_superior_genotype") CheckSuperiorLoci(lines, sections, section);
    if (StartsWith(section.key, "_for_")) CheckIndividualSums(lines, section);
  }
  CheckIndividualParts(lines, sections);
}
