// Checking the values of a trait block that the writers compute from another table of the same
// block: the heterosis of a QTL from its effects, and the loci of the superior genotypes from
// the loci of the effect tables.
#pragma once

#include <vector>

#include "results/result_lines.h"
#include "results/result_sections.h"

// Throws an Error naming the line of the first row of the trait block (its sections) whose
// values the block's own tables contradict beyond the rounding of the cells written:
// - a row of "_QTL_heterosis" whose HMP(q) is not the dominance effect D of its QTL in
//   "_QTL_effect" and whose HBP(q) is not D - |A| (an effect not significant counting as 0),
//   and with environments HMP(qe) = DE and HBP(qe) = DE - |A + AE| + |A| in each;
// - a locus that "_superior_genotype" lists more often, with a genotype that a tie code does
//   not stand for, than the effect tables hold loci in its interval (a row given twice).
void CheckTiedValues(const ResultLines& lines, const std::vector<ResultSection>& sections);
