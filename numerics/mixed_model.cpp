// The mixed linear model of one trait: loading of observations and design, and the variance
// components by MINQUE (minimum norm quadratic unbiased estimation) and its iterative variants.
#include "numerics/mixed_model.h"

#include <cassert>
#include <cmath>

#include "numerics/error.h"
#include "numerics/svd.h"
#include "numerics/tolerance.h"

namespace {

// Tolerance given to inverse_svdcmp for both X' Vi X and the MINQUE system matrix.
constexpr double kSvdTolerance = 1e-8;
// Largest relative change of a component still counted as converged: a prior of 2.0 and an
// estimate of 2.015 differ by 0.0075, which passes.
constexpr double kConvergence = 0.01;

// A = diag * I of order n, reusing the storage A already has.
void set_identity(matrix& A, int n, double diag) {
  A.resize(n);
  for (int col = 0; col < n; ++col) {
    A[col].assign(n, 0.0);
    A[col][col] = diag;
  }
}

// Copies the upper triangle (row <= column) of a square matrix into its lower triangle.
void mirror_upper(matrix& A) {
  const int n = static_cast<int>(A.size());
  for (int col = 0; col < n; ++col) {
    for (int row = 0; row < col; ++row) A[row][col] = A[col][row];
  }
}

// Relative change of a prior weight; a weight of 0 changes only if the estimate leaves 0.
double relative_change(double estimate, double prior) {
  // An infinite change is never below kConvergence, so that component keeps the iteration going.
  if (prior == 0.0) return estimate == 0.0 ? 0.0 : INFINITY;
  return std::fabs((estimate - prior) / prior);
}

}  // namespace

// _var_opt 1 makes var_est run MINQUE1 unless set_method_option changes it.
mixed_model::mixed_model()
    : _seed(FIXED_SEED),
      _n(0),
      _nX(0),
      _nU(0),
      _k(0),
      _parent_num(0),
      _var_opt(1),
      _fixed_opt(1),
      _pred_opt(1),
      _converged(false),
      _iterations(0),
      _dense(false),
      _low_rank_above(kLowRankRecords),
      _unit(1.0),
      _unit_depth(0),
      _origin(0.0),
      _origin_col(-1) {}

mixed_model::~mixed_model() = default;

void mixed_model::import_data(const matrix&) {}
void mixed_model::set_levels(int, int) {}
void mixed_model::set_parent_num(int) {}
void mixed_model::push_back_HomoEffects(const std::vector<std::vector<ivector>>&, int, int) {}
void mixed_model::var_cmp(matrix&) {}
void mixed_model::FixedEffect(dvector&, dvector&, dvector&, int, int) {}
void mixed_model::RandEffect(dvector&, dvector&, dvector&, int, int) {}
void mixed_model::EffGrpSN(ivector&, int, int) {}
void mixed_model::constrain_equations(matrix&) const {}

// _size restarts as {_n}: its last entry is always the residual component, of size n, and random
// blocks are inserted before it.
void mixed_model::import(const dvector& Y) {
  if (Y.empty()) throw Error("\"Y\" is a empty vector! mixed_model::import");
  _y = Y;
  _n = static_cast<int>(Y.size());
  _size.assign(1, _n);
  _unit = WorkingUnit(Y);
}

// The length check against _n means import must come first.
void mixed_model::push_back_X(const dvector& X_col) {
  if (static_cast<int>(X_col.size()) != _n)
    throw Error("The size of \"X_col\" and \"_n\" mismatch! mixed_model::push_back_X");
  _X.push_back(X_col);
  _nX = static_cast<int>(_X.size());
}

void mixed_model::push_back_X(const matrix& X) {
  if (X.empty()) throw Error("\"X\" is empty! mixed_model::push_back_X");
  for (const dvector& col : X) {
    if (static_cast<int>(col.size()) != _n)
      throw Error("The size of \"X\" and \"_n\" mismatch! mixed_model::push_back_X");
  }
  _X.insert(_X.end(), X.begin(), X.end());
  _nX = static_cast<int>(_X.size());
}

