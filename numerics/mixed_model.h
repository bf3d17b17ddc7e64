// The mixed linear model y = Xb + U_0 e_0 + ... + U_(K-1) e_(K-1) + e_K of one trait: variance
// components by MINQUE and its iterative variants, fixed effects by generalised least squares,
// random-effect predictions, and their standard errors by jackknife or Gibbs sampling.
#pragma once

#include <memory>
#include <vector>

#include "numerics/matrix.h"
#include "numerics/random.h"

// The power of two that brings the standard deviation of the observations y (their root mean
// square when they do not vary) between 1/16 and 16 when y is divided by it: 1 for a trait whose
// standard deviation already lies there, otherwise a power of 256.
double WorkingUnit(const dvector& y);
// The variance of the observations y (n - 1 divisor), or their mean square when they do not vary:
// the scale of the floor of variance estimates.
double ObservedVariance(const dvector& y);
// The origin from which the estimation steps measure observations y when the fixed design
// carries the mean in a column of its own: their mean, or 0 when they do not vary.
double WorkingOrigin(const dvector& y);

class mixed_model {
 public:
  mixed_model();
  virtual ~mixed_model();

  // Several-trait data (the several-trait model gives it a body).
  virtual void import_data(const matrix& Y);
  // Replication and environment levels of the multiway-cross model.
  virtual void set_levels(int replications, int environments);
  virtual void set_parent_num(int parents);
  virtual void push_back_HomoEffects(const std::vector<std::vector<ivector>>& groups, int count,
                                     int SN);
  // Appends all fixed-effect columns of X in order.
  virtual void push_back_X(const matrix& X);
  // Variance components by the method of `_var_opt`; result in `_var`, residual last.
  virtual void var_est();
  // Fixed effects by the method of `_fixed_opt`; with tests also standard errors, t and P.
  virtual void fixed_est(bool tests);
  // Gibbs sampling of the effects (and of the variance components when sample_var) with a
  // burn-in of n iterations and n kept draws, one every tenth of the next 10 n iterations.
  virtual void gibbs_sampling(bool sample_var, int n);
  // Variance-covariance components of several traits (the several-trait model's output).
  virtual void var_cmp(matrix& out);
  // Fixed effect, standard error and P value of the column pushed pos-th from the last.
  virtual void output_b(double* b, double* se, double* p, int pos);
  // Predictions with standard errors and P values of the component pushed pos-th from the
  // last (1 = the last random component, K = the first).
  virtual void output_e(dvector& e, dvector& se, dvector& p, int pos);
  virtual void FixedEffect(dvector& eff, dvector& se, dvector& p, int index, int SN);
  virtual void RandEffect(dvector& eff, dvector& se, dvector& p, int index, int SN);
  virtual void EffGrpSN(ivector& out, int index, int SN);
  // Row k of `_Uy` = M' y for the c_k columns of M, and `_r[k]` its sum of squares.
  virtual void calcu_Uy(const matrix& M, int k);
  // Forms the MINQUE equations tr(Q V_f Q V_l) var_l = y'Q V_f Q y and solves them.
  virtual void minque_solve();
  // MINQUE(0): prior weights 0 for the random components and 1 for the residual.
  virtual void minque0();
  // MINQUE(1): prior weights 1 for every component, by the solve kept in blocks.
  virtual void minque1();
  // Generalised least squares with the inverse of the estimated covariance matrix.
  virtual void fixed_est_1(bool tests);

