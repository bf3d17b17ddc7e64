// A text input file held as numbered lines, its word cursor and strict number parsing.
#include "population/input_file.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "numerics/text.h"

bool InputFile::Load(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return false;
  _path = path;
  _lines.clear();
  std::string line;
  while (std::getline(in, line)) _lines.push_back(line);
  return !in.bad();
}

std::string InputFile::Where(std::size_t i, const char* kind) const {
  return " in line " + std::to_string(i + 1) + " of the " + kind + " file \"" + _path + "\"";
}

namespace {
// White space as a text stream's word extraction sees it in the C locale.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

bool WordCursor::NextWord(std::string& word) {
  while (_line < _file.LineCount()) {
    const std::string& text = _file.Line(_line);
    while (_col < text.size() && IsBlank(text[_col])) ++_col;
    if (_col < text.size()) {
      std::size_t end = _col;
      while (end < text.size() && !IsBlank(text[end])) ++end;
      word = text.substr(_col, end - _col);
      _col = end;
      _last = _line;
      return true;
    }
    ++_line;
    _col = 0;
  }
  return false;
}

bool WordCursor::NextLine(std::string& line) {
  if (_line >= _file.LineCount()) return false;
  const std::string& text = _file.Line(_line);
  line = _col < text.size() ? text.substr(_col) : std::string();
  _last = _line;
  ++_line;
  _col = 0;
  return true;
}

int IntPrefix(const std::string& token, bool* whole) {
  const char* begin = token.c_str();
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(begin, &end, 10);
  const bool in_range = errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
  if (whole) *whole = end != begin && *end == '\0' && in_range && !IsBlank(token[0]);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double DecimalPrefix(const std::string& token, bool* whole) {
  const char* begin = token.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (whole) {
    *whole = end != begin && *end == '\0' && std::isfinite(value) && !IsBlank(token[0]);
  }
  return value;
}

bool IsNumber(const std::string& token) {
  bool whole = false;
  DecimalPrefix(token, &whole);
  return whole;
}

std::string Upper(std::string text) {
  StrUpper(text);
  return text;
}

bool BeginsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}
