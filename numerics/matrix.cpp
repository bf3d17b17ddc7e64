// Dense routines on vectors and column-stored matrices: products, quadratic forms, cross
// products of design matrices, indicator and interaction coding, chains of transition
// matrices, a stable merge sort that carries an index, and the matrix difference.
#include "numerics/matrix.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <utility>

namespace {

// Debug check that every column of A has n entries (the routines read the row count from
// the first column only).
[[maybe_unused]] bool ColumnsHaveLength(const matrix& A, std::size_t n) {
  return std::all_of(A.begin(), A.end(), [n](const dvector& col) { return col.size() == n; });
}

// One pass of the bottom-up merge sort: merges the neighbouring runs [0, w) with [w, 2w),
// [2w, 3w) with [3w, 4w), ... from the source into the target. Ties are taken from the left
// run, so equal keys keep their order.
void MergePass(const dvector& src_keys, const ivector& src_index, dvector& dst_keys,
               ivector& dst_index, std::size_t width) {
  const std::size_t n = src_keys.size();
  for (std::size_t start = 0; start < n; start += 2 * width) {
    const std::size_t mid = std::min(start + width, n);
    const std::size_t end = std::min(start + 2 * width, n);
    std::size_t left = start;
    std::size_t right = mid;
    std::size_t to = start;
    while (left < mid && right < end) {
      if (src_keys[left] <= src_keys[right]) {
        dst_keys[to] = src_keys[left];
        dst_index[to++] = src_index[left++];
      } else {
        dst_keys[to] = src_keys[right];
        dst_index[to++] = src_index[right++];
      }
    }
    while (left < mid) {
      dst_keys[to] = src_keys[left];
      dst_index[to++] = src_index[left++];
    }
    while (right < end) {
      dst_keys[to] = src_keys[right];
      dst_index[to++] = src_index[right++];
    }
  }
}

}  // namespace

namespace MatFunc {

void vec_multiply_mat(const dvector& v, const matrix& A, dvector& out) {
  if (A.empty() || v.empty()) throw Error("Empty matrix or vector! MatFunc::vec_multiply_mat");
  if (v.size() != A.size())
    throw Error("Matrix and vector size mismath! MatFunc::vec_multiply_mat");
  if (A[0].empty()) throw Error("Illegal matrix! MatFunc::vec_multiply_mat");
  const std::size_t n = A[0].size();
  assert(ColumnsHaveLength(A, n));
  assert(&out != &v);
  out.assign(n, 0.0);
  for (std::size_t col = 0; col < A.size(); ++col) {
    for (std::size_t row = 0; row < n; ++row) out[row] += A[col][row] * v[col];
  }
}

double vec_multiply(const dvector& a, const dvector& b) {
  if (a.empty()) throw Error("Empty vector! MatFunc::vec_multiply");
  if (a.size() != b.size()) throw Error("Two vector mismatch! MatFunc::vec_multiply");
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

void comp_product(const dvector& a, const dvector& b, dvector& out) {
  if (a.empty()) throw Error("Empty vector! MatFunc::comp_product");
  if (a.size() != b.size()) throw Error("Two vector mismatch! MatFunc::comp_product");
  // Every entry is written from the same position of a and b, so out may be a or b.
  out.resize(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] * b[i];
}

void At_B_A(const matrix& A, const matrix& B, matrix& out) {
  if (B.empty() || A.empty()) throw Error("Empty matrix! MatFunc::At_B_A");
  const std::size_t n = B.size();
  if (B[0].size() != n) throw Error("B is not square matrix! MatFunc::At_B_A");
  if (A[0].size() != n) throw Error("The size of the two matrix mismatch! MatFunc::At_B_A");
  assert(ColumnsHaveLength(B, n));
  assert(ColumnsHaveLength(A, n));
  assert(&out != &A && &out != &B);
  const std::size_t k = A.size();

  // A' B held by rows: AtB[i][c] = sum over j of B[c][j] * A[i][j] is element (i, c)
  // of A' B, so both sums below run along contiguous vectors.
  matrix AtB(k, dvector(n, 0.0));
  for (std::size_t c = 0; c < n; ++c) {
    for (std::size_t i = 0; i < k; ++i) {
      double sum = 0.0;
      for (std::size_t j = 0; j < n; ++j) sum += B[c][j] * A[i][j];
      AtB[i][c] = sum;
    }
  }

  // (A' B A)(r, i) = sum over j of (A' B)(r, j) * A(j, i); one triangle, mirrored.
  out.assign(k, dvector(k, 0.0));
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t r = 0; r <= i; ++r) {
      double sum = 0.0;
      for (std::size_t j = 0; j < n; ++j) sum += A[i][j] * AtB[r][j];
      out[i][r] = sum;
      out[r][i] = sum;
    }
  }
}

