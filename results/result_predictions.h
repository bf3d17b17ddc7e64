// The predictions of a trait block checked as the writers write them: the entries of the
// genotypic values, the two rows of the heterosis, the loci of the superior genotypes and the
// individual genotypic values with the contributions they add up from.
#pragma once

#include <vector>

#include "results/result_lines.h"
#include "results/result_sections.h"

// Throws an Error naming the line of the first prediction of the trait block's sections that
// no run writes: an entry of "_genotype_value" out of its place (P1, P2, SuperiorLine(+),
// SuperiorLine(-), then F1, SuperiorHybrid(+), SuperiorHybrid(-) in populations with
// heterozygotes), a row of "_heterosis" other than "mid-parent" and "better parent", a locus of
// the effect tables that "_superior_genotype" does not list, an individual genotypic value that
// is not the sum of its contributions, a part or table of the individual values out of its
// place ("_general", "_environment_1" ..., each with its highest and then its lowest values),
// a table of lowest values with another number of rows than the highest, or an individual given
// twice in one table.
void CheckPredictions(const ResultLines& lines, const std::vector<ResultSection>& sections);
