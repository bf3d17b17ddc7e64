// Checking the tables of a result file beside its plot sections and effect tables.
#include "results/result_tables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "result_text/table_heads.h"
#include "results/result_config.h"
#include "results/result_heads.h"
#include "results/result_heterosis.h"
#include "results/result_lines.h"
#include "results/result_loci.h"
#include "results/result_parents.h"
#include "results/result_predictions.h"
#include "results/result_sections.h"
#include "results/result_significance.h"
#include "results/result_ties.h"
#include "results/result_totals.h"
#include "results/result_written.h"

namespace {

bool StartsWith(std::string_view line, std::string_view key) { return line.rfind(key, 0) == 0; }

std::string Line(std::size_t index) { return "line " + std::to_string(index + 1); }

using Section = ResultSection;

// How the lines of a table hold their numbers.
enum class Layout {
  rows,       // a header of labels, then per row its labels and one number per further label
  pairs,      // header lines, each followed by a line of one number per label
  triangle,   // a correlation matrix above its diagonal: row r holds r + 1 numbers fewer
  genotypes,  // as rows, with genotype classes where the numbers stand
};

struct TableKind {
  std::string_view key;
  bool prefix;  // the key begins the keys of a family of tables
  Layout layout;
  int labels;       // the label cells of a row before its numbers
  int label_words;  // the words a row's labels may take (a label may hold a blank)
  bool shares;      // the numbers are variance shares and heritabilities (see ShareDomain)
};

constexpr TableKind kTables[] = {
    {"_QTL_heritability", false, Layout::rows, 1, 1, true},
    {"_QTL_heterosis", false, Layout::rows, 1, 1, false},
    {"_epistasis_heritability", false, Layout::rows, 2, 2, true},
    {"_epistasis_heterosis", false, Layout::rows, 2, 2, false},
    {"_triplet_heritability", false, Layout::rows, 3, 3, true},
    {"_three_SNP_interaction_heritability", false, Layout::rows, 3, 3, true},
    {"_heterosis", false, Layout::rows, 1, 2, false},  // "mid-parent", "better parent"
    {"_genotype_value", false, Layout::rows, 1, 1, false},
    {"_for_", true, Layout::rows, 1, 1, false},  // individual values, "_for_50%_highest_value"
    {"_variance_components", false, Layout::pairs, 0, 0, true},
    {"_superior_genotype", false, Layout::genotypes, 1, 1, false},
    {"_Phenomenon_correlation_coefficient:", false, Layout::triangle, 1, 1, false},
    {"_Genetic_effects_correlation_coefficient:", false, Layout::triangle, 1, 1, false},
    {"_Gene_by_Environment_effects_correlation_coefficient:", false, Layout::triangle, 1, 1, false},
};

const TableKind* KindOf(std::string_view key) {
  for (const TableKind& kind : kTables) {
    if (key == kind.key || (kind.prefix && StartsWith(key, kind.key))) return &kind;
  }
  return nullptr;
}

// The effect tables and the tables that list their loci row for row.
struct LociList {
  std::string_view table;
  std::string_view list;
  int loci;
};

constexpr std::string_view kTripletTable = "_triplet_interaction_effect";

constexpr LociList kLociLists[] = {
    {"_QTL_effect", "_QTL_heritability", 1},
    {"_QTL_effect", "_QTL_heterosis", 1},
    {"_epistasis_effect", "_epistasis_heritability", 2},
    {"_epistasis_effect", "_epistasis_heterosis", 2},
    {kTripletTable, "_triplet_heritability", 3},
    {kTripletTable, "_three_SNP_interaction_heritability", 3},
};

bool IsEffectTable(std::string_view key) {
  return key == "_QTL_effect" || key == "_epistasis_effect" || key == kTripletTable;
}

// What a cell of a table of shares of the phenotypic variance holds, by its label. The shares of
// the variance components (V(G)/V(P), V(GE)/V(P), V(GE+e)/V(P), V(e)/V(P)) lie from 0 to 1, the
// components being estimated at no less than 0. A heritability (q^2 of a QTL, pair or triplet,
// and the totals Q^2 and, in the SNP models, V(A)/V(P) ...) is a squared effect times the
// variance of its genotype coefficient over V(P): at least 0, and above 1 where an estimate
// explains more than V(P). In the multiway dominance models the coefficient of an additive effect
// is scaled by 2 (n/4 + the sum of the QTL's dominance effects over its additive effect), which
// turns negative where the dominance effects outweigh the additive one: their q^2(a), and the
// totals Q^2(A) and Q^2(A+AA) over it, can be any number.
enum class ShareDomain { component, heritability, any };

ShareDomain ShareDomainOf(std::string_view label, bool multiway_dominance) {
  constexpr std::string_view kComponents[] = {"V(G)/V(P)", "V(GE)/V(P)", "V(GE+e)/V(P)",
                                              "V(e)/V(P)"};
  if (std::find(std::begin(kComponents), std::end(kComponents), label) != std::end(kComponents)) {
    return ShareDomain::component;
  }
  const bool additive = label == "q^2(a)" || label == "Q^2(A)" || label == "Q^2(A+AA)";
  return multiway_dominance && additive ? ShareDomain::any : ShareDomain::heritability;
}

// Whether the QTL effect table of a trait block is one of a multiway dominance model: its
// header holds the allele-pair columns "D12" ... (a two-parent model's dominance column is "D").
bool IsMultiwayDominance(const ResultLines& lines, const std::vector<ResultSection>& sections) {
  for (const ResultSection& section : sections) {
    if (section.key != "_QTL_effect" || section.body.empty()) continue;
    const std::vector<std::string_view> header = RowCells(lines[section.body[0]]);
    if (std::find(header.begin(), header.end(), "D12") != header.end()) return true;
  }
  return false;
}

// The genotype classes of a superior-genotype prediction.
bool IsGenotypeClass(std::string_view cell) {
  constexpr std::string_view kClasses[] = {"QQ", "qq", "Qq", "QQ/qq", "Qq/qq", "QQ/Qq", "ALL"};
  return std::find(std::begin(kClasses), std::end(kClasses), cell) != std::end(kClasses);
}

class TableChecker {
 public:
  TableChecker(const ResultLines& lines, bool multiway_dominance)
      : lines_(lines), multiway_dominance_(multiway_dominance) {}

