// Checking the heads of the tables of a result file.
#include "results/result_heads.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>

#include "population/input_checks.h"
#include "result_text/section_keys.h"
#include "result_text/table_heads.h"
#include "result_text/variance_text.h"

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + input_checks::Excerpt(std::string(text)) + "\"";
}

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
  return std::equal(cells.begin(), cells.end(), head.begin(), head.end());
}

// The head a run writes under the key that is nearest to the cells: of the same number of
// cells if there is one, with the most cells alike; empty when the key has none.
std::vector<std::string> NearestHead(std::string_view key,
                                     const std::vector<std::string_view>& cells) {
  std::vector<std::string> nearest;
  int best = std::numeric_limits<int>::min();
  for (std::size_t count = 1; count <= cells.size() + 3; ++count) {
    for (const std::vector<std::string>& head : WrittenHeads(key, count)) {
      int alike = 0;
      for (std::size_t c = 0; c < head.size() && c < cells.size(); ++c) {
        alike += head[c] == cells[c] ? 2 : 0;
      }
      alike -= static_cast<int>(count > cells.size() ? count - cells.size() : cells.size() - count);
      if (count == cells.size()) alike += 1000;
      if (alike > best) {
        best = alike;
        nearest = head;
      }
    }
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
      throw lines.At(line, "the labels " + Quoted(Joined(labels)) + " of the table " +
                               "\"_variance_components\" are none that a run writes: \"V(G)/V(P) "
                               "V(e)/V(P)\", \"V(G)/V(P) V(GE+e)/V(P)\" or \"V(G)/V(P) "
                               "V(GE)/V(P) V(e)/V(P)\" were expected.");
    }
    if (InOrder(labels, std::data(kHeritTotalOrder), std::size(kHeritTotalOrder)) ||
        InOrder(labels, std::data(kSnpHeritTotalOrder), std::size(kSnpHeritTotalOrder))) {
      continue;
    }
    throw lines.At(line, "the labels " + Quoted(Joined(labels)) + " of the table " +
                             "\"_variance_components\" are none that a run writes: the totals " +
                             "stand in the order " + Quoted(Joined(kHeritTotalOrder)) + " (or " +
                             Quoted(Joined(kSnpHeritTotalOrder)) +
                             "), each once, a model writing those it has.");
  }
}

}  // namespace

std::vector<std::string_view> ShareLabels(std::string_view line) {
  std::vector<std::string_view> labels;
  for (std::string_view cell : RowCells(line)) {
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
  const std::size_t at = peaks ? 1 : 0;
  if (section.body.size() <= at) return;
  const std::size_t line = section.body[at];
  std::vector<std::string_view> cells = RowCells(lines[line]);
  // An effect table's head goes on with the cells of its effects, checked by their names.
  const std::size_t loci = section.key == "_QTL_effect"                   ? 1
                           : section.key == "_epistasis_effect"           ? 2
                           : section.key == "_triplet_interaction_effect" ? 3
                                                                          : 0;
  if (loci > 0 && cells.size() > 4 * loci) cells.resize(4 * loci);
  const std::vector<std::string> expected = NearestHead(section.key, cells);
  for (const std::vector<std::string>& head : WrittenHeads(section.key, cells.size())) {
    if (Same(cells, head)) return;
  }
  throw lines.At(line,
                 "the head " + Quoted(Joined(cells)) + " of the table " + Quoted(section.key) +
                     " is none that a run writes: " + Quoted(Joined(expected)) + " was expected.");
}

std::string_view KeyOfWrittenHead(const std::vector<std::string_view>& cells) {
  for (const SectionKey& key : kSectionKeys) {
    if (!HasWrittenHeads(key.key) || key.key.substr(0, 11) == "_all_peaks_") continue;
    for (const std::vector<std::string>& head : WrittenHeads(key.key, cells.size())) {
      if (Same(cells, head)) return key.key;
    }
  }
  return {};
}
