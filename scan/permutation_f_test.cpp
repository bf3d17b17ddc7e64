// F values of interval-pair blocks for the observed and permuted residual responses.
#include "scan/permutation_f_test.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "numerics/hend3.h"
#include "numerics/svd.h"
#include "numerics/tolerance.h"
#include "scan/response_cross_products.h"

namespace {

// The rank threshold and the bound on degrees of freedom and mean squares of the Henderson III
// tests: singular values of X'X at or below kRankTolerance count as zero, and a degree of
// freedom or mean square that is zero or beyond kHugeValue makes a test degenerate (F = 0).
constexpr double kRankTolerance = 1e-8;
constexpr double kHugeValue = 1e28;

bool Degenerate(double value) { return IsEqual(value, 0.0) || Abs(value) > kHugeValue; }

// Whether two columns of n records hold the same bits: their cross products with any response
// are then the same sums.
bool SameColumn(const double* a, const double* b, int n) {
  return a == b || std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(double)) == 0;
}

}  // namespace

PermutationFTest::PermutationFTest(Hend3_ST& background, const dvector& y,
                                   const std::vector<ivector>& orders) {
  Build(background, y, orders);
}

void PermutationFTest::Build(Hend3_ST& background, const dvector& y,
                             const std::vector<ivector>& orders) {
  using ResponseCrossProducts::Index;
  static std::atomic<unsigned long long> builds{0};
  _build = ++builds;
  _n = static_cast<int>(y.size());
  _responses = static_cast<int>(orders.size()) + 1;
  _observed.resize(_n);
  dvector& observed = _observed;
  background.ResponseResidual(y.data(), observed.data());
  _groups = ResponseCrossProducts::Groups(_responses);
  constexpr int kGroup = ResponseCrossProducts::kGroup;
  _y.Resize(static_cast<std::size_t>(_groups) * kGroup * _n);
  // Response k of record rec is the observed residual of record order_k[rec] (the observed
  // order for k = 0); padding responses are zero. The responses of a group are filled record
  // after record, as they lie in memory.
  const int* source[kGroup];
  for (int g = 0; g < _groups; ++g) {
    int lanes = 0;
    for (; lanes < kGroup && g * kGroup + lanes < _responses; ++lanes) {
      const int k = g * kGroup + lanes;
      assert(k == 0 || static_cast<int>(orders[k - 1].size()) == _n);
      source[lanes] = k == 0 ? nullptr : orders[k - 1].data();
    }
    double* group = _y.data() + Index(_n, 0, g * kGroup);
    for (int rec = 0; rec < _n; ++rec) {
      double* row = group + static_cast<std::size_t>(rec) * kGroup;
      for (int lane = 0; lane < lanes; ++lane) {
        const int from = source[lane] == nullptr ? rec : source[lane][rec];
        assert(from >= 0 && from < _n);
        row[lane] = observed[from];
      }
      for (int lane = lanes; lane < kGroup; ++lane) row[lane] = 0.0;
    }
  }
  // y'y of every response, each summed over the records from the first upward.
  _yty.assign(static_cast<std::size_t>(_groups) * kGroup, 0.0);
  for (int g = 0; g < _groups; ++g) {
    const double* group = _y.data() + Index(_n, 0, g * kGroup);
    double* sum = &_yty[static_cast<std::size_t>(g) * kGroup];
    for (int rec = 0; rec < _n; ++rec) {
      const double* row = group + static_cast<std::size_t>(rec) * kGroup;
      for (int lane = 0; lane < kGroup; ++lane) {
        const double square = row[lane] * row[lane];
        sum[lane] += square;
      }
    }
  }
  _yty.resize(_responses);
}