  void Check(const Section& section) {
    const TableKind* kind = KindOf(section.key);
    if (kind == nullptr) return;
    key_ = section.key;
    shares_ = kind->shares;
    if (kind->layout == Layout::pairs) {
      shares_ = false;
      CheckKeyNumbers(section);
      shares_ = kind->shares;
      CheckPairs(section);
    } else if (kind->layout == Layout::triangle) {
      CheckTriangle(section);
    } else {
      CheckRows(section, *kind);
    }
  }

 private:
  std::vector<std::string_view> Cells(std::size_t line) const { return RowCells(lines_[line]); }

  // A cell where a number stands: a number within the bound of the plot sections and the
  // effect tables, or "NA" (a share or a correlation that cannot be estimated).
  void CheckNumber(std::size_t line, std::string_view cell, std::string_view label) const {
    if (cell == "NA") return;
    double value = 0.0;
    const std::string where = "the cell " + QuotedExcerpt(cell) + " under " + QuotedExcerpt(label) +
                              " of the table " + QuotedExcerpt(key_);
    if (!ParseReal(cell, value)) throw lines_.At(line, where + " is no number.");
    if (!(std::fabs(value) <= kLargestResultNumber)) {
      throw lines_.At(line, where + " is no finite number of a result table (-1e+100 to 1e+100).");
    }
    if (!shares_) return;
    // A share written with d decimals lies within its bounds once rounded to them.
    const double rounding = 0.5 * std::pow(10.0, -CellDecimals(cell));
    switch (ShareDomainOf(label, multiway_dominance_)) {
      case ShareDomain::component:
        if (!(value >= -rounding && value <= 1.0 + rounding)) {
          throw lines_.At(line, where + " is no share of the phenotypic variance (0 to 1).");
        }
        break;
      case ShareDomain::heritability:
        if (!(value >= -rounding)) {
          throw lines_.At(line, where +
                                    " is no share of the phenotypic variance (from 0; only the "
                                    "additive heritabilities of a multiway dominance model fall "
                                    "below 0).");
        }
        break;
      case ShareDomain::any:
        break;
    }
  }

