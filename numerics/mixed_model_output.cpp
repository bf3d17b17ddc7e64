// Fixed-effect estimates of the mixed model with their t tests, predictions of the random
// effects, and the output operations through which the mapping models read them.
#include <cmath>

#include "numerics/distributions.h"
#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/svd.h"
#include "numerics/tolerance.h"

namespace {

constexpr double kSvdTolerance = 1e-8;
// The t value given to a non-zero estimate whose standard error is 0.
constexpr double kTForZeroSE = 103.56;

// Standard errors, t values and two-sided P values of the estimates b from the diagonal of
// their covariance matrix; estimate i is tested as b[i] + shift(i). Without residual degrees of
// freedom there is no test: P is 1.
template <typename Shift>
void t_tests(const dvector& b, const matrix& cov, double df, Shift shift, dvector& se, dvector& t,
             dvector& p) {
  const size_t n = b.size();
  se.assign(n, 0.0);
  t.assign(n, 0.0);
  p.assign(n, 1.0);
  for (size_t i = 0; i < n; ++i) {
    const double variance = cov[i][i];
    const double estimate = b[i] + shift(static_cast<int>(i));
    se[i] = variance > 0.0 ? std::sqrt(variance) : 0.0;
    if (IsEqual(estimate, 0.0)) {
      se[i] = 0.0;
      continue;
    }
    t[i] = IsEqual(se[i], 0.0) ? kTForZeroSE : estimate / se[i];
    p[i] = df > 0.0 ? StatFunc::TProb(df, t[i], true) : 1.0;
  }
}

}  // namespace

void mixed_model::fixed_est(bool tests) {
  WorkingUnits working(*this);
  if (static_cast<int>(_var.size()) != _k + 1)
    throw Error("No variance found! mixed_model::fixed_est");
  if (_fixed_opt == 0) {
    fixed_est_0(tests);
  } else {
    _fixed_opt = 1;
    fixed_est_1(tests);
  }
}

void mixed_model::fixed_est_1(bool tests) {
  WorkingUnits working(*this);
  // The iterative options leave the inverse of their last prior weights in `_Vi`; the others
  // weight by the estimates, kept in blocks of linked records.
  if (_var_opt == 2 || _var_opt == 3) {
    calcu_ViX();
  } else if (_dense) {
    calcu_Vi(_var);
    calcu_ViX();
  } else {
    calcu_ViX_blocks(_var);
  }
  gls_fixed(tests);
}

void mixed_model::gls_fixed(bool tests) {
  const int p = _nX;
  _b.assign(p, 0.0);
  for (int d = 0; d < p; ++d) {
    double sum = 0.0;
    for (int k = 0; k < _n; ++k) {
      double weight = 0.0;
      for (int m = 0; m < p; ++m) weight += _XViX[d][m] * _ViX[k][m];
      sum += weight * _y[k];
    }
    _b[d] = sum;
  }
  if (tests) {
    t_tests(
        _b, _XViX, _n - p, [this](int i) { return origin_shift(i); }, _b_se, _b_t, _b_p);
  }
}

void mixed_model::fixed_est_0(bool tests) {
  WorkingUnits working(*this);
  const int p = _nX;
  matrix C;
  MatFunc::At_A(_X, C);
  if (p >= 1) mat_function::inverse_svdcmp(C, kSvdTolerance);
  matrix A(p, dvector(_n, 0.0));  // A = (X'X)^+ X', one row of n values per fixed effect
  for (int a = 0; a < p; ++a) {
    for (int i = 0; i < _n; ++i) {
      double sum = 0.0;
      for (int b = 0; b < p; ++b) sum += C[b][a] * _X[b][i];
      A[a][i] = sum;
    }
  }
  _b.assign(p, 0.0);
  for (int a = 0; a < p; ++a) _b[a] = MatFunc::vec_multiply(A[a], _y);
  if (tests) {
    calcu_V(_V, _var);
    matrix cov;
    MatFunc::At_B_A(A, _V, cov);
    t_tests(
        _b, cov, _n - p, [this](int i) { return origin_shift(i); }, _b_se, _b_t, _b_p);
  }
}

