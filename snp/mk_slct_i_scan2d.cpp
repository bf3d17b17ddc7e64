// The two-dimensional SNP scan: an F test of the additive-by-additive interaction of every pair
// of scan intervals against the trait's design blocks and QTL, at every pair of test points
// (walk mode) or once at the two left markers without the records either misses (marker mode),
// with the permutation maxima of the genome-wide threshold.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <iomanip>
#include <iterator>
#include <memory>
#include <sstream>

#include "numerics/error.h"
#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "numerics/parallel_tasks.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "selection/permutation_f_test.h"
#include "snp/mk_slct_i.h"

namespace {

// The most grid cells a trait's scan may hold (about 800 MB of F values).
constexpr double kMaxGridCells = 1e8;

// Pair-test columns that one pass over the permuted responses takes.
constexpr int kBatchColumns = 64;

// The background of pair tests over the observations not listed in drop: the trait's design
// blocks and QTL blocks, fitted; with permutations also the residual responses of the observed
// and the permuted orders, and the rank of the background that the F values are corrected by.
struct PairBackground {
  bool built = false;
  ivector drop;
  std::vector<matrix> qtl;  // the QTL blocks without the dropped observations
  std::unique_ptr<Hend3_ST> test;
  double rank = 0.0;
  dvector y;
  std::vector<ivector> orders;
  PermutationFTest responses;
};

// What the tests of one row interval leave: P and F of every test in test order (runs without
// permutations) and the degrees of freedom of its last test.
struct RowTests {
  dvector p;
  dvector f;
  bool tested = false;
  double df1 = 0.0;
  double df2 = 0.0;
};

// The scratch space of one worker of the scan.
struct PairWorker {
  PairBackground background;
  PermutationFTest::Workspace work;
  std::vector<matrix> batch;
  std::vector<dvector> f_all;
  dvector df1, df2;
  std::vector<double*> cells;
  int pending = 0;
  RowTests* row = nullptr;
  dvector maxima;
  matrix X, short_X;
  dvector points_a, points_b;
  std::vector<dvector> a_rows, d_rows;  // the points of the row interval
  std::vector<dvector> a_cols, d_cols;  // the points of the column interval
};

// The index of the first axis point of every scan interval (-1 for an interval without a
// point on the axis).
ivector FirstPoints(const ivector& axis, const ivector& intervals) {
  ivector first(intervals.size(), -1);
  std::size_t point = 0;
  for (std::size_t k = 0; k < intervals.size(); ++k) {
    while (point < axis.size() && axis[point] < intervals[k]) ++point;
    if (point < axis.size() && axis[point] == intervals[k]) first[k] = static_cast<int>(point);
  }
  return first;
}

}  // namespace

void mk_slct_I::init_grid_2D(int trait) {
  std::array<ivector, 2>& axis = _grid_interval_2d[trait];
  std::array<dvector, 2>& dist = _grid_dist_2d[trait];
  axis = {ivector(), ivector()};
  dist = {dvector(), dvector()};
  dvector points;
  // Rows: every scan interval but the last; columns: every one but the first.
  for (int side = 0; side < 2; ++side) {
    for (int k = side; k < _interval_num - 1 + side; ++k) {
      IntervalPoints(_intervals[k], points);
      for (double pos : points) {
        axis[side].push_back(_intervals[k]);
        dist[side].push_back(pos);
      }
    }
  }
  _f_grid_2d[trait].Assign(axis[0], axis[1]);
}