  void CheckRows(const Section& section, const TableKind& kind) const {
    if (section.body.empty()) return;
    const std::size_t header_line = section.body[0];
    const std::vector<std::string_view> header = Cells(header_line);
    const std::size_t labels = std::min<std::size_t>(kind.labels, header.size());
    const std::size_t numbers = header.size() - labels;
    for (std::size_t k = 1; k < section.body.size(); ++k) {
      const std::size_t line = section.body[k];
      const std::vector<std::string_view> row = Cells(line);
      if (row.size() < numbers + kind.labels || row.size() > numbers + kind.label_words) {
        throw lines_.At(line, "the row of the table " + QuotedExcerpt(key_) + " has " +
                                  std::to_string(row.size()) + " cells where its header (" +
                                  Line(header_line) + ") names " + std::to_string(header.size()) +
                                  ".");
      }
      const std::size_t first = row.size() - numbers;
      for (std::size_t c = 0; c < numbers; ++c) {
        const std::string_view cell = row[first + c];
        const std::string_view label = header[labels + c];
        if (kind.layout != Layout::genotypes) {
          CheckNumber(line, cell, label);
        } else if (!IsGenotypeClass(cell)) {
          throw lines_.At(line, "the cell " + QuotedExcerpt(cell) + " under " +
                                    QuotedExcerpt(label) + " of the table " + QuotedExcerpt(key_) +
                                    " is no genotype class (QQ, Qq, qq, QQ/qq, Qq/qq, QQ/Qq or "
                                    "ALL).");
        }
      }
    }
  }

  // "(population mean: 10.0871 phenotypic variance: 0.4922)" on the key line.
  void CheckKeyNumbers(const Section& section) const {
    const std::vector<std::string_view> cells = Cells(section.key_line);
    for (std::size_t k = 0; k + 1 < cells.size(); ++k) {
      if (cells[k] != "mean:" && cells[k] != "variance:") continue;
      std::string_view value = cells[k + 1];
      if (!value.empty() && value.back() == ')') value.remove_suffix(1);
      CheckNumber(section.key_line, value,
                  cells[k] == "mean:" ? "population mean" : "phenotypic variance");
      // V(P) = V(G) + V(GE) + V(e) of variance components that are never below 0.
      Written variance;
      if (cells[k] == "variance:" && ReadWritten(value, variance) &&
          variance.value + variance.rounding < 0.0) {
        throw lines_.At(section.key_line, "the phenotypic variance " + QuotedExcerpt(value) +
                                              " of the table \"_variance_components\" is below "
                                              "0, where a run adds variance components that are "
                                              "never below 0.");
      }
    }
  }

  void CheckPairs(const Section& section) const {
    for (std::size_t k = 0; k < section.body.size(); k += 2) {
      const std::size_t header_line = section.body[k];
      const std::vector<std::string_view> header = ShareLabels(lines_[header_line]);
      if (k + 1 >= section.body.size()) {
        throw lines_.At(header_line + 1, "the labels of the table " + QuotedExcerpt(key_) + " (" +
                                             Line(header_line) + ") have no line of numbers.");
      }
      const std::size_t line = section.body[k + 1];
      const std::vector<std::string_view> values = Cells(line);
      if (values.size() != header.size()) {
        throw lines_.At(line, "the line of the table " + QuotedExcerpt(key_) + " has " +
                                  std::to_string(values.size()) + " numbers where its labels (" +
                                  Line(header_line) + ") name " + std::to_string(header.size()) +
                                  ".");
      }
      for (std::size_t c = 0; c < values.size(); ++c) CheckNumber(line, values[c], header[c]);
    }
  }

