// Joint Henderson III tests of several traits: fitted and residual sums of squares and
// products, Wilks' lambda and Rao's F, for one response set or for the observed and permuted
// base-model residuals.
#include "numerics/hend3_mv.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <string>

#include "numerics/distributions.h"
#include "numerics/parallel.h"
#include "numerics/svd.h"
#include "numerics/tolerance.h"

namespace {

// Below this many multiply-adds the response sets are reduced on the calling thread.
constexpr double kParallelWork = 2.0e5;

// True when F is to be reported as 0: zero, huge or not a number.
bool VanishingOrHuge(double F) { return !(Abs(F) <= 1e28) || IsEqual(F, 0.0); }

}  // namespace

Hend3_MV::Hend3_MV() : _trait_num(0) {}

Hend3_MV::~Hend3_MV() = default;

// Lays the traits end to end in _y, trait t's record i at t * n + i, so each trait is a contiguous
// run of n doubles; with 3 traits of 50 records, trait 2 starts at offset 100. Throws when Y or
// its first list is empty, or when any list's length differs from the first.
void Hend3_MV::init(const matrix& Y) {
  if (Y.empty() || Y[0].empty()) throw Error("Y is a empty vector! Hend3_ST::init");
  _trait_num = static_cast<int>(Y.size());
  _n = static_cast<int>(Y[0].size());
  _y.assign(static_cast<std::size_t>(_trait_num) * _n, 0.0);
  for (int t = 0; t < _trait_num; ++t) {
    if (static_cast<int>(Y[t].size()) != _n) {
      throw Error("The size of Y[" + std::to_string(t) + "] and _n mismatch! Hend3_MV::init");
    }
    std::copy(Y[t].begin(), Y[t].end(), _y.begin() + static_cast<std::ptrdiff_t>(t) * _n);
  }
  // _y_observed keeps the responses as given. FitBase may overwrite _y with centred values, and it
  // always centres from this copy, so repeated fits do not compound.
  _y_observed = _y;
}

// Only the upper triangle (b >= a) is summed, then mirrored. _yty keeps element (0, 0), the first
// trait's sum of squares. The responses are read through Observed(), so after FitBase this sees
// the centred values.
void Hend3_MV::CalcuYtY() {
  const int k = _trait_num;
  _sscp_total.assign(static_cast<std::size_t>(k) * k, 0.0);
  const double* Y = Observed();
  for (int a = 0; a < k; ++a) {
    for (int b = a; b < k; ++b) {
      double sum = 0.0;
      for (int rec = 0; rec < _n; ++rec) sum += Y[a * _n + rec] * Y[b * _n + rec];
      _sscp_total[a * k + b] = sum;
      _sscp_total[b * k + a] = sum;
    }
  }
  _yty = k > 0 ? _sscp_total[0] : 0.0;
}

// With no design columns nothing is fitted and R is all zeros. Otherwise each trait's X'y_t and
// its solution are stored p values apart, trait t at offset t * p; with k = 2 and p = 3, trait 1's
// X'y sits in work.xty[3..5].
void Hend3_MV::FittedSSCP(const double* Y, const matrix& xtx_inverse, double* R,
                          SetWork& work) const {
  const int k = _trait_num;
  const int p = static_cast<int>(_X.size());
  if (p == 0) {
    for (int e = 0; e < k * k; ++e) R[e] = 0.0;
    return;
  }
  // X'y_t for every trait, then (X'X)^- X'y_t; R(a, b) = (X'y_a)' (X'X)^- (X'y_b).
  work.xty.resize(static_cast<std::size_t>(k) * p);
  work.solved.resize(static_cast<std::size_t>(k) * p);
  for (int t = 0; t < k; ++t) {
    double* xty = &work.xty[static_cast<std::size_t>(t) * p];
    DesignTimesVector(Y + static_cast<std::ptrdiff_t>(t) * _n, xty);
    double* solved = &work.solved[static_cast<std::size_t>(t) * p];
    for (int row = 0; row < p; ++row) {
      double sum = 0.0;
      for (int col = 0; col < p; ++col) sum += xtx_inverse[col][row] * xty[col];
      solved[row] = sum;
    }
  }
  for (int a = 0; a < k; ++a) {
    const double* xty_a = &work.xty[static_cast<std::size_t>(a) * p];
    // R is symmetric, so only b >= a is summed and each value is written to both halves.
    for (int b = a; b < k; ++b) {
      const double* solved_b = &work.solved[static_cast<std::size_t>(b) * p];
      double sum = 0.0;
      for (int col = 0; col < p; ++col) sum += xty_a[col] * solved_b[col];
      R[a * k + b] = sum;
      R[b * k + a] = sum;
    }
  }
}

