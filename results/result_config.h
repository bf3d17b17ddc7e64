// The configuration section of a result file: the settings of the run that wrote it.
#pragma once

#include <cstddef>
#include <string_view>

#include "results/result_lines.h"

// Throws an Error naming the line of the first line of the configuration section (its key at
// line config) that no run writes: a setting whose value no run writes ("yes" or "no", whole
// numbers from 1, levels from 0 to 1, windows and walk speed from 0), a line given twice, a
// line that is no setting of the section (a misspelt label, a line of another section), and a
// line that every run writes lost or out of its place (the permutation count and the Gibbs
// sample size may be left out: a run leaves them out when they are 0).
void CheckConfiguration(const ResultLines& lines, std::size_t config);

// The number a setting of the configuration section holds ("QTL Effects (to present significant
// QTL effects)", "Walk Speed" ...), the last such line of the file; NaN when the file has no such
// line or its value is no number (the configuration check names it).
double ConfigNumber(const ResultLines& lines, std::string_view label);