  // The head of the correlations of n traits is the label of its table and the names of the
  // traits 2 to n of the group, whose blocks follow under their "_trait" lines; the rows name
  // the traits 1 to n - 1. A head with its label moved or two names swapped would give each
  // correlation to another pair of traits.
  void CheckTriangleHead(const Section& section,
                         const std::vector<std::string_view>& header) const {
    const CorrelationTable* table = CorrelationTableOf(section.key);
    if (table == nullptr || header.empty()) return;
    std::vector<std::string_view> names;
    for (std::size_t line = EndOfBody(section);
         line < lines_.size() && names.size() < header.size(); ++line) {
      const std::vector<std::string_view> cells = Cells(line);
      if (cells.size() == 3 && cells[0] == "_trait") names.push_back(cells[2]);
    }
    std::vector<std::string_view> expected = {table->label};
    if (names.size() == header.size()) {
      expected.insert(expected.end(), names.begin() + 1, names.end());
    } else {
      expected.insert(expected.end(), header.begin() + 1, header.end());
    }
    if (header != expected) {
      std::string text;
      for (const std::string_view cell : expected)
        text += (text.empty() ? "" : " ") + std::string(cell);
      throw lines_.At(section.body[0],
                      "the head " + QuotedExcerpt(lines_[section.body[0]]) + " of the table \"" +
                          std::string(key_) + "\" is none that a " +
                          "run writes: " + QuotedExcerpt(text) + ", the label of the " +
                          "table and the traits of the group from the second, " + "was expected.");
    }
    for (std::size_t r = 0; r + 1 < section.body.size() && r < header.size(); ++r) {
      const std::vector<std::string_view> row = Cells(section.body[r + 1]);
      const std::string_view trait = r == 0 ? (names.empty() ? row[0] : names[0]) : header[r];
      if (row.empty() || row[0] == trait) continue;
      throw lines_.At(section.body[r + 1], "row " + std::to_string(r + 1) + " of the table \"" +
                                               std::string(key_) + "\" names the trait " +
                                               QuotedExcerpt(row[0]) + " where a run writes " +
                                               QuotedExcerpt(trait) + ", trait " +
                                               std::to_string(r + 1) + " of the group.");
    }
  }

  static std::size_t EndOfBody(const Section& section) {
    return section.body.empty() ? section.key_line + 1 : section.body.back() + 1;
  }

  // The correlations of n traits: a header of the traits 2 to n, then the rows of the traits
  // 1 to n - 1, row r with the correlations of trait r and the traits after it.
  void CheckTriangle(const Section& section) const {
    if (section.body.empty()) return;
    const std::size_t header_line = section.body[0];
    const std::vector<std::string_view> header = Cells(header_line);
    const std::size_t columns = header.empty() ? 0 : header.size() - 1;
    const std::size_t rows = section.body.size() - 1;
    if (rows != columns) {
      const std::size_t at = rows > columns ? section.body[columns + 1] : section.body.back() + 1;
      throw lines_.At(at, "the table " + QuotedExcerpt(key_) + " has " + std::to_string(rows) +
                              " rows where its header (" + Line(header_line) + ") names " +
                              std::to_string(columns) + " traits after the first.");
    }
    CheckTriangleHead(section, header);
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t line = section.body[r + 1];
      const std::vector<std::string_view> row = Cells(line);
      const std::size_t numbers = columns - r;
      if (row.size() != numbers + 1) {
        throw lines_.At(line, "row " + std::to_string(r + 1) + " of the table " +
                                  QuotedExcerpt(key_) + " has " + std::to_string(row.size()) +
                                  " cells where it " + "holds a trait and its " +
                                  std::to_string(numbers) +
                                  " correlations with the traits after it.");
      }
      for (std::size_t c = 0; c < numbers; ++c) CheckNumber(line, row[1 + c], header[1 + r + c]);
    }
  }

  const ResultLines& lines_;
  const bool multiway_dominance_;
  std::string_view key_;
  bool shares_ = false;
};

// A row of an effect table or of a table that lists its loci: its line, its loci as the QTL
// cells name them ("2-3", or "1-5 and 3-6" for a pair), and as they are read (the interval
// alone of the effect tables of a map of one chromosome, "4", as "1-4"), which the tables
// compare.
struct LociRow {
  std::size_t line = 0;
  std::string loci;
  std::string read;
};

const Section* Find(const std::vector<Section>& sections, std::string_view key) {
  for (const Section& section : sections) {
    if (section.key == key) return &section;
  }
  return nullptr;
}

std::string JoinLoci(const std::vector<std::string_view>& cells, int loci, std::size_t step,
                     bool as_locus = false) {
  std::string text;
  for (int l = 0; l < loci; ++l) {
    const std::size_t at = static_cast<std::size_t>(l) * step;
    if (l > 0) text += " and ";
    if (at < cells.size()) text += as_locus ? LocusOfLabel(cells[at]) : std::string(cells[at]);
  }
  return text;
}

LociRow RowOfLoci(std::size_t line, const std::vector<std::string_view>& cells, int loci,
                  std::size_t step) {
  return {line, JoinLoci(cells, loci, step), JoinLoci(cells, loci, step, true)};
}

