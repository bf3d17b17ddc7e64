// The lines of a result file as its readers see them: numbered from 1, without their line
// ends (Windows line ends included), with the blank-separated tokens of the plot sections and
// the strict number conversions that let a damaged file be told by the line it is damaged at.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/error.h"

class ResultLines {
 public:
  // The lines of the file at path. Throws Error naming the file when it cannot be read.
  static ResultLines FromFile(const std::string& path);
  // The lines of text, reported under the given file name; a UTF-8 byte-order mark at its
  // start is no part of the first line.
  static ResultLines FromText(const std::string& name, const std::string& text);

  const std::string& name() const { return name_; }
  std::size_t size() const { return lines_.size(); }
  const std::string& operator[](std::size_t index) const;

  // An Error naming the file and the line at index (counted from 0, shown from 1), with the
  // problem; past the last line it names the end of the file.
  Error At(std::size_t index, const std::string& problem) const;

 private:
  std::string name_;
  std::vector<std::string> lines_;
};

// The text of a cell or line quoted for a message, long texts cut short as the input checks cut
// them.
std::string QuotedExcerpt(std::string_view text);
// The line at index (counted from 0) as a message names it: "line 12".
std::string LineName(std::size_t index);

// The first line of every result file.
inline constexpr const char* kResultHeader = "// Result file of Coravel";

// Whether the line is the first line of a result file; blanks and tabs after it are read as
// the other inputs read them (a byte-order mark before it is dropped with the file's text).
bool IsResultHeader(std::string_view line);

// The tokens of a line of the plot sections: runs of characters between blanks, up to the
// first ";" (what follows it is a remark). A tab belongs to its token.
std::vector<std::string_view> PlotTokens(std::string_view line);
// Whether PlotTokens of the line would give any token.
bool HasPlotTokens(std::string_view line);

// The cells of a table row: runs of characters between blanks and tabs, up to the first ";".
std::vector<std::string_view> RowCells(std::string_view line);
// The first of RowCells of the line; empty when it has none.
std::string_view FirstRowCell(std::string_view line);

// True when the line holds no character but blanks, tabs and line ends.
bool IsEmptyLine(std::string_view line);

// The largest magnitude of a number in the plot sections and the effect tables: far above any
// F value, distance or effect a run writes, and far enough below the limit of double that sums
// and the scaling of a graph stay finite.
inline constexpr double kLargestResultNumber = 1e100;

// The whole token as a real number (decimal or exponent form, "nan" and "inf" included); false
// when the token is not entirely a number.
bool ParseReal(std::string_view token, double& value);
// The whole token as a real number cut toward zero to an int; false when it is no number or
// lies outside the range of int.
bool ParseTruncated(std::string_view token, int& value);
// The decimals of a number written in fixed notation ("0.3257": 4; 0 without a point or in
// exponent form): the rounding a writer gave it.
int CellDecimals(std::string_view cell);
// The whole token as a whole number within the range of int ("54", "54.0"); false for any
// other token ("54.01", "abc", "1e400").
bool ParseWhole(std::string_view token, int& value);
// The whole token as a count the way the writers write one: digits alone, without a leading 0
// ("3", never "3.00", "+3" or "03"), within the range of int.
bool ParseCount(std::string_view token, int& value);
