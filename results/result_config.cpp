// Checking the configuration section of a result file: each setting once, with a value a run
// writes.
#include "results/result_config.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "population/input_checks.h"

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + input_checks::Excerpt(std::string(text)) + "\"";
}

bool StartsWith(std::string_view line, std::string_view key) { return line.rfind(key, 0) == 0; }

// The settings of the configuration section: the label of each and what its value is.
enum class Setting { yes_no, count, level, distance };

struct SettingLine {
  std::string_view label;
  Setting kind;
};

constexpr SettingLine kSettings[] = {
    {"Replication is considered as block", Setting::yes_no},
    {"Permutation times", Setting::count},
    {"Gibbs Sampling Size", Setting::count},
    {"Superior Genotype Prediction", Setting::yes_no},
    {"Candidate Interval and Interval Pairs", Setting::level},
    {"Putative QTLs and Epistatic QTLs Detection", Setting::level},
    {"QTL Effects (to present significant QTL effects)", Setting::level},
    {"Testing Window", Setting::distance},
    {"Walk Speed", Setting::distance},
    {"Filtration Window", Setting::distance},
};

bool SettingValue(Setting kind, std::string_view cell) {
  if (kind == Setting::yes_no) return cell == "yes" || cell == "no";
  double value = 0.0;
  if (!ParseReal(cell, value) || !std::isfinite(value)) return false;
  switch (kind) {
    case Setting::count:
      return value >= 1.0 && value <= 2147483647.0 && value == std::floor(value);
    case Setting::level:
      return value >= 0.0 && value <= 1.0;
    default:
      return value >= 0.0 && value <= kLargestResultNumber;
  }
}

const char* SettingText(Setting kind) {
  switch (kind) {
    case Setting::yes_no:
      return "\"yes\" or \"no\"";
    case Setting::count:
      return "whole number from 1";
    case Setting::level:
      return "significance level from 0 to 1";
    default:
      return "distance in cM from 0";
  }
}

// The lines of the configuration section besides its settings: the sentence of what was
// mapped (its continuation lines begin with a blank) and the keys of its two parts.
constexpr std::string_view kGeneral = "_General";
constexpr std::string_view kParts[] = {"_Significance_Level_Configuration",
                                       "_Genome_Scan_Configuration"};

}  // namespace

void CheckConfiguration(const ResultLines& lines, std::size_t config) {
  std::vector<std::size_t> seen(std::size(kSettings) + std::size(kParts) + 1, 0);
  bool in_sentence = false;
  for (std::size_t line = config + 1; line < lines.size(); ++line) {
    const std::string& text = lines[line];
    if (StartsWith(text, "Time used:")) return;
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
    if (!first.empty() && first[0] == kGeneral) {
      once(0, kGeneral);
      in_sentence = true;
      continue;
    }
    bool known = false;
    for (std::size_t p = 0; p < std::size(kParts) && !known; ++p) {
      if (first.empty() || first[0] != kParts[p]) continue;
      once(1 + p, kParts[p]);
      known = true;
    }
    for (std::size_t k = 0; k < std::size(kSettings) && !known; ++k) {
      const SettingLine& setting = kSettings[k];
      if (!StartsWith(text, setting.label)) continue;
      once(1 + std::size(kParts) + k, setting.label);
      known = true;
      const std::vector<std::string_view> cells =
          RowCells(std::string_view(text).substr(setting.label.size()));
      if (cells.size() == 1 && SettingValue(setting.kind, cells[0])) break;
      throw lines.At(line, "the value " + Quoted(cells.empty() ? "" : cells[0]) +
                               (cells.size() > 1 ? " (and more)" : "") + " of the setting " +
                               Quoted(setting.label) + " is no " + SettingText(setting.kind) + ".");
    }
    if (known) continue;
    throw lines.At(line, "the line " + Quoted(text) + " is no line of the configuration " +
                             "section: no run writes a setting of that name there.");
  }
}
