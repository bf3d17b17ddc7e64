// Checking the heritability totals of a trait block against the heritabilities of its tables.
#pragma once

#include <vector>

#include "results/result_lines.h"
#include "results/result_sections.h"

// Throws an Error naming the line of the first heritability of the trait block (its sections)
// that is not the sum a run writes, within the rounding of the cells:
// - a share of an interaction by environment (q^2(ae), q^2(aae) ...) is the sum of its shares
//   in the environments (q^2(ae1), q^2(ae2) ...) of its row;
// - a total of the variance components adds the heritabilities of every QTL, pair and triplet of
//   the trait, with or without a row in the tables: Q^2(A), Q^2(D), Q^2(AE) and Q^2(DE) (the SNP
//   models' V(A)/V(P) ...) are the sums of their columns where every QTL of the trait has a row
//   (every locus of "_superior_genotype" stands in an effect table), and no less elsewhere;
//   Q^2(I), Q^2(IE), Q^2(T) and Q^2(TE) are no less than the sums over the pairs and triplets
//   with a row; Q^2(A+AA) is Q^2(A) plus the additive-by-additive shares of every pair, no less
//   than those with a row and no more than Q^2(I) less the other shares of the pairs with a row
//   (equal to Q^2(A) plus Q^2(I) with additive epistasis alone),
//   Q^2(A+AA+AAA) is Q^2(A+AA) plus Q^2(T), and likewise by environment.
// Totals that may fall below 0 (the additive ones of a multiway dominance model) are compared
// where every term stands in the file only.
void CheckHeritabilityTotals(const ResultLines& lines, const std::vector<ResultSection>& sections);
