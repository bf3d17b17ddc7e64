// Small helpers of the result texts: the number format of table cells and the per-trait entry
// of a list that a stage which did not run may have left short.
#pragma once

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// Fixed-point numbers with the given decimals in left-aligned cells.
inline void SetNumberFormat(std::ostream& os, int precision) {
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os.precision(precision);
}

// The trait's entry of a per-trait list; an empty entry when the list does not reach the trait
// (the stage that fills it did not run).
template <typename T>
const T& TraitEntry(const std::vector<T>& list, int trait) {
  static const T kEmpty{};
  return trait >= 0 && trait < static_cast<int>(list.size()) ? list[trait] : kEmpty;
}

// A significance level as the configuration section writes it: two decimals, or as many more
// as the level needs (0.001 stays 0.001), so that a reader of the file finds the level the run
// used.
inline std::string LevelText(double level) {
  std::ostringstream text;
  text.setf(std::ios::fixed, std::ios::floatfield);
  for (int decimals = 2;; ++decimals) {
    text.str("");
    text.precision(decimals);
    text << level;
    const double written = std::stod(text.str());
    if (decimals >= 12 || std::fabs(written - level) <= 1e-12 * std::fabs(level)) return text.str();
  }
}
