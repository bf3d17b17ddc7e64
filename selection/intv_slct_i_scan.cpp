// The pair scan of the interval-pair selector: the F test of every pair of marker intervals
// against the trait's base blocks and cofactor intervals, with the permutation maxima or the P
// values. Pairs are tested on all threads; every pair is tested whole by one thread with the
// same test object state, so the values are the same bits for any thread count.
#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "numerics/parallel_tasks.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "selection/intv_slct_i.h"
#include "selection/pair_permutation_test.h"

namespace {

// Pairs whose blocks are tested in one pass over the permuted responses.
constexpr int kPairBatch = 4;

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

    // With permutations one set of residual responses serves every thread; without, each
    // worker holds its own test object with the trait's base blocks and cofactor intervals.
    std::unique_ptr<PairPermutationTest> permuted;
    if (permute) {
      std::unique_ptr<Hend3_ST> background = NewHend3(t, 0);
      for (const matrix& block : _cand_coeff[t]) background->PushBackX(block);
      permuted = std::make_unique<PairPermutationTest>(*background, _y[t], orders);
    }
    const int threads = ThreadCount();
    const int workers = task_workers(n - 1, threads);
    // Per worker: the pair blocks of a batch, their F values and degrees of freedom, the
    // running permutation maxima and the scratch space or test object.
    struct Worker {
      std::vector<matrix> blocks = std::vector<matrix>(kPairBatch);
      std::vector<dvector> f = std::vector<dvector>(kPairBatch);
      dvector df1 = dvector(kPairBatch, 0.0);
      dvector df2 = dvector(kPairBatch, 0.0);
      dvector permu_max;
      PairPermutationTest::Workspace space;
      std::unique_ptr<Hend3_ST> test;
    };
    std::vector<Worker> work(workers);
    for (Worker& w : work) w.permu_max.assign(_permu_num, 0.0);

    // One task per row i: the pairs (i, j) for every j > i.
    auto test_row = [&](int worker, int i) {
      Worker& w = work[worker];
      if (permute) {
        for (int j = i + 1; j < n; j += kPairBatch) {
          const int count = std::min(kPairBatch, n - j);
          for (int b = 0; b < count; ++b)
            PairCoeff(t, _intervals[i], _intervals[j + b], w.blocks[b]);
          permuted->FValues(w.blocks, count, w.space, w.f, w.df1, w.df2);
          for (int b = 0; b < count; ++b) {
            const int index = row_start[i] + (j + b - i - 1);
            const dvector& f = w.f[b];
            F[i][j + b] = f[0];
            for (int perm = 0; perm < _permu_num; ++perm) {
              if (f[perm + 1] > w.permu_max[perm]) w.permu_max[perm] = f[perm + 1];
            }
            df1[index] = w.df1[b];
            df2[index] = w.df2[b];
          }
        }
        return;
      }
      if (!w.test) {
        w.test = NewHend3(t, 0);
        for (const matrix& block : _cand_coeff[t]) w.test->PushBackX(block);
        w.test->FitBase();
      }
      matrix& block = w.blocks[0];
      for (int j = i + 1; j < n; ++j) {
        const int index = row_start[i] + (j - i - 1);
        PairCoeff(t, _intervals[i], _intervals[j], block);
        p_value[index] = w.test->FTest(block, &F[i][j], true);
        w.test->GetDF(&df1[index], &df2[index]);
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
      for (const Worker& w : work) {
        for (int perm = 0; perm < _permu_num; ++perm) {
          if (w.permu_max[perm] > permu_max[perm]) permu_max[perm] = w.permu_max[perm];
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