void mixed_model::push_back_U(const matrix& Ui) {
  if (Ui.empty()) throw Error("Empty Ui! mixed_model::push_back_U");
  for (const dvector& col : Ui) {
    if (static_cast<int>(col.size()) != _n)
      throw Error("The row number of \"Ui\" and \"_n\" mismatch! mixed_model::push_back_U");
  }
  // An empty _size means import has not run, so there is no residual entry to insert before.
  if (_size.empty())
    throw Error("The row number of \"Ui\" and \"_n\" mismatch! mixed_model::push_back_U");
  _U.insert(_U.end(), Ui.begin(), Ui.end());
  // Inserting before the last entry keeps the residual last: with _size {100}, a block of 3
  // columns gives {3, 100} and _k = 1.
  _size.insert(_size.end() - 1, static_cast<int>(Ui.size()));
  _nU = static_cast<int>(_U.size());
  _k = static_cast<int>(_size.size()) - 1;
  // Sparse copies of each new column hold only the entries that differ from 0 by more than the
  // tolerance, with their rows; calcu_Vi and the MINQUE sums read only these.
  for (const dvector& col : Ui) {
    dvector val;
    ivector row;
    for (int i = 0; i < _n; ++i) {
      if (NotEqual(col[i], 0.0)) {
        val.push_back(col[i]);
        row.push_back(i);
      }
    }
    _U_nz.push_back(static_cast<int>(row.size()));
    _U_val.push_back(std::move(val));
    _U_row.push_back(std::move(row));
  }
}

// Indicator columns from level codes: record i puts 1.0 in column first + level[i]. The new dense
// columns in _U are left empty, and only the sparse lists are filled.
void mixed_model::push_back_U_levels(const ivector& level, int levels) {
  if (levels <= 0) throw Error("Empty Ui! mixed_model::push_back_U");
  if (static_cast<int>(level.size()) != _n || _size.empty())
    throw Error("The row number of \"Ui\" and \"_n\" mismatch! mixed_model::push_back_U");
  for (int l : level) {
    if (l < 0 || l >= levels) throw Error("Level out of range! mixed_model::push_back_U_levels");
  }
  const int first = _nU;
  _nU += levels;
  _U.resize(_nU);
  _U_val.resize(_nU);
  _U_row.resize(_nU);
  _U_nz.resize(_nU, 0);
  _size.insert(_size.end() - 1, levels);
  _k = static_cast<int>(_size.size()) - 1;
  for (int i = 0; i < _n; ++i) {
    const int col = first + level[i];
    _U_val[col].push_back(1.0);
    _U_row[col].push_back(i);
    ++_U_nz[col];
  }
}

// Rebuilds every column's sparse lists from the dense columns in _U.
void mixed_model::update_sparse() {
  _U_val.resize(_nU);
  _U_row.resize(_nU);
  _U_nz.resize(_nU);
  for (int col = 0; col < _nU; ++col) {
    _U_val[col].clear();
    _U_row[col].clear();
    for (int i = 0; i < _n; ++i) {
      if (NotEqual(_U[col][i], 0.0)) {
        _U_val[col].push_back(_U[col][i]);
        _U_row[col].push_back(i);
      }
    }
    _U_nz[col] = static_cast<int>(_U_row[col].size());
  }
}

void mixed_model::set_method_option(int var, int fixed, int pred) {
  _var_opt = var;
  _fixed_opt = fixed;
  _pred_opt = pred;
}

void mixed_model::var_est() {
  WorkingUnits working(*this);
  // Option 4 and any other value outside 0, 1, 2, 3 and 5 are rejected.
  if (_var_opt != 0 && _var_opt != 1 && _var_opt != 2 && _var_opt != 3 && _var_opt != 5)
    throw Error("Illegal method option of variance estimation!");
  if (_n == 0) throw Error("No observations imported! mixed_model::var_est");
  // The defaults fit the single-pass methods; the iterative ones overwrite both.
  _converged = true;
  _iterations = 1;
  switch (_var_opt) {
    case 0:
      minque0();
      break;
    case 1:
      minque1();
      break;
    case 2:
      var_est_iter();
      break;
    case 3:
      var_est_3();
      break;
    default:
      var_est_5();
      break;
  }
}

