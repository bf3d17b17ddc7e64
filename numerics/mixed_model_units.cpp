// The working units of the mixed model: the power of two by which the estimation steps divide a
// trait's observations, and the exact scaling of the observations and estimates into those
// units and back.
#include <cmath>

#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"

double WorkingUnit(const dvector& y) {
  const double sd = std::sqrt(ObservedVariance(y));
  if (!(sd > 0.0) || !std::isfinite(sd)) return 1.0;
  // sd lies in [2^e, 2^(e+1)); a unit of 2^(8k) leaves sd / unit in [1/16, 16).
  const int e = std::ilogb(sd);
  const int k = e + 4 >= 0 ? (e + 4) / 8 : -((7 - (e + 4)) / 8);
  return std::ldexp(1.0, 8 * k);
}

mixed_model::WorkingUnits::WorkingUnits(mixed_model& model) : _model(model) {
  if (_model._unit_depth++ == 0 && _model._unit != 1.0) _model.rescale(1.0 / _model._unit);
}

mixed_model::WorkingUnits::~WorkingUnits() {
  if (--_model._unit_depth == 0 && _model._unit != 1.0) _model.rescale(_model._unit);
}

void mixed_model::rescale(double factor) {
  const double squared = factor * factor;
  auto scale = [](dvector& v, double f) {
    for (double& x : v) x *= f;
  };
  scale(_y, factor);
  scale(_var, squared);
  scale(_var_se, squared);
  scale(_prior, squared);
  scale(_b, factor);
  scale(_b_se, factor);
  for (dvector& row : _e) scale(row, factor);
  for (dvector& row : _e_se) scale(row, factor);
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
