// Tokenising and keyword helpers shared by every text reader of the system.
#pragma once

#include <istream>
#include <string>
#include <vector>

// Splits text into tokens at every character of delimiters and at every byte outside the
// printable ASCII alphabet (tab and newline included); returns the number of tokens.
int StrSplit(const std::string& text, std::vector<std::string>& tokens, std::string delimiters);
// Text before the first occurrence of ch; empty when ch is absent.
std::string StrBefore(const std::string& text, char ch);
// Text after the last occurrence of ch; empty when ch is absent or last.
std::string StrAfterLast(const std::string& text, char ch);
// Upper-cases the 26 letters a to z in place; every other byte stays.
void StrUpper(std::string& text);
// First element equal to key ignoring case, or list.end().
std::vector<std::string>::iterator StrFindNoCase(std::vector<std::string>& list, const std::string& key);
std::vector<std::string>::const_iterator StrFindNoCase(const std::vector<std::string>& list,
                                                       const std::string& key);
// Reads words until one whose first token equals key ignoring case; words after a lone "#"
// are comment to the end of the line. True with the stream just behind the word.
bool FindKeyWord(std::istream& in, const std::string& key);
// Clears the stream state and returns to its first byte.
void RewindStream(std::istream& in);
