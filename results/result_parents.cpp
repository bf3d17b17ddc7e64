// Checking the genotypic values of the parents, the F1, the superior lines and the hybrids.
#include "results/result_parents.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_written.h"

namespace {

// The coefficients of a locus's genotype: additive x (+1 QQ, 0 Qq, -1 qq) and dominance z
// (-0.5 for both homozygotes, +0.5 for the heterozygote).
struct Coefficients {
  double x;
  double z;
};

// An entry whose value is the sum of the effects over one genotype at every locus.
struct SummedEntry {
  std::string_view entry;
  Coefficients at;
  const char* genotype;
};

constexpr SummedEntry kSummed[] = {{"P1", {1.0, -0.5}, "every locus QQ"},
                                   {"P2", {-1.0, -0.5}, "every locus qq"},
                                   {"F1", {0.0, 0.5}, "every locus Qq"}};

// The effect terms of a row of an effect table: the label of the effect and its coefficient
// as a product of the coefficients of the row's loci.
struct Term {
  const char* label;
  int loci;
  double (*coefficient)(const Coefficients&);
};

constexpr Term kTerms[] = {
    {"A", 1, [](const Coefficients& c) { return c.x; }},
    {"D", 1, [](const Coefficients& c) { return c.z; }},
    {"AA", 2, [](const Coefficients& c) { return c.x * c.x; }},
    {"AD", 2, [](const Coefficients& c) { return c.x * c.z; }},
    {"DA", 2, [](const Coefficients& c) { return c.z * c.x; }},
    {"DD", 2, [](const Coefficients& c) { return c.z * c.z; }},
    {"AAA", 3, [](const Coefficients& c) { return c.x * c.x * c.x; }},
};

constexpr std::string_view kEffectTables[] = {"_QTL_effect", "_epistasis_effect",
                                              "_triplet_interaction_effect"};

std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The value of the genotype `at` (every locus alike) from the effects of the tables significant
// at the level, in environment `env` (from 1; 0: the general effects alone).
Written SumOverTables(const ResultLines& lines, const std::vector<ResultSection>& sections,
                      const Coefficients& at, int env, double level) {
  Written sum;
  const std::string suffix = env == 0 ? "" : "E" + std::to_string(env);
  for (int loci = 1; loci <= 3; ++loci) {
    const ResultSection* table = FindSection(sections, kEffectTables[loci - 1]);
    if (table == nullptr) continue;
    for (const EffectTableRow& row : EffectTableRows(lines, *table, loci)) {
      for (const Term& term : kTerms) {
        if (term.loci != loci) continue;
        const double coefficient = term.coefficient(at);
        std::vector<std::string> labels = {term.label};
        if (env > 0) labels.push_back(term.label + suffix);
        for (const std::string& label : labels) {
          const Written counted = CountedAt(EffectOf(row, label), level);
          sum.value += coefficient * counted.value;
          sum.rounding += std::fabs(coefficient) * counted.rounding;
        }
      }
    }
  }
  return sum;
}

// The environment of a column of "_genotype_value": 0 for "G", e for "G+GEe"; -1 for any other.
int EnvironmentOfColumn(std::string_view label) {
  if (label == "G") return 0;
  constexpr std::string_view kStart = "G+GE";
  int env = 0;
  if (label.rfind(kStart, 0) != 0 || !ParseCount(label.substr(kStart.size()), env)) return -1;
  return env;
}

}  // namespace

