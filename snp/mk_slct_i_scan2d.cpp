// The two-dimensional SNP scan: an F test of the additive-by-additive interaction of every pair
// of scan intervals against the trait's design blocks and QTL, at every pair of test points
// (walk mode) or once at the two left markers without the records either misses (marker mode),
// with the permutation maxima of the genome-wide threshold.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <iomanip>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "numerics/error.h"
#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "scan/permutation_f_test.h"
#include "scan/scan_driver.h"
#include "snp/mk_slct_i.h"
#include "snp/scan_worker.h"

namespace {

// The most grid cells a trait's scan may hold (about 800 MB of F values).
constexpr double kMaxGridCells = 1e8;

// Test columns that one pass over the permuted responses takes.
constexpr int kBatchColumns = 64;

}  // namespace

// Builds the two axes of a trait's pair grid, one entry per test point of each scan interval, and
// sizes the F grid to match.
void mk_slct_I::init_grid_2D(int trait) {
  std::vector<ivector>& axis = _records[trait].pair_scan.epi_tp_interval;
  std::vector<dvector>& dist = _records[trait].pair_scan.epi_tp_distance;
  axis.assign(2, ivector());
  dist.assign(2, dvector());
  dvector points;
  // Rows: every scan interval but the last; columns: every one but the first.
  for (int side = 0; side < 2; ++side) {
    // Side 0 runs over intervals 0 to _interval_num - 2, and side 1 over 1 to _interval_num - 1.
    // With 4 intervals, the rows come from intervals 0, 1, 2 and the columns from 1, 2, 3.
    for (int k = side; k < _interval_num - 1 + side; ++k) {
      IntervalPoints(_intervals[k], points);
      for (double pos : points) {
        axis[side].push_back(_intervals[k]);
        dist[side].push_back(pos);
      }
    }
  }
  _records[trait].f_grid_2d.Assign(axis[0], axis[1]);
}

// Trait after trait, the permuted record orders are drawn from the one random stream, then the
// pairs are tested on all threads, one row interval (the pairs it opens) per task. Every task
// writes its own grid cells and keeps its P values apart, and the permutation maxima are kept
// per worker and joined by taking the maximum, so the results are the same bits for any thread
// count.
void mk_slct_I::partial_2D_scan() {
  // The progress range is the number of traits times the number of pairs per trait.
  const long long pairs = ScanPairCount();
  SendStatusText("Partial 2D genome scan for epistasis");
  SendRunStatus(RUNSTATUS_RANGE, _trait_num * pairs);

  // A negative permutation count is treated as zero.
  const int permu_num = std::max(_permu_num, 0);
  for (TraitRecord& record : _records) {
    record.f_grid_2d = PairGrid();
    PairScan& scan = record.pair_scan;
    scan.epi_tp_interval.assign(2, ivector());
    scan.epi_tp_distance.assign(2, dvector());
    scan.epi_df1 = 0.0;
    scan.epi_df2 = 0.0;
    // There is one maximum per permutation, starting at 0; FlushTests raises them.
    scan.epi_permu_max.assign(permu_num > 0 ? permu_num : 0, 0.0);
    scan.epi_p_value.clear();
    record.pair_scan.epi_f_tested.clear();
  }
  // With no pairs, every trait keeps the reset, empty results.
  if (pairs <= 0) return;

  long long progress = 0;
  for (int t = 0; t < _trait_num; ++t) {
    std::vector<ivector> orders;
    if (permu_num > 0) _data->GenertPermuSeq(t, orders, permu_num);
    init_grid_2D(t);
    // The limit of 1e8 stored cells is checked per trait before any test runs. Passing it throws
    // an Error that names the walk speed.
    if (static_cast<double>(_records[t].f_grid_2d.StoredCells()) > kMaxGridCells) {
      std::ostringstream msg;
      msg << "The 2D genome scan would test " << _records[t].f_grid_2d.StoredCells()
          << " locus pairs per trait at a walk speed of " << _settings.walk_speed
          << " cM: use a larger walk speed or leave the 2D genome scan out.";
      throw Error(msg.str());
    }
    ScanTrait(t, orders, progress);
  }
}

// Fills the A and D coefficient columns per scan interval and per point. Each thread writes only
// the intervals k in its own range.
void mk_slct_I::PointCoefficients(int t, std::vector<std::vector<dvector>>& a_points,
                                  std::vector<std::vector<dvector>>& d_points) const {
  a_points.assign(_interval_num, std::vector<dvector>());
  d_points.assign(_interval_num, std::vector<dvector>());
  parallel_for(_interval_num, ThreadCount(), [&](int first, int last) {
    dvector points;
    for (int k = first; k < last; ++k) {
      IntervalPoints(_intervals[k], points);
      // Marker mode keeps only the first point of each interval.
      if (!_walk_mode && points.size() > 1) points.erase(points.begin() + 1, points.end());
      a_points[k].resize(points.size());
      d_points[k].resize(points.size());
      for (std::size_t o = 0; o < points.size(); ++o) {
        CalcuPosCoeffA(a_points[k][o], t, _intervals[k], points[o]);
        CalcuPosCoeffD(d_points[k][o], t, _intervals[k], points[o]);
      }
    }
  });
}

