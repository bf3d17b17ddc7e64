// The three-dimensional SNP scan: an F test of the additive-by-additive-by-additive interaction
// of every triple of scan intervals against the trait's design blocks, QTL and epistatic pairs,
// at every triple of test points (walk mode) or once at the three left markers without the
// records any of them misses (marker mode), with the permutation maxima of the genome-wide
// threshold.
#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>

#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "scan/scan_driver.h"
#include "snp/mk_slct_t.h"
#include "snp/scan_worker.h"

void mk_slct_T::init_grid_3D(int trait) {
  std::vector<ivector>& axis = _records[trait].grid_interval_3d;
  std::vector<dvector>& dist = _records[trait].grid_dist_3d;
  axis.assign(3, ivector());
  dist.assign(3, dvector());
  std::array<ivector, 3> intervals;
  std::array<std::vector<dvector>, 3> points;
  // Axis 1: every scan interval but the last two; axis 2: every one but the first and the
  // last; axis 3: every one but the first two.
  for (int side = 0; side < 3; ++side) {
    for (int k = side; k < _interval_num - 2 + side; ++k) {
      intervals[side].push_back(_intervals[k]);
      IntervalPoints(_intervals[k], points[side].emplace_back());
      for (double pos : points[side].back()) {
        axis[side].push_back(_intervals[k]);
        dist[side].push_back(pos);
      }
    }
  }
  _records[trait].tri_scan.tri_grid.SetAxes(intervals, points);
  _records[trait].tri_scan.tri_grid.StoreIncreasing();
}

// Trait after trait, the permuted record orders are drawn from the one random stream, then the
// triples are tested on all threads, the triples that one pair of first and second interval
// opens forming one task. Every task writes its own grid cells and keeps its P values apart,
// and the permutation maxima are kept per worker and joined by taking the maximum, so the
// results are the same bits for any thread count.
void mk_slct_T::partial_3D_scan() {
  const long long triples = ScanTripleCount();
  SendStatusText("Partial 3D genome scan for triplet interaction");
  SendRunStatus(RUNSTATUS_RANGE, _trait_num * triples);

  const int permu_num = std::max(_permu_num, 0);
  for (TraitRecord& record : _records) {
    record.tri_scan.tri_grid = TriGrid();
    record.grid_interval_3d.clear();
    record.grid_dist_3d.clear();
    record.tri_scan.tri_df1 = 0.0;
    record.tri_scan.tri_df2 = 0.0;
    record.tri_scan.tri_permu_max.assign(permu_num > 0 ? permu_num : 0, 0.0);
    record.tri_scan.tri_p_value.clear();
    record.tri_scan.tri_f_tested.clear();
  }
  if (triples <= 0) return;

  long long progress = 0;
  for (int t = 0; t < _trait_num; ++t) {
    std::vector<ivector> orders;
    if (permu_num > 0) _data->GenertPermuSeq(t, orders, permu_num);
    init_grid_3D(t);
    ScanTrait3D(t, orders, progress);
  }
}

void mk_slct_T::ScanTrait3D(int t, const std::vector<ivector>& orders, long long& progress) {
  const int permu_num = std::max(_permu_num, 0);
  const int n = _interval_num;
  const ivector first_x = FirstAxisPoints(_records[t].grid_interval_3d[0], _intervals);
  const ivector first_y = FirstAxisPoints(_records[t].grid_interval_3d[1], _intervals);
  const ivector first_z = FirstAxisPoints(_records[t].grid_interval_3d[2], _intervals);
  TriGrid& grid = _records[t].tri_scan.tri_grid;

  // The tasks: every pair (i, j) of first and second scan interval, in the order of the
  // triples they open.
  std::vector<std::array<int, 2>> tasks;
  for (int i = 0; i < n - 2; ++i) {
    for (int j = i + 1; j < n - 1; ++j) tasks.push_back({i, j});
  }
  const int task_num = static_cast<int>(tasks.size());
  std::vector<std::vector<dvector>> a_points, d_points;
  PointCoefficients(t, a_points, d_points);
  std::atomic<long long> tested_triples{0};

  auto test_pair = [&](ScanWorker& w, int index, ScanTaskTests& tests) {
    w.task = &tests;
    const int i = tasks[index][0], j = tasks[index][1];
    if (first_x[i] < 0 || first_y[j] < 0) {
      tested_triples.fetch_add(n - 1 - j, std::memory_order_relaxed);
      return;
    }
    static const ivector kNoDrop;
    const int a = _intervals[i], b = _intervals[j];
    for (int k = j + 1; k < n; ++k) {
      const int c = _intervals[k];
      if (first_z[k] >= 0) {
        if (_walk_mode) {
          ScanBackground& bg = UseBackground(w, t, kNoDrop, orders, true);
          for (std::size_t o = 0; o < a_points[i].size(); ++o) {
            for (std::size_t u = 0; u < a_points[j].size(); ++u) {
              for (std::size_t v = 0; v < a_points[k].size(); ++v) {
                constr_tri_coeff(t, a, b, c, a_points[i][o], d_points[i][o], a_points[j][u],
                                 d_points[j][u], a_points[k][v], d_points[k][v], w.X);
                TestCell(
                    w, bg, w.X,
                    grid.Cell(first_x[i] + static_cast<int>(o), first_y[j] + static_cast<int>(u),
                              first_z[k] + static_cast<int>(v)));
              }
            }
          }
        } else {
          const ivector missing =
              constr_tri_coeff(t, a, b, c, a_points[i][0], d_points[i][0], a_points[j][0],
                               d_points[j][0], a_points[k][0], d_points[k][0], w.X);
          TestMarkerCell(w, t, missing, orders, true,
                         grid.Cell(first_x[i], first_y[j], first_z[k]));
        }
      }
      tested_triples.fetch_add(1, std::memory_order_relaxed);
    }
    FlushTests(w);
  };

  ScanDriver<ScanWorker> driver(1, permu_num, ScanDf::kLastTested);
  driver.SetProgress(progress);
  driver.Run(
      task_num, ThreadCount(), [](int) { return 0; }, test_pair,
      [&](int) { return tested_triples.load(std::memory_order_relaxed); });
  progress = driver.Progress();

  ScanTraitTests& tests = driver.Trait(0);
  if (permu_num == 0) {
    _records[t].tri_scan.tri_p_value = std::move(tests.p);
    _records[t].tri_scan.tri_f_tested = std::move(tests.f);
  }
  // The degrees of freedom of the trait's last triple test.
  _records[t].tri_scan.tri_df1 = tests.df1;
  _records[t].tri_scan.tri_df2 = tests.df2;
  _records[t].tri_scan.tri_permu_max = std::move(tests.permu_max);
}
