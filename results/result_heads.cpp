// Checking the heads of the tables of a result file.
#include "results/result_heads.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <set>

#include "result_text/section_keys.h"
#include "result_text/table_heads.h"
#include "result_text/variance_text.h"
#include "results/effect_reader.h"
#include "results/result_lines.h"

namespace {

// Joins the cells with single spaces; it takes views, strings or C strings alike.
template <typename Cells>
std::string Joined(const Cells& cells) {
  std::string text;
  for (const auto& cell : cells) {
    if (!text.empty()) text += ' ';
    text += std::string(cell);
  }
  return text;
}

bool Same(const std::vector<std::string_view>& cells, const std::vector<std::string>& head) {
  // The four-iterator std::equal also compares lengths, so a head that is longer or shorter than
  // the cells never counts as the same.
  return std::equal(cells.begin(), cells.end(), head.begin(), head.end());
}

// The head a run writes under the key that is nearest to the cells: of the same number of
// cells if there is one, with the most cells alike; empty when the key has none.
std::vector<std::string> NearestHead(std::string_view key,
                                     const std::vector<std::string_view>& cells) {
  std::vector<std::string> nearest;
  int best = std::numeric_limits<int>::min();
  // Heads of a few cells more or fewer: a head lost or gained a label or two.
  const std::size_t fewest = cells.size() > 4 ? cells.size() - 4 : 1;
  for (std::size_t count = fewest; count <= cells.size() + 3; ++count) {
    for (const std::vector<std::string>& head : WrittenHeads(key, count)) {
      int alike = 0;
      for (std::size_t c = 0; c < head.size() && c < cells.size(); ++c) {
        // Scores 2 for each cell that matches at its position, minus the difference in count, plus
        // 1000 for an equal count. So any head of the cells' own count beats all others: 5 cells
        // with 3 alike score 1006, while 6 cells with 5 alike score 9.
        alike += head[c] == cells[c] ? 2 : 0;
      }
      alike -= static_cast<int>(count > cells.size() ? count - cells.size() : cells.size() - count);
      if (count == cells.size()) alike += 1000;
      // The comparison is strict, so on a tie the head found first is kept.
      if (alike > best) {
        best = alike;
        nearest = head;
      }
    }
  }
  // Far from every head: the shortest the key has.
  for (std::size_t count = 1; nearest.empty() && count <= 64; ++count) {
    const std::vector<std::vector<std::string>> heads = WrittenHeads(key, count);
    if (!heads.empty()) nearest = heads.front();
  }
  return nearest;
}

// Whether the labels are some of the order's labels, each once, in its order.
bool InOrder(const std::vector<std::string_view>& labels, const char* const* order,
             std::size_t size) {
  std::size_t next = 0;
  for (const std::string_view label : labels) {
    while (next < size && label != order[next]) ++next;
    if (next == size) return false;
    ++next;
  }
  return !labels.empty();
}

// The head lines of "_variance_components": the shares of V(P) of one of the layouts, then
// (with effect rows) heritability totals in the order the writers give them.
void CheckVarianceHeads(const ResultLines& lines, const ResultSection& section) {
  for (std::size_t k = 0; k < section.body.size(); k += 2) {
    const std::size_t line = section.body[k];
    const std::vector<std::string_view> labels = ShareLabels(lines[line]);
    if (k == 0) {
      bool written = false;
      for (const VarianceLayout layout : {VarianceLayout::kResidual, VarianceLayout::kEnvResidual,
                                          VarianceLayout::kEnvAndResidual}) {
        const std::vector<const char*> head = VarianceShareLabels(layout);
        written = written || std::equal(labels.begin(), labels.end(), head.begin(), head.end());
      }
      if (written) continue;
      throw lines.At(line, "the labels " + QuotedExcerpt(Joined(labels)) + " of the table " +
                               "\"_variance_components\" are none that a run writes: \"V(G)/V(P) "
                               "V(e)/V(P)\", \"V(G)/V(P) V(GE+e)/V(P)\" or \"V(G)/V(P) "
                               "V(GE)/V(P) V(e)/V(P)\" were expected.");
    }
    // Later heads must give their totals in one of the two orders, each label at most once; an
    // empty head fails.
    if (InOrder(labels, std::data(kHeritTotalOrder), std::size(kHeritTotalOrder)) ||
        InOrder(labels, std::data(kSnpHeritTotalOrder), std::size(kSnpHeritTotalOrder))) {
      continue;
    }
    throw lines.At(line, "the labels " + QuotedExcerpt(Joined(labels)) + " of the table " +
                             "\"_variance_components\" are none that a run writes: the totals " +
                             "stand in the order " + QuotedExcerpt(Joined(kHeritTotalOrder)) +
                             " (or " + QuotedExcerpt(Joined(kSnpHeritTotalOrder)) +
                             "), each once, a model writing those it has.");
  }
}

}  // namespace

