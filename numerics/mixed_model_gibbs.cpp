// Gibbs sampler of the mixed-model equations: fixed effects and random-effect predictions,
// optionally the variance components, drawn one at a time from their full conditionals,
// started from the MINQUE estimates.
#include <cmath>

#include "numerics/distributions.h"
#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/random.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"

namespace {

constexpr double kTForZeroSE = 103.56;
constexpr int kThinning = 10;
constexpr int kProgressSteps = 11;  // one burn-in block and ten blocks of kept draws

// Design columns and cross products of the mixed-model equations: the fixed columns followed
// by the random columns, C = W'W and r = W'y.
struct MixedModelEquations {
  matrix W;
  matrix C;
  dvector r;
};

void cross_products(const matrix& X, const matrix& U, const dvector& y, MixedModelEquations& eq) {
  eq.W = X;
  eq.W.insert(eq.W.end(), U.begin(), U.end());
  const size_t m = eq.W.size();
  eq.C.assign(m, dvector(m, 0.0));
  eq.r.assign(m, 0.0);
  for (size_t i = 0; i < m; ++i) {
    for (size_t j = 0; j <= i; ++j) {
      const double cij = MatFunc::vec_multiply(eq.W[i], eq.W[j]);
      eq.C[i][j] = cij;
      eq.C[j][i] = cij;
    }
    eq.r[i] = MatFunc::vec_multiply(eq.W[i], y);
  }
}

// Standard error, t and two-sided P value (df degrees of freedom; none left gives P = 1) of a
// posterior mean from its posterior variance.
void posterior_test(double mean, double mean_variance, int df, double& se, double& t, double& p) {
  se = std::sqrt(mean_variance);
  if (IsEqual(mean, 0.0)) {
    se = 0.0;
    t = 0.0;
    p = 1.0;
    return;
  }
  t = IsEqual(se, 0.0) ? kTForZeroSE : std::fabs(mean / se);
  p = df > 0 ? StatFunc::TProb(df, t, true) : 1.0;
}

}  // namespace

