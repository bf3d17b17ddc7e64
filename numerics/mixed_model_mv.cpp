// MINQUE variance and covariance components of several traits: one projection and one
// coefficient matrix for the design, right-hand sides per trait and per pair of traits.
#include "numerics/mixed_model_mv.h"

#include <cassert>
#include <cmath>

#include "numerics/error.h"
#include "numerics/svd.h"
#include "numerics/tolerance.h"

namespace {

constexpr double kSvdTolerance = 1e-8;

}  // namespace

mixed_model_MV::mixed_model_MV() : _trait_num(0) {}

mixed_model_MV::~mixed_model_MV() = default;

void mixed_model_MV::import_data(const matrix& Y) {
  if (Y.empty()) throw Error("\"Y\" is a empty vector! mixed_model::import");
  _y_mv = Y;
  _trait_num = static_cast<int>(Y.size());
  _n = static_cast<int>(Y[0].size());
  for (const dvector& trait : Y) {
    if (static_cast<int>(trait.size()) != _n) {
      throw Error("The size of Y is mismatch! mixed_model_MV::import_data");
    }
  }
  _size = {_n};
}

void mixed_model_MV::var_est() {
  if (_var_opt != 0 && _var_opt != 1) {
    throw Error("Illegal method option of variance estimation for multiple traits!");
  }
  // The projections annihilate the constant when the design carries the mean: every trait is
  // then taken about its own mean, which leaves the sums of squares and products the same in
  // exact arithmetic and keeps the digits that a large mean costs.
  struct Restore {
    matrix& y;
    matrix given;
    ~Restore() { y.swap(given); }
  } restore{_y_mv, _y_mv};
  if (mean_column() >= 0) {
    for (dvector& trait : _y_mv) {
      const double origin = WorkingOrigin(trait);
      for (double& v : trait) v -= origin;
    }
  }
  if (_var_opt == 0) {
    minque0();
  } else {
    minque1();
  }
}

void mixed_model_MV::var_cmp(matrix& out) {
  if (_var_mv.empty()) throw Error("No variance found! mixed_model::var_cmp");
  out = _var_mv;
}

void mixed_model_MV::calcu_Uy(const matrix& M, int f) {
  const int k = _trait_num;
  for (int t = 0; t < k; ++t) {
    dvector& row = _Uy_mv[t][f];
    row.assign(M.size(), 0.0);
    double ss = 0.0;
    for (std::size_t j = 0; j < M.size(); ++j) {
      double sum = 0.0;
      for (int i = 0; i < _n; ++i) sum += M[j][i] * _y_mv[t][i];
      row[j] = sum;
      ss += sum * sum;
    }
    _r_mv[t][f] = ss;
  }
  int pair = 0;
  for (int a = 0; a < k; ++a) {
    for (int b = a + 1; b < k; ++b, ++pair) {
      const dvector& ua = _Uy_mv[a][f];
      const dvector& ub = _Uy_mv[b][f];
      double sum = 0.0;
      for (std::size_t j = 0; j < ua.size(); ++j) sum += ua[j] * ub[j];
      _r_mv[k + pair][f] = sum;
    }
  }
}

void mixed_model_MV::minque_solve() {
  const int k = _trait_num;
  const int m = k + k * (k - 1) / 2;
  calcu_Q();
  _Uy_mv.assign(k, matrix(_k + 1));
  _r_mv.assign(m, dvector(_k + 1, 0.0));
  _S.assign(_k + 1, dvector(_k + 1, 0.0));
  fill_minque_system();
  mat_function::inverse_svdcmp(_S, kSvdTolerance);
  // The same generalised inverse applied to every trait's and every pair's right-hand sides.
  _var_mv.assign(_k + 1, dvector(m, 0.0));
  for (int c = 0; c <= _k; ++c) {
    for (int j = 0; j < m; ++j) {
      double sum = 0.0;
      for (int i = 0; i <= _k; ++i) sum += _S[i][c] * _r_mv[j][i];
      _var_mv[c][j] = sum;
    }
  }
}

void mixed_model_MV::var_floor_mv() {
  const int k = _trait_num;
  const int m = static_cast<int>(_r_mv.size());
  _var_raw = _var_mv;
  _floored.assign(_k + 1, std::vector<bool>(m, false));
  dvector variance(k);
  for (int t = 0; t < k; ++t) variance[t] = ObservedVariance(_y_mv[t]);
  // scale: the variance of a trait, for a pair the geometric mean of its traits' variances.
  auto floor = [&](int j, double scale) {
    for (int c = 0; c <= _k; ++c) {
      int seed = FIXED_SEED;
      if (scale * 1e-8 > _var_mv[c][j]) {
        _var_mv[c][j] = StatFunc::UniformDev(0.0, 1.0, &seed) * scale * 1e-5;
        _floored[c][j] = true;
      }
    }
  };
  for (int t = 0; t < k; ++t) floor(t, variance[t]);
  int pair = 0;
  for (int a = 0; a < k; ++a) {
    for (int b = a + 1; b < k; ++b, ++pair) floor(k + pair, std::sqrt(variance[a] * variance[b]));
  }
}

void mixed_model_MV::minque0() {
  _prior.assign(_k + 1, 0.0);
  _prior[_k] = 1.0;
  reset_Vi();
  minque_solve();
  var_floor_mv();
}

void mixed_model_MV::minque1() {
  _prior.assign(_k + 1, 1.0);
  calcu_Vi(_prior);
  minque_solve();
  var_floor_mv();
}

void mixed_model_MV::correlations(int c, dvector& out) const {
  const int k = _trait_num;
  out.clear();
  if (c < 0 || c >= static_cast<int>(_var_mv.size())) return;
  int pair = 0;
  for (int a = 0; a < k; ++a) {
    for (int b = a + 1; b < k; ++b, ++pair) {
      out.push_back(CovarianceToCorrelation(_var_raw[c][k + pair], _var_mv[c][a], _var_mv[c][b]));
    }
  }
}

double CovarianceToCorrelation(double cov, double var_a, double var_b) {
  if (!(var_a > 0.0) || !(var_b > 0.0)) return 0.0;
  const double r = cov / std::sqrt(var_a * var_b);
  if (!std::isfinite(r)) return 0.0;
  return r > 1.0 ? 1.0 : (r < -1.0 ? -1.0 : r);
}
