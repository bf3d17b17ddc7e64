// MINQUE(1) in time and memory linear in the number of records for designs whose random
// columns are a few columns with many records (environments, replication blocks) and many
// columns with few records each (individuals, their cells in the environments), when those
// columns link so many records that the inverse kept in blocks would be too large.
//
// With the prior weights 1 the covariance matrix is V = I + U U', and by the Woodbury identity
// V^-1 = I - U C^-1 U' with C = I + U'U. The columns with few records fall into small groups
// that share records, so C is block diagonal on them; the columns with many records are
// eliminated through the small Schur complement Z. This gives
//   U'V^-1 U = I - C^-1,   U'V^-1 X = C^-1 U'X = B,   T = U'QU = (I - C^-1) - B W B',
// with W = (X'V^-1 X)^+. Because Q V Q = Q, Q Q = Q - Q U U' Q, so every term of the MINQUE
// equations follows from T, tr(Q) and Q y:
//   tr(Q V_f Q V_l) = ||T_fl||^2,  tr(Q V_f Q) = tr(T_ff) - sum_l ||T_fl||^2,
//   tr(Q Q) = tr(Q) - sum_f tr(Q V_f Q).
// T is a sparse part (the groups' blocks of I - C^-1 and 1 on the diagonal of a column with
// many records) plus P Sigma P' with P = [L, B] of r x (d + p) entries (d columns with many
// records, p fixed columns), so the squared norms of its blocks cost r (d + p)^2.
//
// The generalised least squares of the estimates use the same inverse with the weights
// alpha_k / alpha_K: V = alpha_K (I + U diag(w) U'), C = diag(1 / w) + U'U.
//
// The sums run in another order than the dense solve, so the estimates agree with it to
// rounding, not to the last bit; the path is taken only where the blocks would not fit.
#include <algorithm>
#include <cassert>
#include <cstddef>

#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/svd.h"

