// The numbers of a result table as written, and the sums of its columns.
#include "results/result_written.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool ReadWritten(std::string_view cell, Written& out) {
  if (!ParseReal(cell, out.value) || !std::isfinite(out.value)) return false;
  out.rounding = 0.5 * std::pow(10.0, -CellDecimals(cell));
  return true;
}

bool Agrees(const Written& value, double sum, double rounding) {
  const double slack = value.rounding + rounding + 1e-9 * (1.0 + std::fabs(sum));
  return std::fabs(value.value - sum) <= slack;
}

bool ColumnSum(const ResultLines& lines, const ResultSection& table, std::string_view label,
               Written& sum) {
  if (table.body.empty()) return false;
  const std::vector<std::string_view> header = RowCells(lines[table.body[0]]);
  const auto column = std::find(header.begin(), header.end(), label);
  if (column == header.end()) return false;
  const std::size_t c = static_cast<std::size_t>(column - header.begin());
  sum = Written{};
  for (std::size_t k = 1; k < table.body.size(); ++k) {
    const std::vector<std::string_view> cells = RowCells(lines[table.body[k]]);
    // A row with fewer cells than its header is named by the check of the table's rows.
    if (cells.size() != header.size()) return false;
    Written cell;
    if (!ReadWritten(cells[c], cell)) return false;
    sum.value += cell.value;
    sum.rounding += cell.rounding;
  }
  return true;
}
