// A text input file held as numbered lines, its word cursor and strict number parsing.
#include "population/input_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "numerics/error.h"
#include "numerics/text.h"
#include "platform/file_access.h"

bool InputFile::Load(const std::string& path, std::string* reason) {
  std::string text;
  if (!ReadInputFile(path, text, reason)) return false;
  // A UTF-8 byte-order mark, which editors on Windows put in front of a file, is no text.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // A line end of a lone CR (old Macintosh files) counts like LF; CR LF keeps its CR, which
  // the word cursor reads as white space.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
  }
  _path = path;
  _lines.clear();
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    _lines.emplace_back(text, begin, end - begin);
    begin = end + 1;
  }
  return true;
}

std::string InputFile::Text() const {
  std::string text;
  for (const std::string& line : _lines) {
    const bool crlf = !line.empty() && line.back() == '\r';
    text.append(line, 0, line.size() - (crlf ? 1 : 0));
    text.push_back('\n');
  }
  return text;
}

std::string InputFile::Where(std::size_t i, const char* kind) const {
  return " in line " + std::to_string(i + 1) + " of the " + kind + " file \"" + _path + "\"";
}

namespace {
// White space as a text stream's word extraction sees it in the C locale.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

bool WordCursor::NextWord(std::string_view& word) {
  while (_line < _file.LineCount()) {
    const std::string& text = _file.Line(_line);
    while (_col < text.size() && IsBlank(text[_col])) ++_col;
    if (_col < text.size()) {
      std::size_t end = _col;
      while (end < text.size() && !IsBlank(text[end])) ++end;
      word = std::string_view(text).substr(_col, end - _col);
      _col = end;
      _last = _line;
      return true;
    }
    ++_line;
    _col = 0;
  }
  return false;
}

bool WordCursor::NextWord(std::string& word) {
  std::string_view view;
  if (!NextWord(view)) return false;
  word.assign(view);
  return true;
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

int HeaderCount(const std::string& token, const std::string& message) {
  bool whole = false;
  const int count = IntPrefix(token, &whole);
  if (!whole) throw Error(message);
  return count;
}

std::string Upper(std::string text) {
  StrUpper(text);
  return text;
}

bool BeginsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}
