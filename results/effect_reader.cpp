// Reading the effect tables of a result file and aligning the loci of each trait.
#include "results/effect_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <list>
#include <map>
#include <utility>

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool StartsWith(std::string_view line, std::string_view key) { return line.rfind(key, 0) == 0; }

// The effect tables: the key of each and the number of loci in a row. A new table of a model
// family is one more entry.
struct EffectTable {
  std::string_view key;
  int loci;
};

constexpr EffectTable kEffectTables[] = {
    {"_QTL_effect", 1},
    {"_epistasis_effect", 2},
    {"_triplet_interaction_effect", 3},
};

const EffectTable* TableOpenedBy(std::string_view line) {
  const std::string_view first = FirstRowCell(line);
  for (const EffectTable& table : kEffectTables) {
    if (first == table.key) return &table;
  }
  return nullptr;
}

std::string_view TableKey(int loci) { return kEffectTables[loci - 1].key; }

bool IsTraitLine(std::string_view line) { return StartsWith(line, "_trait"); }

// The key of the effect table whose header the line is, when it is one: its first label names
// the first locus ("QTL", or "QTL_i" of a pair or a triplet) and an effect's "SE" follows.
// Empty for any other line.
std::string_view KeyOfHeader(std::string_view line) {
  const std::string_view first = FirstRowCell(line);
  if (first != "QTL" && first != "QTL_i") return {};
  const std::vector<std::string_view> labels = RowCells(line);
  if (labels.empty() || std::find(labels.begin(), labels.end(), "SE") == labels.end()) return {};
  if (labels[0] == "QTL") return kEffectTables[0].key;
  if (labels[0] != "QTL_i") return {};
  const bool triplet = std::find(labels.begin(), labels.end(), "QTL_k") != labels.end();
  return kEffectTables[triplet ? 2 : 1].key;
}

// The loci of a peak list whose header the line is: "QTL interval position F" (1),
// "QTL_i ... position_j" (2) or with "QTL_k" (3); 0 for any other line.
int KeyOfPeakHeader(std::string_view line) {
  const std::vector<std::string_view> labels = RowCells(line);
  if (labels.size() == 4 && labels[0] == "QTL" && labels[3] == "F") return 1;
  if (labels.size() == 6 && labels[0] == "QTL_i" && labels[3] == "QTL_j") return 2;
  if (labels.size() == 9 && labels[0] == "QTL_i" && labels[6] == "QTL_k") return 3;
  return 0;
}

// The triplet table of the SNP models, which has no key line: its header, its rows and right
// after them the line "_three_SNP_interaction_heritability".
bool SnpTripletTable(const ResultLines& lines, std::size_t header) {
  if (KeyOfHeader(lines[header]) != kEffectTables[2].key) return false;
  std::size_t line = header + 1;
  while (line < lines.size() && !IsEmptyLine(lines[line]) && lines[line][0] != '_') ++line;
  return line < lines.size() && StartsWith(lines[line], "_three_SNP_interaction_heritability");
}

// The loci of a peak of the list the line opens ("_all_peaks_2D": 2); 0 for any other line.
int PeakListLoci(std::string_view line) {
  const std::string_view first = FirstRowCell(line);
  if (!StartsWith(first, "_all_peaks_")) return 0;
  for (int loci = 1; loci <= 3; ++loci) {
    if (first == "_all_peaks_" + std::to_string(loci) + "D") return loci;
  }
  return 0;
}

// A cell of two numbers joined by "-": "2-7" (chromosome and interval) or "10.5-20.0" (a
// support range). A first number of its own with no "-" after it is an interval of a map of a
// single chromosome.
bool SplitPair(std::string_view cell, std::string_view& first, std::string_view& second) {
  const std::size_t dash = cell.find('-', 1);
  if (dash == std::string_view::npos) return false;
  first = cell.substr(0, dash);
  second = cell.substr(dash + 1);
  return true;
}

class RowReader {
 public:
  RowReader(const ResultLines& lines, std::size_t line)
      : lines_(lines), line_(line), cells_(RowCells(lines[line])) {}

  std::size_t left() const { return cells_.size() - next_; }

