// The partial three-dimensional genome scan of the triplet models: the grid of test positions
// over the intervals of the candidate triplets, the runs of candidates, and the F test of every
// qualifying interval triple at all its grid points; every triple of every trait is one task of
// the scan driver.
#include <algorithm>
#include <array>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "numerics/critical_value.h"
#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "numerics/walk_points.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "scan/permutation_f_test.h"
#include "scan/scan_driver.h"
#include "triplet/mcim_t.h"

namespace {

// Grid-point blocks tested in one pass over the permuted responses.
constexpr int kBatchBlocks = 64;

ivector SortedUnique(ivector values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// The triples of a run that are tested: interval numbers increasing with at least one interval
// between neighbours; first list outermost, then second, then third.
template <typename Visit>
void ForEachTestedTriple(const ivector& first, const ivector& second, const ivector& third,
                         Visit visit) {
  for (int x : first) {
    for (int y : second) {
      for (int z : third) {
        if (z - y > 1 && y - x > 1 && z - x > 1) visit(x, y, z);
      }
    }
  }
}

}  // namespace

void MCIM_T::NextIntervalRun3D(int trait, int& cursor, ivector& first, ivector& second,
                               ivector& third) const {
  const std::vector<ivector>& cand = _cand_triplets[trait];
  const int n = static_cast<int>(cand[0].size());
  assert(cursor >= 0 && cursor < n);
  first.assign(1, cand[0][cursor]);
  second.assign(1, cand[1][cursor]);
  third.assign(1, cand[2][cursor]);
  ++cursor;
  while (cursor < n && cand[0][cursor] - first.back() <= 1) {
    first.push_back(cand[0][cursor]);
    second.push_back(cand[1][cursor]);
    third.push_back(cand[2][cursor]);
    ++cursor;
  }
  first = SortedUnique(first);
  second = SortedUnique(second);
  third = SortedUnique(third);
}

void MCIM_T::InitTriGrid(int trait) {
  std::array<ivector, 3> intervals;
  std::array<std::vector<dvector>, 3> points;
  for (int axis = 0; axis < 3; ++axis) {
    intervals[axis] = SortedUnique(_cand_triplets[trait][axis]);
    for (int interval : intervals[axis]) points[axis].push_back(WalkPoints(interval));
  }
  _records[trait].tri_scan.tri_grid.SetAxes(intervals, points);
}

void MCIM_T::PartialScan3D() {
  struct TripleTask {
    int trait;
    int x;
    int y;
    int z;
  };
  std::vector<TripleTask> tasks;
  for (TraitRecord& record : _records) record.tri_scan.tri_grid = TriGrid();
  ivector first, second, third;
  for (int t = 0; t < _trait_num; ++t) {
    const int n = static_cast<int>(_cand_triplets[t][0].size());
    for (int cursor = 0; cursor < n;) {
      NextIntervalRun3D(t, cursor, first, second, third);
      ForEachTestedTriple(first, second, third, [&](int x, int y, int z) {
        tasks.push_back({t, x, y, z});
      });
    }
  }
  const int task_num = static_cast<int>(tasks.size());
  SendStatusText("Partial 3D genome scan for triplet interaction");
  SendRunStatus(RUNSTATUS_RANGE, task_num);

  const int permu_num = std::max(_permu_num, 0);
  for (TraitRecord& record : _records) {
    record.tri_scan.tri_df1 = 0.0;
    record.tri_scan.tri_df2 = 0.0;
    record.tri_scan.tri_p_value.clear();
    record.tri_scan.tri_f_tested.clear();
    record.tri_scan.tri_permu_max.assign(permu_num, 0.0);
  }

  // The permuted record orders of every trait are drawn first, trait after trait, from the one
  // random stream; the grids hold only the tested triples, within the stated bound.
  std::vector<std::vector<ivector>> orders(_trait_num);
  for (int t = 0; t < _trait_num; ++t) {
    if (_cand_triplets[t][0].empty()) continue;
    if (permu_num > 0) _data->GenertPermuSeq(t, orders[t], permu_num);
    InitTriGrid(t);
    std::vector<TriGrid::Triple> triples;
    for (const TripleTask& task : tasks) {
      if (task.trait == t) triples.push_back({task.x, task.y, task.z});
    }
    const long long grid_points = _records[t].tri_scan.tri_grid.CountTriples(triples);
    if (grid_points > kMaxGridPoints) {
      throw Error("The partial 3D genome scan of trait " + _data->TraitName(t) + " would hold " +
                  std::to_string(grid_points) + " grid points, more than the " +
                  std::to_string(kMaxGridPoints) +
                  " a trait may keep in memory; a larger walk speed or a lower significance "
                  "level for candidate intervals gives fewer points.");
    }
    _records[t].tri_scan.tri_grid.StoreTriples(triples);
  }

  // A triple without a grid point (an interval of length 0) tests nothing: the degrees of
  // freedom kept are those of the trait's last triple that tested.
  struct NoSpace {};
  ScanDriver<NoSpace, PairScanOut> driver(_trait_num, permu_num, ScanDf::kLastUsable);
  driver.Run(
      task_num, ThreadCount(), [&](int index) { return tasks[index].trait; },
      [&](NoSpace&, int index, PairScanOut& out) {
        const TripleTask& task = tasks[index];
        ScanIntervalTriple(task.trait, task.x, task.y, task.z, orders[task.trait], out);
      },
      [](int done) { return static_cast<long long>(done); });

  for (int t = 0; t < _trait_num; ++t) {
    ScanTraitTests& tests = driver.Trait(t);
    if (permu_num == 0) {
      _records[t].tri_scan.tri_p_value = std::move(tests.p);
      _records[t].tri_scan.tri_f_tested = std::move(tests.f);
    } else {
      _records[t].tri_scan.tri_permu_max = std::move(tests.permu_max);
    }
    _records[t].tri_scan.tri_df1 = tests.df1;
    _records[t].tri_scan.tri_df2 = tests.df2;
  }
}

void MCIM_T::ScanIntervalTriple(int trait, int x, int y, int z, const std::vector<ivector>& orders,
                                PairScanOut& out) {
  const dvector points_x = WalkPoints(x);
  const dvector points_y = WalkPoints(y);
  const dvector points_z = WalkPoints(z);
  out.f.clear();
  out.p.clear();
  out.df1 = 0.0;
  out.df2 = 0.0;
  if (points_x.empty() || points_y.empty() || points_z.empty()) return;

  // The cofactors are declared before the test object, which refers to their columns.
  matrix cofactors;
  std::unique_ptr<Hend3_ST> test = CreateHend3(trait, 0);
  for (const matrix& block : _records[trait].loci.qtl_coeff) test->PushBackX(block);
  for (const matrix& block : _records[trait].pairs.epi_coeff) test->PushBackX(block);
  if (_slct->GetCofactorsTriplet(trait, x, y, z, cofactors)) test->PushBackX(cofactors);
  const bool permuted = _permu_num > 0;
  std::unique_ptr<PermutationFTest> permuted_test;
  if (permuted) {
    permuted_test = std::make_unique<PermutationFTest>(*test, _y[trait], orders);
  } else {
    test->FitBase();
  }

  TriGrid& grid = _records[trait].tri_scan.tri_grid;
  const int x0 = grid.FirstIndex(0, x), y0 = grid.FirstIndex(1, y), z0 = grid.FirstIndex(2, z);
  // The coefficient columns of every walk point of z, computed once for all (x, y).
  const std::size_t nz = points_z.size();
  std::vector<dvector> a_z(nz), d_z(nz);
  for (std::size_t w = 0; w < nz; ++w) {
    CalcuPosCoeffA(a_z[w], trait, z, points_z[w]);
    CalcuPosCoeffD(d_z[w], trait, z, points_z[w]);
  }
  dvector a_x, d_x, a_y, d_y;
  const int batch = permuted ? kBatchBlocks : 1;
  std::vector<matrix> blocks(batch);
  std::vector<dvector> f_all(batch);
  dvector df1(batch, 0.0), df2(batch, 0.0);
  std::vector<double*> cell_of(batch, nullptr);
  PermutationFTest::Workspace space;
  int count = 0;
  auto flush = [&] {
    permuted_test->FValues(blocks, count, space, f_all, df1, df2);
    dvector& maxima = *out.permu_max;
    for (int b = 0; b < count; ++b) {
      const dvector& f = f_all[b];
      *cell_of[b] = f[0];
      for (int k = 0; k < _permu_num; ++k) maxima[k] = std::max(maxima[k], f[k + 1]);
      out.df1 = df1[b];
      out.df2 = df2[b];
    }
    count = 0;
  };
  for (std::size_t i = 0; i < points_x.size(); ++i) {
    CalcuPosCoeffA(a_x, trait, x, points_x[i]);
    CalcuPosCoeffD(d_x, trait, x, points_x[i]);
    for (std::size_t j = 0; j < points_y.size(); ++j) {
      CalcuPosCoeffA(a_y, trait, y, points_y[j]);
      CalcuPosCoeffD(d_y, trait, y, points_y[j]);
      for (std::size_t w = 0; w < nz; ++w) {
        double& cell =
            grid.Cell(x0 + static_cast<int>(i), y0 + static_cast<int>(j), z0 + static_cast<int>(w));
        if (permuted) {
          CalcuTriCoeff(trait, a_x, d_x, a_y, d_y, a_z[w], d_z[w], blocks[count]);
          cell_of[count++] = &cell;
          if (count == batch) flush();
        } else {
          matrix& X = blocks[0];
          CalcuTriCoeff(trait, a_x, d_x, a_y, d_y, a_z[w], d_z[w], X);
          out.p.push_back(test->FTest(X, &cell, true));
          out.f.push_back(cell);
        }
      }
    }
  }
  if (permuted && count > 0) flush();
  if (!permuted) test->GetDF(&out.df1, &out.df2);
}
