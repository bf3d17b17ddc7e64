// Henderson method III F tests of a block of design columns against a fitted base model, and
// the forward, backward and stepwise selection of candidate blocks built on them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "numerics/matrix.h"

// The procedures of Hend3_ST::ModelSlct, numbered as the selection method options.
enum class SelectionMethod { kForward = 0, kBackward = 1, kStepwise = 2 };

// One response and a design of column blocks: reductions in sums of squares
// R(X) = y'X (X'X)^- X'y and the F test of a block given the base model. The base model (the
// population mean, replication blocks, environments) is pushed and fitted once; then every
// candidate block is pushed, tested and popped again.
//
// Lifetime rule of the design: PushBackX keeps pointers to the caller's columns, it does not
// copy them. Every matrix whose columns were pushed must stay alive and unchanged (no resizing,
// no reassignment, no new values) for as long as its block is in the design, that is until the
// matching PopBackX or the destruction of this object. Pushing a temporary matrix does not
// compile. Debug builds check that every pop removes the columns its push added.
class Hend3_ST {
 public:
  Hend3_ST();
  virtual ~Hend3_ST();
  Hend3_ST(const Hend3_ST&) = delete;
  Hend3_ST& operator=(const Hend3_ST&) = delete;

  // Several responses at once: nothing to do for one response.
  virtual void init(const matrix& Y);
  // Takes a copy of the response y and sets the number of observations.
  virtual void init(const dvector& y);
  // y'y of the response.
  virtual void CalcuYtY();
  // Fitted and residual sums of squares and products of several responses: nothing here.
  virtual void CalcuSSCP(matrix& fitted, matrix& residual);
  // Permuted responses: nothing here; returns 0.
  virtual int SetPermu(const std::vector<ivector>& orders);
  // Fits the current design as the base model of the following tests: R0 and its rank. When
  // the design spans the constant column (the population mean is in the model), the tests are
  // computed from the response centred at its mean: the same F values in exact arithmetic, and
  // no digits lost to a large mean (a yield of 5000 +- 300 tests as 0 +- 300 does).
  virtual void FitBase();
  // F and p values of the block for every response: nothing here.
  virtual void FTestAll(const matrix& block, dvector& F, dvector& P);
  // F values of the block for every response: nothing here.
  virtual void FValueAll(const matrix& block, dvector& F);
  // F test of the block given the fitted base model; *F receives the F value. Returns the
  // upper-tail p value when wantP, else 0. A degenerate test gives F = 0 and p = 1.
  virtual double FTest(const matrix& block, double* F, bool wantP);
  // out = v - X (X'X)^- X'v: the residual of v (_n entries) under the current design.
  virtual void Residual(const double* v, double* out);
  // The residual of the response y as Residual gives it, with y taken about its mean first when
  // the design spans the constant column: the same residual in exact arithmetic, exact to the
  // digits of y's spread however large its mean.
  virtual void ResponseResidual(const double* y, double* out);
  // The residual of every column of block under the current design (out sized like block),
  // with one pseudo-inverse of X'X for all of them; each column gets the bits Residual gives it.
  void Residuals(const matrix& block, matrix& out);
  // Text dump: the observation count, the block sizes and one line per observation.
  virtual void Print(std::ostream& out);
  // Reduction in sums of squares of the current design for the response as given, and its rank.
  virtual void Reduction(double* R, double* rank);

  // Appends the columns of block to the design (by reference, see the lifetime rule above);
  // a block without columns is not recorded. Returns the block's column count.
  int PushBackX(const matrix& block);
  int PushBackX(matrix&& block) = delete;
  // Removes the last k blocks from the design.
  void PopBackX(int k);
  // Degrees of freedom of the last test; both 0 before any test.
  void GetDF(double* df1, double* df2) const;

  // Selects candidate blocks by forward, backward or stepwise selection on top of the base
  // model held in the design; returns the indices of the selected blocks.
  std::vector<int> ModelSlct(const std::vector<matrix>& candidates, double pEnter, double pStay,
                             SelectionMethod method, bool fdr);
  // Adds the remaining candidate with the smallest p value below the entry level, if any.
  bool ForwardStep(const std::vector<matrix>& candidates, ivector& selected, ivector& remaining,
                   double pEnter, bool fdr);
  // Removes the selected block with the largest p value at or above the stay level, if any.
  bool BackwardStep(const std::vector<matrix>& candidates, ivector& selected, ivector& removed,
                    double pStay, bool fdr);
  ivector ForwardSlct(const std::vector<matrix>& candidates, double pEnter, bool fdr);
  ivector BackwardSlct(const std::vector<matrix>& candidates, double pStay, bool fdr);
  ivector StepwiseSlct(const std::vector<matrix>& candidates, double pEnter, double pStay,
                       bool fdr);

 protected:
  // Singular values of X'X at or below this count as zero: the rank threshold of every test.
  static constexpr double kRankTolerance = 1e-8;
  // Degrees of freedom and mean squares above this magnitude make a test degenerate.
  static constexpr double kHugeValue = 1e28;