// The rows of each block of an effect table (the first, and each further one with the
// interaction effects of its rows under a header of its own), each row with its loci; a locus
// takes four cells.
std::vector<std::vector<LociRow>> EffectBlocks(const ResultLines& lines, const Section& table,
                                               int loci) {
  std::vector<std::vector<LociRow>> blocks;
  if (table.body.empty()) return blocks;
  const std::vector<std::string_view> header = RowCells(lines[table.body[0]]);
  blocks.emplace_back();
  for (std::size_t k = 1; k < table.body.size(); ++k) {
    const std::vector<std::string_view> cells = RowCells(lines[table.body[k]]);
    if (!header.empty() && !cells.empty() && cells[0] == header[0]) {
      blocks.emplace_back();
      continue;
    }
    blocks.back().push_back(RowOfLoci(table.body[k], cells, loci, 4));
  }
  return blocks;
}

std::vector<LociRow> ListRows(const ResultLines& lines, const Section& list, int loci) {
  std::vector<LociRow> rows;
  for (std::size_t k = 1; k < list.body.size(); ++k) {
    rows.push_back(RowOfLoci(list.body[k], RowCells(lines[list.body[k]]), loci, 1));
  }
  return rows;
}

// The loci of an effect table and of a table that lists them, row for row: a row lost from one
// of them, given twice or moved shows as the first row where they part.
void CompareLoci(const ResultLines& lines, const Section* table,
                 const std::vector<LociRow>& effects, const Section& list, const LociList& pair) {
  const std::vector<LociRow> listed = ListRows(lines, list, pair.loci);
  const std::string table_name = "the effect table " + QuotedExcerpt(pair.table);
  const std::string list_name = QuotedExcerpt(pair.list) + " (" + Line(list.key_line) + ")";
  const std::size_t common = std::min(effects.size(), listed.size());
  for (std::size_t k = 0; k < common; ++k) {
    if (effects[k].read == listed[k].read) continue;
    throw lines.At(effects[k].line, "row " + std::to_string(k + 1) + " of " + table_name +
                                        " names " + QuotedExcerpt(effects[k].loci) + " where row " +
                                        std::to_string(k + 1) + " of " + list_name + " names " +
                                        QuotedExcerpt(listed[k].loci) +
                                        ": a row of one of them is lost, given twice or moved.");
  }
  if (listed.size() > effects.size()) {
    const std::size_t end = table == nullptr  ? list.key_line
                            : effects.empty() ? table->key_line + 1
                                              : effects.back().line + 1;
    throw lines.At(end, table_name + " ends after " + std::to_string(effects.size()) +
                            " rows where " + list_name + " lists " + std::to_string(listed.size()) +
                            ": the row of " + QuotedExcerpt(listed[common].loci) + " is lost.");
  }
  if (effects.size() > listed.size()) {
    throw lines.At(effects[common].line,
                   "row " + std::to_string(common + 1) + " of " + table_name + " names " +
                       QuotedExcerpt(effects[common].loci) + ", which " + list_name +
                       " does not list: the row is given twice, or a row of " +
                       QuotedExcerpt(pair.list) + " is lost.");
  }
}

// A locus of a row of an effect table: its label as read (the interval alone of a map of one
// chromosome as "1-4") and its position. Loci in one interval at different positions are two.
using RowLocus = std::pair<std::string, double>;

