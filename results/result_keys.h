// The keys of a result file: the first words, beginning with "_", of the lines that open its
// sections and the keyed lines inside them. A line shaped like a key that is none (a letter off,
// another case) would drop its section, and with it the checks of what it holds.
#pragma once

#include <string>
#include <string_view>

#include "results/result_lines.h"

// Whether the word is a key of the result file (the numbered keys "_environment_2" and
// "_for_50%_highest_value" included).
bool IsResultKey(std::string_view word);

// The key the word most likely means, by the edit distance of the words with their case
// ignored; empty when no key is near.
std::string NearestResultKey(std::string_view word);

// Throws an Error naming the line of the first line after the header whose first word begins
// with "_" and is no key while a key is near it (or equals it but for case), with that key, and
// of the first key line before the configuration section with words after a key that a run
// writes alone on its line ("_QTL_effect 2-3").
void CheckResultKeys(const ResultLines& lines);
