// MINQUE(1) of a mixed model whose random columns are sparse (indicator factors), without n x n
// matrices. Records that no random column links have no covariance, so the inverse of the prior
// covariance matrix is block diagonal over the groups of linked records and is kept block by
// block; the projection Q, dense because of the population mean, is formed one entry or one
// column at a time from those blocks. Every quantity is summed in the order of the dense solve
// in mixed_model.cpp, so the estimates are the same to the last bit. The columns of Q are formed
// on all threads; their sums are then taken on one thread in the order of the dense solve, so the
// bits do not depend on the thread count either.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>

#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/parallel.h"
#include "numerics/tolerance.h"

namespace minque_kernels {

// Row c of the rank-one updates f_u z_u z_u' (u = 0 .. count - 1, in order) subtracted from
// `row`: row[r] -= f_u (z_u[c] z_u[r]), nothing for an update whose z_u[c] is 0. Wider vector
// units change nothing in the bits: every entry sees the same multiplications and subtractions.
__attribute__((target_clones("avx2", "default"))) void SubtractUpdates(const double* f,
                                                                       const dvector* z,
                                                                       int count, int c,
                                                                       double* row) {
  for (int u = 0; u < count; ++u) {
    const double zc = z[u][c];
    if (zc == 0.0) continue;
    const double fu = f[u];
    const double* zu = z[u].data();
    const std::size_t b = z[u].size();
    for (std::size_t r = 0; r < b; ++r) row[r] -= fu * (zc * zu[r]);
  }
}

}  // namespace minque_kernels