namespace {

// A random column with more records than this is eliminated through the Schur complement.
constexpr int kManyRecords = 64;
// Designs with more such columns, or with a larger group of linked columns with few records,
// keep the inverse in blocks instead.
constexpr int kMaxManyRecordColumns = 256;
constexpr int kMaxGroupColumns = 256;
constexpr double kSvdTolerance = 1e-8;

int column_root(ivector& parent, int c) {
  while (parent[c] != c) {
    parent[c] = parent[parent[c]];
    c = parent[c];
  }
  return c;
}

double dot(const dvector& a, const dvector& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

// C^-1 for C = diag(1 / w) + U'U over the random columns with a positive weight w (the others
// take no part: their rows of C^-1 are 0). C^-1 = D0 + L Z^-1 L', D0 the inverses of the
// groups' blocks of C (0 on the columns with many records), L = [-C_SS^-1 C_SD; I].
struct woodbury_inverse {
  int r = 0;                          // random columns
  int d = 0;                          // columns with many records
  ivector dense_cols;                 // the columns with many records
  ivector dense_index;                // place of a column among those with many records, or -1
  ivector group;                      // group of a column with few records, or -1
  ivector place;                      // its place within the group
  std::vector<ivector> members;       // columns of every group
  std::vector<matrix> block_inverse;  // C^-1 of every group's block
  matrix L;                           // r rows of d values
  matrix Zi;                          // d x d

  // Forms C^-1; false when the design has too many columns with many records or too large a
  // group of linked columns.
  bool build(int n, const dvector& weight, const matrix& U_val, const std::vector<ivector>& U_row,
             const ivector& U_nz) {
    r = static_cast<int>(weight.size());
    dense_index.assign(r, -1);
    for (int c = 0; c < r; ++c) {
      if (weight[c] > 0.0 && U_nz[c] > kManyRecords) {
        dense_index[c] = static_cast<int>(dense_cols.size());
        dense_cols.push_back(c);
      }
    }
    d = static_cast<int>(dense_cols.size());
    if (d > kMaxManyRecordColumns) return false;
    const auto sparse = [&](int c) { return weight[c] > 0.0 && dense_index[c] < 0; };

    // Groups of the columns with few records that share records.
    ivector parent(r);
    for (int c = 0; c < r; ++c) parent[c] = c;
    ivector owner(n, -1);
    for (int c = 0; c < r; ++c) {
      if (!sparse(c)) continue;
      for (int e = 0; e < U_nz[c]; ++e) {
        const int rec = U_row[c][e];
        if (owner[rec] < 0) {
          owner[rec] = c;
        } else {
          const int a = column_root(parent, owner[rec]);
          const int b = column_root(parent, c);
          if (a != b) parent[std::max(a, b)] = std::min(a, b);
        }
      }
    }
    group.assign(r, -1);
    place.assign(r, -1);
    ivector number(r, -1);
    for (int c = 0; c < r; ++c) {
      if (!sparse(c)) continue;
      const int root = column_root(parent, c);
      if (number[root] < 0) {
        number[root] = static_cast<int>(members.size());
        members.emplace_back();
      }
      group[c] = number[root];
      place[c] = static_cast<int>(members[group[c]].size());
      members[group[c]].push_back(c);
      if (static_cast<int>(members[group[c]].size()) > kMaxGroupColumns) return false;
    }

    // The columns with many records in full, and C_SD = U_S' U_D row by row.
    matrix dense_full(d, dvector(n, 0.0));
    for (int k = 0; k < d; ++k) {
      const int c = dense_cols[k];
      for (int e = 0; e < U_nz[c]; ++e) dense_full[k][U_row[c][e]] = U_val[c][e];
    }
    matrix csd(r, dvector(d, 0.0));
    for (int c = 0; c < r; ++c) {
      if (!sparse(c)) continue;
      for (int k = 0; k < d; ++k) {
        double sum = 0.0;
        for (int e = 0; e < U_nz[c]; ++e) sum += U_val[c][e] * dense_full[k][U_row[c][e]];
        csd[c][k] = sum;
      }
    }

    // Each group's block diag(1 / w) + U_g'U_g, inverted; L of its columns.
    block_inverse.resize(members.size());
    L.assign(r, dvector(d, 0.0));
    dvector scatter(n, 0.0);
    for (std::size_t g = 0; g < members.size(); ++g) {
      const ivector& cols = members[g];
      const std::size_t m = cols.size();
      matrix block(m, dvector(m, 0.0));
      for (std::size_t a = 0; a < m; ++a) {
        const int ca = cols[a];
        for (int e = 0; e < U_nz[ca]; ++e) scatter[U_row[ca][e]] = U_val[ca][e];
        for (std::size_t b = a; b < m; ++b) {
          const int cb = cols[b];
          double sum = a == b ? 1.0 / weight[ca] : 0.0;
          for (int e = 0; e < U_nz[cb]; ++e) sum += scatter[U_row[cb][e]] * U_val[cb][e];
          block[a][b] = sum;
          block[b][a] = sum;
        }
        for (int e = 0; e < U_nz[ca]; ++e) scatter[U_row[ca][e]] = 0.0;
      }
      mat_function::inverse_svdcmp(block, kSvdTolerance);
      for (std::size_t a = 0; a < m; ++a) {
        for (int k = 0; k < d; ++k) {
          double sum = 0.0;
          for (std::size_t b = 0; b < m; ++b) sum += block[a][b] * csd[cols[b]][k];
          L[cols[a]][k] = -sum;
        }
      }
      block_inverse[g] = std::move(block);
    }
    for (int k = 0; k < d; ++k) L[dense_cols[k]][k] = 1.0;

    // Z = C_DD - C_DS C_SS^-1 C_SD = diag(1 / w) + U_D'U_D + C_DS L_S.
    Zi.assign(d, dvector(d, 0.0));
    for (int a = 0; a < d; ++a) {
      for (int b = a; b < d; ++b) {
        double sum = (a == b ? 1.0 / weight[dense_cols[a]] : 0.0) + dot(dense_full[a], dense_full[b]);
        for (int c = 0; c < r; ++c)
          if (sparse(c)) sum += csd[c][a] * L[c][b];
        Zi[a][b] = sum;
        Zi[b][a] = sum;
      }
    }
    if (d > 0) mat_function::inverse_svdcmp(Zi, kSvdTolerance);
    return true;
  }

  // out = C^-1 v for v with one value per random column.
  void apply(const dvector& v, dvector& out) const {
    dvector w(d, 0.0);
    for (int c = 0; c < r; ++c) {
      if (v[c] == 0.0) continue;
      for (int k = 0; k < d; ++k) w[k] += L[c][k] * v[c];
    }
    dvector t(d, 0.0);
    for (int a = 0; a < d; ++a)
      for (int b = 0; b < d; ++b) t[a] += Zi[a][b] * w[b];
    out.assign(r, 0.0);
    for (int c = 0; c < r; ++c) {
      double sum = 0.0;
      if (group[c] >= 0) {
        const ivector& cols = members[group[c]];
        const dvector& row = block_inverse[group[c]][place[c]];
        for (std::size_t j = 0; j < cols.size(); ++j) sum += row[j] * v[cols[j]];
      }
      for (int k = 0; k < d; ++k) sum += L[c][k] * t[k];
      out[c] = sum;
    }
  }
};

// U'v for a vector v over the records.
void U_transpose_times(const matrix& U_val, const std::vector<ivector>& U_row, const ivector& U_nz,
                       const dvector& v, dvector& out) {
  const std::size_t r = U_nz.size();
  out.assign(r, 0.0);
  for (std::size_t c = 0; c < r; ++c) {
    double sum = 0.0;
    for (int e = 0; e < U_nz[c]; ++e) sum += U_val[c][e] * v[U_row[c][e]];
    out[c] = sum;
  }
}

// v -= U c for a vector c over the random columns.
void subtract_U_times(const matrix& U_val, const std::vector<ivector>& U_row, const ivector& U_nz,
                      const dvector& c_values, dvector& v) {
  for (std::size_t c = 0; c < U_nz.size(); ++c) {
    if (c_values[c] == 0.0) continue;
    for (int e = 0; e < U_nz[c]; ++e) v[U_row[c][e]] -= U_val[c][e] * c_values[c];
  }
}

}  // namespace

bool mixed_model::calcu_ViX_low_rank(const dvector& alpha) {
  const int K = _k;
  if (!(alpha[K] > 0.0))
    throw Error("The residual variance is not positive! mixed_model::calcu_Vi");
  // V = alpha_K (I + U diag(w) U') with w = alpha_k / alpha_K, so V^-1 X = (X - U C^-1 U'X) / alpha_K.
  dvector weight;
  for (int k = 0; k < K; ++k) {
    if (alpha[k] < 0.0) return false;  // not a covariance matrix of this shape
    weight.insert(weight.end(), _size[k], alpha[k] / alpha[K]);
  }
  woodbury_inverse C;
  if (!C.build(_n, weight, _U_val, _U_row, _U_nz)) return false;
  const int p = _nX;
  _ViX.assign(_n, dvector(p, 0.0));
  dvector ux, cx, column;
  for (int b = 0; b < p; ++b) {
    U_transpose_times(_U_val, _U_row, _U_nz, _X[b], ux);
    C.apply(ux, cx);
    column = _X[b];
    subtract_U_times(_U_val, _U_row, _U_nz, cx, column);
    for (int i = 0; i < _n; ++i) _ViX[i][b] = column[i] / alpha[K];
  }
  calcu_XViX();
  return true;
}

bool mixed_model::minque1_low_rank() {
  const int n = _n;
  const int K = _k;
  int r = 0;
  for (int k = 0; k < K; ++k) r += _size[k];
  ivector component(r);
  for (int k = 0, c = 0; k < K; ++k)
    for (int j = 0; j < _size[k]; ++j) component[c++] = k;

  woodbury_inverse C;
  if (!C.build(n, dvector(r, 1.0), _U_val, _U_row, _U_nz)) return false;
  const ivector& dense_cols = C.dense_cols;

  const auto U_times = [&](const dvector& v, dvector& out) {
    U_transpose_times(_U_val, _U_row, _U_nz, v, out);
  };
  const auto minus_U = [&](const dvector& c_values, dvector& v) {
    subtract_U_times(_U_val, _U_row, _U_nz, c_values, v);
  };

  // B = C^-1 U'X (r x p), V^-1 X = X - U B, W = (X'V^-1 X)^+.
  const int p = _nX;
  matrix B(p);
  _ViX.assign(n, dvector(p, 0.0));
  dvector ux, column;
  for (int b = 0; b < p; ++b) {
    U_times(_X[b], ux);
    C.apply(ux, B[b]);
    column = _X[b];
    minus_U(B[b], column);
    for (int i = 0; i < n; ++i) _ViX[i][b] = column[i];
  }
  calcu_XViX();
  const matrix& W = _XViX;

  // Q y = V^-1 y - V^-1 X W X' V^-1 y.
  dvector uy, cy, qy = _y;
  U_times(_y, uy);
  C.apply(uy, cy);
  minus_U(cy, qy);
  dvector xviy(p, 0.0), wx(p, 0.0);
  for (int b = 0; b < p; ++b)
    for (int i = 0; i < n; ++i) xviy[b] += _ViX[i][b] * _y[i];
  for (int a = 0; a < p; ++a)
    for (int b = 0; b < p; ++b) wx[a] += W[a][b] * xviy[b];
  for (int i = 0; i < n; ++i)
    for (int b = 0; b < p; ++b) qy[i] -= _ViX[i][b] * wx[b];

  size_minque_system();
  dvector uqy;
  U_times(qy, uqy);
  for (int k = 0, c = 0; k < K; ++k) {
    _Uy[k].assign(_size[k], 0.0);
    for (int j = 0; j < _size[k]; ++j, ++c) {
      _Uy[k][j] = uqy[c];
      _r[k] += uqy[c] * uqy[c];
    }
  }
  _Uy[K] = qy;
  _r[K] = dot(qy, qy);

  // T = Delta + P Sigma P', P = [L, B'] by random column, Sigma = diag(-Z^-1, -W).
  const int m = C.d + p;
  matrix P(r, dvector(m, 0.0));
  for (int c = 0; c < r; ++c) {
    for (int k = 0; k < C.d; ++k) P[c][k] = C.L[c][k];
    for (int b = 0; b < p; ++b) P[c][C.d + b] = B[b][c];
  }
  matrix Sigma(m, dvector(m, 0.0));
  for (int a = 0; a < C.d; ++a)
    for (int b = 0; b < C.d; ++b) Sigma[a][b] = -C.Zi[a][b];
  for (int a = 0; a < p; ++a)
    for (int b = 0; b < p; ++b) Sigma[C.d + a][C.d + b] = -W[a][b];
  matrix PS(r, dvector(m, 0.0));
  for (int c = 0; c < r; ++c)
    for (int a = 0; a < m; ++a)
      for (int b = 0; b < m; ++b) PS[c][b] += P[c][a] * Sigma[a][b];

  // ||T_fl||^2 = sum of Delta_ij^2 + 2 Delta_ij (P Sigma P')_ij over the sparse part, plus
  // tr(Sigma G_l Sigma G_f) with G_f the sum of P_i' P_i over the columns of f.
  dvector trace_T(K, 0.0);
  const auto add_entry = [&](int i, int j, double delta) {
    const double low_rank = dot(PS[i], P[j]);
    _S[component[i]][component[j]] += delta * delta + 2.0 * delta * low_rank;
    if (i == j) trace_T[component[i]] += delta + low_rank;
  };
  for (std::size_t g = 0; g < C.members.size(); ++g) {
    const ivector& cols = C.members[g];
    for (std::size_t a = 0; a < cols.size(); ++a)
      for (std::size_t b = 0; b < cols.size(); ++b)
        add_entry(cols[a], cols[b], (a == b ? 1.0 : 0.0) - C.block_inverse[g][a][b]);
  }
  for (int c : dense_cols) add_entry(c, c, 1.0);
  std::vector<matrix> G(K, matrix(m, dvector(m, 0.0)));
  for (int c = 0; c < r; ++c) {
    matrix& Gf = G[component[c]];
    for (int a = 0; a < m; ++a)
      for (int b = 0; b < m; ++b) Gf[a][b] += P[c][a] * P[c][b];
  }
  std::vector<matrix> SGS(K, matrix(m, dvector(m, 0.0)));  // Sigma G_l Sigma
  for (int l = 0; l < K; ++l) {
    matrix SG(m, dvector(m, 0.0));
    for (int a = 0; a < m; ++a)
      for (int b = 0; b < m; ++b)
        for (int c = 0; c < m; ++c) SG[a][b] += Sigma[a][c] * G[l][c][b];
    for (int a = 0; a < m; ++a)
      for (int b = 0; b < m; ++b)
        for (int c = 0; c < m; ++c) SGS[l][a][b] += SG[a][c] * Sigma[c][b];
  }
  for (int f = 0; f < K; ++f) {
    for (int l = 0; l < K; ++l) {
      double sum = 0.0;
      for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b) sum += SGS[l][a][b] * G[f][b][a];
      _S[f][l] += sum;
    }
  }

