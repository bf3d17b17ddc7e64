// Suggesting the word (an option, a keyword) a mistyped one was meant to be.
#include "numerics/word_suggestion.h"

#include <algorithm>

// Optimal string alignment distance: an insertion, a deletion, a substitution or a swap of two
// adjacent characters each costs 1, read from a table stored row by row; "abc" against "acb" gives
// 1 through the swap step.
int EditDistance(const std::string& a, const std::string& b) {
  const std::size_t rows = a.size() + 1;
  const std::size_t cols = b.size() + 1;
  std::vector<int> d(rows * cols);
  const auto at = [cols](std::size_t i, std::size_t j) { return i * cols + j; };
  for (std::size_t i = 0; i < rows; ++i) d[at(i, 0)] = static_cast<int>(i);
  for (std::size_t j = 0; j < cols; ++j) d[at(0, j)] = static_cast<int>(j);
  for (std::size_t i = 1; i < rows; ++i) {
    for (std::size_t j = 1; j < cols; ++j) {
      const int change = a[i - 1] == b[j - 1] ? 0 : 1;
      int best = std::min({d[at(i - 1, j)] + 1, d[at(i, j - 1)] + 1, d[at(i - 1, j - 1)] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        best = std::min(best, d[at(i - 2, j - 2)] + 1);
      }
      d[at(i, j)] = best;
    }
  }
  return d[at(rows - 1, cols - 1)];
}

std::string NearestWord(const std::string& given, const std::vector<std::string>& known) {
  // Leading dashes are not counted as letters, so "--wlak" has 4 letters and is allowed a distance
  // of max(1, 4/3) = 1, which its swap of "al" meets.
  const std::size_t dashes = std::min(given.find_first_not_of('-'), given.size());
  const int letters = static_cast<int>(given.size() - dashes);
  const int allowed = std::max(1, letters / 3);
  std::string nearest;
  // Only a distance up to allowed can win, and the strict comparison keeps the first known word
  // among equal distances.
  int nearest_distance = allowed + 1;
  for (const std::string& option : known) {
    const int distance = EditDistance(given, option);
    if (distance < nearest_distance) {
      nearest = option;
      nearest_distance = distance;
    }
  }
  if (!nearest.empty()) return nearest;
  // A shortened option ("--walk" for "--walk-speed") names it when no other option begins so.
  if (letters < 2) return {};
  std::string only;
  for (const std::string& option : known) {
    // Only strictly longer options count here, because an exact match would already have won at
    // distance 0.
    if (option.size() > given.size() && option.compare(0, given.size(), given) == 0) {
      if (!only.empty()) return {};
      only = option;
    }
  }
  return only;
}