std::vector<std::string_view> ShareLabels(std::string_view line) {
  std::vector<std::string_view> labels;
  for (std::string_view cell : RowCells(line)) {
    // Splits a cell where ')' is followed directly by a letter, so labels written without a space
    // come apart. Example: "V(G)/V(P)V(e)/V(P)" gives "V(G)/V(P)" and "V(e)/V(P)", while ")/" does
    // not split.
    for (std::size_t at = 0; at + 1 < cell.size(); ++at) {
      if (cell[at] != ')' || !std::isalpha(static_cast<unsigned char>(cell[at + 1]))) continue;
      labels.push_back(cell.substr(0, at + 1));
      cell.remove_prefix(at + 1);
      at = 0;
    }
    labels.push_back(cell);
  }
  return labels;
}

void CheckTableHead(const ResultLines& lines, const ResultSection& section) {
  if (section.key == "_variance_components") {
    CheckVarianceHeads(lines, section);
    return;
  }
  if (!HasWrittenHeads(section.key)) return;
  // The peak lists give their critical value before their head.
  const bool peaks = section.key.substr(0, 11) == "_all_peaks_";
  // In a peak list, body[0] holds the critical value and body[1] the head.
  const std::size_t at = peaks ? 1 : 0;
  if (section.body.size() <= at) return;
  const std::size_t line = section.body[at];
  std::vector<std::string_view> cells = RowCells(lines[line]);
  // An effect table's head goes on with the cells of its effects, checked by their names.
  const std::size_t loci = section.key == "_QTL_effect"                   ? 1
                           : section.key == "_epistasis_effect"           ? 2
                           : section.key == "_triplet_interaction_effect" ? 3
                                                                          : 0;
  // Only the first 4 cells per locus are compared here; for example, an epistasis head compares 8
  // cells, and the effect names that follow are left to CheckHeadsAgree.
  if (loci > 0 && cells.size() > 4 * loci) cells.resize(4 * loci);
  // Computed before the test so both messages can name it. When the head is written, the
  // same-count bonus plus all cells alike makes expected equal the cells.
  const std::vector<std::string> expected = NearestHead(section.key, cells);
  bool written = false;
  for (const std::vector<std::string>& head : WrittenHeads(section.key, cells.size())) {
    written = written || Same(cells, head);
  }
  // The further blocks of an effect table, each under a head of its own.
  for (std::size_t k = 1; written && loci > 0 && k < section.body.size(); ++k) {
    std::vector<std::string_view> further = RowCells(lines[section.body[k]]);
    // A body line whose first cell equals the head's first cell is taken as a repeated head. It
    // must match the first head exactly, after the same cut to 4 cells per locus.
    if (further.empty() || further[0] != expected[0]) continue;
    if (further.size() > 4 * loci) further.resize(4 * loci);
    if (Same(further, expected)) continue;
    throw lines.At(section.body[k],
                   "the head " + QuotedExcerpt(Joined(further)) + " of a further " +
                       "block of the table " + QuotedExcerpt(section.key) +
                       " is none that a run writes: " + QuotedExcerpt(Joined(expected)) +
                       " was expected.");
  }
  if (written) return;
  throw lines.At(line, "the head " + QuotedExcerpt(Joined(cells)) + " of the table " +
                           QuotedExcerpt(section.key) + " is none that a run writes: " +
                           QuotedExcerpt(Joined(expected)) + " was expected.");
}

