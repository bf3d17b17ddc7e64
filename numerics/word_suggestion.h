// The nearest known word to a mistyped one, for the hints of messages: an option of the command
// line, a keyword of an input file.
#pragma once

#include <string>
#include <vector>

// The number of single-character insertions, deletions, substitutions and swaps of adjacent
// characters that turn one text into the other (optimal string alignment distance).
int EditDistance(const std::string& a, const std::string& b);

// The known word (an option, a keyword) the given one most likely means: the nearest by edit
// distance when it differs in at most a third of its letters, leading dashes aside (at least
// one), else the one known word that begins with the given text. Empty when there is none, or
// when the prefix fits several.
std::string NearestWord(const std::string& given, const std::vector<std::string>& known);
