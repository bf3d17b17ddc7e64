// A text input file held as numbered lines, with a word cursor and strict number parsing, for
// the readers of the QTL Cartographer and MapMaker/QTL files and the data-file scan of the factory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class InputFile {
 public:
  // Reads the whole file; false when it cannot be read or is no regular file (a folder, a
  // device, a pipe) or holds a line of more than kMaxInputLineBytes, with the path and the
  // problem in reason when given.
  bool Load(const std::string& path, std::string* reason = nullptr);

  const std::string& Path() const { return _path; }
  std::size_t LineCount() const { return _lines.size(); }
  // Line i (0-based) as read, without its line end.
  const std::string& Line(std::size_t i) const { return _lines[i]; }

  // The lines joined with '\n', each without a closing '\r', for the readers that read the file
  // as one stream of text.
  std::string Text() const;

  // " in line <i + 1> of the <kind> file \"<path>\"": the place of a fault, for messages.
  std::string Where(std::size_t i, const char* kind) const;

 private:
  std::string _path;
  std::vector<std::string> _lines;
};

// Walks an InputFile as a stream of white-space separated words, the way a text stream's word
// extraction does, and hands out the rest of the current line the way reading a line would.
class WordCursor {
 public:
  explicit WordCursor(const InputFile& file) : _file(file) {}

  // The next word; false at the end of the file. The view stays valid as long as the file.
  bool NextWord(std::string& word);
  bool NextWord(std::string_view& word);
  // The rest of the current line after the last word read (the whole line when no word of it
  // was read); the cursor moves to the start of the next line. False at the end of the file.
  bool NextLine(std::string& line);
  // 0-based index of the line of the last word or line handed out.
  std::size_t LineIndex() const { return _last; }
  void Rewind() { _line = _col = _last = 0; }
  // Moves to the start of line i (0-based).
  void SeekLine(std::size_t i) {
    _line = i;
    _col = 0;
  }

 private:
  const InputFile& _file;
  std::size_t _line = 0;
  std::size_t _col = 0;
  std::size_t _last = 0;
};

// The integer value of the decimal prefix of token, as the C library's atoi reads it (0 when
// the token starts with no number; saturated at the limits of int). whole is set when the token
// holds the number and nothing else; decimal numbers are value_text::ParseNumber's.
int IntPrefix(const std::string& token, bool* whole = nullptr);
// A count of a file's header: the whole token is a decimal integer, else fails with message.
int HeaderCount(const std::string& token, const std::string& message);
// Upper-cased copy of text.
std::string Upper(std::string text);
// True when text starts with prefix.
bool BeginsWith(const std::string& text, const char* prefix);