  // True when a degree of freedom or mean square makes the test degenerate (zero or huge).
  static bool Degenerate(double value);
  // X'X of the current design (p x p), upper triangle computed and mirrored. Entries among the
  // columns of the last fitted base model are taken from the fit when the design still starts
  // with those columns; they were computed by the same sums.
  void DesignCrossProducts(matrix& xtx) const;
  // Removes every block from the design.
  void ClearDesign();
  // Keeps the columns and X'X of the current design as the fitted base model.
  void RememberFittedDesign();
  // xtv = X'v for the current design (p entries).
  void DesignTimesVector(const double* v, double* xtv) const;
  // out = v - X b with b = (X'X)^- X'v, given the pseudo-inverse of X'X of the current design.
  void ResidualWith(const matrix& xtx_inverse, const double* v, double* out) const;
  // Whether the design whose X'X has the pseudo-inverse xtx_inverse spans the constant column:
  // the residual of a column of ones under it vanishes.
  bool SpansConstant(const matrix& xtx_inverse) const;
  // out = v - mean(v) when spans_constant, else v (_n entries; out may be v).
  void CentreAbout(bool spans_constant, const double* v, double* out) const;
  // As ResidualWith, from v centred at its mean when spans_constant (out may be v).
  void CentredResidualWith(const matrix& xtx_inverse, bool spans_constant, const double* v,
                           double* out) const;
  // Reduction and rank of the current design for the response the tests use: about its mean
  // while the fitted base model spans the constant column.
  virtual void TestedReduction(double* R, double* rank);
  // Reduction and rank of the current design for the response y (_n entries).
  void ReductionOf(const double* y, double* R, double* rank) const;
  // Debug checks of the lifetime rule: every recorded block still has the columns that were
  // pushed (same storage, _n entries each), and the design ends with these blocks in order.
  bool DesignIntact() const;
  bool DesignEndsWith(const std::vector<const matrix*>& blocks) const;
  // Blocks pushed on top of the design for a test or a selection step, popped again by the
  // destructor (also when the test fails, so the design always returns to where it was).
  // Blocks without columns are skipped. Debug builds check that the popped columns are these.
  class PushedBlocks {
   public:
    PushedBlocks(Hend3_ST& owner, std::vector<const matrix*> blocks);
    ~PushedBlocks();
    PushedBlocks(const PushedBlocks&) = delete;
    PushedBlocks& operator=(const PushedBlocks&) = delete;

   private:
    Hend3_ST& owner_;
    std::vector<const matrix*> blocks_;
  };

  int _n;
  // The response as given, and the response the tests use: the same, or centred at its mean
  // while the fitted base model spans the constant column.
  dvector _y_observed;
  dvector _y;
  // n mean^2 of the response as given while the tests use it about its mean, else 0: the part
  // of every reduction that the centring takes off.
  double _mean_reduction = 0.0;
  // Design columns: one pointer per pushed column to the first entry of the caller's column.
  // _X and _level_num change only through PushBackX, PopBackX and ClearDesign, which keep the
  // records of the debug checks and of the fitted base model in step with them.
  std::vector<const double*> _X;
  ivector _level_num;
  double _yty;
  double _rank0;
  double _R0;
  double _ms_h;
  double _df1;
  double _ms_e;
  double _df2;

 private:
  // The caller's matrix of every recorded block, for the debug checks of the lifetime rule.
  std::vector<const matrix*> _block_src;
  // Column pointers and X'X of the design fitted by the last FitBase (see DesignCrossProducts).
  // PopBackX shortens the list to the columns that stayed in the design since the fit.
  std::vector<const double*> _fitted_cols;
  matrix _fitted_xtx;
};

// Stepwise selection among the candidate blocks on top of the base model held by test, with
// level both to enter and to stay: chosen[k] tells whether candidate k was kept.
std::vector<bool> SelectStepwise(Hend3_ST& test, const std::vector<matrix>& candidates,
                                 double level);

// Model selection among the interaction blocks of candidate locus pairs (or triplets) on top of
// the base model held by test: stepwise, entering and staying at the per-test level that keeps the
// family-wise level alpha over the candidates. A single candidate is tested only when test_single
// is set; otherwise it is kept.
std::vector<bool> SelectInteractions(Hend3_ST& test, const std::vector<matrix>& candidates,
                                     double alpha, bool test_single);

// A locus of a candidate pair: its scan interval (or marker) and its position in cM.
struct PairLocus {
  int interval = 0;
  double position = 0.0;
};

// Model selection among candidate locus pairs in which the interaction of every pair is tested
// with the main effects of both its loci in the model, so that an interaction column cannot take
// over main effects (a product of uncentred genotype codes is correlated with both of its codes):
// the main-effect block of every pair locus that is not one of the main-effect QTL in qtl (whose
// blocks the caller has put into the base held by test) joins the base, once per locus, before
// stepwise selection among the pairs' blocks as in SelectInteractions; a single pair is tested
// too. main_effect builds the block of a locus. Loci are the same when their intervals are equal
// and their positions equal by IsEqual.
std::vector<bool> SelectPairsBesideMainEffects(
    Hend3_ST& test, const std::vector<matrix>& candidates,
    const std::vector<std::array<PairLocus, 2>>& loci, const std::vector<PairLocus>& qtl,
    const std::function<void(const PairLocus& locus, matrix& block)>& main_effect, double alpha);

// Removes the entries of list whose candidate was not chosen, keeping the others in order.
template <typename T>
void KeepChosen(const std::vector<bool>& chosen, std::vector<T>& list) {
  std::size_t kept = 0;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!chosen[k]) continue;
    if (kept != k) list[kept] = std::move(list[k]);
    ++kept;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}
