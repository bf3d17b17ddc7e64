// Small helpers of the result texts: the number format of table cells, the cell writer that
// every table of the result file writes its cells with, and the per-trait entry of a list that a
// stage which did not run may have left short.
#pragma once

#include <cmath>
#include <concepts>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Fixed-point numbers with the given decimals in left-aligned cells.
inline void SetNumberFormat(std::ostream& os, int precision) {
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os.precision(precision);
}

// One cell of a table of the result file, written with `os << Cell(value, width)`: the value in
// the stream's number format (a real number), as a plain integer (a count) or as it stands (a
// label), filled with blanks to the width on the side the stream's adjustment names. A cell that
// fills the width or more keeps one blank on that side (after a left-aligned cell, before a
// right-aligned one). So a cell never runs into its neighbour in a table of one alignment,
// whatever the size of its number and the precision, and a cell that fits is written as a plain
// fixed-width cell.
class Cell {
 public:
  Cell(double number, int width) : real_(number), kind_(Kind::real), width_(width) {}
  template <std::integral Integer>
  Cell(Integer count, int width)
      : whole_(static_cast<long long>(count)), kind_(Kind::whole), width_(width) {}
  Cell(std::string_view label, int width) : label_(label), width_(width) {}
  Cell(const char* label, int width) : label_(label), width_(width) {}
  Cell(const std::string& label, int width) : label_(label), width_(width) {}

  friend std::ostream& operator<<(std::ostream& os, const Cell& cell);

 private:
  enum class Kind { real, whole, label };
  double real_ = 0.0;
  long long whole_ = 0;
  std::string_view label_;
  Kind kind_ = Kind::label;
  int width_ = 0;
};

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
