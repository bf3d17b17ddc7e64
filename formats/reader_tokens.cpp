// Token helpers shared by the readers of the map and data files.
#include "formats/reader_tokens.h"

#include "numerics/text.h"
#include "population/input_file.h"

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> tokens;
  StrSplit(text, tokens, kFieldDelimiters);
  return tokens;
}

std::vector<std::string> RestOfLine(std::istream& in, bool upper) {
  std::string rest;
  std::getline(in, rest);
  if (upper) StrUpper(rest);
  return SplitFields(rest);
}

bool IsYes(std::string token) {
  StrUpper(token);
  return token == "YES";
}

std::string JoinedLines(const InputFile& file) {
  std::string text;
  for (std::size_t i = 0; i < file.LineCount(); ++i) {
    const std::string& line = file.Line(i);
    const bool crlf = !line.empty() && line.back() == '\r';
    text.append(line, 0, line.size() - (crlf ? 1 : 0));
    text.push_back('\n');
  }
  return text;
}

bool NextRecord(std::istream& in, std::vector<std::string>& tokens) {
  std::string record;
  if (!std::getline(in, record, ';')) return false;
  tokens.clear();
  StrSplit(record, tokens, kFieldDelimiters);
  return true;
}