// DesignCrossProducts fills xtx_inverse with X'X, and inverse_svdcmp replaces it in place by its
// pseudo-inverse and returns the rank. An empty design gives rank 0 and a zero R.
void Hend3_MV::ReductionSSCP(const double* Y, double* R, double* rank, matrix& xtx_inverse) const {
  assert(DesignIntact());
  DesignCrossProducts(xtx_inverse);
  *rank = _X.empty() ? 0.0 : mat_function::inverse_svdcmp(xtx_inverse, kRankTolerance);
  SetWork work;
  FittedSSCP(Y, xtx_inverse, R, work);
}

// SpansConstant decides whether CentreAbout takes each trait about its mean. CalcuYtY is called by
// qualified name, so this class's version rebuilds the totals from the centred _y rather than an
// override.
void Hend3_MV::FitBase() {
  RememberFittedDesign();
  if (!_X.empty() && _y_observed.size() == _y.size()) {
    // Sums of squares and products about the means when the constant is in the model: the
    // same fitted and residual SSCP in exact arithmetic, without the digits a large mean costs.
    matrix xtx_inverse;
    DesignCrossProducts(xtx_inverse);
    mat_function::inverse_svdcmp(xtx_inverse, kRankTolerance);
    const bool spans_constant = SpansConstant(xtx_inverse);
    for (int t = 0; t < _trait_num; ++t) {
      const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(t) * _n;
      CentreAbout(spans_constant, _y_observed.data() + start, _y.data() + start);
    }
    Hend3_MV::CalcuYtY();
  }
  // The base SSCP is reduced from the same responses as the totals, so E0 = total - base is taken
  // on one scale.
  _sscp_base.assign(static_cast<std::size_t>(_trait_num) * _trait_num, 0.0);
  matrix xtx_inverse;
  ReductionSSCP(Observed(), _sscp_base.data(), &_rank0, xtx_inverse);
  _R0 = _trait_num > 0 ? _sscp_base[0] : 0.0;
}

// The residual SSCP is total minus fitted on Observed(); for one trait, a total of 10 and a fitted
// 4 give a residual of 6. The fitted SSCP is recomputed from _y_observed only when Observed() is
// _y itself, so a subclass with other responses keeps the first reduction.
void Hend3_MV::CalcuSSCP(matrix& fitted, matrix& residual) {
  const int k = _trait_num;
  dvector R(static_cast<std::size_t>(k) * k, 0.0);
  double rank = 0.0;
  matrix xtx_inverse;
  ReductionSSCP(Observed(), R.data(), &rank, xtx_inverse);
  residual.assign(k, dvector(k, 0.0));
  for (int a = 0; a < k; ++a) {
    for (int b = 0; b < k; ++b) residual[a][b] = _sscp_total[a * k + b] - R[a * k + b];
  }
  // The fitted SSCP of the responses as given (the tests may work about their means).
  if (!_y.empty() && _y_observed.size() == _y.size() && Observed() == _y.data()) {
    ReductionSSCP(_y_observed.data(), R.data(), &rank, xtx_inverse);
  }
  fitted.assign(k, dvector(k, 0.0));
  for (int a = 0; a < k; ++a) {
    for (int b = 0; b < k; ++b) fitted[a][b] = R[a * k + b];
  }
}

// Worked example: n = 20, rank0 = 3, rank1 = 5 and k = 2 give nu_E = 15, q = 2, w = 14.5, s =
// sqrt(12 / 3) = 2, 2u = 1, df2_raw = 28 and df1 = 4.
Hend3_MV::RaoTerms Hend3_MV::Rao(int k, double n, double rank0, double rank1) {
  RaoTerms terms;
  const double nu_e = Abs(n - rank1);
  const double q = Abs(rank1 - rank0);
  const double w = nu_e + q - (k + q + 1.0) / 2.0;
  const double a = double(k) * k * q * q - 4.0;
  const double b = double(k) * k + q * q - 5.0;
  // Whenever k or q is 1, a equals b (for k = 1 both are q^2 - 4), so s is 1 and the 0 / 0 of k =
  // 2, q = 1 never arises.
  terms.s = IsEqual(a, b) ? 1.0 : std::sqrt(Abs(a / b));
  const double two_u = 2.0 * (k * q - 2.0) / 4.0;
  terms.df2_raw = terms.s * w - two_u;
  terms.df1 = std::trunc(k * q);
  // Records too few for the traits and the tested columns leave s w - 2u at 0 or below: the
  // test has no second degrees of freedom, as a block without columns has none.
  terms.df2 = std::max(0.0, std::trunc(terms.df2_raw));
  return terms;
}

