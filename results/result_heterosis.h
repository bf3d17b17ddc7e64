// Checking the heterosis of a trait block against the effects and the genotypic values it is
// computed from. Result files come with either of two ways of computing it, each checked whole:
// - the program's: with the dominance coefficient -0.5 for both homozygotes and +0.5 for the
//   heterozygote, HMP(q) = D and HBP(q) = D - |A| of every QTL, HMP(qe) = DE and
//   HBP(qe) = DE - |A + AE| + |A| in each environment, Hr(qq) = -AA of every pair
//   (Hr(qqe) = -AAE), an effect not significant counting as 0 in the two-parent models; the
//   better-parent heterosis of the trait is its mid-parent heterosis less half the difference of
//   the parents;
// - the halved one of earlier results: HMP(q) = 0.5 x D and HBP(q) = 0.5 x D - A from the
//   estimates (HMP(qe) = 0.5 x DE, HBP(qe) = 0.5 x DE - AE), and
//   Hr(qq) = (1 + u^2)/4 x DD + (u/2 - 1) x AA with u = 1 - 2r, r the recombination fraction
//   between the loci of the pair (0.5 on two chromosomes); the trait's heterosis is the sum of
//   the components of its QTL and pairs, every QTL and pair counting whether or not it has a row,
//   so the sums are checked where every term stands in the file.
// The QTL, pair and trait values of one file follow one of them.
#pragma once

#include <cstddef>
#include <vector>

#include "results/result_lines.h"
#include "results/result_sections.h"
#include "results/result_significance.h"

// The way of computing the heterosis that the values of a file read so far follow.
struct HeterosisConvention {
  enum class Kind { open, program, halved };
  Kind kind = Kind::open;
  // The line of the first value that only this way gives.
  std::size_t line = 0;
};

// Throws an Error naming the line of the first heterosis value of the trait block (its
// sections) that the block's effects and genotypic values do not give, within the rounding of
// the cells written, in the way the file's values read so far follow (`convention`, settled by
// the first value only one way gives). `trait_groups`: the file holds the correlations of a trait
// group, whose heterosis counts only the QTL and pairs with a row.
// `levels`: those of the file, the level of the effects giving the effects that the program's
// heterosis counts.
void CheckHeterosis(const ResultLines& lines, const std::vector<ResultSection>& sections,
                    bool trait_groups, const ResultLevels& levels, HeterosisConvention& convention);