// Trait after trait, the permuted record orders are drawn from the one random stream, then the
// pairs are tested on all threads, one row interval (the pairs it opens) per task. Every task
// writes its own grid cells and keeps its P values apart, and the permutation maxima are kept
// per worker and joined by taking the maximum, so the results are the same bits for any thread
// count.
void mk_slct_I::partial_2D_scan() {
  const long long pairs = ScanPairCount();
  SendStatusText("Partial 2D genome scan for epistasis");
  SendRunStatus(RUNSTATUS_RANGE, _trait_num * pairs);

  const int permu_num = std::max(_permu_num, 0);
  _grid_interval_2d.assign(_trait_num, {});
  _grid_dist_2d.assign(_trait_num, {});
  _f_grid_2d.assign(_trait_num, PairGrid());
  _df1_2d.assign(_trait_num, 0.0);
  _df2_2d.assign(_trait_num, 0.0);
  _permu_max_f_2d.assign(permu_num > 0 ? _trait_num : 0, dvector(permu_num, 0.0));
  _p_value_2d.assign(permu_num > 0 ? 0 : _trait_num, dvector());
  _f_tested_2d.assign(permu_num > 0 ? 0 : _trait_num, dvector());
  if (pairs <= 0) return;

  long long progress = 0;
  for (int t = 0; t < _trait_num; ++t) {
    std::vector<ivector> orders;
    if (permu_num > 0) _data->GenertPermuSeq(t, orders, permu_num);
    init_grid_2D(t);
    if (static_cast<double>(_f_grid_2d[t].StoredCells()) > kMaxGridCells) {
      std::ostringstream msg;
      msg << "The 2D genome scan would test " << _f_grid_2d[t].StoredCells()
          << " locus pairs per trait at a walk speed of " << _settings.walk_speed
          << " cM: use a larger walk speed or leave the 2D genome scan out.";
      throw Error(msg.str());
    }
    ScanTrait(t, orders, progress);
  }
}

