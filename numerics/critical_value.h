// Genome-wide critical values of a scan's F profile: the permutation rule on the per-
// permutation maxima of F and the q-value false-discovery-rate rule on the scan's P values.
#pragma once

#include <string>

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
// the scan whose P value is at or below the threshold, which selects the same tests; a
// threshold of 1 or more gives 0. Where no P value reaches the threshold (every one above the
// level, as when the tests have no degrees of freedom and P 1, or no test at all), F is a
// finite number above every F of the scan, so that nothing passes: the quantile of the
// threshold, found far in the tail, where the degrees of freedom carry a distribution and it
// lies above every F; else twice the largest F, or 0 when no F lies above 0.
void FromFalseDiscoveryRate(const dvector& p_values, const dvector& f_values, double alpha,
                            double df1, double df2, double* crit_p, double* crit_f);

// Whether B permutations resolve the level alpha for PermutationF: k = floor((1 - alpha) B)
// lies within 1 .. B - 1, so both averaged maxima are order statistics of the list.
bool PermutationsResolve(int B, double alpha);

// The critical F and P of one scan at level alpha: with permutations (B > 0) by
// FromPermutations on the maxima, refusing a count that does not resolve the level with the
// caller's message; without, by FromFalseDiscoveryRate on the P and F values of the scan.
void OfScan(int permutations, const dvector& maxima, const dvector& p_values,
            const dvector& f_values, double alpha, double df1, double df2,
            const std::string& refusal, double* crit_f, double* crit_p);

// The level of each of m tests that keeps the family-wise level alpha over m independent
// tests: 1 - (1 - alpha)^(1/m), the level of entry and stay in stepwise selection among m
// candidates.
double PerTestLevel(double alpha, int m);

// The family-wise level of the detection among pairs of main-effect QTL. Alone it searches at
// alpha. Beside the two-dimensional scan, which spends about all of alpha on its own, the two
// searches share the level: detection gets 1 - (1 - alpha)^(1/4), about alpha / 4, which a
// strong interaction of two QTL still passes (detection tests few pairs). This holds for every
// population: at the full level the detection alone gave a backcross with linked main-effect
// QTL a false pair in about 1 of 20 data sets, on top of the scan's.
double PairDetectionLevel(double alpha, bool with_scan);

}  // namespace CriticalValue
