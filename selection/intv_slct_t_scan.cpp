// The triplet scan of the interval-triplet selector: the F test of every interval triplet drawn
// from one run of candidate pairs against the trait's base blocks, cofactor intervals and
// selected pairs, with the permutation maxima or the P values. The cells of one pair of axis
// positions are one task on all threads; each task is tested whole by one thread with the same
// test object state and the results are joined in test order, so the values are the same bits
// for any thread count.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "numerics/critical_value.h"
#include "numerics/error.h"
#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "scan/permutation_f_test.h"
#include "scan/scan_driver.h"
#include "selection/intv_slct_t.h"

namespace {

// Triplet blocks tested in one pass over the permuted responses (two columns each).
constexpr int kBatchBlocks = 64;

int AxisPosition(const ivector& axis, int interval) {
  const auto it = std::lower_bound(axis.begin(), axis.end(), interval);
  assert(it != axis.end() && *it == interval);
  return static_cast<int>(it - axis.begin());
}

// Whether the third interval c is tested with the intervals a and b: apart from both.
bool ThirdApart(int a, int b, int c) { return std::abs(c - b) > 1 && std::abs(c - a) > 1; }

}  // namespace

void intv_slct_T::Scan3D() {
  GetCandidatePairs(_cand_pairs);
  // A selector without a pair stage leaves the list short: no candidates for those traits.
  _cand_pairs.resize(_trait_num);
  for (std::vector<ivector>& pairs : _cand_pairs) pairs.resize(2);
  _pair_axes.assign(_trait_num, std::vector<ivector>(2));
  _f_row_3d.assign(_trait_num, std::vector<long long>());
  _f_value_3d.assign(_trait_num, dvector());

  // The tested pairs of axis positions of every trait, in test order (runs in candidate order,
  // then a ascending, then b ascending), with their count of third intervals.
  struct Row {
    int i;
    int j;
    int a;
    int b;
    long long tests;
  };
  std::vector<std::vector<Row>> rows(_trait_num);
  long long test_num = 0;
  ivector A, B;
  for (int t = 0; t < _trait_num; ++t) {
    if (_cand_pairs[t][0].empty()) continue;
    PrepareTripletAxes(t);
    const int pair_num = static_cast<int>(_cand_pairs[t][0].size());
    for (int k = 0; k < pair_num;) {
      NextIntervalRun(t, k, A, B);
      for (int a : A) {
        for (int b : B) {
          if (b - a <= 1) continue;
          long long tests = 0;
          for (int c : _intervals) tests += ThirdApart(a, b, c) ? 1 : 0;
          rows[t].push_back(
              {AxisPosition(_pair_axes[t][0], a), AxisPosition(_pair_axes[t][1], b), a, b, tests});
          test_num += tests;
        }
      }
    }
    const long long cells = static_cast<long long>(rows[t].size()) * _intv_num;
    if (cells > kMaxTripletCells) {
      throw Error("The 3D scan of marker interval triplets for trait " + _data->TraitName(t) +
                  " would hold " + std::to_string(cells) + " F values, more than the " +
                  std::to_string(kMaxTripletCells) +
                  " a trait may keep in memory; a lower significance level for candidate "
                  "intervals gives fewer candidate pairs.");
    }
  }
  SendStatusText("3D genome scan for significant marker interval triplet interaction");
  SendRunStatus(RUNSTATUS_RANGE, test_num);

  const bool permute = _permu_num > 0;
  _p_value_3d.assign(_trait_num, dvector());
  _f_tested_3d.assign(_trait_num, dvector());
  _df1_3d.assign(_trait_num, 0.0);
  _df2_3d.assign(_trait_num, 0.0);
  _permu_max_3d.assign(permute ? _trait_num : 0, dvector(_permu_num, 0.0));

  // Per worker: the triplet blocks of a batch with the interval position of each, their F
  // values and degrees of freedom, and the scratch space or test object.
  struct Worker {
    std::vector<matrix> blocks;
    ivector cell_of;
    std::vector<dvector> f;
    dvector df1;
    dvector df2;
    PermutationFTest::Workspace space;
    std::unique_ptr<Hend3_ST> test;
  };
  // The degrees of freedom of the last test; should that row have had no test, or a degenerate
  // one, those of the last row whose test was not.
  ScanDriver<Worker> driver(_trait_num, _permu_num, ScanDf::kLastUsableElseFirst);
  for (int t = 0; t < _trait_num; ++t) {
    if (_cand_pairs[t][0].empty()) continue;
    const int row_num = static_cast<int>(rows[t].size());
    const int n = _intv_num;
    const std::size_t axis_b = _pair_axes[t][1].size();
    for (int r = 0; r < row_num; ++r) {
      _f_row_3d[t][static_cast<std::size_t>(rows[t][r].i) * axis_b + rows[t][r].j] =
          static_cast<long long>(r) * n;
    }
    _f_value_3d[t].assign(static_cast<std::size_t>(row_num) * n, 0.0);
    // The permuted record orders are drawn here, in trait order, from the one random stream;
    // every worker reads the same residual responses built from them.
    std::vector<ivector> orders;
    if (permute) _data->GenertPermuSeq(t, orders, _permu_num);
    if (row_num == 0) continue;

    std::unique_ptr<PermutationFTest> permuted;
    if (permute) {
      std::unique_ptr<Hend3_ST> background = NewHend3(t, 0);
      for (const matrix& block : _cand_coeff[t]) background->PushBackX(block);
      for (const matrix& block : _pair_coeff[t]) background->PushBackX(block);
      permuted = std::make_unique<PermutationFTest>(*background, _y[t], orders);
    }
    const int batch = permute ? kBatchBlocks : 1;
    dvector& values = _f_value_3d[t];
    auto test_row = [&](Worker& w, int r, ScanTaskTests& tests) {
      const Row& row = rows[t][r];
      double* cells = values.data() + static_cast<std::size_t>(r) * n;
      if (static_cast<int>(w.blocks.size()) < batch) {
        w.blocks.resize(batch);
        w.cell_of.assign(batch, 0);
        w.f.resize(batch);
        w.df1.assign(batch, 0.0);
        w.df2.assign(batch, 0.0);
      }
      if (permute) {
        dvector& permu_max = *tests.permu_max;
        int count = 0;
        auto flush = [&] {
          permuted->FValues(w.blocks, count, w.space, w.f, w.df1, w.df2);
          for (int b = 0; b < count; ++b) {
            const dvector& f = w.f[b];
            cells[w.cell_of[b]] = f[0];
            for (int perm = 0; perm < _permu_num; ++perm) {
              if (f[perm + 1] > permu_max[perm]) permu_max[perm] = f[perm + 1];
            }
            tests.df1 = w.df1[b];
            tests.df2 = w.df2[b];
          }
          count = 0;
        };
        for (int k = 0; k < n; ++k) {
          if (!ThirdApart(row.a, row.b, _intervals[k])) continue;
          TripletCoeff(t, row.a, row.b, _intervals[k], w.blocks[count]);
          w.cell_of[count++] = k;
          if (count == batch) flush();
        }
        if (count > 0) flush();
        return;
      }
      if (!w.test) {
        w.test = NewHend3(t, 0);
        for (const matrix& block : _cand_coeff[t]) w.test->PushBackX(block);
        for (const matrix& block : _pair_coeff[t]) w.test->PushBackX(block);
        w.test->FitBase();
      }
      matrix& block = w.blocks[0];
      tests.p.reserve(row.tests);
      tests.f.reserve(row.tests);
      for (int k = 0; k < n; ++k) {
        if (!ThirdApart(row.a, row.b, _intervals[k])) continue;
        TripletCoeff(t, row.a, row.b, _intervals[k], block);
        tests.p.push_back(w.test->FTest(block, &cells[k], true));
        tests.f.push_back(cells[k]);
        w.test->GetDF(&tests.df1, &tests.df2);
      }
    };
    // Rows are handed out in order; the progress counts the tests of the finished rows.
    std::vector<long long> tests_before(row_num + 1, 0);
    for (int r = 0; r < row_num; ++r) tests_before[r + 1] = tests_before[r] + rows[t][r].tests;
    driver.Run(
        row_num, ThreadCount(), [t](int) { return t; }, test_row,
        [&](int rows_done) { return tests_before[rows_done]; });

    ScanTraitTests& tests = driver.Trait(t);
    if (permute) {
      _permu_max_3d[t] = tests.permu_max;
    } else {
      _p_value_3d[t] = std::move(tests.p);
      _f_tested_3d[t] = std::move(tests.f);
    }
    _df1_3d[t] = tests.df1;
    _df2_3d[t] = tests.df2;
  }
}