void mixed_model::var_cmp(dvector& out) {
  if (_var.empty()) throw Error("No variance found! mixed_model::var_cmp");
  out = _var;
}

void mixed_model::reset_Vi() { set_identity(_Vi, _n, 1.0); }

// Builds the inverse of V = alpha_K I + sum of alpha_k u u' one column at a time by the
// Sherman-Morrison update, starting from I / alpha_K. For example, with n = 1, alpha_K = 2, u = 1
// and a = 3: Vi = 0.5, z = 0.5, s = 0.5, f = 1.2, so Vi becomes 0.5 - 1.2 * 0.25 = 0.2 = 1 / (2 +
// 3).
void mixed_model::calcu_Vi(const dvector& alpha) {
  assert(static_cast<int>(alpha.size()) == _k + 1);
  // A zero residual weight leaves V_alpha singular whenever the random columns do not span
  // the observations; its inverse does not exist.
  if (!(alpha[_k] > 0.0))
    throw Error("The residual variance is not positive! mixed_model::calcu_Vi");
  set_identity(_Vi, _n, 1.0 / alpha[_k]);
  dvector z(_n);
  int col = 0;
  for (int k = 0; k < _k; ++k) {
    const double a = alpha[k];
    for (int j = 0; j < _size[k]; ++j, ++col) {
      // A zero weight or an all-zero column adds nothing to V, so Vi is left unchanged.
      if (a == 0.0 || _U_nz[col] == 0) continue;
      const dvector& val = _U_val[col];
      const ivector& row = _U_row[col];
      // z = Vi u from the columns of Vi at u's non-zero rows (Vi is kept symmetric).
      for (int i = 0; i < _n; ++i) z[i] = 0.0;
      for (int e = 0; e < _U_nz[col]; ++e) {
        const dvector& vi_r = _Vi[row[e]];
        for (int i = 0; i < _n; ++i) z[i] += vi_r[i] * val[e];
      }
      double s = 0.0;
      for (int e = 0; e < _U_nz[col]; ++e) s += val[e] * z[row[e]];
      // s = u' Vi u, so f = a / (1 + a u' Vi u) is the Sherman-Morrison factor.
      const double f = a / (1.0 + a * s);
      // Vi <- Vi - f z z'; f (z_c z_r) is the same for (c, r) and (r, c), so Vi stays
      // exactly symmetric.
      // Rows where z is 0 are left as they are: only the group of records linked to u changes.
      for (int c = 0; c < _n; ++c) {
        const double zc = z[c];
        if (zc == 0.0) continue;
        dvector& vi_c = _Vi[c];
        for (int r = 0; r < _n; ++r) vi_c[r] -= f * (zc * z[r]);
      }
    }
  }
}

// _ViX is stored one row per observation: _ViX[i][a] is element (i, a) of Vi X. X' Vi X is rebuilt
// from it at the end.
void mixed_model::calcu_ViX() {
  const int p = _nX;
  // The design by records (row-major), so that every row of Vi X is one pass over Vi's row.
  dvector x_rows(static_cast<size_t>(_n) * p);
  for (int a = 0; a < p; ++a) {
    for (int r = 0; r < _n; ++r) x_rows[static_cast<size_t>(r) * p + a] = _X[a][r];
  }
  _ViX.resize(_n);
  for (int i = 0; i < _n; ++i) {
    dvector& vix_i = _ViX[i];
    vix_i.assign(p, 0.0);
    const dvector& vi_i = _Vi[i];
    for (int r = 0; r < _n; ++r) {
      const double v = vi_i[r];
      const double* x_r = &x_rows[static_cast<size_t>(r) * p];
      for (int a = 0; a < p; ++a) vix_i[a] += v * x_r[a];
    }
  }
  calcu_XViX();
}

