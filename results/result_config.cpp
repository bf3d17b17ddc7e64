// Checking the configuration section of a result file: each setting once, with a value a run
// writes.
#include "results/result_config.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "population/input_checks.h"
#include "result_text/config_section.h"

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + input_checks::Excerpt(std::string(text)) + "\"";
}

bool StartsWith(std::string_view line, std::string_view key) { return line.rfind(key, 0) == 0; }

bool SettingValue(ConfigValue kind, std::string_view cell) {
  if (kind == ConfigValue::yes_no) return cell == "yes" || cell == "no";
  double value = 0.0;
  if (!ParseReal(cell, value) || !std::isfinite(value)) return false;
  switch (kind) {
    case ConfigValue::count:
      return value >= 1.0 && value <= 2147483647.0 && value == std::floor(value);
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

// The lines of the section that a run writes, in their order, each after the one before: a
// line lost (the frame of the file keeps its last lines) or moved is named with the place it
// belongs to.
void CheckConfigurationLines(const ResultLines& lines, std::size_t config,
                             const std::vector<std::size_t>& seen) {
  std::string before = "the line " + Quoted(kConfigGeneral);
  std::size_t before_line = seen[0];
  if (before_line == 0) {
    throw lines.At(config + 1, "the configuration section (line " + std::to_string(config + 1) +
                                   ") has no line " + Quoted(kConfigGeneral) +
                                   ", which a run writes right after its key line.");
  }
  for (std::size_t k = 0; k < std::size(kConfigLines); ++k) {
    const ConfigLine& expected = kConfigLines[k];
    const std::size_t at = seen[1 + k];
    if (at == 0) {
      if (expected.left_out_at_zero) continue;
      throw lines.At(before_line, "the configuration section (line " + std::to_string(config + 1) +
                                      ") has no line " + Quoted(expected.label) +
                                      ", which a run writes after " + before + " (line " +
                                      std::to_string(before_line) + ").");
    }
    if (at < before_line) {
      throw lines.At(at - 1, "the line " + Quoted(expected.label) +
                                 " of the configuration section stands before " + before +
                                 " (line " + std::to_string(before_line) +
                                 "), where a run writes it after that line.");
    }
    before = "the line " + Quoted(expected.label);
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
        throw lines.At(line, "the line " + Quoted(label) + " of the configuration section is " +
                                 "given a second time (first in line " +
                                 std::to_string(seen[index]) + ").");
      }
      seen[index] = line + 1;
    };
    if (text[0] == ' ' && in_sentence) continue;
    in_sentence = false;
    const std::vector<std::string_view> first = RowCells(text);
    if (!first.empty() && first[0] == kConfigGeneral) {
      once(0, kConfigGeneral);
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
        throw lines.At(line, "the line " + Quoted(text) + " holds more than the key " +
                                 Quoted(setting.label) + " of its part of the configuration.");
      }
      if (!StartsWith(text, setting.label)) continue;
      once(1 + k, setting.label);
      known = true;
      const std::vector<std::string_view> cells =
          RowCells(std::string_view(text).substr(setting.label.size()));
      if (cells.size() == 1 && SettingValue(setting.value, cells[0])) break;
      throw lines.At(line, "the value " + Quoted(cells.empty() ? "" : cells[0]) +
                               (cells.size() > 1 ? " (and more)" : "") + " of the setting " +
                               Quoted(setting.label) + " is no " + SettingText(setting.value) +
                               ".");
    }
    if (known) continue;
    throw lines.At(line, "the line " + Quoted(text) + " is no line of the configuration " +
                             "section: no run writes a setting of that name there.");
  }
  CheckConfigurationLines(lines, config, seen);
}
