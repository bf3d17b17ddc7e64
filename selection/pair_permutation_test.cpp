// F values of interval-pair blocks for the observed and permuted residual responses.
#include "selection/pair_permutation_test.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "numerics/hend3.h"
#include "numerics/svd.h"
#include "numerics/tolerance.h"

namespace {

// The rank threshold and the bound on degrees of freedom and mean squares of the Henderson III
// tests: singular values of X'X at or below kRankTolerance count as zero, and a degree of
// freedom or mean square that is zero or beyond kHugeValue makes a test degenerate (F = 0).
constexpr double kRankTolerance = 1e-8;
constexpr double kHugeValue = 1e28;

bool Degenerate(double value) { return IsEqual(value, 0.0) || Abs(value) > kHugeValue; }

// Responses whose cross products with the batch's columns are summed together: the sums of one
// tile stay in cache while the records stream past.
constexpr int kResponseTile = 64;

// sums[col * kResponseTile + k] = sum over the records rec (from the first upward) of
// columns[col][rec] * y[rec * stride + k], for the kResponseTile responses of one tile. Each sum
// is the same sequence of multiplications and additions on every instruction set; the wider
// vector units only run more sums side by side.
__attribute__((target_clones("avx2", "default"))) void TileCrossProducts(
    const std::vector<const double*>& columns, const double* y, std::size_t stride, int n,
    double* sums) {
  const std::size_t C = columns.size();
  std::fill(sums, sums + C * kResponseTile, 0.0);
  for (int rec = 0; rec < n; ++rec) {
    const double* __restrict y_rec = y + rec * stride;
    for (std::size_t col = 0; col < C; ++col) {
      const double x = columns[col][rec];
      double* __restrict sum = sums + col * kResponseTile;
      for (int k = 0; k < kResponseTile; ++k) sum[k] += x * y_rec[k];
    }
  }
}

}  // namespace

PairPermutationTest::PairPermutationTest(Hend3_ST& background, const dvector& y,
                                         const std::vector<ivector>& orders)
    : _n(static_cast<int>(y.size())), _responses(static_cast<int>(orders.size()) + 1) {
  dvector observed(_n, 0.0);
  background.Residual(y.data(), observed.data());
  const std::size_t K = static_cast<std::size_t>(_responses);
  _stride = (_responses + kResponseTile - 1) / kResponseTile * kResponseTile;
  const std::size_t stride = static_cast<std::size_t>(_stride);
  _y.assign(static_cast<std::size_t>(_n) * stride, 0.0);
  for (int rec = 0; rec < _n; ++rec) _y[rec * stride] = observed[rec];
  for (std::size_t k = 1; k < K; ++k) {
    const ivector& order = orders[k - 1];
    assert(static_cast<int>(order.size()) == _n);
    for (int rec = 0; rec < _n; ++rec) {
      assert(order[rec] >= 0 && order[rec] < _n);
      _y[rec * stride + k] = observed[order[rec]];
    }
  }
  _yty.assign(K, 0.0);
  for (std::size_t k = 0; k < K; ++k) {
    double sum = 0.0;
    for (int rec = 0; rec < _n; ++rec) sum += _y[rec * stride + k] * _y[rec * stride + k];
    _yty[k] = sum;
  }
}

void PairPermutationTest::FValues(const std::vector<matrix>& blocks, int count, Workspace& work,
                                  std::vector<dvector>& F, dvector& df1, dvector& df2) const {
  assert(count <= static_cast<int>(blocks.size()) && count <= static_cast<int>(F.size()));
  const std::size_t K = static_cast<std::size_t>(_responses);
  const std::size_t stride = static_cast<std::size_t>(_stride);
  // The columns of the batch, block after block.
  std::vector<const double*>& columns = work.columns;
  columns.clear();
  for (int b = 0; b < count; ++b) {
    for (const dvector& column : blocks[b]) {
      assert(static_cast<int>(column.size()) == _n);
      columns.push_back(column.data());
    }
  }
  const std::size_t C = columns.size();

  // Pseudo-inverse and rank of every block's X'X (X'X entries as the design cross products).
  std::vector<matrix>& inverse = work.inverse;
  if (static_cast<int>(inverse.size()) < count) inverse.resize(count);
  for (int b = 0; b < count; ++b) {
    const int p = static_cast<int>(blocks[b].size());
    matrix& xtx = inverse[b];
    xtx.resize(p);
    for (dvector& column : xtx) column.assign(p, 0.0);
    for (int col = 0; col < p; ++col) {
      for (int row = 0; row <= col; ++row) {
        const double* x_row = blocks[b][row].data();
        const double* x_col = blocks[b][col].data();
        double sum = 0.0;
        for (int rec = 0; rec < _n; ++rec) sum += x_row[rec] * x_col[rec];
        xtx[col][row] = sum;
        xtx[row][col] = sum;
      }
    }
    const double rank = p > 0 ? mat_function::inverse_svdcmp(xtx, kRankTolerance) : 0.0;
    df1[b] = Abs(rank);
    df2[b] = _n - rank;
    F[b].assign(K, 0.0);
  }

  work.sums.resize(C * kResponseTile);
  for (std::size_t first = 0; first < K; first += kResponseTile) {
    const std::size_t tile = std::min<std::size_t>(kResponseTile, K - first);
    // X'y of every column for the responses of the tile (the padding responses are summed and
    // not used).
    TileCrossProducts(columns, &_y[first], stride, _n, work.sums.data());
    // R = (X'y)' (X'X)^- (X'y) and F of every block and response of the tile.
    std::size_t block_first_col = 0;
    for (int b = 0; b < count; ++b) {
      const std::size_t p = blocks[b].size();
      work.xty.resize(p);
      if (!Degenerate(df1[b]) && !Degenerate(df2[b])) {
        for (std::size_t k = 0; k < tile; ++k) {
          for (std::size_t col = 0; col < p; ++col) {
            work.xty[col] = work.sums[(block_first_col + col) * kResponseTile + k];
          }
          const double R = MatFunc::At_B_A(work.xty, inverse[b]);
          const double ms_h = Abs(R) / df1[b];
          const double ms_e = Abs(_yty[first + k] - R) / df2[b];
          if (!Degenerate(ms_h) && !Degenerate(ms_e)) F[b][first + k] = ms_h / ms_e;
        }
      }
      block_first_col += p;
    }
  }
}