double At_B_A(const dvector& a, const matrix& B) {
  if (B.empty()) throw Error("Empty matrix! MatFunc::At_B_A");
  const std::size_t n = B.size();
  if (B[0].size() != n) throw Error("B is not square matrix! MatFunc::At_B_A");
  if (a.size() != n) throw Error("The size of matrix and vector mismatch! MatFunc::At_B_A");
  assert(ColumnsHaveLength(B, n));
  double quad = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    double Ba_i = 0.0;
    for (std::size_t c = 0; c < n; ++c) Ba_i += B[c][i] * a[c];
    quad += a[i] * Ba_i;
  }
  return quad;
}

void At_A(const matrix& A, matrix& out) {
  if (A.empty()) throw Error("The column number of A matrix is zero! MatFunc::At_A");
  if (A[0].empty()) throw Error("The row number of A matrix is zero! MatFunc::At_A");
  const std::size_t n = A[0].size();
  assert(ColumnsHaveLength(A, n));
  assert(&out != &A);
  const std::size_t k = A.size();
  out.assign(k, dvector(k, 0.0));
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = i; j < k; ++j) {
      double sum = 0.0;
      for (std::size_t rec = 0; rec < n; ++rec) sum += A[i][rec] * A[j][rec];
      out[i][j] = sum;
      out[j][i] = sum;
    }
  }
}

void coeff_X(const std::vector<std::string>& labels, matrix& out) {
  if (labels.empty()) throw Error("Empty vector! MatFunc::coeff_X");
  // Level of every label, levels numbered in order of first appearance.
  std::unordered_map<std::string, std::size_t> level_of;
  std::vector<std::size_t> level(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    level[i] = level_of.try_emplace(labels[i], level_of.size()).first->second;
  }
  out.assign(level_of.size(), dvector(labels.size(), 0.0));
  for (std::size_t i = 0; i < labels.size(); ++i) out[level[i]][i] = 1.0;
}

void coeff_interaction(const dvector& v, const matrix& A, matrix& out) {
  if (A.empty() || v.size() != A[0].size()) {
    throw Error("The sizes of the vector and the matrix mismatch! MatFunc::coeff_interaction");
  }
  assert(&out != &A);
  out.resize(A.size());
  for (std::size_t c = 0; c < A.size(); ++c) comp_product(v, A[c], out[c]);
}

void interact_coeff(const matrix& A, const matrix& B, matrix& out) {
  if (A.empty() || B.empty()) throw Error("Empty matrix! MatFunc::interact_coeff");
  if (A[0].size() != B[0].size()) {
    throw Error("The two matrices mismatch! MatFunc::coeff_interaction");
  }
  assert(&out != &A && &out != &B);
  const std::size_t a = A.size();
  const std::size_t b = B.size();
  out.resize(a * b);
  for (std::size_t i = 0; i < b; ++i) {
    for (std::size_t j = 0; j < a; ++j) comp_product(B[i], A[j], out[i * a + j]);
  }
}

void MergeSort(dvector& keys, ivector& index) {
  if (keys.size() != index.size()) {
    throw Error("The size of the two vector are not indentical! MatFunc::MergeSort");
  }
  const std::size_t n = keys.size();
  if (n < 2) return;
  dvector work_keys(n);
  ivector work_index(n);
  // Two passes per round, out to the work vectors and back, so the result always ends in
  // the caller's vectors.
  for (std::size_t width = 1; width < n; width *= 4) {
    MergePass(keys, index, work_keys, work_index, width);
    MergePass(work_keys, work_index, keys, index, 2 * width);
  }
}