  std::string_view Cell(const std::string& what) {
    if (next_ >= cells_.size()) {
      throw lines_.At(line_, "Have no string! The row ends before its " + what + " cell.");
    }
    return cells_[next_++];
  }

  double Real(const std::string& what) { return Number(Cell(what), what); }

  // An estimate cell: a number, in the tables of multiway crosses followed by the serial number
  // of the parents' effect group in brackets ("0.1235(2)").
  double Estimate(const std::string& what) {
    std::string_view cell = Cell(what);
    const std::size_t open = cell.find('(');
    if (open != std::string_view::npos && open > 0 && cell.back() == ')') {
      int serial = 0;
      if (ParseTruncated(cell.substr(open + 1, cell.size() - open - 2), serial) && serial >= 1) {
        cell = cell.substr(0, open);
      }
    }
    return Number(cell, what);
  }

  // A standard error: a number of at least 0.
  double StandardError() {
    const std::string_view cell = Cell("SE");
    const double value = Number(cell, "SE");
    if (value < 0.0) {
      throw lines_.At(line_, "the SE cell " + Quoted(cell) + " is no standard error (at least 0).");
    }
    return value;
  }

  // A P value: a probability from 0 to 1.
  double PValue() {
    const std::string_view cell = Cell("P-Value");
    const double value = Number(cell, "P-Value");
    if (value < 0.0 || value > 1.0) {
      throw lines_.At(line_, "the P-Value cell " + Quoted(cell) + " is no probability (0 to 1).");
    }
    return value;
  }

  // Whether the next three cells are "---", the cells of a multiway member without an effect
  // of its own; when they are, they are read.
  bool NotEstimated() {
    constexpr std::string_view kNone = "---";
    if (left() < 3 || cells_[next_] != kNone || cells_[next_ + 1] != kNone ||
        cells_[next_ + 2] != kNone) {
      return false;
    }
    next_ += 3;
    return true;
  }

  // The QTL cell of the last locus read.
  std::string Label() const { return std::string(label_); }

  // The label, markers and position of a locus, as a peak list gives them.
  EffectLocus PeakLocus() {
    EffectLocus locus = LabelAndMarkers();
    const std::string_view position = Cell("position");
    locus.position = Parsed(position, "position");
    if (!(locus.position >= 0.0 && locus.position <= kLargestResultNumber)) {
      throw lines_.At(line_, "the position cell " + Quoted(position) +
                                 " is no position on a chromosome (a finite number of cM from 0).");
    }
    locus.range_low = locus.position;
    locus.range_high = locus.position;
    return locus;
  }

  // An F value of a peak: a number from 0 to 1e+100.
  double FValue() {
    const std::string_view cell = Cell("F");
    const double value = Parsed(cell, "F");
    if (!(value >= 0.0 && value <= kLargestResultNumber)) {
      throw lines_.At(
          line_, "the F cell " + Quoted(cell) + " is no F value (a number from 0 to " + "1e+100).");
    }
    return value;
  }

  EffectLocus Locus() {
    EffectLocus locus = LabelAndMarkers();
    ReadPosition(locus);
    return locus;
  }

 private:
  EffectLocus LabelAndMarkers() {
    EffectLocus locus;
    const std::string_view label = Cell("QTL");
    label_ = label;
    std::string_view chromosome, interval;
    if (!SplitPair(label, chromosome, interval)) {
      chromosome = "1";
      interval = label;
    }
    if (!ParseWhole(chromosome, locus.chromosome) || !ParseWhole(interval, locus.interval) ||
        locus.chromosome < 1 || locus.interval < 1) {
      throw lines_.At(line_, "the QTL cell " + Quoted(label) + " is no chromosome-interval label.");
    }
    locus.markers = std::string(Cell("interval"));
    return locus;
  }

