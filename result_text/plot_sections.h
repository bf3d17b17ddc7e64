// The plot sections of a trait's block in the result file: the F profiles of the interval
// selector and of the one-dimensional scan, the F grid of the two-dimensional scan and the F
// array of the interval-triplet selection. Numbers
// are written in the stream's current format, which the model family chooses (fixed decimals
// for interval mapping, the shortest form for SNP mapping).
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "numerics/matrix.h"

// One line of a plot section: `count` values, each followed by a blank, then ";". `value(i)`
// gives the i-th value, so that a grid is written as it is read, without a copy.
template <typename Value>
void WriteValueLine(std::ostream& os, int count, Value value) {
  for (int i = 0; i < count; ++i) os << value(i) << " ";
  os << ";\n";
}

// A labelled line of a plot section ("_interval_x 3 4 5 ;"): the label, a blank, the values.
template <typename Value>
void WriteLabelledLine(std::ostream& os, const char* label, int count, Value value) {
  os << label << " ";
  WriteValueLine(os, count, value);
}

// The cube of a three-dimensional scan: one block per point of the first axis, one line per
// point of the second with the values along the third, each block closed by a blank line.
// `cell(x, y, z)` gives the value of a cell.
template <typename Cell>
void WriteCube(std::ostream& os, int nx, int ny, int nz, Cell cell) {
  for (int x = 0; x < nx; ++x) {
    for (int y = 0; y < ny; ++y)
      WriteValueLine(os, nz, [&cell, x, y](int z) { return cell(x, y, z); });
    os << "\n";
  }
}

// One line of a plot section holding a whole list.
template <typename T>
void WriteValueLine(std::ostream& os, const std::vector<T>& values) {
  for (const T& value : values) os << value << " ";
  os << ";\n";
}

// The keyword line and the critical-value line that open every plot section.
void WritePlotKeyword(std::ostream& os, const char* keyword, double critical_f);

// The whole section of a map that the model does not test (the interval-pair and interval-triple
// maps of the SNP models): the keyword, the critical value 0 and the blank line that ends the
// section, without a grid. The 0 is written as the integer, whatever the stream's number format.
void WriteUntestedPlot(std::ostream& os, const char* keyword);

// "_plot_interval": the selector's critical value, the scan intervals and one F value per
// interval.
void WriteIntervalPlot(std::ostream& os, double critical_f, const ivector& intervals,
                       const dvector& f_values);

// "_plot_QTL": the scan's critical value, then the interval, the position within it and the
// F value of every test point in scan order.
void WriteQtlPlot(std::ostream& os, double critical_f, const ivector& intervals,
                  const dvector& distances, const dvector& f_values);

// The head of "_plot_epistasis": the critical value of the pair scan and its two axes, x the
// second locus, y the first (intervals, then positions within them). The grid follows, one
// `WriteValueLine` per point of the y axis, then `EndGrid`.
void WriteEpistasisPlotHead(std::ostream& os, double critical_f, const ivector& interval_x,
                            const ivector& interval_y, const dvector& distance_x,
                            const dvector& distance_y);

// The blank line that ends a grid section.
void EndGrid(std::ostream& os);

// "_plot_interval_triplet_interaction": the critical value of the interval-triplet selection
// and one item per cell of its F array, the cells running over the first axis (outer), the
// second axis and the whole interval list (inner). Lines: "_interval_x" with each cell's
// interval from the list, "_interval_y" with its second-axis interval, "_interval_z" with its
// first-axis interval, then the F values (untested cells 0), and a blank line. `f(i, j, k)`
// gives the F of a cell.
template <typename F>
void WriteIntervalTripletPlot(std::ostream& os, double critical_f, const ivector& axis_a,
                              const ivector& axis_b, const ivector& intervals, F f) {
  auto each_cell = [&](auto item) {
    for (std::size_t i = 0; i < axis_a.size(); ++i) {
      for (std::size_t j = 0; j < axis_b.size(); ++j) {
        for (std::size_t k = 0; k < intervals.size(); ++k) os << item(i, j, k) << " ";
      }
    }
    os << ";\n";
  };
  WritePlotKeyword(os, "_plot_interval_triplet_interaction", critical_f);
  os << "_interval_x ";
  each_cell([&](std::size_t, std::size_t, std::size_t k) { return intervals[k]; });
  os << "_interval_y ";
  each_cell([&](std::size_t, std::size_t j, std::size_t) { return axis_b[j]; });
  os << "_interval_z ";
  each_cell([&](std::size_t i, std::size_t, std::size_t) { return axis_a[i]; });
  each_cell([&](std::size_t i, std::size_t j, std::size_t k) {
    return f(static_cast<int>(i), static_cast<int>(j), static_cast<int>(k));
  });
  EndGrid(os);
}