// A row of an effect table is one QTL, pair or triplet of the model: the writer lists it once
// in a block of the table, and a pair or a triplet joins different loci. A row whose loci, in
// whatever order, are those of a row before it gives that QTL, pair or triplet a second time
// (its heritability and heterosis rows with it); a row that names one locus twice joins a locus
// with itself, which no scan tests.
void CheckLociOnce(const ResultLines& lines, const Section& table, int loci) {
  for (const std::vector<LociRow>& block : EffectBlocks(lines, table, loci)) {
    std::map<std::vector<RowLocus>, std::size_t> seen;
    for (const LociRow& row : block) {
      const std::vector<std::string_view> cells = RowCells(lines[row.line]);
      std::vector<RowLocus> named;
      for (int l = 0; l < loci; ++l) {
        const std::size_t at = 4 * static_cast<std::size_t>(l);
        double position = 0.0;
        if (at + 2 >= cells.size() || !ParseReal(cells[at + 2], position)) return;
        named.emplace_back(LocusOfLabel(cells[at]), position);
      }
      std::sort(named.begin(), named.end());
      if (std::adjacent_find(named.begin(), named.end()) != named.end()) {
        throw lines.At(row.line, "the row of the table " + QuotedExcerpt(table.key) + " names " +
                                     QuotedExcerpt(row.loci) +
                                     ", one locus twice at one position: " +
                                     "a pair or a triplet joins different loci.");
      }
      const auto [first, added] = seen.emplace(named, row.line);
      if (added) continue;
      throw lines.At(row.line, "the row of the table " + QuotedExcerpt(table.key) + " names " +
                                   QuotedExcerpt(row.loci) + ", the loci of its row in line " +
                                   std::to_string(first->second + 1) + ": the writer lists " +
                                   "every QTL, pair and triplet once.");
    }
  }
}

// The line after the last line of a section.
std::size_t EndOf(const Section& section) {
  return section.body.empty() ? section.key_line + 1 : section.body.back() + 1;
}

// The setting "Superior Genotype Prediction" of the file: 1 yes, 0 no, -1 not found (the
// configuration check names a lost line).
int SuperiorSetting(const ResultLines& lines) {
  constexpr std::string_view kLabel = "Superior Genotype Prediction";
  for (std::size_t line = lines.size(); line-- > 0;) {
    if (!StartsWith(lines[line], kLabel)) continue;
    const std::vector<std::string_view> cells =
        RowCells(std::string_view(lines[line]).substr(kLabel.size()));
    if (cells.size() == 1 && cells[0] == "yes") return 1;
    if (cells.size() == 1 && cells[0] == "no") return 0;
    return -1;
  }
  return -1;
}

// The sections that a run writes together: a trait block that holds the first section holds
// the second (the heritabilities of an effect table, the variance components of a trait with
// effects, the genotypic values with the superior genotypes, the heterosis of the trait with
// that of its QTL), so a section missing beside the other lost its key line, or more.
struct Companion {
  std::string_view present;
  std::string_view needed;
  std::string_view also;  // a key that stands for the needed one ("" for none)
  bool after;             // the needed section follows the present one
};

constexpr Companion kCompanions[] = {
    {"_QTL_effect", "_QTL_heritability", "", true},
    {"_epistasis_effect", "_epistasis_heritability", "", true},
    {kTripletTable, "_triplet_heritability", "_three_SNP_interaction_heritability", true},
    {"_QTL_effect", "_variance_components", "", false},
    {"_epistasis_effect", "_variance_components", "", false},
    {kTripletTable, "_variance_components", "", false},
    {"_genotype_value", "_superior_genotype", "", true},
    {"_superior_genotype", "_genotype_value", "", false},
    {"_QTL_heterosis", "_heterosis", "", false},
    {"_epistasis_heterosis", "_heterosis", "", false},
    {"_heterosis", "_variance_components", "", false},
    {"_heterosis", "_QTL_heterosis", "", true},
};

std::string TraitOf(const ResultLines& lines, const std::vector<Section>& sections) {
  for (const Section& section : sections) {
    if (section.key != "_trait") continue;
    const std::vector<std::string_view> cells = RowCells(lines[section.key_line]);
    return "trait " + std::string(cells.size() > 1 ? cells[1] : "?") + " (" +
           Line(section.key_line) + ")";
  }
  return "the trait";
}