  // tr(Q V_f Q) = tr(T_ff) - sum_l ||T_fl||^2, and tr(Q Q) = tr(Q) - sum_f tr(Q V_f Q) with
  // tr(Q) = tr(V^-1) - tr(W X'V^-2 X) and tr(V^-1) = n - r + tr(C^-1).
  double trace_Ci = 0.0;
  for (std::size_t g = 0; g < C.members.size(); ++g)
    for (std::size_t a = 0; a < C.members[g].size(); ++a) trace_Ci += C.block_inverse[g][a][a];
  for (int c = 0; c < r; ++c)
    for (int a = 0; a < C.d; ++a)
      for (int b = 0; b < C.d; ++b) trace_Ci += C.L[c][a] * C.Zi[a][b] * C.L[c][b];
  double trace_Q = n - r + trace_Ci;
  for (int a = 0; a < p; ++a) {
    for (int b = 0; b < p; ++b) {
      double vix_vix = 0.0;
      for (int i = 0; i < n; ++i) vix_vix += _ViX[i][b] * _ViX[i][a];
      trace_Q -= W[a][b] * vix_vix;
    }
  }
  double trace_QQ = trace_Q;
  for (int f = 0; f < K; ++f) {
    double t = trace_T[f];
    for (int l = 0; l < K; ++l) t -= _S[f][l];
    _S[f][K] = t;
    _S[K][f] = t;
    trace_QQ -= t;
  }
  _S[K][K] = trace_QQ;
  return true;
}
