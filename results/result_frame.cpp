// Checking the frame of a result file: the trait blocks in order and the end of the file.
#include "results/result_frame.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "result_text/config_section.h"
#include "result_text/section_keys.h"
#include "result_text/table_heads.h"
#include "results/result_groups.h"
#include "results/result_lines.h"

namespace {

// A text as a message quotes it, a long one cut to an excerpt.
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

// The rank of the key in the order of a trait block's sections; -1 for a key without one.
int BlockRank(std::string_view key) {
  for (std::size_t k = 0; k < std::size(kBlockOrder); ++k) {
    if (kBlockOrder[k] == key) return static_cast<int>(k);
  }
  return -1;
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

// The sections of a trait block stand in the writers' order: a section before one it follows
// was moved, or two sections were swapped; their tables would be read where another stands.
// The last section of the block in that order so far is last_key, at last_line.
void CheckBlockOrder(const ResultLines& lines, std::size_t line, std::string_view key, int trait,
                     std::string_view& last_key, std::size_t& last_line) {
  const int rank = BlockRank(key);
  if (rank < 0 || trait == 0) return;
  if (last_key.empty() || rank > BlockRank(last_key) || key == last_key) {
    last_key = key;
    last_line = line;
    return;
  }
  throw lines.At(line, "the section " + QuotedExcerpt(key) + " stands after the section " +
                           QuotedExcerpt(last_key) + " (line " + std::to_string(last_line + 1) +
                           ") in the block of trait " + std::to_string(trait) +
                           ", where a run writes it before that one: a section is moved, or a "
                           "\"_trait\" line is lost.");
}

// The trait blocks up to the configuration section; returns the line of its key (the end of
// the file when there is none).
std::size_t CheckTraitBlocks(const ResultLines& lines) {
  std::size_t line = 0;
  while (line < lines.size() && !IsResultHeader(lines[line])) ++line;
  int trait = 0;
  std::set<std::string_view> seen;
  // The section of the block with the highest rank so far, and its line.
  std::string_view last_key;
  std::size_t last_line = 0;
  for (++line; line < lines.size(); ++line) {
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    if (cells.empty() || lines[line][0] != '_') continue;
    const std::string_view key = cells[0];
    if (key == kConfigurationKey) return line;
    if (key == "_trait") {
      int number = 0;
      if (cells.size() >= 2 && !ParseCount(cells[1], number)) {
        throw lines.At(line, "the trait number " + QuotedExcerpt(cells[1]) + " of the line " +
                                 QuotedExcerpt(lines[line]) +
                                 " is no whole number as a run writes it " + "(digits alone).");
      }
      if (cells.size() < 2 || number != trait + 1) {
        throw lines.At(line, "the line " + QuotedExcerpt(lines[line]) + " should open trait " +
                                 std::to_string(trait + 1) + ": the traits are numbered from 1 " +
                                 "in file order, so the \"_trait\" line of a trait is lost.");
      }
      if (cells.size() < 3) {
        throw lines.At(line, "the line " + QuotedExcerpt(lines[line]) +
                                 " names no trait after its " + "number: the name of trait " +
                                 std::to_string(number) + " is lost.");
      }
      ++trait;
      seen.clear();
      last_key = {};
      continue;
    }
    // Before the first trait block stand only the correlations of a trait group.
    if (trait == 0 && CorrelationTableOf(key) == nullptr) {
      throw lines.At(line, "the section " + QuotedExcerpt(key) +
                               " stands before the first \"_trait\" line, where a run writes "
                               "only the correlations of a trait group: the section is moved, or "
                               "the \"_trait\" line of trait 1 is lost.");
    }
    if (OnceInTraitBlock(key)) {
      if (!seen.insert(key).second) {
        throw lines.At(line, "a second " + QuotedExcerpt(key) + " section in the block of trait " +
                                 std::to_string(trait) + ": the \"_trait\" line of trait " +
                                 std::to_string(trait + 1) + " is lost before it.");
      }
    }
    CheckBlockOrder(lines, line, key, trait, last_key, last_line);
  }
  return line;
}

// The time line as the run writes it: "Time used: " and hours, minutes and seconds as whole
// numbers, "0:3:7": each without a leading 0, the minutes and seconds below 60.
void CheckTimeUsed(const ResultLines& lines, std::size_t line) {
  std::string_view time = std::string_view(lines[line]).substr(kTimeUsed.size());
  while (!time.empty() && (time.back() == ' ' || time.back() == '\t')) time.remove_suffix(1);
  std::vector<int> parts;
  bool written = true;
  while (written) {
    const std::string_view part = time.substr(0, time.find(':'));
    int number = 0;
    written = ParseCount(part, number);
    parts.push_back(number);
    if (part.size() == time.size()) break;
    time.remove_prefix(part.size() + 1);
  }
  if (!written || parts.size() != 3) {
    throw lines.At(line, "the line " + QuotedExcerpt(lines[line]) +
                             " gives no time as a run writes " +
                             "it (hours, minutes and seconds: \"Time used: 0:3:7\").");
  }
  for (std::size_t k = 1; k < 3; ++k) {
    if (parts[k] < 60) continue;
    throw lines.At(line, "the line " + QuotedExcerpt(lines[line]) + " gives " +
                             std::to_string(parts[k]) + (k == 1 ? " minutes" : " seconds") +
                             ", where a run writes the minutes and seconds below 60 (\"Time " +
                             "used: 1:2:5\" for 3725 seconds).");
  }
}

// The header line opens the file once: a second one begins a second result (a file written
// twice, or two results joined), whose traits the readers would add to the first.
void CheckSingleHeader(const ResultLines& lines) {
  std::size_t line = 0;
  while (line < lines.size() && !IsResultHeader(lines[line])) ++line;
  for (++line; line < lines.size(); ++line) {
    if (!IsResultHeader(lines[line])) continue;
    throw lines.At(line, "a second line " + QuotedExcerpt(kResultHeader) +
                             ": the file holds a second result after the first.");
  }
}

// The sections of the scans of pairs and of the interval models' triplets, and the part of the
// "_General" sentence that a run writes with them.
struct ScanSections {
  std::string_view phrase;
  std::vector<std::string_view> keys;
};

const std::vector<ScanSections>& ScansOfTheRun() {
  static const std::vector<ScanSections> scans = {
      {kEpistasisPhrase,
       {"_plot_interval_interaction", "_plot_marker_interaction", "_plot_epistasis",
        "_all_peaks_2D", "_epistasis_effect", "_epistasis_heritability", "_epistasis_heterosis"}},
      {kTripletPhrase, {"_plot_triplet", "_triplet_interaction_effect", "_triplet_heritability"}},
  };
  return scans;
}

// A section of a scan that the run did not make (the "_General" sentence of the configuration
// at line config does not name it) was planted from the result of another model.
void CheckScansOfTheRun(const ResultLines& lines, std::size_t config) {
  // Without its "_General" line, or with a sentence that no run writes, the configuration
  // check names the line.
  if (config + 1 >= lines.size() || !StartsWith(lines[config + 1], kConfigGeneral)) return;
  std::vector<std::string> read;
  for (std::size_t line = config + 1;
       line < lines.size() && (line == config + 1 || StartsWith(lines[line], " ")); ++line) {
    std::string_view text = lines[line];
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    read.emplace_back(text);
  }
  const std::vector<std::vector<std::string>> written = WrittenGeneralSentences();
  if (std::find(written.begin(), written.end(), read) == written.end()) return;
  std::string sentence;
  for (const std::string& line : read) sentence += line;
  for (std::size_t line = 0; line < config; ++line) {
    const std::vector<std::string_view> cells = RowCells(lines[line]);
    if (cells.empty() || lines[line][0] != '_') continue;
    for (const ScanSections& scan : ScansOfTheRun()) {
      if (sentence.find(scan.phrase) != std::string::npos ||
          std::find(scan.keys.begin(), scan.keys.end(), cells[0]) == scan.keys.end()) {
        continue;
      }
      throw lines.At(line,
                     "the section " + QuotedExcerpt(cells[0]) + " belongs to a scan that the " +
                         "run did not make: the sentence of " + QuotedExcerpt(kConfigGeneral) +
                         " (line " + std::to_string(config + 2) + ") does not name " +
                         QuotedExcerpt(scan.phrase) + ".");
    }
  }
}

}  // namespace

void CheckResultFrame(const ResultLines& lines) {
  CheckSingleHeader(lines);
  std::size_t config = CheckTraitBlocks(lines);
  CheckTraitGroupHeads(lines);
  CheckScansOfTheRun(lines, config);
  std::size_t last = lines.size();
  while (last > 0 && IsEmptyLine(lines[last - 1])) --last;
  // The run writes its time line once, as the last line of the file.
  for (std::size_t line = 0; line + 1 < last; ++line) {
    if (!StartsWith(lines[line], kTimeUsed)) continue;
    throw lines.At(line, "the line " + QuotedExcerpt(lines[line]) +
                             " stands before the end of the " +
                             "file, where a run writes its one \"Time used:\" line last.");
  }
  if (last > 0 && StartsWith(lines[last - 1], kTimeUsed)) CheckTimeUsed(lines, last - 1);
  // A file that ends with its time line was written to the end.
  if (last > 0 && StartsWith(lines[last - 1], kTimeUsed)) return;
  if (config >= lines.size()) {
    throw lines.At(lines.size(), "it has no " + QuotedExcerpt(kConfigurationKey) +
                                     " section and no closing \"Time used:\" line: the file is "
                                     "cut short.");
  }
  std::size_t line = config + 1;
  for (const std::string_view start : ClosingConfigurationLines()) {
    while (line < last && !StartsWith(lines[line], start)) ++line;
    if (line >= last) {
      throw lines.At(lines.size(), "the configuration section stops before its line " +
                                       QuotedExcerpt(start) +
                                       ", and the closing \"Time used:\" line is missing: the "
                                       "file is cut short.");
    }
    ++line;
  }
  while (line < last && IsEmptyLine(lines[line])) ++line;
  if (line < last) {
    throw lines.At(line, QuotedExcerpt(lines[line]) +
                             " after the configuration section, where only the line \"Time "
                             "used: ...\" may follow.");
  }
}