void mk_slct_I::ScanTrait(int t, const std::vector<ivector>& orders, long long& progress) {
  const int permu_num = std::max(_permu_num, 0);
  const bool permuted = permu_num > 0;
  const int rows = _interval_num - 1;
  const ivector row_first = FirstPoints(_grid_interval_2d[t][0], _intervals);
  const ivector column_first = FirstPoints(_grid_interval_2d[t][1], _intervals);
  PairGrid& grid = _f_grid_2d[t];

  const int threads = ThreadCount();
  const int workers = task_workers(rows, threads);
  std::vector<PairWorker> space(workers);
  for (PairWorker& worker : space) worker.maxima.assign(permu_num, 0.0);
  std::vector<RowTests> row_tests(rows);
  std::atomic<long long> tested_pairs{0};

  // The background of the observations not listed in drop, built when the worker's differs.
  auto use_background = [&](PairWorker& w, const ivector& drop) -> PairBackground& {
    PairBackground& bg = w.background;
    if (bg.built && bg.drop == drop) return bg;
    bg.test.reset();
    bg.drop = drop;
    bg.qtl.resize(_qtl_coeff[t].size());
    for (std::size_t k = 0; k < _qtl_coeff[t].size(); ++k) {
      if (drop.empty()) {
        bg.qtl[k] = _qtl_coeff[t][k];
      } else {
        DelElements(_qtl_coeff[t][k], drop, bg.qtl[k]);
      }
    }
    bg.test = CreateHend3Without(t, drop, 0);
    for (const matrix& block : bg.qtl) bg.test->PushBackX(block);
    bg.test->FitBase();
    if (permuted) {
      double reduction = 0.0;
      bg.test->Reduction(&reduction, &bg.rank);
      DelElements(_y[t], drop, bg.y);
      bg.orders = orders;
      if (!drop.empty()) DelPermuObs(bg.orders, t, static_cast<int>(drop.size()));
      bg.responses.Build(*bg.test, bg.y, bg.orders);
    }
    bg.built = true;
    return bg;
  };

  // The F values of the pending cells of a worker's batch; the permuted ones raise its maxima.
  auto flush = [&](PairWorker& w) {
    if (w.pending == 0) return;
    const PairBackground& bg = w.background;
    bg.responses.FValues(w.batch, w.pending, w.work, w.f_all, w.df1, w.df2);
    for (int k = 0; k < w.pending; ++k) {
      const double df_residual = w.df2[k];
      const double df_full = df_residual - bg.rank;
      const double scale = df_residual > 0.0 && df_full > 0.0 ? df_full / df_residual : 0.0;
      *w.cells[k] = w.f_all[k][0] * scale;
      for (int perm = 0; perm < permu_num; ++perm) {
        const double value = w.f_all[k][perm + 1] * scale;
        if (value > w.maxima[perm]) w.maxima[perm] = value;
      }
      w.row->df1 = w.df1[k];
      w.row->df2 = df_full;
    }
    w.pending = 0;
  };

  // One test of the block X (over the background's observations) for the grid cell (r, c).
  auto test_cell = [&](PairWorker& w, PairBackground& bg, const matrix& X, int r, int c) {
    RowTests& row = *w.row;
    row.tested = true;
    double& cell = grid.Cell(r, c);
    if (!permuted) {
      double f = 0.0;
      row.p.push_back(bg.test->FTest(X, &f, true));
      row.f.push_back(f);
      cell = f;
      bg.test->GetDF(&row.df1, &row.df2);
      return;
    }
    const int columns = std::max(static_cast<int>(X.size()), 1);
    const int batch = std::max(1, kBatchColumns / columns);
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
    w.cells[w.pending] = &cell;
    if (++w.pending == batch) flush(w);
  };

  auto test_row = [&](int worker, int i) {
    PairWorker& w = space[worker];
    w.row = &row_tests[i];
    const int a = _intervals[i];
    if (row_first[i] < 0) {
      tested_pairs.fetch_add(_interval_num - 1 - i, std::memory_order_relaxed);
      return;
    }
    if (_walk_mode) {
      // The coefficient columns of every point of the row interval, for all its pairs.
      IntervalPoints(a, w.points_a);
      const int na = static_cast<int>(w.points_a.size());
      w.a_rows.resize(na);
      w.d_rows.resize(na);
      for (int o = 0; o < na; ++o) {
        CalcuPosCoeffA(w.a_rows[o], t, a, w.points_a[o]);
        CalcuPosCoeffD(w.d_rows[o], t, a, w.points_a[o]);
      }
    }
    static const ivector kNoDrop;
    for (int k = i + 1; k < _interval_num; ++k) {
      const int b = _intervals[k];
      if (column_first[k] >= 0) {
        if (_walk_mode) {
          PairBackground& bg = use_background(w, kNoDrop);
          IntervalPoints(b, w.points_b);
          const int nb = static_cast<int>(w.points_b.size());
          w.a_cols.resize(nb);
          w.d_cols.resize(nb);
          for (int u = 0; u < nb; ++u) {
            CalcuPosCoeffA(w.a_cols[u], t, b, w.points_b[u]);
            CalcuPosCoeffD(w.d_cols[u], t, b, w.points_b[u]);
          }
          for (int o = 0; o < static_cast<int>(w.a_rows.size()); ++o) {
            for (int u = 0; u < nb; ++u) {
              constr_epi_coeff(t, a, b, w.a_rows[o], w.d_rows[o], w.a_cols[u], w.d_cols[u], w.X);
              test_cell(w, bg, w.X, row_first[i] + o, column_first[k] + u);
            }
          }
        } else {
          const ivector missing = PairBlock(t, a, 0.0, b, 0.0, w.X);
          ivector drop;
          std::set_union(missing.begin(), missing.end(), _miss_obs[t].begin(),
                         _miss_obs[t].end(), std::back_inserter(drop));
          if (w.background.built && w.background.drop != drop) flush(w);
          PairBackground& bg = use_background(w, drop);
          if (drop.empty()) {
            test_cell(w, bg, w.X, row_first[i], column_first[k]);
          } else {
            DelElements(w.X, drop, w.short_X);
            test_cell(w, bg, w.short_X, row_first[i], column_first[k]);
          }
        }
      }
      tested_pairs.fetch_add(1, std::memory_order_relaxed);
    }
    flush(w);
  };

  const long long trait_start = progress;
  auto report = [&](int) {
    const long long done = tested_pairs.load(std::memory_order_relaxed);
    while (progress < trait_start + done) SendRunStatus(RUNSTATUS_POSITION, ++progress);
  };
  run_tasks(rows, threads, test_row, report);
  report(rows);

  for (const RowTests& row : row_tests) {
    if (!row.tested) continue;
    if (!permuted) {
      _p_value_2d[t].insert(_p_value_2d[t].end(), row.p.begin(), row.p.end());
      _f_tested_2d[t].insert(_f_tested_2d[t].end(), row.f.begin(), row.f.end());
    }
    // The degrees of freedom of the trait's last pair test.
    _df1_2d[t] = row.df1;
    _df2_2d[t] = row.df2;
  }
  for (const PairWorker& worker : space) {
    for (int perm = 0; perm < permu_num; ++perm) {
      _permu_max_f_2d[t][perm] = std::max(_permu_max_f_2d[t][perm], worker.maxima[perm]);
    }
  }
}