// Returns the worker's cached background fit, rebuilding it only when the list of dropped records
// differs from the cached one. In walk mode the drop list is always empty, so the fit is built
// once per worker.
ScanBackground& mk_slct_I::UseBackground(ScanWorker& w, int t, const ivector& drop,
                                         const std::vector<ivector>& orders,
                                         bool with_pairs) const {
  ScanBackground& bg = w.background;
  if (bg.built && bg.drop == drop) return bg;
  bg.test.reset();
  bg.drop = drop;
  bg.blocks.clear();
  auto add = [&](const std::vector<matrix>& blocks) {
    for (const matrix& block : blocks) {
      bg.blocks.emplace_back();
      // An empty drop list copies each block unchanged; otherwise DelElements removes the dropped
      // records from it.
      if (drop.empty()) {
        bg.blocks.back() = block;
      } else {
        DelElements(block, drop, bg.blocks.back());
      }
    }
  };
  add(_records[t].loci.qtl_coeff);
  if (with_pairs) add(_records[t].pairs.epi_coeff);
  bg.test = CreateHend3Without(t, drop, 0);
  for (const matrix& block : bg.blocks) bg.test->PushBackX(block);
  bg.test->FitBase();
  // The rank, reduced response and permuted orders are needed only for the batched permutation
  // tests.
  if (!orders.empty()) {
    double reduction = 0.0;
    bg.test->Reduction(&reduction, &bg.rank);
    DelElements(_y[t], drop, bg.y);
    const std::vector<ivector>* kept_orders = &orders;
    // Orders without dropped records are cached per worker under the count drop.size(), built once
    // by DelPermuObs.
    if (!drop.empty()) {
      const int count = static_cast<int>(drop.size());
      auto found = w.orders_without.find(count);
      if (found == w.orders_without.end()) {
        found = w.orders_without.emplace(count, orders).first;
        DelPermuObs(found->second, t, count);
      }
      kept_orders = &found->second;
    }
    bg.responses.Build(*bg.test, bg.y, *kept_orders);
  }
  bg.built = true;
  return bg;
}

// Turns the pending batch into F values: column 0 is the observed order and column perm + 1 is
// permutation perm.
void mk_slct_I::FlushTests(ScanWorker& w) const {
  if (w.pending == 0) return;
  dvector& maxima = *w.task->permu_max;
  const int permu_num = static_cast<int>(maxima.size());
  const ScanBackground& bg = w.background;
  bg.responses.FValues(w.batch, w.pending, w.work, w.f_all, w.df1, w.df2);
  for (int k = 0; k < w.pending; ++k) {
    const double df_residual = w.df2[k];
    const double df_full = df_residual - bg.rank;
    // For example, df_residual 100 and rank 10 give df_full 90 and scale 0.9, so an F of 5 is
    // stored as 4.5. If either df is not positive, the scale becomes 0.
    const double scale = df_residual > 0.0 && df_full > 0.0 ? df_full / df_residual : 0.0;
    *w.cells[k] = w.f_all[k][0] * scale;
    for (int perm = 0; perm < permu_num; ++perm) {
      const double value = w.f_all[k][perm + 1] * scale;
      if (value > maxima[perm]) maxima[perm] = value;
    }
    // The task keeps the df of the last flushed test.
    w.task->df1 = w.df1[k];
    w.task->df2 = df_full;
  }
  w.pending = 0;
}

// Without permutations, each pair is tested at once and its P value and F are recorded. With
// permutations, the residuals of X are queued and the cell is written at the next flush.
void mk_slct_I::TestCell(ScanWorker& w, ScanBackground& bg, const matrix& X, double& cell) const {
  ScanTaskTests& task = *w.task;
  task.tested = true;
  if (task.permu_max->empty()) {
    double f = 0.0;
    task.p.push_back(bg.test->FTest(X, &f, true));
    task.f.push_back(f);
    cell = f;
    bg.test->GetDF(&task.df1, &task.df2);
    return;
  }
  const int columns = std::max(static_cast<int>(X.size()), 1);
  // The batch size is 64 divided by the column count, at least 1. Two columns give 32 tests per
  // batch, and 100 columns give 1.
  const int batch = std::max(1, kBatchColumns / columns);
  // The buffers only grow, so later calls reuse them.
  if (static_cast<int>(w.batch.size()) < batch) {
    w.batch.resize(batch);
    w.f_all.resize(batch);
    w.df1.resize(batch);
    w.df2.resize(batch);
    w.cells.resize(batch);
  }
  matrix& residual = w.batch[w.pending];
  residual.resize(X.size());
  for (std::size_t col = 0; col < X.size(); ++col) {
    residual[col].resize(X[col].size());
    bg.test->Residual(X[col].data(), residual[col].data());
  }
  // The cell's address is kept until the flush, so the grid must not move in between.
  w.cells[w.pending] = &cell;
  if (++w.pending == batch) FlushTests(w);
}

