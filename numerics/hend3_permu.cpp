// Reductions, F values and p values of one block for many responses with one pseudo-inverse,
// and the residual responses of the permutation test.
#include "numerics/hend3_permu.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "numerics/distributions.h"
#include "numerics/parallel.h"
#include "numerics/svd.h"

namespace {

// Below this many multiply-adds a pass over the responses runs on the calling thread: handing
// chunks to the pool would cost more than it saves.
constexpr double kParallelWork = 2.0e5;

int ThreadsForWork(double work) { return work < kParallelWork ? 1 : ThreadCount(); }

// Responses whose cross products with the design advance together through the records.
constexpr int kResponseTile = 8;

// xty[g * p + col] = X_col' y_g for the kResponseTile responses y_g that start at y[0],
// y[0] + n, ...: each sum runs over the records from the first upward, exactly as for a single
// response; the tile only lets the independent sums of several responses overlap in time.
void TileCrossProducts(const std::vector<const double*>& X, const double* y, int n, double* xty) {
  const int p = static_cast<int>(X.size());
  for (int col = 0; col < p; ++col) {
    const double* x = X[col];
    double sum[kResponseTile] = {};
    for (int rec = 0; rec < n; ++rec) {
      const double x_rec = x[rec];
      for (int g = 0; g < kResponseTile; ++g) sum[g] += x_rec * y[g * n + rec];
    }
    for (int g = 0; g < kResponseTile; ++g) xty[g * p + col] = sum[g];
  }
}

}  // namespace

Hend3_MT::Hend3_MT() : _y_num(0) {}

Hend3_MT::~Hend3_MT() = default;

void Hend3_MT::init(const dvector& y) {
  if (y.empty()) throw Error("Y is a empty vector! Hend3_MT::init");
  const int length = static_cast<int>(y.size());
  if (_n > 0 && length != _n) throw Error("The size of Y and _n mismatch! Hend3_MT::init");
  ++_y_num;
  _n = length;
  _Y.push_back(y.data());
}

void Hend3_MT::CalcuYtY() { CopyResponses(); }

void Hend3_MT::CopyResponses() {
  const std::size_t n = static_cast<std::size_t>(_n);
  auto all = std::make_shared<LargeBuffer>();
  all->Resize(static_cast<std::size_t>(_y_num) * n);
  for (int resp = 0; resp < _y_num; ++resp) {
    std::copy(_Y[resp], _Y[resp] + n, all->data() + static_cast<std::size_t>(resp) * n);
  }
  AdoptResponses(std::move(all), _y_num);
}

void Hend3_MT::AdoptResponses(std::shared_ptr<const LargeBuffer> all, int count) {
  const std::size_t n = static_cast<std::size_t>(_n);
  assert(all && all->size() == static_cast<std::size_t>(count) * n);
  _yy = std::move(all);
  _y_num = count;
  // From here on the responses are read from the block; the caller's vectors may go.
  _Y.resize(count);
  _yty_all.assign(count, 0.0);
  for (int resp = 0; resp < count; ++resp) {
    _Y[resp] = _yy->data() + resp * n;
    double sum = 0.0;
    for (std::size_t rec = 0; rec < n; ++rec) sum += _Y[resp][rec] * _Y[resp][rec];
    _yty_all[resp] = sum;
  }
  _yty = count > 0 ? _yty_all[0] : 0.0;
}

void Hend3_MT::FitBase() {
  RememberFittedDesign();
  _R0_all.assign(_y_num, 0.0);
  ReductionAll(_R0_all.data(), &_rank0);
  _R0 = _y_num > 0 ? _R0_all[0] : 0.0;
}

void Hend3_MT::Reduction(double* R, double* rank) {
  assert(_yy && !_yy->empty());
  ReductionOf(_yy->data(), R, rank);
}

void Hend3_MT::TestedReduction(double* R, double* rank) { Hend3_MT::Reduction(R, rank); }

void Hend3_MT::ReductionAll(double* R, double* rank) {
  assert(DesignIntact());
  assert(_yy && static_cast<std::size_t>(_y_num) * _n == _yy->size());
  const LargeBuffer& responses = *_yy;
  const int p = static_cast<int>(_X.size());
  matrix xtx_inverse;
  DesignCrossProducts(xtx_inverse);
  *rank = mat_function::inverse_svdcmp(xtx_inverse, kRankTolerance);

  // R_j = (X'y_j)' (X'X)^- (X'y_j); each response is reduced whole by one thread.
  const double work = static_cast<double>(_y_num) * _n * p;
  parallel_for(_y_num, ThreadsForWork(work), [&](int first, int last) {
    dvector tile(static_cast<std::size_t>(kResponseTile) * p);
    dvector xty(p);
    int resp = first;
    for (; resp + kResponseTile <= last; resp += kResponseTile) {
      TileCrossProducts(_X, &responses[static_cast<std::size_t>(resp) * _n], _n, tile.data());
      for (int g = 0; g < kResponseTile; ++g) {
        std::copy_n(&tile[static_cast<std::size_t>(g) * p], p, xty.begin());
        R[resp + g] = MatFunc::At_B_A(xty, xtx_inverse);
      }
    }
    for (; resp < last; ++resp) {
      DesignTimesVector(&responses[static_cast<std::size_t>(resp) * _n], xty.data());
      R[resp] = MatFunc::At_B_A(xty, xtx_inverse);
    }
  });
}

