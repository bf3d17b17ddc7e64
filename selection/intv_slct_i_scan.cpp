// The pair scan of the interval-pair selector: the F test of every pair of marker intervals
// against the trait's base blocks and cofactor intervals, with the permutation maxima or the P
// values. Pairs are tested on all threads; every pair is tested whole by one thread with the
// same test object state, so the values are the same bits for any thread count.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/orthonormal_span.h"
#include "numerics/parallel.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "scan/permutation_f_test.h"
#include "scan/scan_driver.h"
#include "selection/intv_slct_i.h"

namespace {

// Distinct columns that a batch of pairs brings to one pass over the permuted responses: the
// pass reads every response once, so the more columns share it, the less memory traffic per
// flop.
constexpr int kBatchColumns = 64;

// Eigenvalues of X'X at or below this count as zero: the rank threshold of the F tests.
constexpr double kRankTolerance = 1e-8;

}  // namespace

bool intv_slct_I::InteractionBesideMainEffects() const {
  return _data->ThreeGenotypeClasses() || !_data->CentredAdditiveCodes();
}

void intv_slct_I::InteractionBlock(int trait, int a, int b, InteractionScratch& scratch,
                                   matrix& out) const {
  PairCoeff(trait, a, b, out);
  if (!InteractionBesideMainEffects()) return;
  IntervalCoeff(trait, a, scratch.main_a);
  IntervalCoeff(trait, b, scratch.main_b);
  std::vector<const matrix*>& basis = scratch.basis;
  basis.assign(1, &_x_pop[trait]);
  if (RepBlocks()) basis.push_back(&_x_rep[trait]);
  if (_env_num > 1) basis.push_back(&_x_env[trait]);
  basis.push_back(&scratch.main_a);
  basis.push_back(&scratch.main_b);
  scratch.projection.SetBasis(basis);
  scratch.projection.Project(out);
  // What is left of the interaction is tested in an orthonormal basis: a near dependency that
  // the projection leaves (wherever a dominant marker is typed, its dominance coefficient is 0.5
  // minus its additive one; adjacent intervals share a marker) is then resolved on precise
  // eigenvalues, the same for either parent called P1. The pseudo-inverse of the test resolves
  // eigenvalues of X'X only to about its rank tolerance, so that the rounding of the columns
  // (their signs change with the parents' names) decided both the rank and the F.
  OrthonormalSpan::Orthonormalise(out, kRankTolerance);
}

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

  // Per worker: the pair blocks of a batch, their F values and degrees of freedom, and the
  // scratch space or test object.
  struct Worker {
    std::vector<matrix> blocks;
    std::vector<dvector> f;
    dvector df1;
    dvector df2;
    PermutationFTest::Workspace space;
    std::unique_ptr<Hend3_ST> test;
    InteractionScratch interaction;
  };
  ScanDriver<Worker> driver(_trait_num, _permu_num, ScanDf::kLastTask);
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
    const bool shared = permute && SingleResponse();
    std::unique_ptr<PermutationFTest> permuted;
    if (shared) {
      std::unique_ptr<Hend3_ST> background = NewHend3(t, 0);
      for (const matrix& block : _cand_coeff[t]) background->PushBackX(block);
      permuted = std::make_unique<PermutationFTest>(*background, _y[t], orders);
    }
    // Pairs are walked along the diagonals of the pair grid, (i, i + d) for i = 0, 1, ...:
    // without the projection of InteractionBlock the right-marker products of one pair are then
    // the left-marker products of the next, and the permutation test sums them once. The batch
    // holds about kBatchColumns distinct columns.
    const bool projected = InteractionBesideMainEffects();
    std::size_t pair_columns = 1;
    if (shared) {
      matrix first_block;
      PairCoeff(t, _intervals[0], _intervals[1], first_block);
      pair_columns = std::max<std::size_t>(first_block.size(), 1);
    }
    const std::size_t distinct = projected ? kBatchColumns : 2 * kBatchColumns;
    const int batch = shared ? std::max(1, static_cast<int>(distinct / pair_columns)) : 1;
    // One task per diagonal d = task + 1: the pairs (i, i + d) for every i.
    auto test_diagonal = [&](Worker& w, int task, ScanTaskTests& tests) {
      const int d = task + 1;
      dvector& permu_max = *tests.permu_max;
      if (static_cast<int>(w.blocks.size()) < batch) {
        w.blocks.resize(batch);
        w.f.resize(batch);
        w.df1.assign(batch, 0.0);
        w.df2.assign(batch, 0.0);
      }
      if (shared) {
        for (int i = 0; i + d < n; i += batch) {
          const int count = std::min(batch, n - d - i);
          for (int b = 0; b < count; ++b)
            InteractionBlock(t, _intervals[i + b], _intervals[i + b + d], w.interaction,
                             w.blocks[b]);
          permuted->FValues(w.blocks, count, w.space, w.f, w.df1, w.df2);
          for (int b = 0; b < count; ++b) {
            const int row = i + b;
            const int index = row_start[row] + (d - 1);
            const dvector& f = w.f[b];
            F[row][row + d] = f[0];
            for (int perm = 0; perm < _permu_num; ++perm) {
              if (f[perm + 1] > permu_max[perm]) permu_max[perm] = f[perm + 1];
            }
            df1[index] = w.df1[b];
            df2[index] = w.df2[b];
          }
        }
        return;
      }
      if (!w.test) {
        w.test = NewHend3(t, permute ? _permu_num : 0);
        for (const matrix& block : _cand_coeff[t]) w.test->PushBackX(block);
        if (permute) {
          w.test->SetPermu(orders);
        } else {
          w.test->FitBase();
        }
      }
      matrix& block = w.blocks[0];
      for (int i = 0; i + d < n; ++i) {
        const int index = row_start[i] + (d - 1);
        InteractionBlock(t, _intervals[i], _intervals[i + d], w.interaction, block);
        if (permute) {
          // The test object's responses: the observed residuals, then every permutation.
          dvector& f = w.f[0];
          w.test->FValueAll(block, f);
          F[i][i + d] = f[0];
          for (int perm = 0; perm < _permu_num; ++perm) {
            if (f[perm + 1] > permu_max[perm]) permu_max[perm] = f[perm + 1];
          }
        } else {
          p_value[index] = w.test->FTest(block, &F[i][i + d], true);
        }
        w.test->GetDF(&df1[index], &df2[index]);
      }
    };
    // Diagonals are handed out in order, the longest first; the progress counts the tests of
    // the finished diagonals (diagonal d holds n - d pairs).
    auto tests_done = [n](int diagonals_done) {
      return static_cast<long long>(diagonals_done) * n -
             static_cast<long long>(diagonals_done) * (diagonals_done + 1) / 2;
    };
    driver.Run(
        n - 1, ThreadCount(), [t](int) { return t; }, test_diagonal, tests_done);

    if (permute) {
      _permu_max_2d[t] = driver.Trait(t).permu_max;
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