void mk_slct_I::TestMarkerCell(ScanWorker& w, int t, const ivector& missing,
                               const std::vector<ivector>& orders, bool with_pairs,
                               double& cell) const {
  ivector drop;
  // std::set_union needs both lists sorted. The result is the records missing for this pair or for
  // the trait.
  std::set_union(missing.begin(), missing.end(), _miss_obs[t].begin(), _miss_obs[t].end(),
                 std::back_inserter(drop));
  // Pending residuals belong to the old fit, so they are flushed before the background changes.
  if (w.background.built && w.background.drop != drop) FlushTests(w);
  ScanBackground& bg = UseBackground(w, t, drop, orders, with_pairs);
  if (drop.empty()) {
    TestCell(w, bg, w.X, cell);
  } else {
    DelElements(w.X, drop, w.short_X);
    TestCell(w, bg, w.short_X, cell);
  }
}

void mk_slct_I::ScanTrait(int t, const std::vector<ivector>& orders, long long& progress) {
  const int permu_num = std::max(_permu_num, 0);
  const int rows = _interval_num - 1;
  // A negative first-axis entry marks an interval with no points; its row or column is skipped.
  const ivector row_first = FirstAxisPoints(_records[t].pair_scan.epi_tp_interval[0], _intervals);
  const ivector column_first =
      FirstAxisPoints(_records[t].pair_scan.epi_tp_interval[1], _intervals);
  PairGrid& grid = _records[t].f_grid_2d;

  // The coefficient columns of every test point of every scan interval (in marker mode its
  // left marker), computed once for all its pairs.
  std::vector<std::vector<dvector>> a_points, d_points;
  PointCoefficients(t, a_points, d_points);
  std::atomic<long long> tested_pairs{0};

  auto test_row = [&](ScanWorker& w, int i, ScanTaskTests& tests) {
    w.task = &tests;
    const int a = _intervals[i];
    if (row_first[i] < 0) {
      // A skipped row still advances progress by its pair count. With 5 intervals, row 1 adds 3.
      tested_pairs.fetch_add(_interval_num - 1 - i, std::memory_order_relaxed);
      return;
    }
    static const ivector kNoDrop;
    const std::vector<dvector>& a_row = a_points[i];
    const std::vector<dvector>& d_row = d_points[i];
    for (int k = i + 1; k < _interval_num; ++k) {
      const int b = _intervals[k];
      if (column_first[k] >= 0) {
        const std::vector<dvector>& a_column = a_points[k];
        const std::vector<dvector>& d_column = d_points[k];
        // Walk mode tests every pair of points of the two intervals, writing cell (row_first + o,
        // column_first + u).
        if (_walk_mode) {
          ScanBackground& bg = UseBackground(w, t, kNoDrop, orders, false);
          for (std::size_t o = 0; o < a_row.size(); ++o) {
            for (std::size_t u = 0; u < a_column.size(); ++u) {
              constr_epi_coeff(t, a, b, a_row[o], d_row[o], a_column[u], d_column[u], w.X);
              TestCell(w, bg, w.X,
                       grid.Cell(row_first[i] + static_cast<int>(o),
                                 column_first[k] + static_cast<int>(u)));
            }
          }
        } else {
          // Marker mode makes one test at the two left markers, dropping the records that
          // constr_epi_coeff returns as missing.
          const ivector missing =
              constr_epi_coeff(t, a, b, a_row[0], d_row[0], a_column[0], d_column[0], w.X);
          TestMarkerCell(w, t, missing, orders, false, grid.Cell(row_first[i], column_first[k]));
        }
      }
      // Each column counts for progress, whether or not it was tested.
      tested_pairs.fetch_add(1, std::memory_order_relaxed);
    }
    // Flushes what is left of the batch so the row's maxima are complete when the task ends.
    FlushTests(w);
  };

  ScanDriver<ScanWorker> driver(1, permu_num, ScanDf::kLastTested);
  driver.SetProgress(progress);
  driver.Run(
      rows, ThreadCount(), [](int) { return 0; }, test_row,
      [&](int) { return tested_pairs.load(std::memory_order_relaxed); });
  progress = driver.Progress();

  PairScan& scan = _records[t].pair_scan;
  ScanTraitTests& tests = driver.Trait(0);
  // TestCell records P values and F values only when there are no permutations.
  if (permu_num == 0) {
    scan.epi_p_value = std::move(tests.p);
    _records[t].pair_scan.epi_f_tested = std::move(tests.f);
  }
  scan.epi_df1 = tests.df1;
  scan.epi_df2 = tests.df2;
  scan.epi_permu_max = std::move(tests.permu_max);
}
