// Vectors of doubles and column-stored matrices with the dense routines that build and
// multiply design matrices. Element (r, c) of a matrix is stored as A[c][r]: a design
// matrix is a list of design columns with one entry per record.
#pragma once

#include <string>
#include <vector>

#include "numerics/error.h"
#include "numerics/tolerance.h"

using dvector = std::vector<double>;
using ivector = std::vector<int>;
using matrix = std::vector<std::vector<double>>;

namespace MatFunc {

// out = A v (out has as many entries as A has rows).
void vec_multiply_mat(const dvector& v, const matrix& A, dvector& out);
// Dot product, summed from the first entry upward.
double vec_multiply(const dvector& a, const dvector& b);
// Element-wise product out[i] = a[i] * b[i].
void comp_product(const dvector& a, const dvector& b, dvector& out);
// out = A' B A for an n x n matrix B and an n x k design A (k x k, symmetric by construction).
void At_B_A(const matrix& A, const matrix& B, matrix& out);
// The quadratic form a' B a.
double At_B_A(const dvector& a, const matrix& B);
// out = A' A.
void At_A(const matrix& A, matrix& out);
// Indicator coding of factor labels: one column per level in order of first appearance.
void coeff_X(const std::vector<std::string>& labels, matrix& out);
// out[c] = v .* A[c] for every column of A.
void coeff_interaction(const dvector& v, const matrix& A, matrix& out);
// out[i * a + j] = B[i] .* A[j]: every column of B times every column of A.
void interact_coeff(const matrix& A, const matrix& B, matrix& out);
// Stable ascending merge sort of keys; index entries move with their keys.
void MergeSort(dvector& keys, ivector& index);
// Exchange sort of integer keys in ascending order, companion entries moving with their keys;
// equal keys are ordered by ascending companion. Orders the loci of a triplet by interval.
void SortIntPairs(ivector& keys, ivector& companion);

// Permutation orders (random numbers): times random orders of seq. Every call starts the
// thread's stream from the fixed seed, so the same request gives the same orders; orders
// already drawn are kept (up to a bound) and copied, with the stream left where the draws leave
// it.
void ShuffleVec(const ivector& seq, int times, std::vector<ivector>& out);
// times orders of groups[0], shuffled within each group of positions.
void ShuffleVec(const std::vector<ivector>& groups, int times, std::vector<ivector>& out);
// Forgets the kept orders (the end of a run).
void ForgetDrawnOrders();

}  // namespace MatFunc

namespace mat_funcion {
// Product of a chain of square matrices of one order: M[s-1] ... M[1] M[0].
void multi_multiply(const std::vector<matrix>& M, matrix& out);
}  // namespace mat_funcion

namespace function {
// out = A - B; an operand without columns counts as zero.
void mat_minus_mat(const matrix& A, const matrix& B, matrix& out);
// out = a + b element by element; an empty operand counts as zero. Raises "Vector empty!
// function::vec_plus_vec" when both are empty and "Two vector mismatch! function::vec_plus_vec"
// when their lengths differ.
void vec_plus_vec(const dvector& a, const dvector& b, dvector& out);
}  // namespace function
