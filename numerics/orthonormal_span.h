// An orthonormal basis of the span of a few columns, with the rank decided on eigenvalues of
// their cross-product matrix computed to full precision. A test block whose columns are nearly
// dependent (eigenvalues of X'X near the rank tolerance of the F tests) then gets the same
// degrees of freedom and the same F whatever the signs and the rounding of its columns, which
// the pseudo-inverse of X'X cannot promise: it resolves eigenvalues only to about its tolerance.
#pragma once

#include "numerics/matrix.h"

namespace OrthonormalSpan {

// Eigenvalues (descending) and eigenvectors (vectors[k] belongs to values[k]) of the symmetric
// matrix a (k x k), by cyclic Jacobi rotations: small eigenvalues keep their relative precision.
void SymmetricEigen(const matrix& a, dvector& values, matrix& vectors);

// Replaces columns (each of n records) by the directions X v, scaled to length 1, of the
// eigenvectors v of X'X whose eigenvalues lie above tol, largest first; returns their number.
// Every eigenvalue at or below tol is dropped, as the rank rule of the F tests drops it.
int Orthonormalise(matrix& columns, double tol);

}  // namespace OrthonormalSpan
