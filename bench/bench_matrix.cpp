// Timing of the dense cross products of the mixed model and of the merge sort of scan values.
#include <benchmark/benchmark.h>

#include "numerics/matrix.h"

namespace {

// A deterministic n x k design with entries in [-1, 1).
matrix Design(int n, int k) {
  // The matrix is built as k columns of n entries each, so A[j] is column j of the n x k design.
  matrix A(k, dvector(n));
  unsigned state = 12345u;
  for (auto& col : A) {
    for (double& x : col) {
      state = state * 1103515245u + 12345u;
      // The step is a linear congruential update that wraps in unsigned arithmetic. With a 32-bit
      // unsigned, state >> 8 lies in [0, 2^24), and dividing by 2^23 maps it to [0, 2); 2^23 gives
      // 0.0 and 2^24 - 1 gives just under 1.0.
      x = static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
  }
  return A;
}

void BM_At_B_A(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int k = static_cast<int>(state.range(1));
  const matrix A = Design(n, k);
  // B is n x n, so at n = 1000 it holds a million doubles.
  const matrix B = Design(n, n);
  matrix out;
  for (auto _ : state) {
    MatFunc::At_B_A(A, B, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_At_B_A)->Args({200, 10})->Args({1000, 10})->Unit(benchmark::kMicrosecond);

void BM_At_A(benchmark::State& state) {
  const matrix A = Design(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  matrix out;
  for (auto _ : state) {
    MatFunc::At_A(A, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_At_A)->Args({1000, 20})->Unit(benchmark::kMicrosecond);

void BM_MergeSort(benchmark::State& state) {
  // The single column of an n x 1 design serves as the unsorted keys.
  const dvector values = Design(static_cast<int>(state.range(0)), 1)[0];
  for (auto _ : state) {
    // Copying the keys and building the index stay outside the timing, so every iteration sorts
    // the same input and only MergeSort is timed.
    state.PauseTiming();
    dvector keys = values;
    ivector index(keys.size());
    // The index starts as the identity 0 .. n-1.
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = static_cast<int>(i);
    state.ResumeTiming();
    MatFunc::MergeSort(keys, index);
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_MergeSort)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