double Hend3_MV::RaoF(const RaoTerms& terms, int k, double lambda) {
  const double root = std::pow(lambda, 1.0 / terms.s);
  const double q = terms.df1 / k;
  return terms.df2_raw * (1.0 - root) / (root * k * q);
}

double Hend3_MV::Determinant(const double* sscp, int k, dvector& lu) {
  lu.assign(sscp, sscp + static_cast<std::ptrdiff_t>(k) * k);
  // A row that vanishes beside the largest entry (the traits' units do not matter) is a row of
  // zeros.
  double overall = 0.0;
  // The zero-row test is relative to the matrix's largest entry. The negated comparison also
  // throws on an all-zero matrix and on NaN entries.
  for (double entry : lu) overall = std::max(overall, Abs(entry));
  for (int row = 0; row < k; ++row) {
    double largest = 0.0;
    for (int col = 0; col < k; ++col) largest = std::max(largest, Abs(lu[row * k + col]));
    if (!(largest > EPSILON * overall)) throw Error("Singular matrix in routine ludcmp");
  }
  double det = 1.0;
  for (int col = 0; col < k; ++col) {
    // The pivot: the largest remaining entry of the column.
    int pivot = col;
    for (int row = col + 1; row < k; ++row) {
      if (Abs(lu[row * k + col]) > Abs(lu[pivot * k + col])) pivot = row;
    }
    // Row swaps only flip the sign of the determinant, and the absolute value is returned, so
    // swaps are not counted.
    if (pivot != col) {
      for (int c = 0; c < k; ++c) std::swap(lu[pivot * k + c], lu[col * k + c]);
    }
    const double diagonal = lu[col * k + col];
    det *= diagonal;
    // The pivot is the largest entry left in the column, so a zero pivot means the column is zero
    // below the diagonal. The determinant is then 0 and elimination stops.
    if (diagonal == 0.0) break;
    for (int row = col + 1; row < k; ++row) {
      const double factor = lu[row * k + col] / diagonal;
      for (int c = col + 1; c < k; ++c) lu[row * k + c] -= factor * lu[col * k + c];
    }
  }
  return Abs(det);
}

// Without a block, R1 and rank1 stay at the base values, so q = 0 and the test is degenerate. With
// a block, the reduction is taken while tested has pushed the block onto the design.
double Hend3_MV::FTest(const matrix& block, double* F, bool wantP) {
  const int k = _trait_num;
  const std::size_t kk = static_cast<std::size_t>(k) * k;
  dvector R1 = _sscp_base;
  double rank1 = _rank0;
  if (!block.empty()) {
    PushedBlocks tested(*this, {&block});
    matrix xtx_inverse;
    ReductionSSCP(Observed(), R1.data(), &rank1, xtx_inverse);
  }
  // E1 is the residual SSCP with the block and E0 the one without it; Wilks' lambda is |E1| /
  // |E0|.
  dvector E1(kk), E0(kk);
  for (std::size_t e = 0; e < kk; ++e) {
    E1[e] = _sscp_total[e] - R1[e];
    E0[e] = _sscp_total[e] - _sscp_base[e];
  }
  const RaoTerms terms = Rao(k, _n, _rank0, rank1);
  _df1 = terms.df1;
  _df2 = terms.df2;
  *F = 0.0;
  // Degenerate degrees of freedom return before any determinant is taken. Past this point
  // Determinant throws if either residual SSCP has a zero row.
  if (Degenerate(_df1) || Degenerate(_df2)) return wantP ? 1.0 : 0.0;
  dvector lu;
  const double lambda = Determinant(E1.data(), k, lu) / Determinant(E0.data(), k, lu);
  const double f = RaoF(terms, k, lambda);
  *F = VanishingOrHuge(f) || f < 0.0 ? 0.0 : f;
  return wantP ? StatFunc::FProb(_df1, _df2, *F) : 0.0;
}