void SortIntPairs(ivector& keys, ivector& companion) {
  assert(keys.size() == companion.size());
  const std::size_t n = keys.size();
  for (std::size_t pass = 1; pass < n; ++pass) {
    for (std::size_t j = 0; j + pass < n; ++j) {
      if (keys[j + 1] < keys[j]) {
        std::swap(keys[j], keys[j + 1]);
        std::swap(companion[j], companion[j + 1]);
      } else if (keys[j + 1] == keys[j] && companion[j + 1] < companion[j]) {
        std::swap(companion[j], companion[j + 1]);
      }
    }
  }
}

}  // namespace MatFunc

namespace mat_funcion {

void multi_multiply(const std::vector<matrix>& M, matrix& out) {
  if (M.empty()) throw Error("Empty matrix! mat_funcion::multi_multiply!");
  if (M[0].empty()) throw Error("Empty matrix! mat_funcion::multi_multiply");
  const std::size_t k = M[0].size();
  if (M[0][0].size() != k) throw Error("Not square matrix! mat_funcion::multi_multiply");
  if (M.size() == 1) {
    out = M[0];
    return;
  }
  // Every factor is checked in full before it is used: a short column would otherwise be
  // read past its end by the sums of the earlier columns.
  if (!ColumnsHaveLength(M[0], k)) throw Error("Not square matrix! mat_funcion::multi_multiply");

  // P_i = M_i P_(i-1): the chain M_(s-1) ... M_1 M_0 in the column convention.
  matrix P = M[0];
  for (std::size_t i = 1; i < M.size(); ++i) {
    const matrix& Mi = M[i];
    assert(&out != &Mi);
    out.assign(k, dvector(k, 0.0));
    if (Mi.size() != k) throw Error("Matrices size not equal! mat_funcion::multi_multiply");
    if (!ColumnsHaveLength(Mi, k)) throw Error("Not square matrix! mat_funcion::multi_multiply");
    for (std::size_t c = 0; c < k; ++c) {
      for (std::size_t r = 0; r < k; ++r) {
        double sum = 0.0;
        for (std::size_t j = 0; j < k; ++j) sum += P[c][j] * Mi[j][r];
        out[c][r] = sum;
      }
    }
    P.swap(out);
  }
  out.swap(P);
}

}  // namespace mat_funcion

namespace function {

void mat_minus_mat(const matrix& A, const matrix& B, matrix& out) {
  assert(&out != &A && &out != &B);
  out.clear();
  if (A.empty() && B.empty()) throw Error("matrix empty! function::mat_minus_mat");
  if (A.empty()) {
    out.resize(B.size());
    for (std::size_t c = 0; c < B.size(); ++c) {
      out[c].resize(B[c].size());
      for (std::size_t r = 0; r < B[c].size(); ++r) out[c][r] = -B[c][r];
    }
    return;
  }
  if (B.empty()) {
    out = A;
    return;
  }
  if (A.size() != B.size() || A[0].size() != B[0].size()) {
    throw Error("Two matrix mismatch! function::mat_plus_mat");
  }
  const std::size_t n = A[0].size();
  assert(ColumnsHaveLength(A, n));
  assert(ColumnsHaveLength(B, n));
  out.assign(A.size(), dvector(n, 0.0));
  for (std::size_t c = 0; c < A.size(); ++c) {
    for (std::size_t r = 0; r < n; ++r) out[c][r] = A[c][r] - B[c][r];
  }
}

}  // namespace function

void function::vec_plus_vec(const dvector& a, const dvector& b, dvector& out) {
  if (a.empty() && b.empty()) throw Error("Vector empty! function::vec_plus_vec");
  if (a.empty()) {
    out = b;
    return;
  }
  if (b.empty()) {
    out = a;
    return;
  }
  if (a.size() != b.size()) throw Error("Two vector mismatch! function::vec_plus_vec");
  out.resize(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] + b[i];
}