  // Copies the observations and chooses their working unit; called first and once.
  void import(const dvector& Y);
  // Appends one fixed-effect column.
  void push_back_X(const dvector& X_col);
  // Appends one random component with the columns of Ui.
  void push_back_U(const matrix& Ui);
  // Appends one random component of indicator columns, one per level, from the level (0 to
  // levels - 1) of every record; a level without records is a zero column. Only the non-zero
  // index is kept, not the n-long columns, so the component serves the MINQUE fits but not the
  // jackknife or the Gibbs sampler, which read the dense columns.
  void push_back_U_levels(const ivector& level, int levels);
  // Rebuilds the non-zero index of every random column.
  void update_sparse();
  void set_method_option(int var, int fixed, int pred);
  // Copies the variance-component estimates.
  void var_cmp(dvector& out);
  // MINQUE with the given prior weights alpha_0..alpha_K.
  void minque_prior(const dvector& alpha);
  // MINQUE(1), bit for bit the estimates of option 1, without any n x n matrix: the inverse of
  // the prior covariance matrix is kept block by block over the groups of records that the
  // random columns link, and the projection Q is formed entry by entry. Memory is linear in n
  // when those groups are small (nested indicator factors, a level per few records). When they
  // would exceed the low-rank threshold (environments or replication blocks crossed with the
  // individuals) the fit goes through the Woodbury identity instead, in time and memory linear
  // in n, with the estimates equal to rounding.
  void minque1_blocks();
  // With dense true, MINQUE(1) and the generalised least squares of its estimates form the n x n
  // inverse and projection instead of keeping them in blocks: the reference the solves in blocks
  // are checked against, bit for bit.
  void set_dense_solves(bool dense) { _dense = dense; }
  // MINQUE(1) of a design whose linked records would form a block of more than `records`
  // records takes the path through the Woodbury identity (time and memory linear in n, the
  // estimates equal to rounding) when the design suits it; negative: never.
  void set_low_rank_above(int records) { _low_rank_above = records; }
  // Records in a block of the inverse above which that path is taken by default.
  static constexpr int kLowRankRecords = 4096;
  // Iterated MINQUE: the estimates become the next prior weights until they change by 1%.
  void var_est_iter();
  // Maximum likelihood by expectation-maximisation.
  void var_est_3();
  // MINQUE(1) followed by one MINQUE with its estimates as prior weights.
  void var_est_5();
  // Ordinary least squares with a model-based standard error.
  void fixed_est_0(bool tests);
  // Random-effect predictions by the method of `_pred_opt`; result in `_e`.
  void rand_predict();
  void rand_predict_0();
  void rand_predict_1();
  void rand_predict_2();
  // V = var_0 U_0 U_0' + ... + var_(K-1) U_(K-1) U_(K-1)' + var_K I.
  void calcu_V(matrix& V, const dvector& var);
  double output_b0();
  // Grouped delete-d jackknife standard errors of the parts asked for. The refits run on all
  // threads, each on a copy of the model (see clone), with the same bits as one thread.
  void jackknife(bool var, bool fixed, bool pred, int d);
  // A copy of the model for a jackknife worker, or null when the class cannot be copied as a
  // whole (a derived model that does not override this): its refits then run on one thread.
  virtual std::unique_ptr<mixed_model> clone() const;

  // Read access to the estimates.
  const dvector& var() const { return _var; }
  const dvector& var_se() const { return _var_se; }
  const dvector& var_p() const { return _var_p; }
  const dvector& prior() const { return _prior; }
  const dvector& b() const { return _b; }
  const dvector& b_se() const { return _b_se; }
  const dvector& b_t() const { return _b_t; }
  const dvector& b_p() const { return _b_p; }
  const matrix& e() const { return _e; }
  const matrix& e_se() const { return _e_se; }
  const matrix& e_p() const { return _e_p; }
  const ivector& size() const { return _size; }
  int seed() const { return _seed; }
  // The power of two by which the estimation steps divide the observations (see WorkingUnits).
  double unit() const { return _unit; }
  // The origin from which the last estimation steps measured the observations: their mean when
  // the fixed design carries the population mean in a column of its own, else 0.
  double origin() const { return _origin; }
  // Whether the last iterative variance estimation (options 2 and 3) met its 1% criterion,
  // and how many iterations it ran; option 0, 1 and 5 count as one converged iteration.
  bool converged() const { return _converged; }
  int iterations() const { return _iterations; }

  // Largest number of iterations of the iterative variance options.
  static constexpr int kMaxIterations = 200;

 protected:
  // The estimation steps (variance components, fixed effects, predictions, Gibbs sampling,
  // jackknife) run on the observations divided by `_unit`, a power of two that brings the
  // trait's standard deviation between 1/16 and 16. The absolute tolerances of the solves (rank
  // thresholds, zero tests) then meet every trait at the same scale whatever its units, and
  // sums of squares of values near 1e150 stay finite. Dividing by a power of two is exact, so
  // the estimates are those of the trait's own units to the last bit: they are scaled back when
  // the outermost step ends, and the object holds the trait's units between steps. The work
  // matrices of the solves stay in working units.
  // When the fixed design carries the population mean in a column of its own (see
  // mean_column), the observations are also taken about their mean: the projections of the
  // variance components and predictions annihilate the constant, and a constant added to the
  // observations moves the mean's estimate alone, so every estimate is the same in exact
  // arithmetic, and none loses the digits that a large mean (a yield of 5000 +- 300) costs.
  // The mean's estimate, t value and P value are those of the observations' own origin.
  class WorkingUnits {
   public:
    explicit WorkingUnits(mixed_model& model);
    ~WorkingUnits();
    WorkingUnits(const WorkingUnits&) = delete;
    WorkingUnits& operator=(const WorkingUnits&) = delete;

