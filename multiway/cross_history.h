// Founder-allele pair frequencies of a multiway cross from its breeding history: the founders
// are crossed first half against second half, then every history runs its generations of
// selfing or haploid doubling, and the histories are weighted by their shares.
#pragma once

#include <vector>

#include "numerics/matrix.h"

// The n x n matrix M of a cross of n founders (2, 4 or 8): M[i][i] the frequency of genotypes
// homozygous for founder i's allele, M[i][j] = M[j][i] that of the genotype with the alleles of
// founders i and j. Generation codes: 0, -2 and -5 one generation of selfing, -1 doubled
// haploids; any other code raises "Invalid cross information! cross_simu_MT::CalcuCoeff".
matrix FounderPairFreq(int founders, const std::vector<ivector>& histories, const dvector& weights);
