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

std::string JoinedLines(const InputFile& file) { return file.Text(); }

bool NextRecord(std::istream& in, std::vector<std::string>& tokens) {
  std::string record;
  if (!std::getline(in, record, ';')) return false;
  tokens.clear();
  StrSplit(record, tokens, kFieldDelimiters);
  return true;
}