void CheckCompanions(const ResultLines& lines, const std::vector<Section>& sections, int superior) {
  const auto has = [&sections](std::string_view key) { return Find(sections, key) != nullptr; };
  for (const Companion& rule : kCompanions) {
    const Section* present = Find(sections, rule.present);
    if (present == nullptr || has(rule.needed) || (!rule.also.empty() && has(rule.also))) {
      continue;
    }
    // "_heterosis" goes with "_QTL_heterosis" only where the trait has a QTL table.
    if (rule.present == "_heterosis" && !has("_QTL_effect")) continue;
    const std::size_t at = rule.after ? EndOf(*present) : present->key_line;
    throw lines.At(at, "the block of " + TraitOf(lines, sections) + " holds the section " +
                           QuotedExcerpt(present->key) + " (" + Line(present->key_line) +
                           ") without " + QuotedExcerpt(rule.needed) + ", which a run writes " +
                           (rule.after ? "after" : "before") +
                           " it: that section, or its key line, is lost.");
  }
  const Section* effects = nullptr;
  for (const std::string_view key :
       {std::string_view("_QTL_effect"), std::string_view("_epistasis_effect"), kTripletTable}) {
    if (effects == nullptr) effects = Find(sections, key);
  }
  const Section* superior_section = Find(sections, "_genotype_value");
  if (superior == 1 && effects != nullptr && superior_section == nullptr) {
    std::size_t at = EndOf(*effects);
    for (const Section& section : sections) at = std::max(at, EndOf(section));
    throw lines.At(at, "the block of " + TraitOf(lines, sections) + " has effects (" +
                           Line(effects->key_line) + ") but no \"_genotype_value\" and " +
                           "\"_superior_genotype\" sections, which a run with \"Superior " +
                           "Genotype Prediction yes\" writes at the end of the block: they are " +
                           "lost.");
  }
  if (superior == 0 && superior_section != nullptr) {
    throw lines.At(superior_section->key_line,
                   "the section \"_genotype_value\" of " + TraitOf(lines, sections) +
                       " stands in a file of a run with \"Superior Genotype Prediction no\", " +
                       "which writes no superior genotypes.");
  }
}

// What the checks of the trait blocks share: the setting of the superior genotypes (1 yes, 0 no,
// -1 not found), whether the file holds trait groups, and the way its heterosis is computed.
struct FileChecks {
  int superior = -1;
  bool trait_groups = false;
  ResultLevels levels;
  HeterosisConvention heterosis;
};

void CheckSections(const ResultLines& lines, const std::vector<Section>& sections,
                   FileChecks& file) {
  const int superior = file.superior;
  TableChecker checker(lines, IsMultiwayDominance(lines, sections));
  for (const Section& section : sections) {
    CheckTableHead(lines, section);
    checker.Check(section);
  }
  if (superior >= 0) CheckCompanions(lines, sections, superior);
  CheckTotalsAgree(lines, sections);
  CheckPredictions(lines, sections);
  for (const LociList& pair : kLociLists) {
    const Section* list = Find(sections, pair.list);
    if (list == nullptr) continue;
    const Section* table = Find(sections, pair.table);
    if (table == nullptr) {
      CompareLoci(lines, table, {}, *list, pair);
      continue;
    }
    if (pair.list.find("heritability") != std::string_view::npos) {
      CheckHeadsAgree(lines, *table, *list, pair.loci);
    }
    // Every block of the effect table lists the loci of the list: a row of a further block
    // that names other loci would give its interaction effects to another pair.
    for (const std::vector<LociRow>& block : EffectBlocks(lines, *table, pair.loci)) {
      CompareLoci(lines, table, block, *list, pair);
    }
  }
  for (int loci = 1; loci <= 3; ++loci) {
    const std::string_view key = loci == 1   ? std::string_view("_QTL_effect")
                                 : loci == 2 ? std::string_view("_epistasis_effect")
                                             : kTripletTable;
    if (const Section* table = Find(sections, key); table != nullptr) {
      CheckLociOnce(lines, *table, loci);
    }
  }
  // The rows of the tables read, each must be one a run lists.
  CheckListedRows(lines, sections, file.levels);
  CheckHeterosis(lines, sections, file.trait_groups, file.levels, file.heterosis);
  CheckSuperiorRows(lines, sections);
  CheckGenotypeValues(lines, sections, file.levels);
  CheckHeritabilityTotals(lines, sections);
}

// Whether the key opens a plot section or a line inside one, whose grids may hold empty lines.
bool InPlotSection(std::string_view key) {
  return StartsWith(key, "_plot") || StartsWith(key, "_F_plot") || StartsWith(key, "_interval") ||
         StartsWith(key, "_distance") || key == "_critical_value" || key == "_marker";
}

// The key that a critical value at line has lost: the peak list whose head follows it, or a
// plot section.
std::string LostCriticalKey(const ResultLines& lines, std::size_t line) {
  const std::vector<std::string_view> next =
      line + 1 < lines.size() ? RowCells(lines[line + 1]) : std::vector<std::string_view>();
  for (int loci = 1; loci <= 3; ++loci) {
    const std::vector<std::string> head = PeakHead(loci);
    if (std::equal(next.begin(), next.end(), head.begin(), head.end())) {
      return "the line \"_all_peaks_" + std::to_string(loci) + "D\"";
    }
  }
  return "the key line of a plot section";
}

}  // namespace