// Returns the first key in kSectionKeys that has a head of exactly these cells, or an empty view.
// Peak lists are skipped because their head is not on the first body line.
std::string_view KeyOfWrittenHead(const std::vector<std::string_view>& cells) {
  for (const SectionKey& key : kSectionKeys) {
    if (!HasWrittenHeads(key.key) || key.key.substr(0, 11) == "_all_peaks_") continue;
    for (const std::vector<std::string>& head : WrittenHeads(key.key, cells.size())) {
      if (Same(cells, head)) return key.key;
    }
  }
  return {};
}

namespace {

// The kinds of effect of a head, lower case ("a", "aa" ...), apart for main effects and for
// interactions with the environments, and the most environments an interaction names.
struct EffectKinds {
  std::set<std::string> main;
  std::set<std::string> by_env;
  int envs = 0;
  // The defaulted comparison compares main, by_env and envs, so even a different highest
  // environment is a mismatch.
  bool operator==(const EffectKinds&) const = default;
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string KindsText(const EffectKinds& kinds) {
  std::string text;
  for (const std::string& kind : kinds.main) text += (text.empty() ? "" : ", ") + kind;
  for (const std::string& kind : kinds.by_env) {
    // Every environment kind is shown with the same number, the highest found.
    text +=
        (text.empty() ? "" : ", ") + kind + " by " + std::to_string(kinds.envs) + " environments";
  }
  return text;
}

}  // namespace

void CheckHeadsAgree(const ResultLines& lines, const ResultSection& effects,
                     const ResultSection& list, int loci) {
  // Either table empty means there is nothing to compare, and nothing is reported.
  if (effects.body.empty() || list.body.empty()) return;
  EffectKinds from_effects;
  const std::vector<std::string_view> first = RowCells(lines[effects.body[0]]);
  for (const std::size_t line : effects.body) {
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    // Only the lines that repeat the first head line's first cell are head lines; each adds its
    // effects.
    if (cells.empty() || first.empty() || cells[0] != first[0]) continue;
    // Effect names stand after the 4 cells per locus, in every third cell. Example: with one locus
    // they are cells 4, 7, 10 and so on.
    for (std::size_t k = 4 * static_cast<std::size_t>(loci); k < cells.size(); k += 3) {
      const EffectNameParts parts = SplitEffectName(cells[k]);
      if (parts.letters.empty()) return;  // the effect reader names a damaged effect
      if (parts.environment.empty()) {
        from_effects.main.insert(Lower(parts.letters));
        continue;
      }
      from_effects.by_env.insert(Lower(parts.letters));
      const std::string number = parts.environment.substr(1);
      // The environment is read from its second character, and only when 1 to 8 characters are
      // left, so the value fits an int.
      if (!number.empty() && number.size() < 9) {
        from_effects.envs = std::max(from_effects.envs, std::stoi(number));
      }
    }
  }
  EffectKinds from_list;
  const std::vector<std::string_view> head = RowCells(lines[list.body[0]]);
  for (std::size_t k = static_cast<std::size_t>(loci); k < head.size(); ++k) {
    const std::string_view label = head[k];
    // Only the shares "q^2(kind)" name kinds ("h^2(d)" of a heterosis model stands alone).
    if (label.substr(0, 4) != "q^2(" || label.back() != ')') return;
    std::string kind(label.substr(4, label.size() - 5));
    // The first 'e' separates the kind from its environment number. Example: "q^2(ae2)" gives kind
    // "a" by environment 2.
    const std::size_t e = kind.find('e');
    if (e == std::string::npos) {
      from_list.main.insert(kind);
      continue;
    }
    const std::string number = kind.substr(e + 1);
    kind.resize(e);
    from_list.by_env.insert(kind);
    if (!number.empty() && number.size() < 9) {
      from_list.envs = std::max(from_list.envs, std::stoi(number));
    }
  }
  if (from_effects == from_list) return;
  throw lines.At(list.body[0],
                 "the head " + QuotedExcerpt(Joined(head)) + " of the table " +
                     QuotedExcerpt(list.key) + " gives shares of the effects " +
                     QuotedExcerpt(KindsText(from_list)) + ", where its effect table " +
                     QuotedExcerpt(effects.key) + " (line " + std::to_string(effects.body[0] + 1) +
                     ") has the effects " + QuotedExcerpt(KindsText(from_effects)) + ".");
}

void CheckTotalsAgree(const ResultLines& lines, const std::vector<ResultSection>& sections) {
  const ResultSection* variance = nullptr;
  bool dominance = false;
  bool environments = false;
  bool pairs = false;
  bool triplets = false;
  for (const ResultSection& section : sections) {
    if (section.key == "_variance_components") variance = &section;
    const int loci = section.key == "_QTL_effect"                   ? 1
                     : section.key == "_epistasis_effect"           ? 2
                     : section.key == "_triplet_interaction_effect" ? 3
                                                                    : 0;
    if (loci == 0 || section.body.empty()) continue;
    // A pair or triplet table counts as present when it has any body line.
    pairs = pairs || loci == 2;
    triplets = triplets || loci == 3;
    const std::vector<std::string_view> first = RowCells(lines[section.body[0]]);
    for (const std::size_t line : section.body) {
      const std::vector<std::string_view> cells = RowCells(lines[line]);
      if (cells.empty() || first.empty() || cells[0] != first[0]) continue;
      for (std::size_t k = 4 * static_cast<std::size_t>(loci); k < cells.size(); k += 3) {
        const EffectNameParts parts = SplitEffectName(cells[k]);
        environments = environments || !parts.environment.empty();
        // Dominance is taken only from single-QTL effect names that contain 'D'.
        dominance = dominance || (loci == 1 && parts.letters.find('D') != std::string::npos);
      }
    }
  }
  if (variance == nullptr || variance->body.size() < 3) return;
  const std::size_t line = variance->body[2];
  for (const std::string_view label : ShareLabels(lines[line])) {
    // The effects inside the brackets: "A+AA" of "Q^2(A+AA)" and of "V(A+AA)/V(P)".
    const std::size_t open = label.find('(');
    const std::size_t close = label.find(')', open);
    if (open == std::string_view::npos || close == std::string_view::npos) continue;
    // The text between the first '(' and the next ')'. Example: "Q^2(A+AA)" gives "A+AA".
    const std::string_view named = label.substr(open + 1, close - open - 1);
    const auto has = [named](std::string_view part) {
      return named.find(part) != std::string_view::npos;
    };
    const char* lacking = nullptr;
    if (has("D") && !dominance) lacking = "no dominance effect of a QTL";
    // Because "AA" is also found inside "AAA", a triplet total would otherwise demand pairs; such
    // totals are checked by the next test instead.
    if ((has("I") || has("AA")) && !has("AAA") && !pairs) lacking = "no table of epistatic pairs";
    if ((has("T") || has("AAA")) && !triplets) lacking = "no table of triplets";
    if (has("E") && !environments) lacking = "no effect by environment";
    // Each test can overwrite lacking, so when several effects are missing, the message names the
    // last one tested.
    if (lacking == nullptr) continue;
    throw lines.At(line, "the total " + QuotedExcerpt(label) +
                             " of the table \"_variance_components\" " +
                             "names effects of which the trait has " + lacking + ".");
  }
}