// X'X is inverted only when the design has columns, yet SpansConstant is asked in either case. All
// traits share one pseudo-inverse, and with no design the responses are copied unchanged.
void Hend3_MV::ResponseResidual(const double* in, double* out) {
  assert(DesignIntact());
  matrix xtx;
  DesignCrossProducts(xtx);
  if (!_X.empty()) mat_function::inverse_svdcmp(xtx, kRankTolerance);
  const bool spans_constant = SpansConstant(xtx);
  for (int t = 0; t < _trait_num; ++t) {
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(t) * _n;
    if (_X.empty()) {
      std::copy(in + start, in + start + _n, out + start);
    } else {
      CentredResidualWith(xtx, spans_constant, in + start, out + start);
    }
  }
}

Hend3_Permu_MV::Hend3_Permu_MV(int B) : _set_num(0), _permu_num(B) {}

Hend3_Permu_MV::~Hend3_Permu_MV() = default;

// Only a pointer to Y is kept, so Y must outlive the next CalcuYtY. The required length is _n once
// that is set, else Y[0].size(). Every later set must have as many traits as the first.
void Hend3_Permu_MV::init(const matrix& Y) {
  if (Y.empty() || Y[0].empty()) throw Error("Y is a empty vector! Hend3_Permu_MV::init");
  const int length = _n > 0 ? _n : static_cast<int>(Y[0].size());
  for (std::size_t t = 0; t < Y.size(); ++t) {
    if (static_cast<int>(Y[t].size()) != length) {
      throw Error("The size of Y[" + std::to_string(t) + "] and _n mismatch! Hend3_Permu_MV::init");
    }
  }
  if (_set_num > 0 && static_cast<int>(Y.size()) != _trait_num) {
    throw Error("The trait number of the response sets mismatch! Hend3_Permu_MV::init");
  }
  ++_set_num;
  _n = length;
  _trait_num = static_cast<int>(Y.size());
  _set_ptrs.push_back(&Y);
}

// Set s, trait t, record i sits at (s * k + t) * n + i; with k = 2 and n = 10, set 1 trait 0
// starts at offset 20. Each set's k x k SSCP starts at s * k * k, and _yty is the first set's
// first trait.
void Hend3_Permu_MV::CalcuYtY() {
  const int k = _trait_num;
  const std::size_t n = static_cast<std::size_t>(_n);
  _y_all.assign(static_cast<std::size_t>(_set_num) * k * n, 0.0);
  for (int set = 0; set < _set_num; ++set) {
    for (int t = 0; t < k; ++t) {
      const dvector& values = (*_set_ptrs[set])[t];
      std::copy(values.begin(), values.end(),
                _y_all.begin() + static_cast<std::ptrdiff_t>((set * k + t) * n));
    }
  }
  const std::size_t kk = static_cast<std::size_t>(k) * k;
  _sscp_total.assign(_set_num * kk, 0.0);
  for (int set = 0; set < _set_num; ++set) {
    const double* Y = &_y_all[set * k * n];
    for (int a = 0; a < k; ++a) {
      for (int b = a; b < k; ++b) {
        double sum = 0.0;
        for (std::size_t rec = 0; rec < n; ++rec) sum += Y[a * n + rec] * Y[b * n + rec];
        _sscp_total[set * kk + a * k + b] = sum;
        _sscp_total[set * kk + b * k + a] = sum;
      }
    }
  }
  _yty = _set_num > 0 ? _sscp_total[0] : 0.0;
}

