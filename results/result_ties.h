// Checking the values of a trait block that the writers compute from another table of the same
// block: the heterosis of a QTL, a pair and the trait from the effects and the parents' values,
// and the loci of the superior genotypes from the loci of the effect tables.
#pragma once

#include <vector>

#include "results/result_lines.h"
#include "results/result_sections.h"

// Throws an Error naming the line of the first row of the trait block (its sections) whose
// values the block's own tables contradict beyond the rounding of the cells written:
// - a row of "_QTL_heterosis" whose HMP(q) is not the dominance effect D of its QTL in
//   "_QTL_effect" and whose HBP(q) is not D - |A| (an effect not significant counting as 0),
//   and with environments HMP(qe) = DE and HBP(qe) = DE - |A + AE| + |A| in each;
// - a row of "_epistasis_heterosis" whose Hr(qq) is not -AA of its pair (Hr(qqe) -AAE);
// - a "_heterosis" whose mid-parent heterosis is not the sum of the HMP(q) and Hr(qq) of the
//   block, or whose better-parent heterosis is not that less half the parents' difference;
// - a locus that "_superior_genotype" lists more often, with a genotype that a tie code does
//   not stand for, than the effect tables hold loci in its interval (a row given twice).
void CheckTiedValues(const ResultLines& lines, const std::vector<ResultSection>& sections);