  void ReadPosition(EffectLocus& locus) {
    const std::string_view position = Cell("position");
    locus.position = Parsed(position, "position");
    // A position draws the QTL on its chromosome: a finite number of cM.
    if (!std::isfinite(locus.position)) {
      throw lines_.At(line_, "the position cell " + Quoted(position) + " is no finite number.");
    }
    const std::string_view range = Cell("range");
    std::string_view low, high;
    if (!SplitPair(range, low, high) || !ParseReal(low, locus.range_low) ||
        !ParseReal(high, locus.range_high) || !std::isfinite(locus.range_low) ||
        !std::isfinite(locus.range_high)) {
      throw lines_.At(line_, "the range cell " + Quoted(range) + " is no low-high range.");
    }
    // The support range runs from its low to its high end around the position of its QTL.
    if (locus.range_low > locus.range_high) {
      throw lines_.At(line_, "the range cell " + Quoted(range) +
                                 " runs backwards: its low end lies above its high end.");
    }
    if (locus.position < locus.range_low || locus.position > locus.range_high) {
      throw lines_.At(line_, "the position " + Quoted(position) + " lies outside its support " +
                                 "range " + Quoted(range) + ".");
    }
  }

  double Parsed(std::string_view cell, const std::string& what) const {
    double value = 0.0;
    if (!ParseReal(cell, value)) {
      throw lines_.At(line_, "the " + what + " cell " + Quoted(cell) + " is no number.");
    }
    return value;
  }

  // An effect, standard error or P value: a number within the bound of the plot sections, so
  // that the report copies no damaged cell and the effect graphs scale.
  double Number(std::string_view cell, const std::string& what) const {
    const double value = Parsed(cell, what);
    if (!(std::fabs(value) <= kLargestResultNumber)) {
      throw lines_.At(line_, "the " + what + " cell " + Quoted(cell) +
                                 " is no finite number of an effect table (-1e+100 to 1e+100).");
    }
    return value;
  }

  const ResultLines& lines_;
  std::size_t line_;
  std::vector<std::string_view> cells_;
  std::size_t next_ = 0;
  std::string_view label_;
};

// The number of a name part ("" counts 0), for comparing parts of the same kind.
std::pair<std::size_t, std::string> PartOrder(const std::string& digits) {
  return {digits.size(), digits};
}

// The effects of a head in the order every writer gives them: each once; an effect's
// interactions with the environments after it, by the number of the environment; the effects
// of the parents' alleles by their numbers; and the effects of one environment and one allele
// group by their letters ("A" before "D", "AA" before "AD" ...). Two labels swapped would give
// every row's cells of one effect to the other.
void CheckEffectOrder(const ResultLines& lines, std::size_t header,
                      const std::vector<std::string>& names) {
  // The last effect of each group, keyed by the parts its members share: each effect follows
  // the last of every group it belongs to, so it follows all of them.
  std::map<std::string, std::size_t> last_by_kind;   // letters and alleles: by environment
  std::map<std::string, std::size_t> last_by_env;    // letters and environment: by alleles
  std::map<std::string, std::size_t> last_by_group;  // alleles and environment: by letters
  std::map<std::string, std::size_t> first_of_name;
  const auto env = [](const EffectNameParts& parts) {
    return PartOrder(parts.environment.empty() ? std::string() : parts.environment.substr(1));
  };
  bool with_alleles = false;
  std::size_t first_by_env = names.size();
  for (std::size_t q = 0; q < names.size(); ++q) {
    const EffectNameParts later = SplitEffectName(names[q]);
    // The parents' alleles of a multiway cross: one digit per A, two per D (A3, D12, AA13),
    // in every effect of the head or in none.
    const std::size_t digits =
        2 * static_cast<std::size_t>(std::count(later.letters.begin(), later.letters.end(), 'D')) +
        static_cast<std::size_t>(std::count(later.letters.begin(), later.letters.end(), 'A'));
    if (q == 0) with_alleles = !later.alleles.empty();
    if (with_alleles != !later.alleles.empty() ||
        (with_alleles && later.alleles.size() != digits)) {
      throw lines.At(header, "the effect " + Quoted(names[q]) + " names " +
                                 (later.alleles.empty() ? std::string("no parents' alleles")
                                                        : "the alleles " + Quoted(later.alleles)) +
                                 ", where " + Quoted(names[0]) + " of the same head " +
                                 (with_alleles ? "names them: an effect of a multiway cross "
                                                 "names one allele per A and two per D."
                                               : "names none."));
    }
    // Effects of one kind stand together, kinds in the order of their letters ("A" before
    // "D"), among the main effects and among the interactions alike.
    if (q > 0) {
      const EffectNameParts previous = SplitEffectName(names[q - 1]);
      if (previous.environment.empty() == later.environment.empty() &&
          later.letters < previous.letters) {
        throw lines.At(header, "the effect " + Quoted(names[q]) + " stands after the effect " +
                                   Quoted(names[q - 1]) + " in the head: a run writes the " +
                                   "effects of one kind together, \"A\" before \"D\".");
      }
    }
    // The main effects come first, then their interactions with the environments.
    if (!later.environment.empty() && first_by_env == names.size()) first_by_env = q;
    if (later.environment.empty() && first_by_env < q) {
      throw lines.At(header, "the effect " + Quoted(names[q]) + " stands after the effect " +
                                 Quoted(names[first_by_env]) + " in the head: a run writes the " +
                                 "main effects before their interactions with the " +
                                 "environments.");
    }
    std::size_t before = names.size();
    const auto [first, fresh] = first_of_name.emplace(names[q], q);
    if (!fresh) before = first->second;
    const auto follow = [&](std::map<std::string, std::size_t>& last, const std::string& key,
                            auto in_order) {
      const auto [at, added] = last.emplace(key, q);
      if (added) return;
      const EffectNameParts earlier = SplitEffectName(names[at->second]);
      if (!in_order(earlier) && before == names.size()) before = at->second;
      at->second = q;
    };
    follow(last_by_kind, later.letters + "|" + later.alleles,
           [&](const EffectNameParts& earlier) { return env(earlier) < env(later); });
    follow(last_by_env, later.letters + "|" + later.environment, [&](const EffectNameParts& e) {
      return e.alleles == later.alleles || PartOrder(e.alleles) < PartOrder(later.alleles);
    });
    follow(last_by_group, later.alleles + "|" + later.environment, [&](const EffectNameParts& e) {
      return e.letters == later.letters || e.letters < later.letters;
    });
    if (before == names.size()) continue;
    throw lines.At(header, "the effect " + Quoted(names[q]) + " stands after the effect " +
                               Quoted(names[before]) + " in the head: a run writes every " +
                               "effect once, its interactions after it by environment, the " +
                               "effects of the parents' alleles by their numbers, and \"A\" " +
                               "before \"D\".");
  }
}