   private:
    mixed_model& _model;
  };
  // Into working units (observations about the origin and divided by the unit, estimates
  // likewise) when the outermost estimation step begins, and back when it ends.
  void enter_working_units();
  void leave_working_units();
  // Multiplies the estimates of the effects by factor and those of the variance components and
  // the prior weights by its square.
  void rescale_estimates(double factor);
  // The fixed-effect column that carries the population mean on its own: a column of ones that
  // the other fixed columns do not span, so that the fixed estimates of observations moved by a
  // constant differ in that column's estimate alone. -1 when there is none.
  virtual int mean_column() const;
  // Inside the estimation steps: what fixed effect i of the working observations lacks of the
  // estimate for the observations' own origin (the origin in working units for the mean
  // column, else 0). Its t test is made with it added.
  double origin_shift(int i) const;
  // `_Vi` = identity of order n.
  void reset_Vi();
  // `_Vi` = (alpha_0 V_0 + ... + alpha_K V_K)^-1 by one Sherman-Morrison update per column.
  void calcu_Vi(const dvector& alpha);
  // `_ViX` = `_Vi` X and `_XViX` = (X' `_Vi` X)^+.
  void calcu_ViX();
  // `_ViX` = Vi X and `_XViX` = (X' Vi X)^+ for Vi = (alpha_0 V_0 + ... + alpha_K V_K)^-1, with
  // the inverse kept in blocks of linked records: the bits of calcu_Vi then calcu_ViX, without
  // an n x n matrix.
  void calcu_ViX_blocks(const dvector& alpha);
  // MINQUE(1) through the Woodbury identity when the random columns are a few with many records
  // and small groups of linked columns with few records; false, with nothing changed but the
  // fixed-effect work matrices, when the design does not have that shape.
  bool minque1_low_rank();
  // `_ViX` and `_XViX` of calcu_ViX_blocks through the Woodbury identity, for the same designs;
  // false, with nothing changed, when the design does not have that shape.
  bool calcu_ViX_low_rank(const dvector& alpha);
  // `_XViX` = (X' `_Vi` X + A)^+ from `_ViX`, A a p x p matrix added to the equations (none:
  // the plain generalised least squares equations).
  void calcu_XViX(const matrix* added = nullptr);
  // Fixed effects b = `_XViX` X' `_Vi` y from `_ViX` and `_XViX`, with t tests when asked.
  void gls_fixed(bool tests);
  // Adds restrictions on the fixed effects to the cross-product matrix C of the mixed-model
  // equations (fixed columns first) before Gibbs sampling; none here.
  virtual void constrain_equations(matrix& C) const;
  // Projection Q = Vi - Vi X (X' Vi X)^+ X' Vi.
  void calcu_Q();
  // out = Q U_k (for k = K a copy of Q); col advances over the component's columns.
  void calcu_QU(matrix& out, int k, int& col);
  // out = U_k' Vi U_k for the component whose first column is col.
  void calcu_UViU(matrix& out, int k, int col);
  // Raises negative or tiny estimates (below 1e-8 of the observations' variance) to a small
  // random positive value, a fraction of 1e-5 of that variance.
  void var_floor();
  // Sets `_Uy`, `_r` and `_S` to their sizes for K+1 components.
  void size_minque_system();
  // The left-hand side `_S` of the MINQUE equations, tr(Q U_f U_f' Q U_l U_l'), and through
  // calcu_Uy the right-hand sides of every component f.
  void fill_minque_system();
  // Replaces `_S` by its pseudo-inverse and sets `_var` = `_S` `_r`.
  void solve_minque_system();
  // Sum over the random columns of component l and the columns m of M of (m'u)^2.
  double trace_QVQV(const matrix& M, int l) const;
  // The sparse random column in `_U` times a dense vector.
  double sparse_dot(int col, const dvector& v) const;
  // Puts back the observations and design columns a jackknife refit shortened.
  void restore_data(const dvector& y, const matrix& X, const matrix& U);
  // The estimates of one jackknife refit: which parts are kept, whether the group left data to
  // fit, and the variance components, fixed effects and predictions (components in order).
  struct JackknifeRefit {
    bool want_var = false;
    bool want_fixed = false;
    bool want_pred = false;
    bool usable = false;
    dvector var, b, e;
  };
  // Refits the model on y, X and U without the records first .. last - 1.
  void refit_without(const dvector& y, const matrix& X, const matrix& U, int first, int last,
                     JackknifeRefit& out);

  int _seed;
  int _n;
  dvector _y;
  matrix _X;
  int _nX;
  matrix _U;
  matrix _U_val;
  std::vector<ivector> _U_row;
  ivector _U_nz;
  ivector _size;
  int _nU;
  int _k;
  dvector _prior;
  matrix _V;
  matrix _Vi;
  matrix _ViX;
  matrix _XViX;
  matrix _Q;
  matrix _Uy;
  matrix _S;
  dvector _r;
  dvector _var;
  dvector _var_se;
  dvector _var_p;
  dvector _b;
  dvector _b_se;
  dvector _b_t;
  dvector _b_p;
  matrix _e;
  matrix _e_se;
  matrix _e_p;
  int _parent_num;
  int _var_opt;
  int _fixed_opt;
  int _pred_opt;
  bool _converged;
  int _iterations;
  bool _dense;
  int _low_rank_above;
  double _unit;
  int _unit_depth;
  double _origin;
  int _origin_col;
  // The observations as given, kept while the estimation steps run on working units.
  dvector _y_given;
};