void CheckGenotypeValues(const ResultLines& lines, const std::vector<ResultSection>& sections,
                         const ResultLevels& levels) {
  const ResultSection* values = FindSection(sections, "_genotype_value");
  if (values == nullptr || values->body.empty()) return;
  const std::vector<std::string_view> head = RowCells(lines[values->body[0]]);
  // The rows of the table by their entry.
  struct Row {
    std::size_t line;
    std::vector<std::string_view> cells;
  };
  std::vector<Row> rows;
  const auto row_of = [&rows](std::string_view entry) -> const Row* {
    for (const Row& row : rows) {
      if (row.cells[0] == entry) return &row;
    }
    return nullptr;
  };
  for (std::size_t k = 1; k < values->body.size(); ++k) {
    const std::vector<std::string_view> cells = RowCells(lines[values->body[k]]);
    if (cells.size() != head.size() || cells.empty()) return;  // named by the table's check
    rows.push_back({values->body[k], cells});
  }
  const std::string table = " of the table \"_genotype_value\"";
  // Every effect that counts stands in the tables unless the rows are listed at a level below
  // that of the effects.
  const bool summed = levels.effect >= 0.0 && levels.effect <= 1.0 &&
                      !(ListingLevel(lines, sections, levels) < levels.effect);
  for (const SummedEntry& entry : kSummed) {
    const Row* row = row_of(entry.entry);
    if (row == nullptr || !summed) continue;
    for (std::size_t c = 1; c < head.size(); ++c) {
      const int env = EnvironmentOfColumn(head[c]);
      Written written;
      if (env < 0 || !ReadWritten(row->cells[c], written)) continue;
      const Written sum = SumOverTables(lines, sections, entry.at, env, levels.effect);
      if (Agrees(written, sum.value, sum.rounding)) continue;
      char level[32];
      std::snprintf(level, sizeof level, "%g", levels.effect);
      throw lines.At(
          row->line,
          "the genotypic value " + QuotedExcerpt(row->cells[c]) + " of " +
              QuotedExcerpt(entry.entry) + " under " + QuotedExcerpt(head[c]) + table + " is not " +
              Number(sum.value, CellDecimals(row->cells[c])) +
              ", the sum of the effects of the effect tables significant at " + level +
              (env == 0 ? std::string()
                        : " with their interactions with environment " + std::to_string(env)) +
              " over its genotype, " + entry.genotype + ", as a run predicts it.");
    }
  }
  // The extremes: each against the entries its search includes.
  const struct {
    std::string_view extreme;
    std::string_view included;
    bool highest;
    const char* what;
  } kExtremes[] = {
      {"SuperiorLine(+)", "P1", true, "the best of the homozygous genotypes"},
      {"SuperiorLine(+)", "P2", true, "the best of the homozygous genotypes"},
      {"SuperiorLine(-)", "P1", false, "the worst of the homozygous genotypes"},
      {"SuperiorLine(-)", "P2", false, "the worst of the homozygous genotypes"},
      {"SuperiorHybrid(+)", "SuperiorLine(+)", true, "the best of all genotypes"},
      {"SuperiorHybrid(+)", "F1", true, "the best of all genotypes"},
      {"SuperiorHybrid(-)", "SuperiorLine(-)", false, "the worst of all genotypes"},
      {"SuperiorHybrid(-)", "F1", false, "the worst of all genotypes"},
  };
  for (const auto& rule : kExtremes) {
    const Row* extreme = row_of(rule.extreme);
    const Row* included = row_of(rule.included);
    if (extreme == nullptr || included == nullptr) continue;
    for (std::size_t c = 1; c < head.size(); ++c) {
      Written bound, value;
      if (!ReadWritten(extreme->cells[c], bound) || !ReadWritten(included->cells[c], value)) {
        continue;
      }
      const double slack = bound.rounding + value.rounding + 1e-9 * (1.0 + std::fabs(value.value));
      const double beyond = rule.highest ? value.value - bound.value : bound.value - value.value;
      if (beyond <= slack) continue;
      throw lines.At(extreme->line,
                     "the genotypic value " + QuotedExcerpt(extreme->cells[c]) + " of " +
                         QuotedExcerpt(rule.extreme) + " under " + QuotedExcerpt(head[c]) + table +
                         " is " + (rule.highest ? "below" : "above") + " the value " +
                         QuotedExcerpt(included->cells[c]) + " of " + QuotedExcerpt(rule.included) +
                         " (" + LineName(included->line) + "), where a run predicts " + rule.what +
                         ", that one among them.");
    }
  }
}
