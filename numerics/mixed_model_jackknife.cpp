// Grouped delete-d jackknife of the mixed model: the model is refitted with each consecutive
// group of d observations left out, and the spread of the refits gives standard errors.
#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "numerics/distributions.h"
#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "numerics/parallel.h"
#include "numerics/parallel_tasks.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"

namespace {

constexpr double kTForZeroSE = 103.56;
constexpr int kMinReplicates = 5;

// dst = src without the entries first .. last - 1, reusing dst's storage.
void copy_without(const dvector& src, int first, int last, dvector& dst) {
  const int n = static_cast<int>(src.size());
  dst.resize(n - (last - first));
  int out = 0;
  for (int i = 0; i < first; ++i) dst[out++] = src[i];
  for (int i = last; i < n; ++i) dst[out++] = src[i];
}

void copy_without(const matrix& src, int first, int last, matrix& dst) {
  dst.resize(src.size());
  for (size_t c = 0; c < src.size(); ++c) copy_without(src[c], first, last, dst[c]);
}

bool has_nonzero(const matrix& A) {
  for (const dvector& col : A) {
    for (double v : col) {
      if (NotEqual(v, 0.0)) return true;
    }
  }
  return false;
}

// Jackknife standard error, t and two-sided P value of the full-data estimate v from its m
// replicates (the replicate list holds replicate j's value at index j * stride + offset). The
// estimate and its replicates are tested as moved by shift: the standard error does not change,
// the pseudo-value moves by shift.
struct JackknifeTest {
  double se = 0.0;
  double t = 0.0;
  double p = 1.0;
};

JackknifeTest jackknife_test(double v, const dvector& reps, int m, int stride, int offset,
                             double shift = 0.0) {
  JackknifeTest out;
  if (IsEqual(v + shift, 0.0)) return out;
  double mean = 0.0;
  for (int j = 0; j < m; ++j) mean += reps[j * stride + offset];
  mean /= m;
  double ss = 0.0;
  for (int j = 0; j < m; ++j) ss += Sqr(reps[j * stride + offset] - mean);
  out.se = std::sqrt((m - 1.0) / m * ss);
  const double pseudo = m * v - (m - 1.0) * mean + shift;
  out.t = IsEqual(out.se, 0.0) ? kTForZeroSE : std::fabs(pseudo / out.se);
  out.p = StatFunc::TProb(m - 1.0, out.t, true);
  return out;
}

}  // namespace

void mixed_model::restore_data(const dvector& y, const matrix& X, const matrix& U) {
  if (_y.size() == y.size()) return;  // already the full data
  _y = y;
  _X = X;
  _U = U;
  _n = static_cast<int>(y.size());
  _size[_k] = _n;
  update_sparse();
}

std::unique_ptr<mixed_model> mixed_model::clone() const {
  if (typeid(*this) != typeid(mixed_model)) return nullptr;
  return std::make_unique<mixed_model>(*this);
}

void mixed_model::refit_without(const dvector& y, const matrix& X, const matrix& U, int first,
                                int last, JackknifeRefit& out) {
  copy_without(y, first, last, _y);
  copy_without(X, first, last, _X);
  copy_without(U, first, last, _U);
  _n = static_cast<int>(y.size()) - (last - first);
  _size[_k] = _n;
  update_sparse();
  out.usable = has_nonzero(_X) || has_nonzero(_U);
  if (!out.usable) return;
  var_est();
  if (out.want_var) out.var = _var;
  if (out.want_fixed) {
    fixed_est(false);
    out.b = _b;
  }
  if (out.want_pred) {
    rand_predict();
    out.e.clear();
    for (int k = 0; k < _k; ++k) out.e.insert(out.e.end(), _e[k].begin(), _e[k].end());
  }
}