void mixed_model::calcu_V(matrix& V, const dvector& var) {
  V.resize(_n);
  for (int c = 0; c < _n; ++c) {
    V[c].assign(_n, 0.0);
    V[c][c] = var[_k];
  }
  int col = 0;
  for (int k = 0; k < _k; ++k) {
    for (int j = 0; j < _size[k]; ++j, ++col) {
      const dvector& val = _U_val[col];
      const ivector& row = _U_row[col];
      // Lower triangle: rows are ascending, so row[a] >= row[b] for b <= a.
      for (int a = 0; a < _U_nz[col]; ++a) {
        for (int b = 0; b <= a; ++b) V[row[b]][row[a]] += var[k] * val[a] * val[b];
      }
    }
  }
  for (int c = 0; c < _n; ++c) {
    for (int r = c + 1; r < _n; ++r) V[r][c] = V[c][r];
  }
}

void mixed_model::rand_predict() {
  WorkingUnits working(*this);
  if (_pred_opt != 0 && _pred_opt != 1 && _pred_opt != 2)
    throw Error("Illegal method option for random prediction!");
  if (static_cast<int>(_var.size()) != _k + 1 || static_cast<int>(_Uy.size()) != _k + 1 ||
      static_cast<int>(_prior.size()) != _k + 1)
    throw Error("No variance found! mixed_model::rand_predict");
  if (_pred_opt == 0) {
    rand_predict_0();
  } else if (_pred_opt == 1) {
    rand_predict_1();
  } else {
    rand_predict_2();
  }
}

void mixed_model::rand_predict_0() {
  if (_var_opt != 2 && _var_opt != 3) {
    calcu_Vi(_var);
    calcu_Q();
  }
  _e.resize(_k + 1);
  matrix M;
  int col = 0;
  for (int k = 0; k <= _k; ++k) {
    if (k < _k) calcu_QU(M, k, col);
    const matrix& QU = k < _k ? M : _Q;
    _e[k].resize(QU.size());
    for (size_t j = 0; j < QU.size(); ++j) _e[k][j] = _var[k] * MatFunc::vec_multiply(QU[j], _y);
  }
}

void mixed_model::rand_predict_1() {
  _e.resize(_k + 1);
  for (int k = 0; k <= _k; ++k) {
    _e[k].resize(_Uy[k].size());
    for (size_t j = 0; j < _Uy[k].size(); ++j) _e[k][j] = _prior[k] * _Uy[k][j];
  }
}

void mixed_model::rand_predict_2() {
  // Scale each component's predictions so that their sum of squares is (c_k - 1) var_k; a
  // component whose predictions are all 0 (or whose prior weight is 0) keeps them at 0.
  dvector scale(_k + 1, 0.0);
  for (int k = 0; k <= _k; ++k) {
    double ss = 0.0;
    for (double v : _Uy[k]) ss += v * v;
    const double target = (static_cast<double>(_Uy[k].size()) - 1.0) * _var[k];
    if (ss > 0.0 && _prior[k] != 0.0 && target > 0.0) scale[k] = std::sqrt(target / ss) / _prior[k];
  }
  rand_predict_1();
  for (int k = 0; k <= _k; ++k) {
    for (double& v : _e[k]) v *= scale[k];
  }
}

void mixed_model::output_b(double* b, double* se, double* p, int pos) {
  if (pos < 0 || pos > _nX - 1)
    throw Error("\"pos\" exceed the size of \"_b\"! mixed_model::output_b");
  if (static_cast<int>(_b.size()) != _nX || static_cast<int>(_b_se.size()) != _nX ||
      static_cast<int>(_b_p.size()) != _nX)
    throw Error("No fixed effects with standard errors found! mixed_model::output_b");
  const int i = _nX - 1 - pos;
  *b = _b[i];
  *se = _b_se[i];
  *p = _b_p[i];
}

void mixed_model::output_e(dvector& e, dvector& se, dvector& p, int pos) {
  e.clear();
  se.clear();
  p.clear();
  if (pos < 0 || pos > _k) throw Error("pos exceed the size of _e! mixed_model::output_e");
  if (pos == 0)
    throw Error(
        "The residual has no standard errors: pos must be 1 or more! mixed_model::output_e");
  const int row = _k - pos;
  if (static_cast<int>(_e.size()) != _k + 1 || static_cast<int>(_e_se.size()) != _k ||
      static_cast<int>(_e_p.size()) != _k || _e_se[row].size() != _e[row].size() ||
      _e_p[row].size() != _e[row].size())
    throw Error("No random effects with standard errors found! mixed_model::output_e");
  e = _e[row];
  se = _e_se[row];
  p = _e_p[row];
}

double mixed_model::output_b0() {
  if (_b.empty()) throw Error("No fixed effect found! mixed_model::output_b0");
  return _b[0];
}