// Fills X' Vi X, plus added when it is given, then inverts it in place with inverse_svdcmp. With
// no fixed columns it stays empty.
void mixed_model::calcu_XViX(const matrix* added) {
  const int p = _nX;
  _XViX.assign(p, dvector(p, 0.0));
  for (int a = 0; a < p; ++a) {
    for (int b = a; b < p; ++b) {
      double sum = 0.0;
      for (int i = 0; i < _n; ++i) sum += _X[a][i] * _ViX[i][b];
      if (added != nullptr) sum += (*added)[a][b];
      _XViX[a][b] = sum;
      _XViX[b][a] = sum;
    }
  }
  if (p >= 1) mat_function::inverse_svdcmp(_XViX, kSvdTolerance);
}

void mixed_model::calcu_Q() {
  _Q.resize(_n);
  for (int c = 0; c < _n; ++c) _Q[c].resize(_n);
  if (_nX <= 1) {
    // The single fixed column is the population mean: Q = Vi - a a' / t.
    dvector a(_n, 0.0);
    double t = 0.0;
    for (int i = 0; i < _n; ++i) {
      for (int j = 0; j < _n; ++j) a[i] += _Vi[i][j];
      t += a[i];
    }
    for (int c = 0; c < _n; ++c) {
      for (int r = 0; r <= c; ++r) _Q[c][r] = _Vi[c][r] - a[r] * a[c] / t;
    }
  } else {
    calcu_ViX();
    const int p = _nX;
    matrix W(_n, dvector(p, 0.0));  // W = Vi X (X' Vi X)^+, one row per observation
    for (int i = 0; i < _n; ++i) {
      for (int a = 0; a < p; ++a) {
        double sum = 0.0;
        for (int b = 0; b < p; ++b) sum += _ViX[i][b] * _XViX[b][a];
        W[i][a] = sum;
      }
    }
    // Q = Vi - W X' Vi. Only the upper triangle r <= c is filled here, and mirror_upper copies it
    // below.
    for (int c = 0; c < _n; ++c) {
      const dvector& vix_c = _ViX[c];
      for (int r = 0; r <= c; ++r) {
        double sum = 0.0;
        for (int a = 0; a < p; ++a) sum += W[r][a] * vix_c[a];
        _Q[c][r] = _Vi[c][r] - sum;
      }
    }
  }
  mirror_upper(_Q);
}

// col is the running sparse column index, so calls must go block by block in order from 0. For the
// residual block (k == _k) the result is Q itself and col does not move.
void mixed_model::calcu_QU(matrix& out, int k, int& col) {
  if (k == _k) {
    out = _Q;
    return;
  }
  out.resize(_size[k]);
  for (int j = 0; j < _size[k]; ++j, ++col) {
    dvector& m = out[j];
    m.assign(_n, 0.0);
    for (int e = 0; e < _U_nz[col]; ++e) {
      const dvector& q = _Q[_U_row[col][e]];
      const double v = _U_val[col][e];
      for (int i = 0; i < _n; ++i) m[i] += q[i] * v;
    }
  }
}

// U_k' Vi U_k from the sparse entries of the block's columns, starting at sparse column col.
void mixed_model::calcu_UViU(matrix& out, int k, int col) {
  const int c = _size[k];
  out.assign(c, dvector(c, 0.0));
  for (int a = 0; a < c; ++a) {
    const int ca = col + a;
    for (int b = a; b < c; ++b) {
      const int cb = col + b;
      double sum = 0.0;
      for (int ea = 0; ea < _U_nz[ca]; ++ea) {
        const dvector& vi = _Vi[_U_row[ca][ea]];
        double inner = 0.0;
        for (int eb = 0; eb < _U_nz[cb]; ++eb) inner += vi[_U_row[cb][eb]] * _U_val[cb][eb];
        sum += _U_val[ca][ea] * inner;
      }
      out[b][a] = sum;
      out[a][b] = sum;
    }
  }
}

