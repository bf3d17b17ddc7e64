// The pair scan of the interval-pair selector: the F test of every pair of marker intervals
// against the trait's base blocks and cofactor intervals, with the permutation maxima or the P
// values. Pairs are tested on all threads; every pair is tested whole by one thread with the
// same test object state, so the values are the same bits for any thread count.
#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "numerics/parallel_tasks.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "selection/critical_value.h"
#include "selection/intv_slct_i.h"

namespace {

// Upper bound on the memory that the permuted responses of the side-by-side test objects may
// take together; beyond it fewer workers scan at once.
constexpr double kPermutationMemory = 512.0 * 1024.0 * 1024.0;

// Number of threads that test pairs side by side; each holds a test object whose permutation
// responses take 2 (B + 1) n doubles.
int PairScanThreads(int permutations, int records) {
  int threads = ThreadCount();
  if (permutations > 0) {
    const double bytes = 2.0 * (permutations + 1.0) * records * sizeof(double);
    const double fit = std::max(1.0, kPermutationMemory / std::max(bytes, 1.0));
    threads = static_cast<int>(std::min(static_cast<double>(threads), fit));
  }
  return std::max(threads, 1);
}

}  // namespace

void intv_slct_I::Scan2D() {
  const int n = _intv_num;
  const long long pairs = n < 2 ? 0 : static_cast<long long>(n) * (n - 1) / 2;
  SendStatusText("2D genome scan for significant marker interval interaction");
  SendRunStatus(RUNSTATUS_RANGE, pairs * _trait_num);

  const bool permute = _permu_num > 0;
  _f_value_2d.assign(_trait_num, matrix());
  _p_value_2d.assign(_trait_num, dvector());
  _df1_2d.assign(_trait_num, 0.0);
  _df2_2d.assign(_trait_num, 0.0);
  _permu_max_2d.assign(permute ? _trait_num : 0, dvector(_permu_num, 0.0));

  // Pair (i, j), i < j, is test number row_start[i] + j - i - 1 of a trait (rows i outer).
  ivector row_start(std::max(n, 1), 0);
  for (int i = 1; i < n; ++i) row_start[i] = row_start[i - 1] + (n - i);

  long long progress = 0;
  for (int t = 0; t < _trait_num; ++t) {
    matrix& F = _f_value_2d[t];
    F.assign(n, dvector(n, 0.0));
    // The permuted record orders are drawn here, in trait order, from the one random stream;
    // every worker builds the same residual responses from them.
    std::vector<ivector> orders;
    if (permute) _data->GenertPermuSeq(t, orders, _permu_num);
    if (pairs == 0) continue;

    dvector p_value(permute ? 0 : pairs, 1.0);
    dvector df1(pairs, 0.0);
    dvector df2(pairs, 0.0);

    // Per worker: its test object (built at its first row) with the trait's base blocks and
    // cofactor intervals, its pair block and its running permutation maxima.
    const int threads = PairScanThreads(_permu_num, _obs_num[t]);
    const int workers = task_workers(n - 1, threads);
    std::vector<std::unique_ptr<Hend3_ST>> tests(workers);
    std::vector<matrix> blocks(workers);
    std::vector<dvector> f_all(workers);
    std::vector<dvector> worker_max(workers, dvector(_permu_num, 0.0));

    // One task per row i: the pairs (i, j) for every j > i.
    auto test_row = [&](int worker, int i) {
      std::unique_ptr<Hend3_ST>& test = tests[worker];
      if (!test) {
        test = NewHend3(t, _permu_num);
        for (const matrix& block : _cand_coeff[t]) test->PushBackX(block);
        if (permute) {
          test->SetPermu(orders);
        } else {
          test->FitBase();
        }
      }
      matrix& block = blocks[worker];
      dvector& permu_max = worker_max[worker];
      for (int j = i + 1; j < n; ++j) {
        const int index = row_start[i] + (j - i - 1);
        PairCoeff(t, _intervals[i], _intervals[j], block);
        if (permute) {
          dvector& f = f_all[worker];
          test->FValueAll(block, f);
          assert(static_cast<int>(f.size()) == _permu_num + 1);
          F[i][j] = f[0];
          for (int perm = 0; perm < _permu_num; ++perm) {
            if (f[perm + 1] > permu_max[perm]) permu_max[perm] = f[perm + 1];
          }
        } else {
          p_value[index] = test->FTest(block, &F[i][j], true);
        }
        test->GetDF(&df1[index], &df2[index]);
      }
    };
    // Rows are handed out in order; the progress counts the tests of the finished rows.
    const long long trait_start = progress;
    auto report = [&](int rows_done) {
      const long long tests_done =
          rows_done >= n - 1 ? pairs : static_cast<long long>(row_start[rows_done]);
      while (progress < trait_start + tests_done) SendRunStatus(RUNSTATUS_POSITION, ++progress);
    };
    run_tasks(n - 1, threads, test_row, report);

    if (permute) {
      // The largest F of each permutation over all workers: the same value in any order.
      dvector& permu_max = _permu_max_2d[t];
      for (const dvector& local : worker_max) {
        for (int perm = 0; perm < _permu_num; ++perm) {
          if (local[perm] > permu_max[perm]) permu_max[perm] = local[perm];
        }
      }
    } else {
      _p_value_2d[t] = std::move(p_value);
    }
    // The degrees of freedom of the last pair's test; should that test be degenerate, those of
    // the last test that was not.
    for (long long k = pairs - 1; k >= 0; --k) {
      _df1_2d[t] = df1[k];
      _df2_2d[t] = df2[k];
      if (CriticalValue::UsableDF(df1[k], df2[k])) break;
    }
  }
}
