// Cross products X'y of many design columns with many responses at once: the inner sums of the
// permutation F tests of the pair scan. Every sum runs over the records from the first upward,
// one multiplication and then one addition per record, exactly as the single-response sum
// X_col'y = x[0] y[0] + x[1] y[1] + ... does; blocking only changes which sums advance together.
#pragma once

#include <cstddef>

#include "numerics/matrix.h"

namespace ResponseCrossProducts {

// Responses held side by side in one group: the unit of the response layout below.
constexpr int kGroup = 8;

// Number of groups that hold `responses` responses (the last one padded).
inline int Groups(int responses) { return (responses + kGroup - 1) / kGroup; }

// Position of response k of record rec in the grouped layout of n records: the records of one
// group lie one after the other, kGroup responses each.
inline std::size_t Index(int n, int rec, int k) {
  return (static_cast<std::size_t>(k / kGroup) * n + rec) * kGroup + k % kGroup;
}

// sums[col * (groups * kGroup) + k] = sum over rec = 0 .. n - 1 of columns[col][rec] * y(rec, k)
// for the columns col = 0 .. count - 1 (n records each) and every response k of the `groups`
// groups of y (grouped layout above).
void Compute(const double* const* columns, int count, const double* y, int n, int groups,
             double* sums);

// R[k] = (X'y_k)' B (X'y_k), the reduction in sums of squares of a block of p columns for every
// response k of `groups` groups, with B = (X'X)^- (p columns of p entries) and entry c of X'y_k
// at xty[c][k]. Each quadratic form is summed as MatFunc::At_B_A sums it for one response.
void Reductions(const double* const* xty, const matrix& B, int groups, double* R);

}  // namespace ResponseCrossProducts
