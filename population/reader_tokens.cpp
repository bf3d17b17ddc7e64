// Token helpers shared by the readers of the map and data files.
#include "population/reader_tokens.h"

#include "numerics/text.h"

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