void CheckResultTables(const ResultLines& lines) {
  std::size_t line = 0;
  while (line < lines.size() && !IsResultHeader(lines[line])) ++line;
  // The sections of one trait block (and the correlations of a trait group before it).
  std::vector<Section> sections;
  FileChecks file;
  file.superior = SuperiorSetting(lines);
  file.levels = LevelsOfResult(lines);
  for (std::size_t k = line; k < lines.size() && !file.trait_groups; ++k) {
    file.trait_groups = CorrelationTableOf(FirstRowCell(lines[k])) != nullptr;
  }
  bool open = false;
  for (++line; line < lines.size(); ++line) {
    const std::string& text = lines[line];
    if (IsEmptyLine(text)) {
      open = false;
      continue;
    }
    const std::vector<std::string_view> cells = RowCells(text);
    if (text[0] == '_') {
      if (cells[0] == "_Configuration_setting_in_computation") {
        CheckSections(lines, sections, file);
        CheckConfiguration(lines, line);
        return;
      }
      if (cells[0] == "_trait") {
        CheckSections(lines, sections, file);
        sections.clear();
      }
      // A plot section holds one critical value: a second one right under the first would
      // give its scan another threshold.
      if (cells[0] == "_critical_value" && sections.size() >= 2 &&
          sections.back().key == "_critical_value" && sections.back().key_line + 1 == line) {
        const Section& owner = sections[sections.size() - 2];
        throw lines.At(line,
                       "the line " + QuotedExcerpt(text) + " is a second critical value of the " +
                           "section " + QuotedExcerpt(owner.key) + " (" + Line(owner.key_line) +
                           "), where a run writes one under the key of every plot " + "section.");
      }
      // A critical value stands right under the key of its plot section or peak list.
      if (cells[0] == "_critical_value" &&
          (sections.empty() || sections.back().key_line + 1 != line)) {
        throw lines.At(
            line, "the line " + QuotedExcerpt(text) + " stands without the key line of " +
                      "its section right before it: " + LostCriticalKey(lines, line) + " is lost.");
      }
      open = true;
      // A peak list holds its critical value, then its head and rows.
      if (cells[0] == "_critical_value" && StartsWith(sections.back().key, "_all_peaks_")) {
        sections.back().body.push_back(line);
        continue;
      }
      sections.push_back({cells[0], line, {}});
      continue;
    }
    if (open) {
      sections.back().body.push_back(line);
      continue;
    }
    if (cells.empty()) continue;
    // After one empty line an effect table goes on with a table of its interaction effects
    // under a header of its own; the SNP models write their triplet table without a key line.
    if (!sections.empty() && IsEffectTable(sections.back().key) && !sections.back().body.empty() &&
        FirstRowCell(lines[sections.back().body[0]]) == cells[0] &&
        std::find(cells.begin(), cells.end(), "SE") != cells.end()) {
      sections.back().body.push_back(line);
      open = true;
    } else if (cells[0] == "QTL_i" &&
               std::find(cells.begin(), cells.end(), "QTL_k") != cells.end() &&
               std::find(cells.begin(), cells.end(), "SE") != cells.end()) {
      sections.push_back({kTripletTable, line, {line}});
      open = true;
    } else if (const std::string_view lost = KeyOfWrittenHead(cells); !lost.empty()) {
      throw lines.At(line, "the head " + QuotedExcerpt(text) +
                               " after an empty line has no key line: " + "the line " +
                               QuotedExcerpt(lost) + ", which a run writes right before " +
                               "such a head, is lost.");
    } else if (!sections.empty() && !InPlotSection(sections.back().key) &&
               !StartsWith(text, "Note: ")) {
      // Outside the grids of the plot sections every line after an empty line opens a section
      // (or is the note that closes the correlations of a trait group, checked in its place
      // with them).
      throw lines.At(line, "the line " + QuotedExcerpt(text) +
                               " after an empty line belongs to no section: the key line of its "
                               "section is lost, or an empty line is added inside a table.");
    }
  }
  CheckSections(lines, sections, file);
}
