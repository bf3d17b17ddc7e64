// Tokenising and keyword helpers of the map and data file readers: what a token is, how
// letter case is ignored and how a keyword is found in a stream.
#include "numerics/text.h"

#include <array>
#include <limits>

namespace {

// The characters a token may contain: printable ASCII, tab and newline. Every other byte
// (carriage return, other control bytes, bytes of 0x80 and above) always separates tokens.
bool InTokenAlphabet(unsigned char byte) {
  return (byte >= 0x20 && byte <= 0x7E) || byte == '\t' || byte == '\n';
}

const char* const kKeyWordDelimiters = " ,\t;\n";

}  // namespace

int StrSplit(const std::string& text, std::vector<std::string>& tokens, std::string delimiters) {
  if (text.empty()) return 0;
  tokens.clear();

  std::array<bool, 256> token_byte{};
  for (int byte = 0; byte < 256; ++byte) {
    token_byte[byte] = InTokenAlphabet(static_cast<unsigned char>(byte));
  }
  for (char delimiter : delimiters) token_byte[static_cast<unsigned char>(delimiter)] = false;

  std::string token;
  bool open = false;
  for (char ch : text) {
    if (token_byte[static_cast<unsigned char>(ch)]) {
      token.push_back(ch);
      open = true;
    } else if (open) {
      tokens.push_back(token);
      token.clear();
      open = false;
    }
  }
  if (open) tokens.push_back(token);
  return static_cast<int>(tokens.size());
}

std::string StrBefore(const std::string& text, char ch) {
  const std::size_t pos = text.find(ch);
  if (pos == std::string::npos) return std::string();
  return text.substr(0, pos);
}

std::string StrAfterLast(const std::string& text, char ch) {
  const std::size_t pos = text.rfind(ch);
  if (pos == std::string::npos) return std::string();
  return text.substr(pos + 1);
}

void StrUpper(std::string& text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - ('a' - 'A'));
  }
}

namespace {

template <typename Iterator, typename List>
Iterator FindNoCase(List& list, const std::string& key) {
  std::string upper_key = key;
  StrUpper(upper_key);
  Iterator it = list.begin();
  for (; it != list.end(); ++it) {
    std::string upper_item = *it;
    StrUpper(upper_item);
    if (upper_item == upper_key) break;
  }
  return it;
}

}  // namespace

std::vector<std::string>::iterator StrFindNoCase(std::vector<std::string>& list,
                                                 const std::string& key) {
  return FindNoCase<std::vector<std::string>::iterator>(list, key);
}

std::vector<std::string>::const_iterator StrFindNoCase(const std::vector<std::string>& list,
                                                       const std::string& key) {
  return FindNoCase<std::vector<std::string>::const_iterator>(list, key);
}

bool FindKeyWord(std::istream& in, const std::string& key) {
  std::string upper_key = key;
  StrUpper(upper_key);
  std::string word;
  std::vector<std::string> tokens;
  while (in >> word) {
    if (StrSplit(word, tokens, kKeyWordDelimiters) == 0) continue;
    std::string first = tokens[0];
    StrUpper(first);
    if (first == "#") {
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      continue;
    }
    if (first == upper_key) return true;
  }
  return false;
}

void RewindStream(std::istream& in) {
  in.clear();
  in.seekg(0, std::ios::beg);
}