void PermutationFTest::FValues(const std::vector<matrix>& blocks, int count, Workspace& work,
                               std::vector<dvector>& F, dvector& df1, dvector& df2) const {
  assert(count <= static_cast<int>(blocks.size()) && count <= static_cast<int>(F.size()));
  const std::size_t K = static_cast<std::size_t>(_responses);
  const std::size_t row = static_cast<std::size_t>(_groups) * ResponseCrossProducts::kGroup;

  // The distinct columns: a column equal to one of the block before it (for the first block,
  // the carried last block of the previous batch) takes that column's sums.
  if (work.carried_build != _build) {
    work.carried.clear();
    work.carried_sums.clear();
    work.carried_build = _build;
  }
  std::vector<const double*>& columns = work.columns;
  columns.clear();
  for (const dvector& column : work.carried) columns.push_back(column.data());
  const std::size_t carried = columns.size();
  work.column_of.clear();
  std::size_t previous_first = 0;  // in column_of: the block before; columns below `carried`
  std::size_t previous_count = carried;
  bool previous_is_carried = true;
  for (int b = 0; b < count; ++b) {
    const std::size_t first = work.column_of.size();
    for (const dvector& column : blocks[b]) {
      assert(static_cast<int>(column.size()) == _n);
      int place = -1;
      for (std::size_t c = 0; c < previous_count && place < 0; ++c) {
        const int candidate =
            previous_is_carried ? static_cast<int>(c) : work.column_of[previous_first + c];
        if (SameColumn(columns[candidate], column.data(), _n)) place = candidate;
      }
      if (place < 0) {
        place = static_cast<int>(columns.size());
        columns.push_back(column.data());
      }
      work.column_of.push_back(place);
    }
    previous_first = first;
    previous_count = blocks[b].size();
    previous_is_carried = false;
  }
  const std::size_t distinct = columns.size();

  // X'y of the carried columns from the previous batch, of the new ones from the kernel.
  work.sums.resize(distinct * row);
  std::copy(work.carried_sums.begin(), work.carried_sums.end(), work.sums.begin());
  const int fresh = static_cast<int>(distinct - carried);
  if (fresh > 0) {
    ResponseCrossProducts::Compute(columns.data() + carried, fresh, _y.data(), _n, _groups,
                                   &work.sums[carried * row]);
  }
  work.summed_columns += fresh;

  // Pseudo-inverse and rank of every block's X'X (X'X entries as the design cross products).
  std::vector<matrix>& inverse = work.inverse;
  if (static_cast<int>(inverse.size()) < count) inverse.resize(count);
  for (int b = 0; b < count; ++b) {
    const int p = static_cast<int>(blocks[b].size());
    matrix& xtx = inverse[b];
    xtx.resize(p);
    for (dvector& column : xtx) column.assign(p, 0.0);
    for (int col = 0; col < p; ++col) {
      for (int row_col = 0; row_col <= col; ++row_col) {
        const double* x_row = blocks[b][row_col].data();
        const double* x_col = blocks[b][col].data();
        double sum = 0.0;
        for (int rec = 0; rec < _n; ++rec) sum += x_row[rec] * x_col[rec];
        xtx[col][row_col] = sum;
        xtx[row_col][col] = sum;
      }
    }
    const double rank = p > 0 ? mat_function::inverse_svdcmp(xtx, kRankTolerance) : 0.0;
    df1[b] = Abs(rank);
    df2[b] = _n - rank;
    F[b].assign(K, 0.0);
  }

  // R = (X'y)' (X'X)^- (X'y) and F of every block and response.
  work.reduction.resize(row);
  std::size_t block_first = 0;
  for (int b = 0; b < count; ++b) {
    const std::size_t p = blocks[b].size();
    if (p > 0 && !Degenerate(df1[b]) && !Degenerate(df2[b])) {
      work.xty.resize(p);
      for (std::size_t col = 0; col < p; ++col) {
        work.xty[col] = &work.sums[work.column_of[block_first + col] * row];
      }
      ResponseCrossProducts::Reductions(work.xty.data(), inverse[b], _groups,
                                        work.reduction.data());
      for (std::size_t k = 0; k < K; ++k) {
        const double R = work.reduction[k];
        const double ms_h = Abs(R) / df1[b];
        const double ms_e = Abs(_yty[k] - R) / df2[b];
        const double observed = _yty[k] / _n;
        if (!DegenerateMeanSquare(ms_h, observed) && !DegenerateMeanSquare(ms_e, observed))
          F[b][k] = ms_h / ms_e;
      }
    }
    block_first += p;
  }

  // The last block and its sums are carried to the next batch.
  if (count > 0) {
    const matrix& last = blocks[count - 1];
    work.carried.resize(last.size());
    work.carried_sums.resize(last.size() * row);
    const std::size_t last_first = block_first - last.size();
    for (std::size_t col = 0; col < last.size(); ++col) {
      work.carried[col] = last[col];
      const double* source = &work.sums[work.column_of[last_first + col] * row];
      std::copy(source, source + row, &work.carried_sums[col * row]);
    }
  }
}