void mixed_model::jackknife(bool var, bool fixed, bool pred, int d) {
  WorkingUnits working(*this);
  if (d < 1) throw Error("The group size must be at least 1! mixed_model::jackknife");
  const int n = _n;
  const dvector y = _y;
  const matrix X = _X;
  const matrix U = _U;

  var_est();
  dvector var_full, b_full;
  matrix e_full;
  if (var) var_full = _var;
  if (fixed) {
    fixed_est(false);
    b_full = _b;
  } else {
    fixed_est(true);
  }
  if (pred) {
    rand_predict();
    e_full = _e;
  }
  const int n_pred = [&] {
    int count = 0;
    for (int k = 0; k < _k; ++k) count += _size[k];
    return count;
  }();

  // Whatever happens in the refits, the model leaves with the data it had on entry.
  struct Restore {
    mixed_model& model;
    const dvector& y;
    const matrix& X;
    const matrix& U;
    ~Restore() { model.restore_data(y, X, U); }
  } restore{*this, y, X, U};

  int groups = 0;
  for (int sum = 0; sum < n; sum += d) ++groups;
  SendRunStatus(RUNSTATUS_RANGE, groups);

  // The refits are independent: each worker refits its groups on a copy of the model, and the
  // replicates are gathered in group order afterwards, so the estimates do not depend on the
  // number of threads. A derived model that cannot be copied refits in place on one thread.
  std::unique_ptr<mixed_model> first_copy = clone();
  const bool copies_allowed = first_copy != nullptr;
  const int threads = copies_allowed ? ThreadCount() : 1;
  std::vector<std::unique_ptr<mixed_model>> copies(task_workers(groups, threads));
  copies[0] = std::move(first_copy);
  JackknifeRefit wanted;
  wanted.want_var = var;
  wanted.want_fixed = fixed;
  wanted.want_pred = pred;
  std::vector<JackknifeRefit> refits(groups, wanted);
  run_tasks(
      groups, threads,
      [&](int worker, int g) {
        mixed_model* model = this;
        if (copies_allowed) {
          if (!copies[worker]) copies[worker] = clone();
          model = copies[worker].get();
        }
        const int first = g * d;
        model->refit_without(y, X, U, first, std::min(first + d, n), refits[g]);
      },
      [](int done) { SendRunStatus(RUNSTATUS_POSITION, done); });
  copies.clear();
  restore_data(y, X, U);

  // Replicates, one block of values per usable group, appended in group order.
  dvector var_reps, b_reps, e_reps;
  int m = 0;
  for (const JackknifeRefit& refit : refits) {
    if (!refit.usable) continue;
    if (var) var_reps.insert(var_reps.end(), refit.var.begin(), refit.var.end());
    if (fixed) b_reps.insert(b_reps.end(), refit.b.begin(), refit.b.end());
    if (pred) e_reps.insert(e_reps.end(), refit.e.begin(), refit.e.end());
    ++m;
  }
  refits.clear();
  if (m < kMinReplicates) throw Error("Too few jackknife sampling times!");

  if (var) {
    _var = var_full;
    _var_se.assign(_k + 1, 0.0);
    _var_p.assign(_k + 1, 1.0);
    for (int i = 0; i <= _k; ++i) {
      const JackknifeTest test = jackknife_test(_var[i], var_reps, m, _k + 1, i);
      _var_se[i] = test.se;
      _var_p[i] = test.p;
    }
  }
  if (fixed) {
    _b = b_full;
    _b_se.assign(_nX, 0.0);
    _b_t.assign(_nX, 0.0);
    _b_p.assign(_nX, 1.0);
    for (int i = 0; i < _nX; ++i) {
      const JackknifeTest test = jackknife_test(_b[i], b_reps, m, _nX, i, origin_shift(i));
      _b_se[i] = test.se;
      _b_t[i] = test.t;
      _b_p[i] = test.p;
    }
  }
  if (pred) {
    _e = e_full;
    _e_se.resize(_k);
    _e_p.resize(_k);
    int offset = 0;
    for (int k = 0; k < _k; ++k) {
      _e_se[k].assign(_size[k], 0.0);
      _e_p[k].assign(_size[k], 1.0);
      for (int j = 0; j < _size[k]; ++j, ++offset) {
        const JackknifeTest test = jackknife_test(_e[k][j], e_reps, m, n_pred, offset);
        _e_se[k][j] = test.se;
        _e_p[k][j] = test.p;
      }
    }
  }
}
