// A symmetric table of one value per pair of markers with an empty diagonal, stored as its
// upper triangle: n (n - 1) / 2 entries, row after row. The pairwise step of thousands of
// markers keeps its tables in this form, at a fraction of the memory of full rows.
#pragma once

#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

template <typename T>
class PairMatrix {
 public:
  PairMatrix() = default;
  explicit PairMatrix(int n) { assign(n); }
  // A full square table whose upper triangle is taken (for small hand-made tables).
  PairMatrix(std::initializer_list<std::initializer_list<T>> rows) {
    assign(static_cast<int>(rows.size()));
    int i = 0;
    for (const auto& row : rows) {
      int j = 0;
      for (const T value : row) {
        if (j > i) set(i, j, value);
        ++j;
      }
      ++i;
    }
  }

  // n markers, every pair at T{}.
  void assign(int n) {
    n_ = n;
    values_.assign(n < 2 ? 0 : static_cast<std::size_t>(n) * (n - 1) / 2, T{});
  }
  int size() const { return n_; }

  // The value of the pair (a, b) in either order; T{} on the diagonal.
  T operator()(int a, int b) const {
    if (a == b) return T{};
    return values_[Index(a, b)];
  }
  void set(int a, int b, T value) {
    assert(a != b);
    values_[Index(a, b)] = value;
  }
  // The entries of pairs (i, j) for j = i + 1 to n - 1, side by side: rows of different i
  // never overlap, so that each row can be filled by a thread of its own.
  T* row_after_diagonal(int i) {
    const std::size_t k = static_cast<std::size_t>(i);
    return values_.data() + (k * static_cast<std::size_t>(n_) - k * (k + 1) / 2);
  }

  bool operator==(const PairMatrix& other) const = default;

 private:
  std::size_t Index(int a, int b) const {
    if (a > b) std::swap(a, b);
    assert(a >= 0 && b < n_);
    const std::size_t i = static_cast<std::size_t>(a);
    return i * static_cast<std::size_t>(n_) - i * (i + 1) / 2 + static_cast<std::size_t>(b - a - 1);
  }

  int n_ = 0;
  std::vector<T> values_;
};
