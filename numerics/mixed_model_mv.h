// The mixed linear model of several traits measured on the same records with one common
// design: MINQUE variance components of every trait and covariance components of every pair of
// traits, from one set of MINQUE equations whose right-hand sides differ per trait and pair.
#pragma once

#include <vector>

#include "numerics/mixed_model.h"

// Lists indexed by trait or pair hold the k traits first, then the pairs (a, b), a < b, in the
// order (0, 1), (0, 2), ..., (k - 2, k - 1): pair p sits at position k + p.
class mixed_model_MV : public virtual mixed_model {
 public:
  mixed_model_MV();
  ~mixed_model_MV() override;

  // Y: one list of n observations per trait.
  void import_data(const matrix& Y) override;
  // Variance and covariance components by MINQUE(0) or MINQUE(1) (`_var_opt` 0 or 1).
  void var_est() override;
  // out = one list per component (residual last), each with the k variances in trait order and
  // then the covariances in pair order.
  void var_cmp(matrix& out) override;
  using mixed_model::var_cmp;
  // Row f of trait t's `_Uy_mv` entry = M' y_t and the right-hand sides y_a' Q V_f Q y_b of
  // every trait and pair for component f.
  void calcu_Uy(const matrix& M, int f) override;
  void minque_solve() override;
  void minque0() override;
  void minque1() override;

  int trait_num() const { return _trait_num; }
  // The estimates before the floor raised negative or tiny ones (same layout as var_cmp).
  const matrix& var_unfloored() const { return _var_raw; }
  // Whether the floor replaced the estimate (same layout as var_cmp).
  const std::vector<std::vector<bool>>& floored() const { return _floored; }
  // Correlations of the k(k-1)/2 trait pairs in component c (pair order): each covariance over
  // the square root of the product of the two variances. The sign is that of the covariance
  // as estimated, before the floor (which turns a negative covariance into a small positive
  // value); a pair with a variance that is not positive gets 0 rather than a division by zero.
  void correlations(int c, dvector& out) const;

 protected:
  // Raises negative or tiny estimates to a small random positive value scaled by the variance
  // of the trait's observations (of a pair: the geometric mean of its two traits' variances),
  // and records which were raised.
  void var_floor_mv();

  int _trait_num;
  matrix _r_mv;
  matrix _y_mv;
  matrix _var_mv;
  std::vector<matrix> _Uy_mv;
  matrix _var_raw;
  std::vector<std::vector<bool>> _floored;
};

// The correlation of a covariance with two variances: cov / sqrt(var_a var_b) limited to
// [-1, 1], 0 when either variance is not positive.
double CovarianceToCorrelation(double cov, double var_a, double var_b);
