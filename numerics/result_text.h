// Small helpers of the result texts: the number format of table cells and the per-trait entry
// of a list that a stage which did not run may have left short.
#pragma once

#include <ostream>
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