// The effect names of a table's header: after the locus labels, per effect its name, "SE" and
// the label of the P value.
std::vector<std::string> EffectNames(const ResultLines& lines, std::size_t header, int loci) {
  const std::vector<std::string_view> labels = RowCells(lines[header]);
  const std::size_t first = 4 * static_cast<std::size_t>(loci);
  if (labels.size() < first) {
    throw lines.At(header, "Have no string! The header names " + std::to_string(labels.size()) +
                               " columns before the effects, not " + std::to_string(first) + ".");
  }
  std::vector<std::string> names;
  for (std::size_t k = first; k < labels.size(); k += 3) {
    if (k + 1 >= labels.size() || labels[k + 1] != "SE") {
      throw lines.At(header, "old edition! The effect " + Quoted(labels[k]) +
                                 " has no \"SE\" column after it.");
    }
    if (k + 2 >= labels.size()) {
      throw lines.At(header,
                     "Have no string! The effect " + Quoted(labels[k]) + " has no P value column.");
    }
    const EffectNameParts parts = SplitEffectName(labels[k]);
    // An interaction names its environment by its number ("AE1").
    if (parts.letters.size() != static_cast<std::size_t>(loci) || parts.environment == "E") {
      throw lines.At(header,
                     "wrong effect name " + Quoted(labels[k]) + ": an effect of " +
                         (loci == 1 ? std::string("a QTL") : std::to_string(loci) + " loci") +
                         " is named by " + std::to_string(loci) + " of the letters A and D" +
                         ", then the parents of a multiway cross and an environment" +
                         " (A, AE1, A3, AD, AA13E2).");
    }
    if (labels[k + 2] != "P-Value" && labels[k + 2] != "P-value") {
      throw lines.At(header, "the label " + Quoted(labels[k + 2]) + " after the \"SE\" of the " +
                                 "effect " + Quoted(labels[k]) + " is no label of a P value " +
                                 "(\"P-Value\").");
    }
    names.emplace_back(labels[k]);
  }
  CheckEffectOrder(lines, header, names);
  return names;
}

}  // namespace

