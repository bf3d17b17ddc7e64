// The working units of the mixed model: the power of two by which the estimation steps divide a
// trait's observations, and the exact scaling of the observations and estimates into those
// units and back.
#include <algorithm>
#include <cmath>

#include "numerics/mixed_model.h"
#include "numerics/svd.h"
#include "numerics/tolerance.h"

namespace {

// Rank tolerance of the regression of the column of ones on the other fixed columns.
constexpr double kMeanSpanTolerance = 1e-8;
// Mean square of that regression's residual below which the other columns span the constant.
constexpr double kMeanSpanned = 1e-6;

}  // namespace

double WorkingUnit(const dvector& y) {
  const double sd = std::sqrt(ObservedVariance(y));
  if (!(sd > 0.0) || !std::isfinite(sd)) return 1.0;
  // sd lies in [2^e, 2^(e+1)); a unit of 2^(8k) leaves sd / unit in [1/16, 16).
  const int e = std::ilogb(sd);
  const int k = e + 4 >= 0 ? (e + 4) / 8 : -((7 - (e + 4)) / 8);
  return std::ldexp(1.0, 8 * k);
}

mixed_model::WorkingUnits::WorkingUnits(mixed_model& model) : _model(model) {
  if (_model._unit_depth++ == 0) _model.enter_working_units();
}

mixed_model::WorkingUnits::~WorkingUnits() {
  if (--_model._unit_depth == 0) _model.leave_working_units();
}

// Observations without spread keep their origin: the floor of the variance components then
// keeps their mean square as its scale.
double WorkingOrigin(const dvector& y) {
  if (y.empty() || std::all_of(y.begin(), y.end(), [&](double v) { return v == y[0]; })) {
    return 0.0;
  }
  double mean = 0.0;
  for (double v : y) mean += v;
  return mean / static_cast<double>(y.size());
}

void mixed_model::enter_working_units() {
  _origin_col = mean_column();
  _origin = _origin_col >= 0 ? WorkingOrigin(_y) : 0.0;
  if (_origin == 0.0 && _unit == 1.0) return;
  _y_given = _y;
  const double to_working = 1.0 / _unit;
  for (double& v : _y) v = (v - _origin) * to_working;
  if (_origin_col >= 0 && _origin_col < static_cast<int>(_b.size())) _b[_origin_col] -= _origin;
  rescale_estimates(to_working);
}

void mixed_model::leave_working_units() {
  if (_origin == 0.0 && _unit == 1.0) return;
  rescale_estimates(_unit);
  if (_origin_col >= 0 && _origin_col < static_cast<int>(_b.size())) _b[_origin_col] += _origin;
  if (_y_given.size() == _y.size()) {
    _y.swap(_y_given);
  } else {
    for (double& v : _y) v = v * _unit + _origin;
  }
  _y_given.clear();
}

void mixed_model::rescale_estimates(double factor) {
  const double squared = factor * factor;
  auto scale = [](dvector& v, double f) {
    for (double& x : v) x *= f;
  };
  scale(_var, squared);
  scale(_var_se, squared);
  scale(_prior, squared);
  scale(_b, factor);
  scale(_b_se, factor);
  for (dvector& row : _e) scale(row, factor);
  for (dvector& row : _e_se) scale(row, factor);
}

double mixed_model::origin_shift(int i) const {
  return i == _origin_col && _unit_depth > 0 ? _origin / _unit : 0.0;
}

int mixed_model::mean_column() const {
  int ones = -1;
  for (int col = 0; col < _nX && ones < 0; ++col) {
    if (std::all_of(_X[col].begin(), _X[col].end(), [](double v) { return v == 1.0; })) ones = col;
  }
  if (ones < 0 || _nX == 1) return ones;
  // The residual of the column of ones on the other fixed columns: where they span it, the
  // estimates are not unique, and the pseudo-inverse spreads a constant over several of them.
  matrix others;
  for (int col = 0; col < _nX; ++col) {
    if (col != ones) others.push_back(_X[col]);
  }
  const int p = static_cast<int>(others.size());
  matrix xtx;
  MatFunc::At_A(others, xtx);
  mat_function::inverse_svdcmp(xtx, kMeanSpanTolerance);
  dvector xt1(p, 0.0), b(p, 0.0);
  for (int a = 0; a < p; ++a) {
    for (double v : others[a]) xt1[a] += v;
  }
  for (int a = 0; a < p; ++a) {
    for (int c = 0; c < p; ++c) b[a] += xtx[c][a] * xt1[c];
  }
  double residual = 0.0;
  for (int rec = 0; rec < _n; ++rec) {
    double fitted = 0.0;
    for (int a = 0; a < p; ++a) fitted += others[a][rec] * b[a];
    residual += Sqr(1.0 - fitted);
  }
  return residual > kMeanSpanned * _n ? ones : -1;
}

double ObservedVariance(const dvector& y) {
  const int n = static_cast<int>(y.size());
  if (n == 0) return 0.0;
  double mean = 0.0, square = 0.0;
  for (double v : y) {
    mean += v;
    square += Sqr(v);
  }
  mean /= n;
  double ss = 0.0;
  for (double v : y) ss += Sqr(v - mean);
  return n > 1 && ss > 0.0 ? ss / (n - 1) : square / n;
}