namespace {

// Columns of Q formed together by the threads before their sums are taken in order; the buffer
// holds this many columns of n entries.
constexpr int kColumnsPerPass = 64;

// The columns Q u of one random component are kept for its trace terms when they hold at most
// this many values (32 MB); a component with more columns (a level per record) has sparse
// columns whose entries are cheap to form again.
constexpr std::size_t kKeptQuValues = std::size_t{1} << 22;

// Rank-one updates of the inverse held back and applied to a block in one pass; a random
// column with more records than kRowsBroughtUpToDate is taken after the block is brought up
// to date. Products of fewer than kParallelEntries entries stay on the calling thread.
constexpr int kPendingUpdates = 32;
constexpr int kRowsBroughtUpToDate = 16;
constexpr std::size_t kParallelEntries = std::size_t{1} << 18;

// Root of record i in a union-find forest, with path halving.
int group_root(ivector& parent, int i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// The union-find forest of the records that the random columns link: records of one group
// share a root, the smallest record of the group.
ivector linked_records(int n, const std::vector<ivector>& U_row, const ivector& U_nz) {
  ivector parent(n);
  for (int i = 0; i < n; ++i) parent[i] = i;
  for (std::size_t col = 0; col < U_row.size(); ++col) {
    for (int e = 1; e < U_nz[col]; ++e) {
      const int a = group_root(parent, U_row[col][0]);
      const int b = group_root(parent, U_row[col][e]);
      if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
  }
  return parent;
}

// Records in the largest group of records that the random columns link.
int largest_linked_group(int n, const std::vector<ivector>& U_row, const ivector& U_nz) {
  ivector parent = linked_records(n, U_row, U_nz);
  ivector records(n, 0);
  int largest = 0;
  for (int i = 0; i < n; ++i) largest = std::max(largest, ++records[group_root(parent, i)]);
  return largest;
}

// The inverse of V_alpha = alpha_0 U_0 U_0' + ... + alpha_K I, kept as one dense block per group
// of linked records; entries between groups are exactly 0. Built by the same Sherman-Morrison
// updates as the dense inverse, restricted to the group each random column lies in.
class block_inverse {
 public:
  block_inverse(int n, const dvector& alpha, const ivector& size, const matrix& U_val,
                const std::vector<ivector>& U_row, const ivector& U_nz)
      : _group(n), _place(n) {
    const int K = static_cast<int>(size.size()) - 1;
    // A zero residual weight leaves V_alpha singular whenever the random columns do not span
    // the observations; its inverse does not exist.
    if (!(alpha[K] > 0.0))
      throw Error("The residual variance is not positive! mixed_model::calcu_Vi");
    ivector parent = linked_records(n, U_row, U_nz);
    // Groups numbered by their first record; records of a group in ascending order.
    ivector number(n, -1);
    for (int i = 0; i < n; ++i) {
      const int root = group_root(parent, i);
      if (number[root] < 0) {
        number[root] = static_cast<int>(_members.size());
        _members.emplace_back();
      }
      _group[i] = number[root];
      _place[i] = static_cast<int>(_members[_group[i]].size());
      _members[_group[i]].push_back(i);
    }
    _offset.resize(_members.size());
    std::size_t total = 0;
    for (std::size_t g = 0; g < _members.size(); ++g) {
      _offset[g] = total;
      total += _members[g].size() * _members[g].size();
    }
    _values.assign(total, 0.0);
    const double diag = 1.0 / alpha[K];
    for (std::size_t g = 0; g < _members.size(); ++g) {
      const std::size_t b = _members[g].size();
      for (std::size_t i = 0; i < b; ++i) _values[_offset[g] + i * b + i] = diag;
    }
    update(alpha, size, U_val, U_row, U_nz);
  }

  // Entry (i, j) of the inverse.
  double at(int i, int j) const {
    if (_group[i] != _group[j]) return 0.0;
    return row(i)[_place[j]];
  }
  // The entries of row i within its group, in the order of the group's records.
  const double* row(int i) const {
    const std::size_t b = _members[_group[i]].size();
    return &_values[_offset[_group[i]] + static_cast<std::size_t>(_place[i]) * b];
  }
  const ivector& group_of(int i) const { return _members[_group[i]]; }
  int place(int i) const { return _place[i]; }

 private:
  // One rank-one update per random column u of component k with weight alpha_k:
  // z = Vi u, f = alpha_k / (1 + alpha_k u'z), Vi <- Vi - f z z' on u's group.
  // The updates of a group are held back and applied kPendingUpdates at a time, one pass over
  // the block for all of them, on all threads; z needs only the rows of Vi where u is not 0,
  // and those rows are brought up to date on their own. Every entry still receives the same
  // subtractions in the same order as when each update is applied at once, so the bits are
  // those of the dense inverse.
  void update(const dvector& alpha, const ivector& size, const matrix& U_val,
              const std::vector<ivector>& U_row, const ivector& U_nz) {
    const int K = static_cast<int>(size.size()) - 1;
    _pending.assign(_members.size(), {});
    dvector row;
    int col = 0;
    for (int k = 0; k < K; ++k) {
      const double a = alpha[k];
      for (int j = 0; j < size[k]; ++j, ++col) {
        if (a == 0.0 || U_nz[col] == 0) continue;
        const dvector& val = U_val[col];
        const ivector& rows = U_row[col];
        const int nz = U_nz[col];
        const int g = _group[rows[0]];
        const std::size_t b = _members[g].size();
        pending_updates& pending = _pending[g];
        // A column with many records reads many rows: cheaper from a block brought up to date.
        if (nz > kRowsBroughtUpToDate) flush(g);
        // z goes into the next free slot of the group's held-back updates (kept for reuse).
        if (static_cast<int>(pending.z.size()) == pending.count) pending.z.emplace_back();
        if (static_cast<int>(pending.f.size()) == pending.count) pending.f.push_back(0.0);
        dvector& z = pending.z[pending.count];
        z.assign(b, 0.0);
        if (pending.count == 0) {
          column_times_block(g, val, rows, nz, z);
        } else {
          for (int e = 0; e < nz; ++e) {
            current_row(g, _place[rows[e]], row);
            for (std::size_t i = 0; i < b; ++i) z[i] += row[i] * val[e];
          }
        }
        double s = 0.0;
        for (int e = 0; e < nz; ++e) s += val[e] * z[_place[rows[e]]];
        pending.f[pending.count] = a / (1.0 + a * s);
        ++pending.count;
        if (pending.count == kPendingUpdates) flush(g);
      }
    }
    for (std::size_t g = 0; g < _members.size(); ++g) flush(static_cast<int>(g));
    _pending.clear();
  }

  // z = Vi u for a column u of group g from the stored block (no update held back), on all
  // threads over the entries of z when the product is large; each entry sums in record order.
  void column_times_block(int g, const dvector& val, const ivector& rows, int nz, dvector& z) const {
    const std::size_t b = _members[g].size();
    const double* block = &_values[_offset[g]];
    const auto entries = [&](int first, int last) {
      for (int e = 0; e < nz; ++e) {
        const double* vi_r = block + static_cast<std::size_t>(_place[rows[e]]) * b;
        for (int i = first; i < last; ++i) z[i] += vi_r[i] * val[e];
      }
    };
    if (static_cast<std::size_t>(nz) * b < kParallelEntries)
      entries(0, static_cast<int>(b));
    else
      parallel_for(static_cast<int>(b), ThreadCount(), entries);
  }

  // Row `place` of group g's block with the updates held back applied, in their order.
  void current_row(int g, int place, dvector& row) const {
    const std::size_t b = _members[g].size();
    const double* stored = &_values[_offset[g] + static_cast<std::size_t>(place) * b];
    row.assign(stored, stored + b);
    const pending_updates& pending = _pending[g];
    minque_kernels::SubtractUpdates(pending.f.data(), pending.z.data(), pending.count, place,
                                    row.data());
  }

  // Applies the updates held back for group g to its whole block, rows on all threads.
  void flush(int g) {
    pending_updates& pending = _pending[g];
    if (pending.count == 0) return;
    const std::size_t b = _members[g].size();
    double* block = &_values[_offset[g]];
    const auto rows = [&](int first, int last) {
      for (int c = first; c < last; ++c)
        minque_kernels::SubtractUpdates(pending.f.data(), pending.z.data(), pending.count, c,
                                        block + static_cast<std::size_t>(c) * b);
    };
    if (b * b * pending.count < kParallelEntries)
      rows(0, static_cast<int>(b));
    else
      parallel_for(static_cast<int>(b), ThreadCount(), rows);
    pending.count = 0;
  }

  // Updates of one group not yet applied to its block, in their order: the first `count`
  // entries of f and z (later entries are storage kept for reuse).
  struct pending_updates {
    int count = 0;
    dvector f;
    std::vector<dvector> z;
  };

  ivector _group;                    // group of every record
  ivector _place;                    // place of every record within its group
  std::vector<ivector> _members;     // records of every group, ascending
  std::vector<std::size_t> _offset;  // start of every group's block in _values
  dvector _values;                   // the blocks, each square and stored row by row
  std::vector<pending_updates> _pending;  // per group, while the updates are made
};

// The projection Q = Vi - Vi X (X' Vi X)^+ X' Vi of the MINQUE equations, entry by entry, as the
// dense solve forms its lower triangle (row index at least the column index) and mirrors it.
class mixed_model_projection {
 public:
  mixed_model_projection(const block_inverse& inverse, int n, int p, const dvector& a, double t,
                         const matrix& ViX, const dvector& W)
      : _inverse(inverse), _n(n), _p(p), _a(a), _t(t), _ViX(ViX), _W(W) {}

  // Q[i][j].
  double entry(int i, int j) const {
    const int lo = std::min(i, j);
    const int hi = std::max(i, j);
    return _inverse.at(hi, lo) - correction(lo, hi);
  }

  // Column c of Q (equal to its row c) into out, which has n entries.
  void column(int c, double* out) const {
    for (int r = 0; r < _n; ++r) out[r] = 0.0 - correction(std::min(r, c), std::max(r, c));
    const ivector& group = _inverse.group_of(c);
    const double* vi_c = _inverse.row(c);
    for (std::size_t g = 0; g < group.size(); ++g) {
      const int r = group[g];
      const int lo = std::min(r, c);
      const int hi = std::max(r, c);
      // Vi is exactly symmetric (every update subtracts the same product on both sides).
      out[r] = vi_c[g] - correction(lo, hi);
    }
  }

 private:
  // The fixed-effect part of Q[hi][lo]: a_lo a_hi / t with the mean alone, otherwise
  // row lo of Vi X (X' Vi X)^+ times row hi of Vi X.
  double correction(int lo, int hi) const {
    if (_p <= 1) return _a[lo] * _a[hi] / _t;
    double sum = 0.0;
    const double* w = &_W[static_cast<std::size_t>(lo) * _p];
    const dvector& vix = _ViX[hi];
    for (int b = 0; b < _p; ++b) sum += w[b] * vix[b];
    return sum;
  }

  const block_inverse& _inverse;
  int _n;
  int _p;
  const dvector& _a;
  double _t;
  const matrix& _ViX;
  const dvector& _W;
};

// Forms items 0 .. count - 1 of `width` values each, kColumnsPerPass at a time on all threads
// (form(item, values) fills the values of one item), and hands each pass's items in order to
// take(item, values) on this thread: sums taken there keep their order whatever the thread count.
void in_order_passes(int count, int width, const std::function<void(int, double*)>& form,
                     const std::function<void(int, const double*)>& take) {
  if (count <= 0) return;
  const int per_pass = std::min(count, kColumnsPerPass);
  dvector buffer(static_cast<std::size_t>(per_pass) * width);
  for (int start = 0; start < count; start += per_pass) {
    const int stop = std::min(count, start + per_pass);
    parallel_for(stop - start, ThreadCount(), [&](int first, int last) {
      for (int item = first; item < last; ++item)
        form(start + item, &buffer[static_cast<std::size_t>(item) * width]);
    });
    for (int item = start; item < stop; ++item)
      take(item, &buffer[static_cast<std::size_t>(item - start) * width]);
  }
}

// The random design and the observations the MINQUE equations are formed from.
struct minque_design {
  int n;
  int K;
  const ivector& size;
  const matrix& U_val;
  const std::vector<ivector>& U_row;
  const ivector& U_nz;
  const dvector& y;
};

// The MINQUE equations from Q: row f of Uy = (Q U_f)' y, r_f = y'Q V_f Q y and
// S[f][l] = tr(Q V_f Q V_l), summed as the dense solve sums them.
void form_minque_system(const minque_design& d, const mixed_model_projection& Q, matrix& Uy,
                        dvector& r, matrix& S) {
  const int n = d.n;
  const int K = d.K;
  ivector first(K + 1, 0);  // first random column of every component
  for (int k = 1; k <= K; ++k) first[k] = first[k - 1] + d.size[k - 1];

  // Entry `row` of Q u for the random column u.
  const auto qu_entry = [&](int col, int row) {
    double sum = 0.0;
    for (int e = 0; e < d.U_nz[col]; ++e) sum += Q.entry(d.U_row[col][e], row) * d.U_val[col][e];
    return sum;
  };
  // (Q u)' y, or (Q e_c)' y for column c of Q, from the n entries of the column.
  const auto y_product = [&](const double* m) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += m[i] * d.y[i];
    return sum;
  };

  dvector kept_qu;  // the columns Q u of component f, when they fit in kKeptQuValues
  for (int f = 0; f < K; ++f) {
    // Columns m = Q u of component f: (Q u)' y, and the sum of squares of all of Q U_f, which
    // is tr(Q V_f Q).
    dvector& uy = Uy[f];
    uy.resize(d.size[f]);
    const bool keep = static_cast<std::size_t>(d.size[f]) * n <= kKeptQuValues;
    kept_qu.assign(keep ? static_cast<std::size_t>(d.size[f]) * n : 0, 0.0);
    double ss = 0.0;
    double trace_residual = 0.0;
    in_order_passes(
        d.size[f], n,
        [&](int j, double* m) {
          for (int i = 0; i < n; ++i) m[i] = qu_entry(first[f] + j, i);
          uy[j] = y_product(m);
        },
        [&](int j, const double* m) {
          ss += uy[j] * uy[j];
          for (int i = 0; i < n; ++i) trace_residual += m[i] * m[i];
          if (keep) std::copy(m, m + n, &kept_qu[static_cast<std::size_t>(j) * n]);
        });
    r[f] = ss;
    S[f][K] = trace_residual;
    S[K][f] = trace_residual;
    // tr(Q V_f Q V_l): the squares of u'(Q u_f) over the columns u of component l (outer) and
    // the columns u_f of component f (inner), the entries of Q u_f formed where u is not 0.
    for (int l = f; l < K; ++l) {
      double s = 0.0;
      in_order_passes(
          d.size[l], d.size[f],
          [&](int j, double* dots) {
            const int col_l = first[l] + j;
            for (int jf = 0; jf < d.size[f]; ++jf) {
              // The entries of Q u_f, kept from the pass above or formed again: the same values.
              const double* qu = keep ? &kept_qu[static_cast<std::size_t>(jf) * n] : nullptr;
              double dot = 0.0;
              for (int e = 0; e < d.U_nz[col_l]; ++e) {
                const int row = d.U_row[col_l][e];
                dot += d.U_val[col_l][e] * (qu ? qu[row] : qu_entry(first[f] + jf, row));
              }
              dots[jf] = dot;
            }
          },
          [&](int, const double* dots) {
            for (int jf = 0; jf < d.size[f]; ++jf) s += Sqr(dots[jf]);
          });
      S[f][l] = s;
      S[l][f] = s;
    }
  }

  // The residual component, U_K = I: Q y and tr(Q Q), column by column of Q.
  dvector& uy = Uy[K];
  uy.resize(n);
  double ss = 0.0;
  double trace = 0.0;
  in_order_passes(
      n, n,
      [&](int c, double* q) {
        Q.column(c, q);
        uy[c] = y_product(q);
      },
      [&](int c, const double* q) {
        ss += uy[c] * uy[c];
        for (int row = 0; row < n; ++row) trace += q[row] * q[row];
      });
  r[K] = ss;
  S[K][K] = trace;
}

// Vi X from the inverse kept in blocks, one row per record: every row of Vi meets X only within
// the record's group (the other entries of Vi are exactly 0 and add nothing to the sums).
void blocks_times_design(const block_inverse& inverse, const matrix& X, int n, matrix& ViX) {
  const int p = static_cast<int>(X.size());
  ViX.resize(n);
  for (int i = 0; i < n; ++i) {
    dvector& vix_i = ViX[i];
    vix_i.assign(p, 0.0);
    const ivector& group = inverse.group_of(i);
    const double* vi_i = inverse.row(i);
    for (std::size_t g = 0; g < group.size(); ++g) {
      for (int c = 0; c < p; ++c) vix_i[c] += vi_i[g] * X[c][group[g]];
    }
  }
}

}  // namespace

void mixed_model::calcu_ViX_blocks(const dvector& alpha) {
  assert(static_cast<int>(alpha.size()) == _k + 1);
  if (_low_rank_above >= 0 && largest_linked_group(_n, _U_row, _U_nz) > _low_rank_above &&
      calcu_ViX_low_rank(alpha))
    return;
  const block_inverse inverse(_n, alpha, _size, _U_val, _U_row, _U_nz);
  blocks_times_design(inverse, _X, _n, _ViX);
  calcu_XViX();
}

void mixed_model::minque1_blocks() {
  if (_n == 0) throw Error("No observations imported! mixed_model::var_est");
  _converged = true;
  _iterations = 1;
  _prior.assign(_k + 1, 1.0);
  if (_low_rank_above >= 0 && largest_linked_group(_n, _U_row, _U_nz) > _low_rank_above &&
      minque1_low_rank()) {
    solve_minque_system();
    var_floor();
    return;
  }
  const block_inverse inverse(_n, _prior, _size, _U_val, _U_row, _U_nz);

  // The fixed-effect part of Q: row sums a and their total t of Vi with the mean alone,
  // otherwise Vi X, (X' Vi X)^+ and W = Vi X (X' Vi X)^+.
  const int p = _nX;
  dvector a, W;
  double t = 0.0;
  if (p <= 1) {
    a.assign(_n, 0.0);
    for (int i = 0; i < _n; ++i) {
      const double* vi_i = inverse.row(i);
      for (std::size_t g = 0; g < inverse.group_of(i).size(); ++g) a[i] += vi_i[g];
      t += a[i];
    }
    _ViX.clear();
  } else {
    blocks_times_design(inverse, _X, _n, _ViX);
    calcu_XViX();
    W.assign(static_cast<std::size_t>(_n) * p, 0.0);
    for (int i = 0; i < _n; ++i) {
      for (int c = 0; c < p; ++c) {
        double sum = 0.0;
        for (int b = 0; b < p; ++b) sum += _ViX[i][b] * _XViX[b][c];
        W[static_cast<std::size_t>(i) * p + c] = sum;
      }
    }
  }
  const mixed_model_projection Q(inverse, _n, p, a, t, _ViX, W);
  size_minque_system();
  form_minque_system({_n, _k, _size, _U_val, _U_row, _U_nz, _y}, Q, _Uy, _r, _S);
  solve_minque_system();
  var_floor();
}
