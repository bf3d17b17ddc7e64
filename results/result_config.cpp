// Checking the configuration section of a result file: each setting once, with a value a run
// writes.
#include "results/result_config.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "result_text/config_section.h"
#include "results/result_lines.h"

namespace {

bool StartsWith(std::string_view line, std::string_view key) { return line.rfind(key, 0) == 0; }

bool SettingValue(ConfigValue kind, std::string_view cell) {
  if (kind == ConfigValue::yes_no) return cell == "yes" || cell == "no";
  double value = 0.0;
  if (!ParseReal(cell, value) || !std::isfinite(value)) return false;
  switch (kind) {
    case ConfigValue::count: {
      int count = 0;
      return ParseCount(cell, count) && count >= 1;
    }
    case ConfigValue::level:
      return value >= 0.0 && value <= 1.0;
    default:
      return value >= 0.0 && value <= kLargestResultNumber;
  }
}

const char* SettingText(ConfigValue kind) {
  switch (kind) {
    case ConfigValue::yes_no:
      return "\"yes\" or \"no\"";
    case ConfigValue::count:
      return "whole number from 1";
    case ConfigValue::level:
      return "significance level from 0 to 1";
    default:
      return "distance in cM from 0";
  }
}

std::string_view TrimmedEnd(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The "_General" sentence at line `first` and the lines after it that begin with a blank is one
// that a run writes, word for word: a word misspelt or a line of it given twice or lost would
// say the run mapped what it did not. Names the first line at which the sentence departs from
// the sentence a run writes that it follows longest.
void CheckGeneralSentence(const ResultLines& lines, std::size_t first) {
  std::size_t end = first + 1;
  while (end < lines.size() && !lines[end].empty() && lines[end][0] == ' ') ++end;
  const std::size_t count = end - first;
  // The sentence followed longest, and of those the one whose next line begins most alike.
  std::vector<std::string> nearest;
  std::size_t nearest_alike = 0;
  std::size_t nearest_start = 0;
  for (const std::vector<std::string>& sentence : WrittenGeneralSentences()) {
    std::size_t alike = 0;
    while (alike < count && alike < sentence.size() &&
           TrimmedEnd(lines[first + alike]) == sentence[alike]) {
      ++alike;
    }
    if (alike == count && alike == sentence.size()) return;
    std::size_t start = 0;
    if (alike < count && alike < sentence.size()) {
      const std::string_view line = lines[first + alike];
      const std::string& written = sentence[alike];
      while (start < line.size() && start < written.size() && line[start] == written[start]) {
        ++start;
      }
      std::size_t end_alike = 0;
      while (end_alike < line.size() - start && end_alike < written.size() - start &&
             line[line.size() - 1 - end_alike] == written[written.size() - 1 - end_alike]) {
        ++end_alike;
      }
      start = (start + end_alike) * 2 + (line.size() == written.size() ? 1 : 0);
    }
    if (nearest.empty() || alike > nearest_alike ||
        (alike == nearest_alike && start > nearest_start)) {
      nearest = sentence;
      nearest_alike = alike;
      nearest_start = start;
    }
  }
  if (nearest_alike >= count) {
    throw lines.At(end, "the sentence of " + QuotedExcerpt(kConfigGeneral) + " (line " +
                            std::to_string(first + 1) + ") stops before its line " +
                            QuotedExcerpt(nearest[nearest_alike]) + ": a line of it is lost.");
  }
  const std::size_t at = first + nearest_alike;
  if (nearest_alike >= nearest.size()) {
    throw lines.At(at, "the line " + QuotedExcerpt(lines[at]) + " goes on past the end of the " +
                           "sentence of " + QuotedExcerpt(kConfigGeneral) + " (line " +
                           std::to_string(first + 1) + "): a line of it is given again.");
  }
  throw lines.At(at, "the line " + QuotedExcerpt(lines[at]) + " of the sentence of " +
                         QuotedExcerpt(kConfigGeneral) + " is none that a run writes: " +
                         QuotedExcerpt(nearest[nearest_alike]) + " was expected.");
}

// The lines of the section that a run writes, in their order, each after the one before: a
// line lost (the frame of the file keeps its last lines) or moved is named with the place it
// belongs to.
void CheckConfigurationLines(const ResultLines& lines, std::size_t config,
                             const std::vector<std::size_t>& seen) {
  std::string before = "the line " + QuotedExcerpt(kConfigGeneral);
  std::size_t before_line = seen[0];
  if (before_line == 0) {
    throw lines.At(config + 1, "the configuration section (line " + std::to_string(config + 1) +
                                   ") has no line " + QuotedExcerpt(kConfigGeneral) +
                                   ", which a run writes right after its key line.");
  }
  for (std::size_t k = 0; k < std::size(kConfigLines); ++k) {
    const ConfigLine& expected = kConfigLines[k];
    const std::size_t at = seen[1 + k];
    if (at == 0) {
      if (expected.left_out_at_zero) continue;
      throw lines.At(before_line, "the configuration section (line " + std::to_string(config + 1) +
                                      ") has no line " + QuotedExcerpt(expected.label) +
                                      ", which a run writes after " + before + " (line " +
                                      std::to_string(before_line) + ").");
    }
    if (at < before_line) {
      throw lines.At(at - 1, "the line " + QuotedExcerpt(expected.label) +
                                 " of the configuration section stands before " + before +
                                 " (line " + std::to_string(before_line) +
                                 "), where a run writes it after that line.");
    }
    before = "the line " + QuotedExcerpt(expected.label);
    before_line = at;
  }
}

}  // namespace

void CheckConfiguration(const ResultLines& lines, std::size_t config) {
  // The line (from 1) of the "_General" sentence and of every line of kConfigLines; 0 for a
  // line not found.
  std::vector<std::size_t> seen(1 + std::size(kConfigLines), 0);
  bool in_sentence = false;
  std::size_t line = config + 1;
  for (; line < lines.size(); ++line) {
    const std::string& text = lines[line];
    if (StartsWith(text, "Time used:")) break;
    if (IsEmptyLine(text)) {
      in_sentence = false;
      continue;
    }
    // Each line of the section once: a line given twice, with the same value or another, is a
    // line of another copy.
    const auto once = [&](std::size_t index, std::string_view label) {
      if (seen[index] != 0) {
        throw lines.At(
            line, "the line " + QuotedExcerpt(label) + " of the configuration section is " +
                      "given a second time (first in line " + std::to_string(seen[index]) + ").");
      }
      seen[index] = line + 1;
    };
    if (text[0] == ' ' && in_sentence) continue;
    in_sentence = false;
    const std::vector<std::string_view> first = RowCells(text);
    if (!first.empty() && first[0] == kConfigGeneral) {
      once(0, kConfigGeneral);
      CheckGeneralSentence(lines, line);
      in_sentence = true;
      continue;
    }
    bool known = false;
    for (std::size_t k = 0; k < std::size(kConfigLines) && !known; ++k) {
      const ConfigLine& setting = kConfigLines[k];
      if (setting.part_key) {
        if (first.empty() || first[0] != setting.label) continue;
        once(1 + k, setting.label);
        known = true;
        if (first.size() == 1) break;
        throw lines.At(line, "the line " + QuotedExcerpt(text) + " holds more than the key " +
                                 QuotedExcerpt(setting.label) +
                                 " of its part of the configuration.");
      }
      if (!StartsWith(text, setting.label)) continue;
      once(1 + k, setting.label);
      known = true;
      const std::vector<std::string_view> cells =
          RowCells(std::string_view(text).substr(setting.label.size()));
      if (cells.size() == 1 && SettingValue(setting.value, cells[0])) break;
      throw lines.At(line, "the value " + QuotedExcerpt(cells.empty() ? "" : cells[0]) +
                               (cells.size() > 1 ? " (and more)" : "") + " of the setting " +
                               QuotedExcerpt(setting.label) + " is no " +
                               SettingText(setting.value) + ".");
    }
    if (known) continue;
    throw lines.At(line, "the line " + QuotedExcerpt(text) + " is no line of the configuration " +
                             "section: no run writes a setting of that name there.");
  }
  CheckConfigurationLines(lines, config, seen);
}

double ConfigNumber(const ResultLines& lines, std::string_view label) {
  for (std::size_t line = lines.size(); line-- > 0;) {
    if (!StartsWith(lines[line], label)) continue;
    const std::vector<std::string_view> cells =
        RowCells(std::string_view(lines[line]).substr(label.size()));
    double value = 0.0;
    if (cells.size() == 1 && ParseReal(cells[0], value) && std::isfinite(value)) return value;
    break;
  }
  return std::nan("");
}