// uy[j] = (Q u_j)' y. _r[k], their sum of squares, equals y' Q U_k U_k' Q y, the right side of the
// MINQUE equations.
void mixed_model::calcu_Uy(const matrix& M, int k) {
  dvector& uy = _Uy[k];
  uy.resize(M.size());
  double ss = 0.0;
  for (size_t j = 0; j < M.size(); ++j) {
    double sum = 0.0;
    for (int i = 0; i < _n; ++i) sum += M[j][i] * _y[i];
    uy[j] = sum;
    ss += sum * sum;
  }
  _r[k] = ss;
}

double mixed_model::sparse_dot(int col, const dvector& v) const {
  double sum = 0.0;
  for (int e = 0; e < _U_nz[col]; ++e) sum += _U_val[col][e] * v[_U_row[col][e]];
  return sum;
}

// Sums (u_c' m)^2 over the columns of block l and every vector m of M. With M = Q U_f this is tr(Q
// V_f Q V_l), where V = U U'. first is block l's first column, the sum of the earlier block sizes.
double mixed_model::trace_QVQV(const matrix& M, int l) const {
  int first = 0;
  for (int k = 0; k < l; ++k) first += _size[k];
  double sum = 0.0;
  for (int col = first; col < first + _size[l]; ++col) {
    for (const dvector& m : M) sum += Sqr(sparse_dot(col, m));
  }
  return sum;
}

void mixed_model::size_minque_system() {
  _Uy.resize(_k + 1);
  _r.assign(_k + 1, 0.0);
  _S.assign(_k + 1, dvector(_k + 1, 0.0));
}

// S is symmetric with S[f][l] = tr(Q V_f Q V_l) and V_K = I. When l is the residual, the trace is
// the sum of squares of the entries of Q U_f. Only l >= f is computed, and each value is mirrored.
void mixed_model::fill_minque_system() {
  matrix M;
  int col = 0;
  for (int f = 0; f <= _k; ++f) {
    if (f < _k) calcu_QU(M, f, col);
    const matrix& QU = f < _k ? M : _Q;  // Q U_K = Q itself
    calcu_Uy(QU, f);
    for (int l = f; l <= _k; ++l) {
      double s = 0.0;
      if (l < _k) {
        s = trace_QVQV(QU, l);
      } else {
        for (const dvector& m : QU) {
          for (double v : m) s += v * v;
        }
      }
      _S[f][l] = s;
      _S[l][f] = s;
    }
  }
}

// The order is required: fill reads _Q, which is built from _Vi, so _Vi must already be set by the
// caller.
void mixed_model::minque_solve() {
  calcu_Q();
  size_minque_system();
  fill_minque_system();
  solve_minque_system();
}

// _var = S^+ r. S is symmetric, so reading S[j][i] gives the same sums as S[i][j].
void mixed_model::solve_minque_system() {
  mat_function::inverse_svdcmp(_S, kSvdTolerance);
  _var.assign(_k + 1, 0.0);
  for (int i = 0; i <= _k; ++i) {
    for (int j = 0; j <= _k; ++j) _var[i] += _S[j][i] * _r[j];
  }
}

// A component below 1e-8 of the observed variance is replaced by a small positive value, a uniform
// draw times 1e-5 of that variance. The seed restarts for each component, so each draw starts from
// the same state.
void mixed_model::var_floor() {
  const double scale = ObservedVariance(_y);
  for (int i = 0; i <= _k; ++i) {
    int seed = FIXED_SEED;
    if (scale * 1e-8 > _var[i]) _var[i] = StatFunc::UniformDev(0.0, 1.0, &seed) * scale * 1e-5;
  }
}

void mixed_model::minque0() {
  WorkingUnits working(*this);
  // Zero random weights and a residual weight of 1 make Vi the identity.
  _prior.assign(_k + 1, 0.0);
  _prior[_k] = 1.0;
  reset_Vi();
  minque_solve();
  var_floor();
}

