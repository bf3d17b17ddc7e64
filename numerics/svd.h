// The generalised inverse of the system: Moore-Penrose pseudo-inverse from a singular value
// decomposition (Golub-Reinsch), and Crout's LU decomposition for determinants.
#pragma once

#include "numerics/matrix.h"

namespace mat_function {
// Replaces the square matrix A by its pseudo-inverse; singular values with |w| <= tol count
// as zero. Returns the number of kept singular values (the rank) as a double.
double inverse_svdcmp(matrix& A, double tol);
}  // namespace mat_function

namespace nr_function {
// a = u diag(w) v' reading the outer index first; a is replaced by u. The caller sizes
// w (n entries) and v (n x n).
void svdcmp(matrix& a, dvector& w, matrix& v, double tol);
// sqrt(a^2 + b^2) without destructive overflow or underflow.
double pythag(double a, double b);
}  // namespace nr_function

// LU factors of the n x n matrix a in place; indx receives the row permutation and d the
// parity (+1 or -1) of the interchanges.
void ludcmp(matrix& a, ivector& indx, double& d);
