// Checking the frame of a result file: the trait blocks in order and the end of the file.
#include "results/result_frame.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "population/input_checks.h"
#include "result_text/config_section.h"
#include "result_text/section_keys.h"

namespace {

// A text as a message quotes it, a long one cut to an excerpt.
std::string Quoted(std::string_view text) {
  return "\"" + input_checks::Excerpt(std::string(text)) + "\"";
}

bool StartsWith(std::string_view line, std::string_view key) { return line.rfind(key, 0) == 0; }

// Whether a trait block holds the section of the key at most once. A line that opens such a
// section before the first "_trait" line, or a second time in a block, belongs to a trait whose
// "_trait" line is lost.
bool OnceInTraitBlock(std::string_view key) {
  for (const SectionKey& section : kSectionKeys) {
    if (key == section.key) return section.once_per_trait;
  }
  return false;
}

constexpr std::string_view kTimeUsed = "Time used: ";

// The lines of the configuration section from its significance levels on, by the start of
// each, in file order; the last one closes the section. A file cut short loses them from its
// end.
std::vector<std::string_view> ClosingConfigurationLines() {
  std::vector<std::string_view> closing;
  for (const ConfigLine& line : kConfigLines) {
    if (line.label == "_Significance_Level_Configuration" || !closing.empty()) {
      closing.push_back(line.label);
    }
  }
  return closing;
}

// The trait blocks up to the configuration section; returns the line of its key (the end of
// the file when there is none).
std::size_t CheckTraitBlocks(const ResultLines& lines) {
  std::size_t line = 0;
  while (line < lines.size() && !IsResultHeader(lines[line])) ++line;
  int trait = 0;
  std::set<std::string_view> seen;
  for (++line; line < lines.size(); ++line) {
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    if (cells.empty() || lines[line][0] != '_') continue;
    const std::string_view key = cells[0];
    if (key == kConfigurationKey) return line;
    if (key == "_trait") {
      int number = 0;
      if (cells.size() >= 2 && !ParseWhole(cells[1], number)) {
        throw lines.At(line, "the trait number " + Quoted(cells[1]) + " of the line " +
                                 Quoted(lines[line]) + " is no whole number.");
      }
      if (cells.size() < 2 || number != trait + 1) {
        throw lines.At(line, "the line " + Quoted(lines[line]) + " should open trait " +
                                 std::to_string(trait + 1) + ": the traits are numbered from 1 " +
                                 "in file order, so the \"_trait\" line of a trait is lost.");
      }
      if (cells.size() < 3) {
        throw lines.At(line, "the line " + Quoted(lines[line]) + " names no trait after its " +
                                 "number: the name of trait " + std::to_string(number) +
                                 " is lost.");
      }
      ++trait;
      seen.clear();
      continue;
    }
    if (!OnceInTraitBlock(key)) continue;
    if (trait == 0) {
      throw lines.At(line, "the section " + Quoted(key) +
                               " stands before the first \"_trait\" line: the \"_trait\" line of "
                               "trait 1 is lost.");
    }
    if (!seen.insert(key).second) {
      throw lines.At(line, "a second " + Quoted(key) + " section in the block of trait " +
                               std::to_string(trait) + ": the \"_trait\" line of trait " +
                               std::to_string(trait + 1) + " is lost before it.");
    }
  }
  return line;
}

// The header line opens the file once: a second one begins a second result (a file written
// twice, or two results joined), whose traits the readers would add to the first.
void CheckSingleHeader(const ResultLines& lines) {
  std::size_t line = 0;
  while (line < lines.size() && !IsResultHeader(lines[line])) ++line;
  for (++line; line < lines.size(); ++line) {
    if (!IsResultHeader(lines[line])) continue;
    throw lines.At(line, "a second line " + Quoted(kResultHeader) +
                             ": the file holds a second result after the first.");
  }
}

}  // namespace

void CheckResultFrame(const ResultLines& lines) {
  CheckSingleHeader(lines);
  std::size_t config = CheckTraitBlocks(lines);
  std::size_t last = lines.size();
  while (last > 0 && IsEmptyLine(lines[last - 1])) --last;
  // A file that ends with its time line was written to the end.
  if (last > 0 && StartsWith(lines[last - 1], kTimeUsed)) return;
  if (config >= lines.size()) {
    throw lines.At(lines.size(), "it has no " + Quoted(kConfigurationKey) +
                                     " section and no closing \"Time used:\" line: the file is "
                                     "cut short.");
  }
  std::size_t line = config + 1;
  for (const std::string_view start : ClosingConfigurationLines()) {
    while (line < last && !StartsWith(lines[line], start)) ++line;
    if (line >= last) {
      throw lines.At(lines.size(), "the configuration section stops before its line " +
                                       Quoted(start) +
                                       ", and the closing \"Time used:\" line is missing: the "
                                       "file is cut short.");
    }
    ++line;
  }
  while (line < last && IsEmptyLine(lines[line])) ++line;
  if (line < last) {
    throw lines.At(line, Quoted(lines[line]) +
                             " after the configuration section, where only the line \"Time "
                             "used: ...\" may follow.");
  }
}
