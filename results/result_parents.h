// Checking the genotypic values of "_genotype_value" against the effects they are predicted
// from: the parents and the F1 are the sums of the significant effects of the effect tables, and
// the superior lines and hybrids the extremes of the genotypes that hold them.
#pragma once

#include <vector>

#include "results/result_lines.h"
#include "results/result_sections.h"
#include "results/result_significance.h"

// Throws an Error naming the line of the first genotypic value of the trait block's
// "_genotype_value" that no run writes beside its effect tables, within the rounding of the cells:
// - P1 (every locus QQ), P2 (every locus qq) and the F1 (every locus Qq) are the sums of the
//   effects significant at the level of the effects, with the additive coefficients +1 (QQ), 0
//   (Qq) and -1 (qq) and the dominance coefficients -0.5 (QQ, qq) and +0.5 (Qq), in column "G"
//   from the general effects and in "G+GE1" ... from the general effects plus their interactions
//   with that environment; checked where every effect that counts stands in the tables (not in
//   a SNP model whose rows are listed at a level below that of the effects);
// - in every column SuperiorLine(+) is no lower than P1 and P2 and SuperiorLine(-) no higher,
//   SuperiorHybrid(+) no lower than SuperiorLine(+) and the F1, SuperiorHybrid(-) no higher than
//   SuperiorLine(-) and the F1: the lines and hybrids are the extremes of genotypes that include
//   the parents and the F1.
void CheckGenotypeValues(const ResultLines& lines, const std::vector<ResultSection>& sections,
                         const ResultLevels& levels);
