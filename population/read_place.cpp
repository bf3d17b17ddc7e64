// The place of a reader in its file, for the messages of a refused file.
#include "population/read_place.h"

#include <algorithm>

#include "population/input_checks.h"

void ReadPlace::Follow(std::istream& in) {
  _in = &in;
  _cursor = nullptr;
}

void ReadPlace::Follow(const WordCursor& cursor) {
  _cursor = &cursor;
  _in = nullptr;
}

void ReadPlace::At(std::size_t line, const std::string& token) {
  _line = line;
  _token = token;
  _set_at = FollowedLine();
  _whole_file = false;
}

void ReadPlace::Token(const std::string& token) { At(FollowedLine(), token); }

void ReadPlace::WholeFile() {
  _whole_file = true;
  _token.clear();
}

std::size_t ReadPlace::FollowedLine() const {
  if (_cursor != nullptr) return _cursor->LineIndex();
  if (_in == nullptr) return npos;
  // The stream's position fails at the end of the stream: the place is then the file.
  if (_in->rdstate() != std::ios::goodbit) return npos;
  const std::istream::pos_type pos = _in->tellg();
  if (pos == std::istream::pos_type(-1)) return npos;
  if (!_joined) {
    _text = _file.Text();
    _joined = true;
  }
  // The line of the last character read. A reader moves mostly forward: the line ends are
  // counted on from the last position asked for, so that asking at every record stays linear.
  const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(pos), _text.size());
  const std::size_t end = last == 0 ? 0 : last - 1;
  if (end < _counted_to) {
    _counted_to = 0;
    _counted_lines = 0;
  }
  for (; _counted_to < end; ++_counted_to) _counted_lines += _text[_counted_to] == '\n';
  return _counted_lines;
}

std::string ReadPlace::Named(const std::string& message) const {
  const std::string quoted = "\"" + _file.Path() + "\"";
  if (message.find(quoted) != std::string::npos) return message;
  std::size_t line = npos;
  std::string token;
  if (!_whole_file) {
    line = FollowedLine();
    if (_line != npos && _set_at == line) {
      line = _line;
      token = _token;
    }
  }
  if (line == npos || line >= _file.LineCount()) {
    return message + "\nIn the " + _kind + " file " + quoted + ".";
  }
  std::string where =
      "\nIn line " + std::to_string(line + 1) + " of the " + _kind + " file " + quoted;
  if (!token.empty()) return message + where + ", at \"" + input_checks::Excerpt(token) + "\".";
  std::string text = _file.Line(line);
  const std::size_t first = text.find_first_not_of(" \t\r");
  const std::size_t last = text.find_last_not_of(" \t\r");
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  return message + where + ": \"" + input_checks::Excerpt(text) + "\".";
}

namespace {
bool Printable(unsigned char byte) {
  return (byte >= 0x20 && byte <= 0x7E) || byte == '\t' || byte == '\r';
}
}  // namespace

bool FindUnprintable(const InputFile& file, std::size_t& line, std::string& field) {
  for (std::size_t i = 0; i < file.LineCount(); ++i) {
    const std::string& text = file.Line(i);
    std::size_t from = 0;
    if (i == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) from = 3;
    for (std::size_t k = from; k < text.size(); ++k) {
      if (Printable(static_cast<unsigned char>(text[k]))) continue;
      // The field around the byte: up to the blanks and delimiters on either side.
      auto delimiter = [](char c) {
        return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r';
      };
      std::size_t begin = k, end = k;
      while (begin > from && !delimiter(text[begin - 1])) --begin;
      while (end < text.size() && !delimiter(text[end])) ++end;
      line = i;
      field = text.substr(begin, end - begin);
      return true;
    }
  }
  return false;
}

std::string NamedAt(const std::string& message, const InputFile& file, const std::string& kind,
                    std::size_t line, const std::string& token) {
  ReadPlace place(file, kind);
  if (line == ReadPlace::npos) {
    place.WholeFile();
  } else {
    place.At(line, token);
  }
  return place.Named(message);
}
