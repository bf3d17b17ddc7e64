// Checking the rows of the superior genotypes of a trait block against the loci of its effect
// tables.
#pragma once

#include <vector>

#include "results/result_lines.h"
#include "results/result_sections.h"

// Throws an Error naming the line of the first row of "_superior_genotype" of the trait block
// (its sections) that no run writes beside the block's effect tables. The table lists every
// locus of the prediction once: every QTL of the trait, then the loci of its pairs and triplets
// that are no QTL. A locus whose genotypes are no tie code has effects that count, so it stands
// in an effect table: such a row names an interval that an effect table holds, and no more often
// than the tables hold loci in it (by their positions); an interval lists at least as many rows
// as the tables hold loci in it. A locus without a row in any effect table (a QTL whose effects
// are all not significant) is listed with tie codes alone.
void CheckSuperiorRows(const ResultLines& lines, const std::vector<ResultSection>& sections);

// Whether every locus that "_superior_genotype" of the trait block lists (every QTL of the
// trait, with a row or without, and the loci of its pairs and triplets) stands in an effect
// table: then every QTL of the trait has a row. False without superior genotypes.
bool EveryLocusHasEffectRow(const ResultLines& lines, const std::vector<ResultSection>& sections);