EffectNameParts SplitEffectName(std::string_view name) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t at = 0;
  while (at < name.size() && (name[at] == 'A' || name[at] == 'D')) ++at;
  const std::size_t letters = at;
  while (at < name.size() && digit(name[at])) ++at;
  const std::size_t alleles = at;
  if (at < name.size() && name[at] == 'E') {
    ++at;
    while (at < name.size() && digit(name[at])) ++at;
  }
  if (letters == 0 || at != name.size()) return {};
  return {std::string(name.substr(0, letters)),
          std::string(name.substr(letters, alleles - letters)), std::string(name.substr(alleles))};
}

namespace {

// One row of an effect table as read: its loci and every effect cell.
struct TableRow {
  EffectLocus locus[3];
  std::vector<EffectEntry> effects;
};

bool SameLocus(const EffectLocus& a, const EffectLocus& b) {
  return a.chromosome == b.chromosome && a.interval == b.interval && a.position == b.position;
}

bool SameLoci(const TableRow& a, const TableRow& b, int loci) {
  for (int l = 0; l < loci; ++l) {
    if (!SameLocus(a.locus[l], b.locus[l])) return false;
  }
  return true;
}

bool AnySignificant(const std::vector<EffectEntry>& effects) {
  return std::any_of(effects.begin(), effects.end(),
                     [](const EffectEntry& effect) { return effect.significant; });
}

// The QTL rows with a significant effect, and those at a locus of a kept pair or triplet, which
// the result file lists beside their interaction whatever their own P values.
void KeepListedQtl(TraitEffects& trait) {
  auto at_interaction = [&trait](const EffectLocus& locus) {
    for (const EpiEffectRow& row : trait.epistasis) {
      if (SameLocus(row.locus_i, locus) || SameLocus(row.locus_j, locus)) return true;
    }
    for (const TripletEffectRow& row : trait.triplets) {
      for (const EffectLocus& other : row.locus) {
        if (SameLocus(other, locus)) return true;
      }
    }
    return false;
  };
  std::erase_if(trait.qtl, [&](const QtlEffectRow& row) {
    return !AnySignificant(row.effects) && !at_interaction(row.locus);
  });
}

// Every table of a result names an interval by one label and one pair of flanking markers: a
// label that names other markers elsewhere in the file, or markers under another label, draw
// the locus in another place than the rest of the file.
void CheckLabelsOfIntervals(const ResultLines& lines, const std::vector<NamedLocus>& named) {
  std::map<std::string, const NamedLocus*> by_markers;
  std::map<std::pair<int, int>, const NamedLocus*> by_label;
  for (const NamedLocus& locus : named) {
    const auto [markers_at, new_markers] = by_markers.emplace(locus.locus.markers, &locus);
    const NamedLocus& other = *markers_at->second;
    if (!new_markers && (other.locus.chromosome != locus.locus.chromosome ||
                         other.locus.interval != locus.locus.interval)) {
      throw lines.At(locus.line, "the QTL " + Quoted(locus.label) + " names the interval " +
                                     Quoted(locus.locus.markers) + ", which line " +
                                     std::to_string(other.line + 1) + " labels " +
                                     Quoted(other.label) +
                                     ": a label and its flanking markers disagree.");
    }
    const auto [label_at, new_label] =
        by_label.emplace(std::make_pair(locus.locus.chromosome, locus.locus.interval), &locus);
    const NamedLocus& same = *label_at->second;
    if (!new_label && same.locus.markers != locus.locus.markers) {
      throw lines.At(locus.line, "the QTL " + Quoted(locus.label) + " names the interval " +
                                     Quoted(locus.locus.markers) + ", where line " +
                                     std::to_string(same.line + 1) + " gives it the interval " +
                                     Quoted(same.locus.markers) +
                                     ": a label and its flanking markers disagree.");
    }
  }
}

// Neighbouring intervals share a marker: the right marker of interval j of a chromosome is the
// left marker of its interval j + 1. So every marker a label names has one place on its
// chromosome (its number there, from 1), and every place one marker: a marker name at two
// places, or two names at one, are a damaged name, seen from the file alone. Cells that part
// into their two markers in more than one way (a marker name holding "-") are passed over.
void CheckMarkerPlaces(const ResultLines& lines, const std::vector<NamedLocus>& named) {
  struct Place {
    int chromosome;
    int marker;
    const NamedLocus* by;
  };
  std::map<std::string, Place> place_of;
  std::map<std::pair<int, int>, std::pair<std::string, const NamedLocus*>> name_at;
  for (const NamedLocus& locus : named) {
    const std::string& cell = locus.locus.markers;
    const std::size_t dash = cell.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == cell.size() ||
        cell.find('-', dash + 1) != std::string::npos) {
      continue;
    }
    const std::string names[2] = {cell.substr(0, dash), cell.substr(dash + 1)};
    for (int side = 0; side < 2; ++side) {
      const Place place{locus.locus.chromosome, locus.locus.interval + side, &locus};
      const auto [known, added] = place_of.emplace(names[side], place);
      if (!added && (known->second.chromosome != place.chromosome ||
                     known->second.marker != place.marker)) {
        throw lines.At(locus.line,
                       "the QTL " + Quoted(locus.label) + " names the interval " + Quoted(cell) +
                           ", which makes " + Quoted(names[side]) + " marker " +
                           std::to_string(place.marker) + " of chromosome " +
                           std::to_string(place.chromosome) + ", where the QTL " +
                           Quoted(known->second.by->label) + " of line " +
                           std::to_string(known->second.by->line + 1) + " makes it marker " +
                           std::to_string(known->second.marker) + " of chromosome " +
                           std::to_string(known->second.chromosome) +
                           ": a marker name or a label is damaged.");
      }
      const auto [other, fresh] = name_at.emplace(
          std::make_pair(place.chromosome, place.marker), std::make_pair(names[side], &locus));
      if (!fresh && other->second.first != names[side]) {
        throw lines.At(locus.line,
                       "the QTL " + Quoted(locus.label) + " names the interval " + Quoted(cell) +
                           ", whose marker " + Quoted(names[side]) + " stands where the QTL " +
                           Quoted(other->second.second->label) + " of line " +
                           std::to_string(other->second.second->line + 1) + " has the marker " +
                           Quoted(other->second.first) + " (marker " +
                           std::to_string(place.marker) + " of chromosome " +
                           std::to_string(place.chromosome) +
                           "): a marker name or a label is damaged.");
      }
    }
  }
}

}  // namespace

