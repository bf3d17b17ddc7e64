// Reading a result file into numbered lines and converting its tokens.
#include "results/result_lines.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/file_access.h"
#include "population/input_checks.h"

ResultLines ResultLines::FromFile(const std::string& path) {
  std::string text;
  std::string reason;
  if (!ReadInputFile(path, text, &reason)) {
    throw Error("Can't open the result file \"" + path + "\" for reading!\n" + reason);
  }
  return FromText(path, text);
}

ResultLines ResultLines::FromText(const std::string& name, const std::string& text) {
  ResultLines result;
  result.name_ = name;
  std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    result.lines_.emplace_back(text, start, stop - start);
    start = last ? text.size() : end + 1;
  }
  return result;
}

const std::string& ResultLines::operator[](std::size_t index) const {
  assert(index < lines_.size());
  return lines_[index];
}

Error ResultLines::At(std::size_t index, const std::string& problem) const {
  if (index >= lines_.size()) {
    return Error("The result file \"" + name_ + "\" ends early (after line " +
                 std::to_string(lines_.size()) + "): " + problem);
  }
  return Error("The result file \"" + name_ + "\", line " + std::to_string(index + 1) + ": " +
               problem);
}

namespace {

// The blanks between the cells of a line (spaces and line ends, with `tabs` also tabs). The
// readers split every line of a result, often more than once: the blanks are tested in place
// rather than looked up in a list, character by character.
bool IsBlank(char c, bool tabs) {
  return c == ' ' || c == '\r' || c == '\n' || (tabs && c == '\t');
}

// The cell of the line that starts at or after `at`, up to `end` (its comment), moving `at`
// past it; empty when only blanks are left.
std::string_view NextCell(std::string_view line, std::size_t end, std::size_t& at, bool tabs) {
  while (at < end && IsBlank(line[at], tabs)) ++at;
  const std::size_t start = at;
  while (at < end && !IsBlank(line[at], tabs)) ++at;
  return line.substr(start, at - start);
}

std::size_t CommentAt(std::string_view line) { return std::min(line.find(';'), line.size()); }

// The cells of the line up to its comment, between blanks.
std::vector<std::string_view> Split(std::string_view line, bool tabs) {
  std::vector<std::string_view> tokens;
  const std::size_t end = CommentAt(line);
  std::size_t at = 0;
  while (at < end) {
    const std::string_view cell = NextCell(line, end, at, tabs);
    if (!cell.empty()) tokens.push_back(cell);
  }
  return tokens;
}

}  // namespace

std::vector<std::string_view> PlotTokens(std::string_view line) { return Split(line, false); }

std::string_view FirstRowCell(std::string_view line) {
  std::size_t at = 0;
  return NextCell(line, CommentAt(line), at, true);
}

bool HasPlotTokens(std::string_view line) {
  std::size_t at = 0;
  return !NextCell(line, CommentAt(line), at, false).empty();
}

std::vector<std::string_view> RowCells(std::string_view line) { return Split(line, true); }

bool IsResultHeader(std::string_view line) {
  const std::size_t end = line.find_last_not_of(" \t");
  return end != std::string_view::npos && line.substr(0, end + 1) == kResultHeader;
}

bool IsEmptyLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool ParseReal(std::string_view token, double& value) {
  if (token.empty()) return false;
  const char* first = token.data();
  const char* last = token.data() + token.size();
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

bool ParseTruncated(std::string_view token, int& value) {
  double real = 0.0;
  if (!ParseReal(token, real) || !std::isfinite(real)) return false;
  const double cut = std::trunc(real);
  if (cut < std::numeric_limits<int>::min() || cut > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(cut);
  return true;
}

bool ParseWhole(std::string_view token, int& value) {
  double real = 0.0;
  return ParseReal(token, real) && real == std::trunc(real) && ParseTruncated(token, value);
}

bool ParseCount(std::string_view token, int& value) {
  if (token.empty() || token.find_first_not_of("0123456789") != std::string_view::npos ||
      (token[0] == '0' && token.size() > 1)) {
    return false;
  }
  return ParseTruncated(token, value);
}

int CellDecimals(std::string_view cell) {
  const std::size_t point = cell.find('.');
  if (point == std::string_view::npos || cell.find_first_of("eE") != std::string_view::npos) {
    return 0;
  }
  return static_cast<int>(cell.size() - point - 1);
}

std::string QuotedExcerpt(std::string_view text) {
  return "\"" + input_checks::Excerpt(std::string(text)) + "\"";
}

std::string LineName(std::size_t index) { return "line " + std::to_string(index + 1); }
