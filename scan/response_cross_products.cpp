// Cross products of design columns with grouped responses: the sums are held in vector
// registers while a chunk of records streams past, a few columns and one group of responses at
// a time.
#include "scan/response_cross_products.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace ResponseCrossProducts {
namespace {

// Four responses side by side; a group is two of them.
typedef double Lanes __attribute__((vector_size(32)));
static_assert(kGroup == 8, "a group of responses is two vectors of four");

// Records whose responses of one group (kGroup doubles each) stay in the first-level cache
// while every column of the call passes over them.
constexpr int kRecordChunk = 256;

// Columns whose sums advance together in registers.
constexpr int kColumnBlock = 4;

// Unaligned moves between four doubles in memory and the lanes.
__attribute__((always_inline)) inline void Load(Lanes& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

__attribute__((always_inline)) inline void Store(double* p, const Lanes& v) {
  std::memcpy(p, &v, sizeof v);
}

// For the columns columns[0 .. W) and the records [first, last) of one group of responses
// (y_group: the group's responses, record after record), sum[c][k] += x_c[rec] * y(rec, k) in
// record order, the running sums read from and written back to sums (one row of `row`
// doubles per column).
template <int W>
__attribute__((always_inline)) inline void Block(const double* const* columns,
                                                 const double* y_group, int first, int last,
                                                 double* sums, std::size_t row) {
  Lanes low[W], high[W];
  for (int c = 0; c < W; ++c) {
    Load(low[c], sums + c * row);
    Load(high[c], sums + c * row + 4);
  }
  for (int rec = first; rec < last; ++rec) {
    Lanes y_low, y_high;
    Load(y_low, y_group + static_cast<std::size_t>(rec) * kGroup);
    Load(y_high, y_group + static_cast<std::size_t>(rec) * kGroup + 4);
    for (int c = 0; c < W; ++c) {
      const double x = columns[c][rec];
      const Lanes x_lanes = {x, x, x, x};
      // Product first, then the sum: two roundings, as in the single-response sum.
      const Lanes product_low = x_lanes * y_low;
      const Lanes product_high = x_lanes * y_high;
      low[c] = low[c] + product_low;
      high[c] = high[c] + product_high;
    }
  }
  for (int c = 0; c < W; ++c) {
    Store(sums + c * row, low[c]);
    Store(sums + c * row + 4, high[c]);
  }
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void Compute(const double* const* columns,
                                                               int count, const double* y, int n,
                                                               int groups, double* sums) {
  const int C = count;
  const std::size_t row = static_cast<std::size_t>(groups) * kGroup;
  std::fill(sums, sums + C * row, 0.0);
  const double* const* cols = columns;
  for (int first = 0; first < n; first += kRecordChunk) {
    const int last = std::min(n, first + kRecordChunk);
    for (int g = 0; g < groups; ++g) {
      const double* y_group = y + static_cast<std::size_t>(g) * n * kGroup;
      double* sums_group = sums + static_cast<std::size_t>(g) * kGroup;
      int col = 0;
      for (; col + kColumnBlock <= C; col += kColumnBlock) {
        Block<kColumnBlock>(cols + col, y_group, first, last, sums_group + col * row, row);
      }
      switch (C - col) {
        case 3:
          Block<3>(cols + col, y_group, first, last, sums_group + col * row, row);
          break;
        case 2:
          Block<2>(cols + col, y_group, first, last, sums_group + col * row, row);
          break;
        case 1:
          Block<1>(cols + col, y_group, first, last, sums_group + col * row, row);
          break;
        default:
          assert(col == C);
          break;
      }
    }
  }
}

__attribute__((target_clones("avx2", "default"))) void Reductions(const double* const* xty,
                                                                  const matrix& B, int groups,
                                                                  double* R) {
  const std::size_t p = B.size();
  assert(p > 0);
  for (int g = 0; g < groups; ++g) {
    const std::size_t first = static_cast<std::size_t>(g) * kGroup;
    Lanes quad_low = {0.0, 0.0, 0.0, 0.0}, quad_high = {0.0, 0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < p; ++i) {
      // (B a)_i for the responses of the group, then a_i (B a)_i added to the form.
      Lanes Ba_low = {0.0, 0.0, 0.0, 0.0}, Ba_high = {0.0, 0.0, 0.0, 0.0};
      for (std::size_t c = 0; c < p; ++c) {
        const double b = B[c][i];
        const Lanes b_lanes = {b, b, b, b};
        Lanes a_low, a_high;
        Load(a_low, xty[c] + first);
        Load(a_high, xty[c] + first + 4);
        const Lanes product_low = b_lanes * a_low;
        const Lanes product_high = b_lanes * a_high;
        Ba_low = Ba_low + product_low;
        Ba_high = Ba_high + product_high;
      }
      Lanes a_low, a_high;
      Load(a_low, xty[i] + first);
      Load(a_high, xty[i] + first + 4);
      const Lanes product_low = a_low * Ba_low;
      const Lanes product_high = a_high * Ba_high;
      quad_low = quad_low + product_low;
      quad_high = quad_high + product_high;
    }
    Store(R + first, quad_low);
    Store(R + first + 4, quad_high);
  }
}

}  // namespace ResponseCrossProducts