void mixed_model::minque1() {
  WorkingUnits working(*this);
  // Without the dense option, minque1_blocks gives the estimates and this path is skipped.
  if (!_dense) {
    minque1_blocks();
    return;
  }
  _prior.assign(_k + 1, 1.0);
  calcu_Vi(_prior);
  minque_solve();
  var_floor();
}

void mixed_model::minque_prior(const dvector& alpha) {
  if (static_cast<int>(alpha.size()) != _k + 1)
    throw Error("The number of prior weights and components mismatch! mixed_model::minque_prior");
  WorkingUnits working(*this);
  // Weights from outside the estimation steps are in the trait's units.
  const double to_working = _unit_depth == 1 ? 1.0 / Sqr(_unit) : 1.0;
  dvector weights = alpha;
  for (double& a : weights) a *= to_working;
  calcu_Vi(weights);
  _prior = weights;
  minque_solve();
  var_floor();
}

void mixed_model::var_est_iter() {
  WorkingUnits working(*this);
  // Components at or below this bound are left out of the convergence test, so a floored component
  // cannot block convergence.
  const double bound = ObservedVariance(_y) * 1e-8;
  dvector alpha(_k + 1, 1.0);
  _converged = false;
  for (_iterations = 1; _iterations <= kMaxIterations; ++_iterations) {
    minque_prior(alpha);
    bool converged = true;
    for (int i = 0; i <= _k; ++i) {
      if (_var[i] > bound && relative_change(_var[i], alpha[i]) > kConvergence) converged = false;
    }
    if (converged) {
      _converged = true;
      return;
    }
    // A residual estimate of 0 cannot weight the next solve: keep the estimates reached.
    if (!(_var[_k] > 0.0)) return;
    // Each round's estimates become the next round's priors.
    alpha = _var;
  }
  // A finished loop leaves _iterations at kMaxIterations + 1, so it is set back to the count of
  // rounds run.
  _iterations = kMaxIterations;
}

void mixed_model::var_est_3() {
  WorkingUnits working(*this);
  dvector alpha(_k + 1, 1.0);
  size_minque_system();
  _var.assign(_k + 1, 0.0);
  _converged = false;
  matrix M, T;
  for (_iterations = 1; _iterations <= kMaxIterations; ++_iterations) {
    calcu_Vi(alpha);
    _prior = alpha;
    calcu_Q();
    int col = 0;
    for (int i = 0; i <= _k; ++i) {
      // first keeps the block's starting column, because calcu_QU moves col past the block before
      // calcu_UViU needs it.
      const int first = col;
      double trace = 0.0;  // tr(U_i' Vi U_i)
      if (i < _k) {
        calcu_QU(M, i, col);
        calcu_Uy(M, i);
        calcu_UViU(T, i, first);
        for (int j = 0; j < _size[i]; ++j) trace += T[j][j];
      } else {
        calcu_Uy(_Q, i);
        for (int j = 0; j < _n; ++j) trace += _Vi[j][j];
      }
      const double a = alpha[i];
      // var_i = (a^2 r_i + a (size_i - a tr_i)) / size_i. For the residual, size is _n, tr is
      // tr(Vi) and r is y' Q Q y. Unlike var_est_iter, every component, including small ones, must
      // pass the convergence test.
      _var[i] = (a * a * _r[i] + a * (_size[i] - a * trace)) / _size[i];
    }
    bool converged = true;
    for (int i = 0; i <= _k; ++i) {
      if (relative_change(_var[i], alpha[i]) > kConvergence) converged = false;
    }
    if (converged) {
      _converged = true;
      return;
    }
    if (!(_var[_k] > 0.0)) return;
    alpha = _var;
  }
  _iterations = kMaxIterations;
}

// Two passes: MINQUE1, then one MINQUE with its estimates as the prior weights.
void mixed_model::var_est_5() {
  WorkingUnits working(*this);
  minque1();
  if (!(_var[_k] > 0.0)) return;  // a zero residual estimate cannot weight the second solve
  const dvector alpha = _var;
  minque_prior(alpha);
}