std::size_t CEffectReader::ReadTable(const ResultLines& lines, std::size_t line, int loci,
                                     TraitEffects& trait, double level) {
  bool first_table = true;
  std::string first_label;
  // The rows of the first table; a further table whose rows name the same loci in the same
  // order continues them (the interaction cells of models that split a row into a table of
  // general effects and one of environment interactions), any other stands on its own. The
  // tables that list the loci of the effect tables check every block row for row.
  std::vector<TableRow> rows;
  std::size_t first_rows = 0;
  while (true) {
    // A header, then rows up to an empty line, the next trait or the next table. A second
    // table of the same kind may follow after one empty line, with a header of its own.
    if (line >= lines.size() || IsEmptyLine(lines[line])) {
      if (first_table) throw lines.At(line, "the effect table has no header line.");
      break;
    }
    const std::size_t header = line;
    if (first_table) {
      const std::vector<std::string_view> labels = RowCells(lines[header]);
      first_label = labels.empty() ? std::string() : std::string(labels[0]);
    }
    const std::vector<std::string> names = EffectNames(lines, header, loci);
    std::vector<TableRow> table;
    // Rows never begin with "_": such a line opens the next section.
    for (++line; line < lines.size() && !IsEmptyLine(lines[line]) && lines[line][0] != '_';
         ++line) {
      RowReader row(lines, line);
      TableRow read;
      for (int l = 0; l < loci; ++l) {
        read.locus[l] = row.Locus();
        m_namedLoci.push_back({line, row.Label(), read.locus[l]});
      }
      if (row.left() != 3 * names.size()) {
        throw lines.At(line, "the row has " + std::to_string(row.left()) +
                                 " effect cells where the header names " +
                                 std::to_string(3 * names.size()) + ".");
      }
      read.effects.resize(names.size());
      for (std::size_t e = 0; e < names.size(); ++e) {
        EffectEntry& effect = read.effects[e];
        effect.name = names[e];
        if (row.NotEstimated()) {
          effect.estimated = false;
          effect.p_value = 1.0;
          continue;
        }
        effect.estimate = row.Estimate(names[e]);
        effect.se = row.StandardError();
        effect.p_value = row.PValue();
        effect.significant = effect.p_value <= level;
      }
      table.push_back(std::move(read));
    }
    bool continues = !first_table && table.size() == first_rows && first_rows > 0;
    for (std::size_t r = 0; continues && r < table.size(); ++r) {
      continues = SameLoci(rows[r], table[r], loci);
    }
    if (continues) {
      for (std::size_t r = 0; r < table.size(); ++r) {
        rows[r].effects.insert(rows[r].effects.end(), table[r].effects.begin(),
                               table[r].effects.end());
      }
    } else {
      if (first_table) first_rows = table.size();
      for (TableRow& read : table) rows.push_back(std::move(read));
    }
    first_table = false;
    // One empty line, then a header that starts like the first one: a further table. A row
    // after the empty line (no key, no header) belongs to this table: the empty line is added.
    if (line + 1 < lines.size() && IsEmptyLine(lines[line])) {
      const std::string& after = lines[line + 1];
      const std::vector<std::string_view> next = RowCells(after);
      if (!next.empty() && !first_label.empty() && next[0] == first_label &&
          !KeyOfHeader(after).empty()) {
        ++line;
        continue;
      }
      // A row begins with the chromosome and interval of its QTL ("2-3", or "3" on a map of
      // one chromosome).
      if (!next.empty() && std::isdigit(static_cast<unsigned char>(after[0]))) {
        throw lines.At(line, "an empty line inside the table " + Quoted(TableKey(loci)) +
                                 ": the row after it (line " + std::to_string(line + 2) +
                                 ") belongs to no table.");
      }
    }
    break;
  }
  for (TableRow& read : rows) {
    // QTL rows are sorted once the trait's interactions are read (KeepListedQtl).
    if (loci != 1 && !AnySignificant(read.effects)) continue;
    if (loci == 1) {
      trait.qtl.push_back({read.locus[0], std::move(read.effects)});
    } else if (loci == 2) {
      trait.epistasis.push_back({read.locus[0], read.locus[1], std::move(read.effects)});
    } else {
      trait.triplets.push_back(
          {{read.locus[0], read.locus[1], read.locus[2]}, std::move(read.effects)});
    }
  }
  return line;
}

