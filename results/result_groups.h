// Checking the correlations that open every trait group of a result file, and its notes.
#pragma once

#include "results/result_lines.h"

// Throws an Error naming the line of the first correlation section or note that stands where no
// run writes it. A group of two or more traits opens with its correlations right before the
// "_trait" line of its first trait: the phenotypic ones, the genetic ones and, in a file of
// replications in several environments (then in every group), the gene-by-environment ones,
// each once and in this order, then, where estimates beyond -1 or 1 were written as 1 or -1,
// one note that counts them; no group's correlations stand among the trait blocks of the group
// before it, and every correlation lies from -1 to 1. The note of the correlations is the only
// "Note:" line of a result file.
void CheckTraitGroupHeads(const ResultLines& lines);
