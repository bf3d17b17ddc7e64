// The numbers of a result table as the writers wrote them, for the checks of the values a writer
// computes from other cells: each number with half the last decimal it was rounded to, and the
// sums of the columns of a table.
#pragma once

#include <string_view>

#include "results/result_lines.h"
#include "results/result_sections.h"

// A value as written: the number and half the last decimal it was rounded to.
struct Written {
  double value = 0.0;
  double rounding = 0.0;
};

// The cell as a finite number with its rounding; false for any other cell ("NA").
bool ReadWritten(std::string_view cell, Written& out);

// Whether the written value is `sum` within the rounding of the value and of the terms of the
// sum (`rounding`).
bool Agrees(const Written& value, double sum, double rounding);

// The sum of the column of the label over the rows of a table (its header the first line of its
// body), with the rounding of its cells; false when the table has no such column or a cell of
// it is no number.
bool ColumnSum(const ResultLines& lines, const ResultSection& table, std::string_view label,
               Written& sum);
