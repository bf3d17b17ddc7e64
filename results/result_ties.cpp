// Checking the rows of the superior genotypes against the loci of the effect tables.
#include "results/result_ties.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "results/result_lines.h"
#include "results/result_loci.h"

namespace {

// The cells of the genotype classes that stand for several genotypes: a locus whose effects
// all count as 0 gives every genotype one value.
bool IsTieCode(std::string_view cell) {
  return cell == "QQ/qq" || cell == "Qq/qq" || cell == "QQ/Qq" || cell == "ALL";
}

std::string Loci(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " locus" : " loci");
}

struct TableLoci {
  std::string_view key;
  int loci;
};

constexpr TableLoci kTables[] = {
    {"_QTL_effect", 1}, {"_epistasis_effect", 2}, {"_triplet_interaction_effect", 3}};

// The loci of the first block of every effect table of the trait (the further blocks of a table,
// its interactions by environment, repeat them), each with its position.
std::map<std::string, std::set<double>> EffectLoci(const ResultLines& lines,
                                                   const std::vector<ResultSection>& sections) {
  std::map<std::string, std::set<double>> positions;
  for (const ResultSection& section : sections) {
    for (const TableLoci& table : kTables) {
      if (section.key != table.key || section.body.empty()) continue;
      const std::string_view head = FirstRowCell(lines[section.body[0]]);
      for (std::size_t k = 1; k < section.body.size(); ++k) {
        const std::vector<std::string_view> cells = RowCells(lines[section.body[k]]);
        if (!cells.empty() && cells[0] == head) break;
        for (int l = 0; l < table.loci; ++l) {
          const std::size_t at = 4 * static_cast<std::size_t>(l);
          double position = 0.0;
          if (at + 2 >= cells.size() || !ParseReal(cells[at + 2], position)) break;
          positions[LocusOfLabel(cells[at])].insert(position);
        }
      }
    }
  }
  return positions;
}

}  // namespace

bool EveryLocusHasEffectRow(const ResultLines& lines, const std::vector<ResultSection>& sections) {
  const ResultSection* superior = FindSection(sections, "_superior_genotype");
  if (superior == nullptr) return false;
  const std::map<std::string, std::set<double>> held = EffectLoci(lines, sections);
  for (std::size_t k = 1; k < superior->body.size(); ++k) {
    if (held.count(LocusOfLabel(FirstRowCell(lines[superior->body[k]]))) == 0) return false;
  }
  return true;
}

void CheckSuperiorRows(const ResultLines& lines, const std::vector<ResultSection>& sections) {
  const ResultSection* superior = FindSection(sections, "_superior_genotype");
  if (superior == nullptr) return;
  // The positions of the loci of the effect tables in every interval they hold.
  const std::map<std::string, std::set<double>> positions = EffectLoci(lines, sections);
  const auto held = [&positions](const std::string& locus) {
    const auto found = positions.find(locus);
    return found == positions.end() ? std::size_t{0} : found->second.size();
  };
  // The rows of every interval, and those among them whose genotypes are no tie.
  std::map<std::string, std::vector<std::size_t>> rows;
  std::map<std::string, std::vector<std::size_t>> setting;
  for (std::size_t k = 1; k < superior->body.size(); ++k) {
    const std::size_t line = superior->body[k];
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    if (cells.size() < 2) continue;
    const std::string locus = LocusOfLabel(cells[0]);
    rows[locus].push_back(line);
    if (std::all_of(cells.begin() + 1, cells.end(), IsTieCode)) continue;
    std::vector<std::size_t>& set = setting[locus];
    set.push_back(line);
    const std::size_t loci = held(locus);
    if (loci == 0) {
      throw lines.At(line, "the table \"_superior_genotype\" gives the locus " +
                               QuotedExcerpt(cells[0]) + " genotypes that set the value (no tie " +
                               "code), where no effect table of the trait holds a locus in " +
                               "that interval: the row names another interval.");
    }
    if (set.size() <= loci) continue;
    throw lines.At(line, "the table \"_superior_genotype\" lists the locus " +
                             QuotedExcerpt(cells[0]) + " again (line " +
                             std::to_string(set.front() + 1) + "), where " +
                             "the effect tables hold " + Loci(loci) + " in that interval: the " +
                             "row is given twice.");
  }
  for (const auto& [locus, loci] : positions) {
    const auto listed = rows.find(locus);
    const std::size_t count = listed == rows.end() ? 0 : listed->second.size();
    // A locus not listed at all is named by the check of the loci of the prediction.
    if (count == 0 || count >= loci.size()) continue;
    throw lines.At(listed->second.back(),
                   "the table \"_superior_genotype\" lists the interval " + QuotedExcerpt(locus) +
                       " " + std::to_string(count) + (count == 1 ? " time" : " times") +
                       ", where " + "the effect tables hold " + Loci(loci.size()) +
                       " in it at different " +
                       "positions, each a locus of the prediction: a row is lost.");
  }
}
