// The nearest known option to a mistyped one, for the hint of the command line's message.
#pragma once

#include <string>
#include <vector>

// The number of single-character insertions, deletions, substitutions and swaps of adjacent
// characters that turn one text into the other (optimal string alignment distance).
int EditDistance(const std::string& a, const std::string& b);

// The known option the given one most likely means: the nearest by edit distance when it
// differs in at most a third of its letters (at least one), else the one known option that
// begins with the given text. Empty when there is none, or when the prefix fits several.
std::string NearestOption(const std::string& given, const std::vector<std::string>& known);
