// Genome-wide critical values of a scan's F profile: the permutation rule on the per-
// permutation maxima of F and the q-value false-discovery-rate rule on the scan's P values.
#pragma once

#include "numerics/matrix.h"

namespace CriticalValue {

// True when both degrees of freedom can carry an F distribution (finite and positive).
bool UsableDF(double df1, double df2);

// Whether an F value passes the critical value: at or above it and above 0. An F of 0 shows no
// reduction in sums of squares at all, so it passes no critical value, not even one of 0 (the
// value of a trait without variation, whose every F is 0).
bool Reaches(double f, double critical);

// Upper-tail P value of F, or 1 when the degrees of freedom are unusable (nothing was tested).
double TailProb(double df1, double df2, double F);

// The (1 - alpha) quantile of B permutation maxima: with the maxima sorted ascending and
// k = floor((1 - alpha) B), the mean of the values at 0-based positions k - 1 and k. Where k
// leaves the range (fewer permutations than 1 / alpha, or alpha outside (0, 1)) the positions
// are held within 0 .. B - 1, so a single permutation gives its own maximum. No maxima give 0.
double PermutationF(dvector maxima, double alpha);

// The critical F and P of a scan with permutations: F by PermutationF, P its tail probability.
void FromPermutations(const dvector& maxima, double alpha, double df1, double df2, double* crit_f,
                      double* crit_p);

// The critical P and F of a scan without permutations: P is the threshold of the q-value rule
// at level alpha over the scan's P values, F the value whose tail probability is that P.
// Where the quantile is not available (a threshold below 1e-8, beneath the resolution of the
// quantile search, or degrees of freedom that carry no distribution), F is the smallest F of
// the scan whose P value is at or below the threshold (infinity when there is none), which
// selects the same tests; a threshold of 1 or more gives 0.
void FromFalseDiscoveryRate(const dvector& p_values, const dvector& f_values, double alpha,
                            double df1, double df2, double* crit_p, double* crit_f);

}  // namespace CriticalValue
