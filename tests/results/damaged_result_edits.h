// Edits that damage a result file line by line, and the error of reading the damaged copy, for
// the tests of damaged result files.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "results/coravel_doc.h"
#include "results/result_frame.h"

namespace damaged_result {

inline const std::string kWhole = CORAVEL_TEST_DATA "/results/f2_whole.crv";
inline const std::string kF2Epi = CORAVEL_TEST_DATA "/results/f2_epi_whole.crv";
inline const std::string kMultiway = CORAVEL_TEST_DATA "/results/multiway4_whole.crv";
inline const std::string kStored = CORAVEL_TEST_DATA "/../example_results/";

using Lines = std::vector<std::string>;

inline Lines LinesOf(const std::string& path) {
  const ResultLines read = ResultLines::FromFile(path);
  Lines lines;
  for (std::size_t k = 0; k < read.size(); ++k) lines.push_back(read[k]);
  return lines;
}

inline std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The error of reading the text as a result file named "damaged.crv"; "" when it reads.
inline std::string ReadError(const std::string& text) {
  try {
    ReadResult(ResultLines::FromText("damaged.crv", text));
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

inline void DeleteLine(Lines& lines, std::size_t number) { lines.erase(lines.begin() + number - 1); }

struct Damage {
  const char* what;
  std::function<void(Lines&)> damage;
  const char* error;
};

// Line number (from 1) of the first line that begins with start, after line `after`.
inline std::size_t LineOf(const Lines& lines, const std::string& start, std::size_t after = 0) {
  for (std::size_t k = after; k < lines.size(); ++k) {
    if (lines[k].rfind(start, 0) == 0) return k + 1;
  }
  ADD_FAILURE() << "no line begins with " << start;
  return lines.size();
}

// A copy of line `number` inserted after it.
inline void Twice(Lines& lines, std::size_t number) {
  lines.insert(lines.begin() + number, lines[number - 1]);
}

// Line `number` moved to stand after line `after`.
inline void Move(Lines& lines, std::size_t number, std::size_t after) {
  const std::string moved = lines[number - 1];
  lines.erase(lines.begin() + number - 1);
  lines.insert(lines.begin() + after - 1, moved);
}

// The first cell `cell` of line `number` replaced by `by`.
inline void Replace(Lines& lines, std::size_t number, const std::string& cell, const std::string& by) {
  std::string& line = lines[number - 1];
  const std::size_t at = line.find(cell);
  ASSERT_NE(at, std::string::npos) << cell << " in line " << number << ": " << line;
  line.replace(at, cell.size(), by);
}

// Cell `index` (from 0, cells parted by blanks and tabs) of line `number` replaced by `by`.
inline void ReplaceCell(Lines& lines, std::size_t number, std::size_t index, const std::string& by) {
  std::string& line = lines[number - 1];
  std::size_t at = line.find_first_not_of(" \t");
  for (std::size_t k = 0; k < index && at != std::string::npos; ++k) {
    at = line.find_first_not_of(" \t", line.find_first_of(" \t", at));
  }
  ASSERT_NE(at, std::string::npos) << "cell " << index << " of line " << number;
  line.replace(at, line.find_first_of(" \t", at) - at, by);
}

inline void ExpectRefused(const std::string& path, const std::vector<Damage>& cases) {
  const Lines whole = LinesOf(path);
  ASSERT_EQ(ReadError(Joined(whole)), "") << path;
  for (const Damage& c : cases) {
    Lines lines = whole;
    c.damage(lines);
    EXPECT_EQ(ReadError(Joined(lines)), c.error) << c.what;
  }
}

// Lines `first` to `last` moved to stand before line `before` (all numbered in the copy as it
// was before the move).
inline void MoveLines(Lines& lines, std::size_t first, std::size_t last, std::size_t before) {
  const Lines moved(lines.begin() + first - 1, lines.begin() + last);
  lines.erase(lines.begin() + first - 1, lines.begin() + last);
  const std::size_t at = before > last ? before - 1 - (last - first + 1) : before - 1;
  lines.insert(lines.begin() + at, moved.begin(), moved.end());
}

// A line inserted after line `after`.
inline void InsertAfter(Lines& lines, std::size_t after, const std::string& line) {
  lines.insert(lines.begin() + after, line);
}

}  // namespace damaged_result