// ResponseResidual reads only the first k * n values of _y_all, which is the first set. With order
// {2, 0, 1}, record 0 of that permuted set takes record 2's residual, in every trait.
int Hend3_Permu_MV::SetPermu(const std::vector<ivector>& orders) {
  const int k = _trait_num;
  const std::size_t n = static_cast<std::size_t>(_n);
  assert(!_y_all.empty());
  // The residuals of the observed responses under the base design, then reordered by each
  // order: record j of a permuted set takes the residual of record order[j], every trait alike.
  dvector residual(static_cast<std::size_t>(k) * n, 0.0);
  ResponseResidual(_y_all.data(), residual.data());
  // Reassigning _permu_sets leaves stale pointers in _set_ptrs. They are cleared below before any
  // use, and init then points at the new sets, which live as members.
  _permu_sets.assign(orders.size() + 1, matrix(k, dvector(n, 0.0)));
  for (int t = 0; t < k; ++t) {
    std::copy(residual.begin() + static_cast<std::ptrdiff_t>(t * n),
              residual.begin() + static_cast<std::ptrdiff_t>((t + 1) * n),
              _permu_sets[0][t].begin());
  }
  for (std::size_t set = 1; set <= orders.size(); ++set) {
    const ivector& order = orders[set - 1];
    assert(order.size() == n);
    for (int t = 0; t < k; ++t) {
      for (std::size_t rec = 0; rec < n; ++rec) {
        _permu_sets[set][t][rec] = _permu_sets[0][t][static_cast<std::size_t>(order[rec])];
      }
    }
  }
  // The design is emptied, so the base model fits nothing: the base SSCP, rank and _R0 are set to
  // zero rather than computed. The function always returns 0.
  ClearDesign();
  _set_num = 0;
  _set_ptrs.clear();
  for (const matrix& set : _permu_sets) init(set);
  CalcuYtY();
  _sscp_base.assign(_sscp_total.size(), 0.0);
  _rank0 = 0.0;
  _R0 = 0.0;
  return 0;
}

// One pseudo-inverse serves every set. Each thread has its own SetWork, and each set's block of R,
// at set * k * k, is written by one thread only.
void Hend3_Permu_MV::ReductionAll(double* R, double* rank) const {
  assert(DesignIntact());
  const int k = _trait_num;
  const std::size_t kk = static_cast<std::size_t>(k) * k;
  const std::size_t set_size = static_cast<std::size_t>(k) * _n;
  matrix xtx_inverse;
  DesignCrossProducts(xtx_inverse);
  *rank = _X.empty() ? 0.0 : mat_function::inverse_svdcmp(xtx_inverse, kRankTolerance);
  // Each set is reduced whole by one thread: the same bits for any thread count.
  const double work = static_cast<double>(_set_num) * set_size * (_X.size() + 1);
  parallel_for(_set_num, work < kParallelWork ? 1 : ThreadCount(), [&](int first, int last) {
    SetWork scratch;
    for (int set = first; set < last; ++set) {
      FittedSSCP(&_y_all[set * set_size], xtx_inverse, R + set * kk, scratch);
    }
  });
}

// Unlike Hend3_MV::FitBase, this does no centring: the sets are reduced as stored.
void Hend3_Permu_MV::FitBase() {
  RememberFittedDesign();
  _sscp_base.assign(_sscp_total.size(), 0.0);
  ReductionAll(_sscp_base.data(), &_rank0);
  _R0 = _sscp_base.empty() ? 0.0 : _sscp_base[0];
}

void Hend3_Permu_MV::FValueAll(const matrix& block, dvector& F) { BlockFValues(block, F, nullptr); }

void Hend3_Permu_MV::FTestAll(const matrix& block, dvector& F, dvector& P) {
  BlockFValues(block, F, &P);
}

// The block is reduced once for all sets, and the degrees of freedom are shared. A degenerate test
// therefore leaves every F at 0 and every P at 1.
void Hend3_Permu_MV::BlockFValues(const matrix& block, dvector& F, dvector* P) {
  const int k = _trait_num;
  const std::size_t kk = static_cast<std::size_t>(k) * k;
  dvector R1 = _sscp_base;
  double rank1 = _rank0;
  if (!block.empty()) {
    PushedBlocks tested(*this, {&block});
    ReductionAll(R1.data(), &rank1);
  }
  const RaoTerms terms = Rao(k, _n, _rank0, rank1);
  _df1 = terms.df1;
  _df2 = terms.df2;
  F.assign(_set_num, 0.0);
  if (P) P->assign(_set_num, 1.0);
  if (Degenerate(_df1) || Degenerate(_df2)) return;
  dvector E1(kk), E0(kk), lu(kk);
  for (int set = 0; set < _set_num; ++set) {
    const std::size_t at = set * kk;
    for (std::size_t e = 0; e < kk; ++e) {
      E1[e] = _sscp_total[at + e] - R1[at + e];
      E0[e] = _sscp_total[at + e] - _sscp_base[at + e];
    }
    const double lambda = Determinant(E1.data(), k, lu) / Determinant(E0.data(), k, lu);
    const double f = RaoF(terms, k, lambda);
    // Negative F values are kept here, and P is computed from them as they stand.
    F[set] = VanishingOrHuge(f) ? 0.0 : f;
    if (P) (*P)[set] = StatFunc::FProb(_df1, _df2, F[set]);
  }
}