void Hend3_MT::FValueAll(const matrix& block, dvector& F) { BlockFValues(block, F, nullptr); }

void Hend3_MT::FTestAll(const matrix& block, dvector& F, dvector& P) { BlockFValues(block, F, &P); }

void Hend3_MT::BlockFValues(const matrix& block, dvector& F, dvector* P) {
  // A block without columns adds nothing to the design: no degrees of freedom.
  dvector R1 = _R0_all;
  double rank1 = _rank0;
  if (!block.empty()) {
    R1.resize(_y_num);
    PushedBlocks tested(*this, {&block});
    ReductionAll(R1.data(), &rank1);
  }
  _df2 = _n - rank1;
  _df1 = Abs(rank1 - _rank0);

  F.assign(_y_num, 0.0);
  if (P) P->assign(_y_num, 1.0);
  if (Degenerate(_df1) || Degenerate(_df2)) return;
  for (int resp = 0; resp < _y_num; ++resp) {
    const double ms_h = Abs(R1[resp] - _R0_all[resp]) / _df1;
    const double ms_e = Abs(_yty_all[resp] - R1[resp]) / _df2;
    const double observed = _yty_all[resp] / _n;
    if (!DegenerateMeanSquare(ms_h, observed) && !DegenerateMeanSquare(ms_e, observed))
      F[resp] = ms_h / ms_e;
  }
  if (!P) return;
  // The tail probabilities are independent per response; each costs an incomplete beta.
  parallel_for(_y_num, _y_num < 64 ? 1 : ThreadCount(), [&](int first, int last) {
    for (int resp = first; resp < last; ++resp) (*P)[resp] = StatFunc::FProb(_df1, _df2, F[resp]);
  });
}

void Hend3_MT::Print(std::ostream& out) {
  out << "_n = " << _n << "\n";
  out << "factor level number: \n";
  for (int levels : _level_num) out << levels << " ";
  out << "\n";
  out << "data lines: \n";
  for (int rec = 0; rec < _n; ++rec) {
    for (int resp = 0; resp < _y_num; ++resp) out << (*_yy)[resp * _n + rec] << " ";
    for (const double* column : _X) out << column[rec] << " ";
    out << "\n";
  }
}

Hend3_Permu_ST::Hend3_Permu_ST(int B) : _permu_num(B) {}

Hend3_Permu_ST::~Hend3_Permu_ST() = default;

int Hend3_Permu_ST::SetPermu(const std::vector<ivector>& orders) {
  AdoptPermutedResiduals(PermutedResiduals(orders));
  return 0;
}

// The base-model residuals of the observed response, then the same residuals in every
// permutation order.
std::shared_ptr<const LargeBuffer> Hend3_Permu_ST::PermutedResiduals(
    const std::vector<ivector>& orders) {
  assert(static_cast<int>(orders.size()) == _permu_num);
  assert(_yy && !_yy->empty());
  const std::size_t n = static_cast<std::size_t>(_n);
  dvector observed(n, 0.0);
  ResponseResidual(_yy->data(), observed.data());
  auto all = std::make_shared<LargeBuffer>();
  all->Resize((orders.size() + 1) * n);
  std::copy(observed.begin(), observed.end(), all->data());
  // Each order's residuals are copies, filled on all threads.
  const int count = static_cast<int>(orders.size());
  parallel_for(count, ThreadsForWork(static_cast<double>(count) * n), [&](int first, int last) {
    for (int perm = first; perm < last; ++perm) {
      const ivector& order = orders[perm];
      assert(order.size() == n);
      double* permuted = all->data() + (static_cast<std::size_t>(perm) + 1) * n;
      for (std::size_t rec = 0; rec < n; ++rec) {
        assert(order[rec] >= 0 && order[rec] < _n);
        permuted[rec] = observed[order[rec]];
      }
    }
  });
  return all;
}

void Hend3_Permu_ST::AdoptPermutedResiduals(std::shared_ptr<const LargeBuffer> residuals) {
  assert(residuals && residuals->size() == static_cast<std::size_t>(_permu_num + 1) * _n);
  ClearDesign();
  AdoptResponses(std::move(residuals), _permu_num + 1);
  _R0_all.assign(_y_num, 0.0);
  _rank0 = 0.0;
  _R0 = 0.0;
}