std::size_t CEffectReader::ReadPeaks(const ResultLines& lines, std::size_t line, int loci) {
  const std::string key = "\"_all_peaks_" + std::to_string(loci) + "D\"";
  ++line;  // the key line
  const std::vector<std::string_view> critical =
      line < lines.size() ? RowCells(lines[line]) : std::vector<std::string_view>();
  double value = 0.0;
  if (critical.size() != 2 || critical[0] != "_critical_value" || !ParseReal(critical[1], value) ||
      !(value >= 0.0 && value <= kLargestResultNumber)) {
    throw lines.At(line, "the peak list " + key + " has no line \"_critical_value\" with its " +
                             "critical F value (a number from 0 to 1e+100).");
  }
  ++line;  // the header
  if (line >= lines.size() || KeyOfPeakHeader(lines[line]) != loci) {
    throw lines.At(line, "the peak list " + key + " has no header line of its " +
                             std::to_string(loci) + (loci == 1 ? " locus." : " loci."));
  }
  for (++line; line < lines.size() && !IsEmptyLine(lines[line]) && lines[line][0] != '_'; ++line) {
    RowReader row(lines, line);
    for (int l = 0; l < loci; ++l) {
      const EffectLocus locus = row.PeakLocus();
      m_namedLoci.push_back({line, row.Label(), locus});
    }
    row.FValue();
    if (row.left() != 0) {
      throw lines.At(line, "the row of the peak list " + key + " has " +
                               std::to_string(row.left()) + " cells after its F value.");
    }
  }
  return line;
}