void mixed_model::gibbs_sampling(bool sample_var, int n) {
  WorkingUnits working(*this);
  if (n < 1) throw Error("The Gibbs sample size must be at least 1! mixed_model::gibbs_sampling");
  MixedModelEquations eq;
  cross_products(_X, _U, _y, eq);
  constrain_equations(eq.C);
  set_method_option(1, 1, 1);
  var_est();
  fixed_est(false);
  rand_predict();

  const int p = _nX;
  const int m = p + _nU;
  // component[i]: the random component of effect i, or -1 for a fixed effect.
  ivector component(m, -1);
  for (int k = 0, i = p; k < _k; ++k) {
    for (int j = 0; j < _size[k]; ++j) component[i++] = k;
  }
  dvector v = _var;
  dvector o(m), beta(m);
  // Precision of effect i in units of the residual variance: C_ii plus var_K / var_k for a
  // random effect. An effect with precision 0 (a column of zeros) has no information, and a
  // component of variance 0 holds its effects at 0: both are kept at 0 instead of dividing
  // by zero.
  std::vector<char> held(m, 0);
  auto set_precisions = [&] {
    for (int i = 0; i < m; ++i) {
      const int k = component[i];
      o[i] = eq.C[i][i];
      held[i] = 0;
      if (k >= 0) {
        if (v[k] > 0.0) {
          o[i] += v[_k] / v[k];
        } else {
          held[i] = 1;
        }
      }
      if (!(o[i] > 0.0)) held[i] = 1;
    }
  };
  set_precisions();
  for (int i = 0; i < p; ++i) beta[i] = _b[i];
  for (int k = 0, i = p; k < _k; ++k) {
    for (int j = 0; j < _size[k]; ++j) beta[i++] = _e[k][j];
  }
  for (int i = 0; i < m; ++i) {
    if (held[i]) beta[i] = 0.0;
  }
  SendRunStatus(RUNSTATUS_RANGE, kProgressSteps);

  // Rao-Blackwellised posterior moments: the posterior variance of an effect is the mean of its
  // conditional variances plus the variance of its conditional means (law of total variance).
  // The conditional variance alone ignores the correlation of an effect with the others (with
  // the population mean above all, when a coefficient is not centred) and understates the
  // standard error. The conditional means are summed about the starting value of the effect to
  // keep the sum of squares free of cancellation.
  const dvector start = beta;
  dvector sum_mu(m, 0.0), sum_mu_sq(m, 0.0), sum_s(m, 0.0);
  matrix kept_var(_k + 1);
  if (sample_var) {
    for (dvector& draws : kept_var) draws.reserve(n);
  }
  dvector fitted(_n);
  const long long iterations = static_cast<long long>(kProgressSteps) * n;
  int progress = 0;
  for (long long t = 0; t < iterations; ++t) {
    const bool keep = t >= n && t % kThinning == 0;
    for (int i = 0; i < m; ++i) {
      double mu = 0.0, s = 0.0;
      if (!held[i]) {
        const dvector& c_i = eq.C[i];
        double sum = 0.0;
        for (int j = 0; j < i; ++j) sum += c_i[j] * beta[j];
        for (int j = i + 1; j < m; ++j) sum += c_i[j] * beta[j];
        mu = (eq.r[i] - sum) / o[i];
        s = v[_k] / o[i];
      }
      beta[i] = StatFunc::NormalDev(&_seed) * std::sqrt(s) + mu;
      if (keep) {
        const double deviation = mu - start[i];
        sum_mu[i] += deviation;
        sum_mu_sq[i] += deviation * deviation;
        sum_s[i] += s;
      }
    }
    if (t % n == 0) SendRunStatus(RUNSTATUS_POSITION, ++progress);
    if (sample_var) {
      for (int i = 0; i < _n; ++i) fitted[i] = 0.0;
      for (int j = 0; j < m; ++j) {
        const dvector& w = eq.W[j];
        for (int i = 0; i < _n; ++i) fitted[i] += beta[j] * w[i];
      }
      double rss = 0.0;
      for (int i = 0; i < _n; ++i) rss += Sqr(_y[i] - fitted[i]);
      v[_k] = rss / StatFunc::chidev(&_seed, _n + 2);
      for (int k = 0, i = p; k < _k; ++k) {
        double ss = 0.0;
        for (int j = 0; j < _size[k]; ++j, ++i) ss += beta[i] * beta[i];
        v[k] = ss / StatFunc::chidev(&_seed, _size[k] + 2);
      }
      set_precisions();
      if (keep) {
        for (int k = 0; k <= _k; ++k) kept_var[k].push_back(v[k]);
      }
    }
  }

  _var_se.resize(_k + 1, 0.0);
  _var_p.resize(_k + 1, 0.0);
  if (sample_var) {
    for (int k = 0; k <= _k; ++k) {
      double mean = 0.0;
      for (double draw : kept_var[k]) mean += draw;
      mean /= n;
      double ss = 0.0;
      for (double draw : kept_var[k]) ss += Sqr(draw - mean);
      _var[k] = mean;
      double t = 0.0;
      posterior_test(mean, ss / n, n - 1, _var_se[k], t, _var_p[k]);
    }
  }
  // Posterior mean and variance of fixed effect i from the kept conditional moments.
  auto posterior_mean = [&](int i) { return start[i] + sum_mu[i] / n; };
  auto posterior_variance = [&](int i) {
    const double mean_deviation = sum_mu[i] / n;
    const double spread = sum_mu_sq[i] / n - mean_deviation * mean_deviation;
    return sum_s[i] / n + (spread > 0.0 ? spread : 0.0);
  };
  _b.resize(p);
  _b_se.resize(p);
  _b_t.resize(p);
  _b_p.resize(p);
  for (int i = 0; i < p; ++i) {
    _b[i] = posterior_mean(i);
    posterior_test(_b[i] + origin_shift(i), posterior_variance(i), n, _b_se[i], _b_t[i], _b_p[i]);
  }
  _e_se.resize(_k);
  _e_p.resize(_k);
  for (int k = 0, i = p; k < _k; ++k) {
    _e_se[k].resize(_size[k]);
    _e_p[k].resize(_size[k]);
    for (int j = 0; j < _size[k]; ++j, ++i) {
      // A prediction is tested against the mean of its conditional variances, as before: its
      // posterior variance is a prediction error variance, not the sampling variance that a
      // test of the prediction against zero asks for.
      _e[k][j] = start[i] + sum_mu[i] / n;
      double t = 0.0;
      posterior_test(_e[k][j], sum_s[i] / n, n, _e_se[k][j], t, _e_p[k][j]);
    }
  }
}
