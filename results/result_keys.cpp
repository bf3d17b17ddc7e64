// The table of the keys of a result file and the check of the lines shaped like one.
#include "results/result_keys.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "numerics/word_suggestion.h"
#include "population/input_checks.h"
#include "result_text/config_section.h"
#include "result_text/section_keys.h"

namespace {

bool StartsWith(std::string_view word, std::string_view start) {
  return word.substr(0, start.size()) == start;
}

// The digits of a numbered key's word between its start and its end; empty when the word is
// none of its form.
std::string_view KeyNumber(std::string_view word, const NumberedKey& key) {
  if (word.size() <= key.start.size() + key.end.size() || !StartsWith(word, key.start) ||
      word.substr(word.size() - key.end.size()) != key.end) {
    return {};
  }
  const std::string_view number =
      word.substr(key.start.size(), word.size() - key.start.size() - key.end.size());
  const bool digits = std::all_of(number.begin(), number.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  return digits ? number : std::string_view();
}

std::string Lower(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The first run of digits of a word ("1" when it has none): the number a numbered key
// suggested for it carries.
std::string FirstNumber(std::string_view word) {
  const std::size_t start = word.find_first_of("0123456789");
  if (start == std::string_view::npos) return "1";
  const std::size_t end = word.find_first_not_of("0123456789", start);
  return std::string(word.substr(start, end == std::string_view::npos ? end : end - start));
}

// Whether words follow the key on its line as the writers write it (the numbered keys stand
// alone).
bool WordsAfter(std::string_view key) {
  return std::any_of(
      std::begin(kSectionKeys), std::end(kSectionKeys),
      [key](const SectionKey& known) { return known.key == key && known.words_after; });
}

}  // namespace

bool IsResultKey(std::string_view word) {
  if (std::any_of(std::begin(kSectionKeys), std::end(kSectionKeys),
                  [word](const SectionKey& key) { return key.key == word; })) {
    return true;
  }
  return std::any_of(std::begin(kNumberedKeys), std::end(kNumberedKeys),
                     [word](const NumberedKey& key) { return !KeyNumber(word, key).empty(); });
}

std::string NearestResultKey(std::string_view word) {
  std::vector<std::string> keys;
  for (const SectionKey& key : kSectionKeys) keys.emplace_back(key.key);
  const std::string number = FirstNumber(word);
  for (const NumberedKey& key : kNumberedKeys) {
    keys.push_back(std::string(key.start) + number + std::string(key.end));
  }
  std::vector<std::string> lower;
  for (const std::string& key : keys) lower.push_back(Lower(key));
  const std::string nearest = NearestWord(Lower(word), lower);
  if (nearest.empty()) return {};
  // Among the keys as near with the case ignored, the one nearest in its case as well
  // ("_Generaq" means "_General", not "_general").
  const int distance = EditDistance(Lower(word), nearest);
  std::string best;
  int best_cased = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (EditDistance(Lower(word), lower[k]) != distance) continue;
    const int cased = EditDistance(std::string(word), keys[k]);
    if (best.empty() || cased < best_cased) {
      best = keys[k];
      best_cased = cased;
    }
  }
  return best;
}

void CheckResultKeys(const ResultLines& lines) {
  std::size_t line = 0;
  while (line < lines.size() && !IsResultHeader(lines[line])) ++line;
  // The configuration section checks its own lines.
  bool configuration = false;
  for (++line; line < lines.size(); ++line) {
    const std::string& text = lines[line];
    if (text.empty() || text[0] != '_') continue;
    const std::vector<std::string_view> cells = RowCells(text);
    if (cells.empty()) continue;
    configuration = configuration || cells[0] == kConfigurationKey;
    if (IsResultKey(cells[0])) {
      if (cells.size() == 1 || configuration || WordsAfter(cells[0])) continue;
      throw lines.At(line, "the line \"" + input_checks::Excerpt(text) + "\" holds more than " +
                               "its key \"" + std::string(cells[0]) + "\", which a run writes " +
                               "alone on its line.");
    }
    const std::string nearest = NearestResultKey(cells[0]);
    if (nearest.empty()) continue;
    throw lines.At(line, "the word \"" + input_checks::Excerpt(std::string(cells[0])) +
                             "\" is no key of a result file (did you mean \"" + nearest +
                             "\"?): its section would be passed over.");
  }
}