void CEffectReader::Read(const ResultLines& lines, double level) {
  m_traits.clear();
  m_namedLoci.clear();
  std::size_t line = 0;
  while (line < lines.size() && !IsTraitLine(lines[line])) ++line;
  while (line < lines.size()) {
    TraitEffects trait;
    ++line;  // the "_trait" line
    while (line < lines.size() && !IsTraitLine(lines[line])) {
      const EffectTable* table = TableOpenedBy(lines[line]);
      if (table == nullptr) {
        // A header outside a table has lost the key line above it, and with it its rows.
        const std::string_view key = KeyOfHeader(lines[line]);
        if (!key.empty()) {
          if (!SnpTripletTable(lines, line)) {
            throw lines.At(line, "an effect table without its key line: the line " + Quoted(key) +
                                     " before its header is missing.");
          }
          // The triplets of the SNP models are checked as the other triplet tables; the
          // graphs draw the loci of their main effects and pairs.
          TraitEffects unkept;
          line = ReadTable(lines, line, 3, unkept, level);
          continue;
        }
        const int peak_loci = PeakListLoci(lines[line]);
        line = peak_loci > 0 ? ReadPeaks(lines, line, peak_loci) : line + 1;
        continue;
      }
      line = ReadTable(lines, line + 1, table->loci, trait, level);
    }
    KeepListedQtl(trait);
    trait.has_effects = !trait.qtl.empty() || !trait.epistasis.empty() || !trait.triplets.empty();
    m_traits.push_back(std::move(trait));
  }
  CheckLabelsOfIntervals(lines, m_namedLoci);
  CheckMarkerPlaces(lines, m_namedLoci);
  MergeLoci();
}

void CEffectReader::MergeLoci() {
  for (TraitEffects& trait : m_traits) {
    std::list<EffectLocus*> loci;
    for (QtlEffectRow& row : trait.qtl) loci.push_back(&row.locus);
    for (EpiEffectRow& row : trait.epistasis) {
      loci.push_back(&row.locus_i);
      loci.push_back(&row.locus_j);
    }
    for (TripletEffectRow& row : trait.triplets) {
      for (EffectLocus& locus : row.locus) loci.push_back(&locus);
    }
    while (!loci.empty()) {
      std::vector<EffectLocus*> group = {loci.front()};
      loci.pop_front();
      double low = group[0]->range_low;
      double high = group[0]->range_high;
      bool moved = true;
      while (moved) {
        moved = false;
        for (auto it = loci.begin(); it != loci.end();) {
          EffectLocus* locus = *it;
          if (locus->chromosome == group[0]->chromosome && locus->range_low < high &&
              locus->range_high > low) {
            low = std::min(low, locus->range_low);
            high = std::max(high, locus->range_high);
            group.push_back(locus);
            it = loci.erase(it);
            moved = true;
          } else {
            ++it;
          }
        }
      }
      if (group.size() < 2) continue;
      double position = 0.0, range_low = 0.0, range_high = 0.0;
      for (const EffectLocus* locus : group) {
        position += locus->position;
        range_low += locus->range_low;
        range_high += locus->range_high;
      }
      const double n = static_cast<double>(group.size());
      for (EffectLocus* locus : group) {
        locus->position = position / n;
        locus->range_low = range_low / n;
        locus->range_high = range_high / n;
      }
    }
  }
}

double EffectLevelOfResult(const ResultLines& lines) {
  static constexpr std::string_view kLabel = "QTL Effects (to present significant QTL effects)";
  bool in_config = false;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const std::string& text = lines[line];
    if (StartsWith(text, "_Configuration_setting_in_computation")) in_config = true;
    if (!in_config || !StartsWith(text, kLabel)) continue;
    const std::vector<std::string_view> cells =
        RowCells(std::string_view(text).substr(kLabel.size()));
    double level = 0.0;
    if (cells.size() != 1 || !ParseReal(cells[0], level) || !(level >= 0.0 && level <= 1.0)) {
      throw lines.At(line, "the significance level of the QTL effects is no level.");
    }
    return level;
  }
  throw lines.At(lines.size(),
                 "it has no \"_Configuration_setting_in_computation\" section with the "
                 "significance level of the QTL effects.");
}
