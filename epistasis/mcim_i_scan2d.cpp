// The epistasis stage: the partial two-dimensional genome scan over the selector's candidate
// interval pairs with its critical value, peaks and support ranges, the tests of pairs of
// main-effect QTL, model selection on the pairs and the merging of loci that coincide with
// main-effect QTL or with each other.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <ostream>
#include <string>

#include "epistasis/mcim_i.h"
#include "numerics/critical_value.h"
#include "numerics/distributions.h"
#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "numerics/peaks.h"
#include "numerics/segments.h"
#include "numerics/support_range.h"
#include "numerics/tolerance.h"
#include "numerics/walk_points.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "scan/scan_driver.h"
#include "settings/analysis_settings.h"

namespace {

// Point-pair columns that one pass over the permuted responses takes: the pass reads every
// response once, so the more columns share it, the less memory traffic per flop.
constexpr int kBatchColumns = 64;

ivector SortedUnique(ivector values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// The interval pairs of a run that are tested: b - a > 1, first intervals outer.
template <typename Visit>
void ForEachTestedPair(const ivector& first, const ivector& second, Visit visit) {
  for (int a : first) {
    for (int b : second) {
      if (b - a > 1) visit(a, b);
    }
  }
}

// Index of the first axis point of an interval.
int FirstPoint(const ivector& axis, int interval) {
  const auto it = std::find(axis.begin(), axis.end(), interval);
  assert(it != axis.end());
  return static_cast<int>(it - axis.begin());
}

}  // namespace

void MCIM_I::GenomeScan() {
  GenomeScan1D();
  GenomeScan2D();
}

dvector MCIM_I::WalkPoints(int interval) const {
  const double length = _data->IntvlDst(_data->MkChr(interval), _data->MkIndexChr(interval) + 1);
  dvector points;
  ::WalkPoints(length, _settings.walk_speed, false, points);
  return points;
}

void MCIM_I::GenomeScan2D() {
  if (_settings.scan_2d) {
    StageText("Marker interval interaction analysis ......");
    _slct->IntervalSlct2D();
    std::vector<std::vector<ivector>> candidates;
    _slct->GetCandidatePairs(candidates);
    // A selector without a pair stage leaves the list short: no candidates for those traits.
    candidates.resize(_trait_num);
    for (int t = 0; t < _trait_num; ++t) {
      _records[t].pair_scan.cand_pairs = std::move(candidates[t]);
      _records[t].pair_scan.cand_pairs.resize(2);
    }
    StageText("Marker interval interaction analysis complete!");
    StageText("Partial 2D genome scan for epistasis ......");
    PartialScan2D();
    CalcuEpiCriticalF();
    std::vector<std::vector<LocusPair>> peaks;
    SearchEpiPeak(peaks, true);
    for (int t = 0; t < _trait_num; ++t) {
      _records[t].pairs.epi_pair = std::move(peaks[t]);
      _records[t].pairs.epi_peak_interval = _records[t].pairs.epi_pair;
    }
    if (_settings.show_all_peaks) {
      SearchEpiPeak(peaks, false);
      for (int t = 0; t < _trait_num; ++t) _records[t].pairs.all_epi_pair = std::move(peaks[t]);
      OutputAllPeaks2D(_settings.precision);
    }
    CalcuEpiRange();
    DetectEpistasis();
    InsertDetectedPairs();
    EpiModelSlct();
    MergeEpiQtl();
    StageText("Partial 2D genome scan complete!");
  } else {
    StageText("Searching for epistasis among single-locus effect QTLs ......");
    DetectEpistasis();
    InsertDetectedPairs();
    StageText("Searching for epistasis complete!");
  }
}

void MCIM_I::NextIntervalRun(int trait, int& cursor, ivector& first, ivector& second) const {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  const ivector& firsts = _records[trait].pair_scan.cand_pairs[0];
  const ivector& seconds = _records[trait].pair_scan.cand_pairs[1];
  const int n = static_cast<int>(firsts.size());
  assert(cursor >= 0 && cursor < n && static_cast<int>(seconds.size()) == n);
  first.clear();
  second.clear();
  first.push_back(firsts[cursor]);
  second.push_back(seconds[cursor]);
  ++cursor;
  while (cursor < n && firsts[cursor] - firsts[cursor - 1] <= 1) {
    first.push_back(firsts[cursor]);
    second.push_back(seconds[cursor]);
    ++cursor;
  }
  first = SortedUnique(first);
  second = SortedUnique(second);
}

void MCIM_I::InitEpiGrid(int trait) {
  const ivector rows = SortedUnique(_records[trait].pair_scan.cand_pairs[0]);
  const ivector columns = SortedUnique(_records[trait].pair_scan.cand_pairs[1]);
  _records[trait].pair_scan.epi_tp_interval.assign(2, ivector());
  _records[trait].pair_scan.epi_tp_distance.assign(2, dvector());
  const ivector* axes[2] = {&rows, &columns};
  for (int axis = 0; axis < 2; ++axis) {
    for (int interval : *axes[axis]) {
      for (double d : WalkPoints(interval)) {
        _records[trait].pair_scan.epi_tp_interval[axis].push_back(interval);
        _records[trait].pair_scan.epi_tp_distance[axis].push_back(d);
      }
    }
  }
  _records[trait].pair_scan.epi_f_value.assign(
      _records[trait].pair_scan.epi_tp_interval[0].size(),
      dvector(_records[trait].pair_scan.epi_tp_interval[1].size(), 0.0));
}

// The permuted record orders of every trait are drawn first, trait after trait, from the one
// random stream. Every tested interval pair of every trait is then one task of the scan driver;
// the degrees of freedom kept are those of the trait's last pair.
void MCIM_I::PartialScan2D() {
  struct PairTask {
    int trait;
    int a;
    int b;
  };
  std::vector<PairTask> tasks;
  for (int t = 0; t < _trait_num; ++t) {
    const int n = static_cast<int>(_records[t].pair_scan.cand_pairs[0].size());
    ivector first, second;
    for (int cursor = 0; cursor < n;) {
      NextIntervalRun(t, cursor, first, second);
      ForEachTestedPair(first, second, [&](int a, int b) { tasks.push_back({t, a, b}); });
    }
  }
  const int task_num = static_cast<int>(tasks.size());
  SendStatusText("Partial 2D genome scan for epistasis");
  SendRunStatus(RUNSTATUS_RANGE, task_num);

  for (TraitRecord& record : _records) {
    record.pair_scan.epi_f_value.clear();
    record.pair_scan.epi_tp_interval = std::vector<ivector>(2);
    record.pair_scan.epi_tp_distance = std::vector<dvector>(2);
    record.pair_scan.epi_df1 = 0.0;
    record.pair_scan.epi_df2 = 0.0;
  }
  const int permu_num = std::max(_permu_num, 0);
  if (permu_num == 0) {
    for (TraitRecord& record : _records) record.pair_scan.epi_f_tested.clear();
  }

  std::vector<std::vector<ivector>> orders(_trait_num);
  for (int t = 0; t < _trait_num; ++t) {
    if (_records[t].pair_scan.cand_pairs[0].empty()) continue;
    if (permu_num > 0) _data->GenertPermuSeq(t, orders[t], permu_num);
    InitEpiGrid(t);
  }

  ScanDriver<PairScanSpace, PairScanOut> driver(_trait_num, permu_num, ScanDf::kLastTask);
  driver.Run(
      task_num, ThreadCount(), [&](int index) { return tasks[index].trait; },
      [&](PairScanSpace& space, int index, PairScanOut& out) {
        const PairTask& task = tasks[index];
        out.space = &space;
        ScanIntervalPair(task.trait, task.a, task.b, orders[task.trait], out);
      },
      [](int done) { return done; });

  for (int t = 0; t < _trait_num; ++t) {
    ScanTraitTests& tests = driver.Trait(t);
    if (permu_num == 0) {
      _records[t].pair_scan.epi_p_value = std::move(tests.p);
      _records[t].pair_scan.epi_f_tested = std::move(tests.f);
    } else {
      _records[t].pair_scan.epi_permu_max = std::move(tests.permu_max);
    }
    _records[t].pair_scan.epi_df1 = tests.df1;
    _records[t].pair_scan.epi_df2 = tests.df2;
  }
}

void MCIM_I::ScanIntervalPair(int trait, int a, int b, const std::vector<ivector>& orders,
                              PairScanOut& out) {
  const dvector points_a = WalkPoints(a);
  const dvector points_b = WalkPoints(b);
  // The coefficient columns of every walk point of b, computed once for all rows (the
  // dominance columns stay empty in models without dominance).
  const int nb = static_cast<int>(points_b.size());
  std::vector<dvector> a_j(nb), d_j(nb);
  for (int u = 0; u < nb; ++u) {
    CalcuPosCoeffA(a_j[u], trait, b, points_b[u]);
    CalcuPosCoeffD(d_j[u], trait, b, points_b[u]);
  }
  dvector a_i, d_i;
  int row_loaded = -1;
  ScanPairGrid(trait, a, b, static_cast<int>(points_a.size()), nb, orders, out,
               [&](int o, int u, matrix& X) {
                 if (o != row_loaded) {
                   CalcuPosCoeffA(a_i, trait, a, points_a[o]);
                   CalcuPosCoeffD(d_i, trait, a, points_a[o]);
                   row_loaded = o;
                 }
                 CalcuEpiCoeff(trait, a_i, d_i, a_j[u], d_j[u], X);
               });
}

// With permutations the point pairs are tested in batches of about kBatchColumns columns, each
// batch in one pass over the observed and permuted residual responses of the pair's background.
void MCIM_I::ScanPairGrid(int trait, int a, int b, int na, int nb,
                          const std::vector<ivector>& orders, PairScanOut& out,
                          const CellBlock& cell_block) {
  out.f.clear();
  out.p.clear();
  out.df1 = 0.0;
  out.df2 = 0.0;

  // The cofactors are declared before the test object, which refers to their columns.
  matrix cofactors;
  const bool permuted = _permu_num > 0;
  std::unique_ptr<Hend3_ST> test = CreateHend3(trait, 0);
  for (const matrix& block : _records[trait].loci.qtl_coeff) test->PushBackX(block);
  if (_slct->GetCofactorsPair(trait, a, b, cofactors)) {
    test->PushBackX(cofactors);
  } else {
    cofactors.clear();
  }
  PairScanSpace own_space;
  PairScanSpace& space = out.space != nullptr ? *out.space : own_space;
  const bool joint = permuted && ScansTraitGroups();
  if (permuted && !joint) {
    space.responses.Build(*test, _y[trait], orders);
  } else {
    test->FitBase();
  }

  const int row0 = FirstPoint(_records[trait].pair_scan.epi_tp_interval[0], a);
  const int column0 = FirstPoint(_records[trait].pair_scan.epi_tp_interval[1], b);
  // Each task writes only its own cells of the grid.
  std::vector<dvector>& grid = _records[trait].pair_scan.epi_f_value;
  const int cells = na * nb;
  if (cells == 0) return;

  if (joint) {
    ScanPairGridJoint(trait, *test, cofactors, orders, na, nb, row0, column0, out, cell_block);
    return;
  }

  if (!permuted) {
    if (space.blocks.empty()) space.blocks.resize(1);
    matrix& X = space.blocks[0];
    for (int cell = 0; cell < cells; ++cell) {
      const int o = cell / nb, u = cell % nb;
      cell_block(o, u, X);
      double& value = grid[row0 + o][column0 + u];
      out.p.push_back(test->FTest(X, &value, true));
      out.f.push_back(value);
    }
    test->GetDF(&out.df1, &out.df2);
    return;
  }

  // Cells in row order, a batch bringing about kBatchColumns columns to one pass.
  if (space.blocks.empty()) space.blocks.resize(1);
  cell_block(0, 0, space.blocks[0]);
  const int cell_columns = std::max(static_cast<int>(space.blocks[0].size()), 1);
  const int batch = std::max(1, kBatchColumns / cell_columns);
  // A batch of one block (a block of kBatchColumns columns or more) still needs its outputs.
  if (static_cast<int>(space.blocks.size()) < batch) space.blocks.resize(batch);
  if (static_cast<int>(space.f.size()) < batch) {
    space.f.resize(batch);
    space.df1.resize(batch);
    space.df2.resize(batch);
  }
  assert(out.permu_max != nullptr);
  dvector& maxima = *out.permu_max;
  for (int first = 0; first < cells; first += batch) {
    const int count = std::min(batch, cells - first);
    for (int k = 0; k < count; ++k) {
      const int cell = first + k;
      if (cell == 0) continue;
      cell_block(cell / nb, cell % nb, space.blocks[k]);
    }
    space.responses.FValues(space.blocks, count, space.work, space.f, space.df1, space.df2);
    for (int k = 0; k < count; ++k) {
      const int cell = first + k;
      const dvector& f_all = space.f[k];
      assert(static_cast<int>(f_all.size()) == _permu_num + 1);
      grid[row0 + cell / nb][column0 + cell % nb] = f_all[0];
      for (int perm = 0; perm < _permu_num; ++perm) {
        maxima[perm] = std::max(maxima[perm], f_all[perm + 1]);
      }
    }
    out.df1 = space.df1[count - 1];
    out.df2 = space.df2[count - 1];
  }
}

// The joint test of a trait group against its residual responses, as in the one-dimensional
// scan: each cell's block is taken to its residuals on the pair's background (the QTL and the
// pair's cofactors), so Wilks' lambda of the residual responses is that of the test given the
// background, and the background's rank comes off the second degree of freedom.
void MCIM_I::ScanPairGridJoint(int trait, Hend3_ST& background, const matrix& cofactors,
                               const std::vector<ivector>& orders, int na, int nb, int row0,
                               int column0, PairScanOut& out, const CellBlock& cell_block) {
  double reduction = 0.0;
  double background_rank = 0.0;
  background.Reduction(&reduction, &background_rank);
  std::unique_ptr<Hend3_ST> joint = CreateHend3(trait, _permu_num);
  for (const matrix& block : _records[trait].loci.qtl_coeff) joint->PushBackX(block);
  if (!cofactors.empty()) joint->PushBackX(cofactors);
  joint->SetPermu(orders);

  assert(out.permu_max != nullptr);
  dvector& maxima = *out.permu_max;
  std::vector<dvector>& grid = _records[trait].pair_scan.epi_f_value;
  matrix X, residual;
  dvector f_all;
  for (int cell = 0; cell < na * nb; ++cell) {
    const int o = cell / nb, u = cell % nb;
    cell_block(o, u, X);
    background.Residuals(X, residual);
    joint->FValueAll(residual, f_all);
    assert(static_cast<int>(f_all.size()) == _permu_num + 1);
    double df1 = 0.0;
    double df2 = 0.0;
    joint->GetDF(&df1, &df2);
    const double df_full = df2 - background_rank;
    const double scale = df2 > 0.0 && df_full > 0.0 ? df_full / df2 : 0.0;
    for (double& value : f_all) value *= scale;
    grid[row0 + o][column0 + u] = f_all[0];
    for (int perm = 0; perm < _permu_num; ++perm) {
      maxima[perm] = std::max(maxima[perm], f_all[perm + 1]);
    }
    out.df1 = df1;
    out.df2 = df_full;
  }
}

void MCIM_I::CalcuEpiCriticalF() {
  const double alpha = _settings.sl_putative;
  for (TraitRecord& record : _records) {
    record.pair_scan.epi_crit_p = 0.0;
    record.pair_scan.epi_crit_f = 0.0;
  }
  for (int t = 0; t < _trait_num; ++t) {
    if (t >= static_cast<int>(_records.size()) || _records[t].pair_scan.cand_pairs[0].empty())
      continue;
    static const dvector kNone;
    const bool permuted = _permu_num > 0;
    CriticalValue::OfScan(_permu_num, permuted ? _records[t].pair_scan.epi_permu_max : kNone,
                          permuted ? kNone : _records[t].pair_scan.epi_p_value,
                          permuted ? kNone : _records[t].pair_scan.epi_f_tested, alpha,
                          _records[t].pair_scan.epi_df1, _records[t].pair_scan.epi_df2,
                          kTooFewPermutations, &_records[t].pair_scan.epi_crit_f,
                          &_records[t].pair_scan.epi_crit_p);
  }
}

void MCIM_I::SearchEpiPeak(std::vector<std::vector<LocusPair>>& peaks, bool against_critical) {
  const int window = PeakHalfWidth(_settings.filtration_window, _settings.walk_speed);
  peaks.assign(_trait_num, std::vector<LocusPair>());
  for (int t = 0; t < _trait_num; ++t) {
    if (t >= static_cast<int>(_records.size()) || _records[t].pair_scan.cand_pairs[0].empty())
      continue;
    // Candidates that were all adjacent leave a grid without a single test: no peaks there.
    if (!CriticalValue::UsableDF(_records[t].pair_scan.epi_df1, _records[t].pair_scan.epi_df2))
      continue;
    const std::vector<dvector>& f = _records[t].pair_scan.epi_f_value;
    const ivector& rows = _records[t].pair_scan.epi_tp_interval[0];
    const ivector& columns = _records[t].pair_scan.epi_tp_interval[1];
    const int nr = static_cast<int>(rows.size());
    const int nc = static_cast<int>(columns.size());
    for (int r = 0; r < nr; ++r) {
      int r_lo = 0, r_hi = 0;
      PeakWindow(rows, r, window, &r_lo, &r_hi);
      for (int c = 0; c < nc; ++c) {
        if (against_critical && !CriticalValue::Reaches(f[r][c], _records[t].pair_scan.epi_crit_f))
          continue;
        int c_lo = 0, c_hi = 0;
        PeakWindow(columns, c, window, &c_lo, &c_hi);
        if (!IsGridPeak(f, r, c, r_lo, r_hi, c_lo, c_hi)) continue;
        peaks[t].push_back({Locus{.point = r,
                                  .interval = rows[r],
                                  .position = _records[t].pair_scan.epi_tp_distance[0][r]},
                            Locus{.point = c,
                                  .interval = columns[c],
                                  .position = _records[t].pair_scan.epi_tp_distance[1][c]}});
      }
    }
  }
}

void MCIM_I::CalcuEpiRange() {
  const double factor = _settings.range_factor;
  for (int t = 0; t < _trait_num; ++t) {
    if (t >= static_cast<int>(_records.size())) continue;
    const std::vector<dvector>& f = _records[t].pair_scan.epi_f_value;
    const double df1 = _records[t].pair_scan.epi_df1, df2 = _records[t].pair_scan.epi_df2;
    for (LocusPair& pair : _records[t].pairs.epi_pair) {
      const int r = pair[0].point;
      const int c = pair[1].point;
      const SupportRangeRule rule(df1, df2, f[r][c], factor);
      auto above = [&](double value) { return rule.Exceeds(value); };
      // Outward along one axis to the first point above the factor or the segment's end.
      auto walk = [&](int axis, int start, int step, auto value_at) {
        const ivector& tp = _records[t].pair_scan.epi_tp_interval[axis];
        int j = start;
        while (step < 0 ? !IsSegBegin(tp, j) : !IsSegEnd(tp, j)) {
          j += step;
          if (above(value_at(j))) break;
        }
        return _data->MkPos(tp[j]) + _records[t].pair_scan.epi_tp_distance[axis][j];
      };
      auto in_column = [&](int j) { return f[j][c]; };
      auto in_row = [&](int j) { return f[r][j]; };
      pair[0].range[0] = walk(0, r, -1, in_column);
      pair[0].range[1] = walk(0, r, +1, in_column);
      pair[1].range[0] = walk(1, c, -1, in_row);
      pair[1].range[1] = walk(1, c, +1, in_row);
    }
  }
}

void MCIM_I::DetectEpistasis() {
  DetectPairs([this](int t, const Locus& i, const Locus& j, matrix& X) {
    dvector a_i, d_i, a_j, d_j;
    CalcuPosCoeffA(a_i, t, i.interval, i.position);
    CalcuPosCoeffD(d_i, t, i.interval, i.position);
    CalcuPosCoeffA(a_j, t, j.interval, j.position);
    CalcuPosCoeffD(d_j, t, j.interval, j.position);
    CalcuEpiCoeff(t, a_i, d_i, a_j, d_j, X);
  });
}

void MCIM_I::DetectPairs(const PairBlock& pair_block) {
  for (TraitRecord& record : _records) {
    record.pairs.epi_coeff.clear();
    record.pairs.det_coeff.clear();
    record.detected_epi_pair.clear();
  }
  for (int t = 0; t < _trait_num; ++t) {
    const int n = static_cast<int>(_records[t].loci.qtl.size());
    if (n < 2) continue;
    SendStatusText("Detecting epistasis among main-effect QTLs for trait " + _data->TraitName(t));
    std::unique_ptr<Hend3_ST> test = CreateHend3(t, 0);
    for (const matrix& block : _records[t].loci.qtl_coeff) test->PushBackX(block);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        _records[t].pairs.det_coeff.emplace_back();
        pair_block(t, _records[t].loci.qtl[i], _records[t].loci.qtl[j],
                   _records[t].pairs.det_coeff.back());
        pairs.emplace_back(i, j);
      }
    }
    const int m = static_cast<int>(pairs.size());
    const std::vector<bool> chosen = SelectInteractions(
        *test, _records[t].pairs.det_coeff,
        CriticalValue::PairDetectionLevel(_settings.sl_putative, _settings.scan_2d), true);
    for (int k = 0; k < m; ++k) {
      if (!chosen[k]) continue;
      const int loci[2] = {pairs[k].first, pairs[k].second};
      LocusPair& pair = _records[t].detected_epi_pair.emplace_back();
      for (int side = 0; side < 2; ++side) {
        const Locus& qtl = _records[t].loci.qtl[loci[side]];
        pair[side].interval = qtl.interval;
        pair[side].position = qtl.position;
        pair[side].range = qtl.range;
      }
    }
    KeepChosen(chosen, _records[t].pairs.det_coeff);
  }
}

void MCIM_I::InsertDetectedPairs() {
  if (!_settings.scan_2d) {
    for (TraitRecord& record : _records) record.pairs.epi_pair.clear();
  }
  for (int t = 0; t < _trait_num; ++t) {
    _records[t].pairs.epi_coeff.insert(_records[t].pairs.epi_coeff.begin(),
                                       _records[t].pairs.det_coeff.begin(),
                                       _records[t].pairs.det_coeff.end());
    _records[t].pairs.epi_pair.insert(_records[t].pairs.epi_pair.begin(),
                                      _records[t].detected_epi_pair.begin(),
                                      _records[t].detected_epi_pair.end());
  }
}

void MCIM_I::EpiModelSlct() {
  SelectPairs([this](int t, const Locus& i, const Locus& j, matrix& X) {
    dvector a_i, d_i, a_j, d_j;
    CalcuPosCoeffA(a_i, t, i.interval, i.position);
    CalcuPosCoeffD(d_i, t, i.interval, i.position);
    CalcuPosCoeffA(a_j, t, j.interval, j.position);
    CalcuPosCoeffD(d_j, t, j.interval, j.position);
    CalcuEpiCoeff(t, a_i, d_i, a_j, d_j, X);
  });
}

void MCIM_I::SelectPairs(const PairBlock& pair_block) {
  for (int t = 0; t < _trait_num; ++t) {
    SendStatusText("Model selection on epistasis for trait " + _data->TraitName(t));
    const int j = static_cast<int>(_records[t].pairs.epi_pair.size());
    _records[t].pairs.epi_coeff.assign(j, matrix());
    for (int k = 0; k < j; ++k) {
      const LocusPair& pair = _records[t].pairs.epi_pair[k];
      pair_block(t, pair[0], pair[1], _records[t].pairs.epi_coeff[k]);
    }
    if (j == 0) continue;
    // Every pair, a single one too, is tested with the main effects of both its loci in the
    // model: those of the main-effect QTL and, at a pair locus that is none of them, the
    // locus's own QTL block.
    std::vector<bool> chosen;
    {
      std::unique_ptr<Hend3_ST> test = CreateHend3(t, 0);
      for (const matrix& block : _records[t].loci.qtl_coeff) test->PushBackX(block);
      std::vector<PairLocus> qtl;
      for (const Locus& locus : _records[t].loci.qtl)
        qtl.push_back({locus.interval, locus.position});
      std::vector<std::array<PairLocus, 2>> loci;
      for (const LocusPair& pair : _records[t].pairs.epi_pair) {
        loci.push_back({PairLocus{pair[0].interval, pair[0].position},
                        PairLocus{pair[1].interval, pair[1].position}});
      }
      chosen = SelectPairsBesideMainEffects(
          *test, _records[t].pairs.epi_coeff, loci, qtl,
          [this, t](const PairLocus& locus, matrix& block) {
            CalcuPosCoeff(t, locus.interval, locus.position, block);
          },
          _settings.sl_putative);
    }
    for (int k = j - 1; k >= 0; --k) {
      if (!chosen[k]) ErasePair(t, k);
    }
  }
}

void MCIM_I::ErasePair(int trait, int k) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  assert(k >= 0 && k < static_cast<int>(_records[trait].pairs.epi_pair.size()));
  _records[trait].pairs.epi_pair.erase(_records[trait].pairs.epi_pair.begin() + k);
  if (trait < static_cast<int>(_records.size()) &&
      k < static_cast<int>(_records[trait].pairs.epi_coeff.size())) {
    _records[trait].pairs.epi_coeff.erase(_records[trait].pairs.epi_coeff.begin() + k);
  }
}

bool MCIM_I::InsideRangeOf(const Locus& locus, const Locus& other) const {
  return _data->MkChr(other.interval) == _data->MkChr(locus.interval) &&
         Within(_data->MkPos(other.interval) + other.position, locus.range[0], locus.range[1]);
}

bool MCIM_I::MergeWithQtl(int trait, Locus& locus) const {
  for (const Locus& qtl : _records[trait].loci.qtl) {
    if (!InsideRangeOf(locus, qtl)) continue;
    locus.interval = qtl.interval;
    locus.position = qtl.position;
    locus.range = qtl.range;
    return true;
  }
  return false;
}

void MCIM_I::MergeWithEpiQtl(int trait, Locus& locus) const {
  // Every candidate is tested against the range around the locus's own peak, kept here; the
  // width it must undercut is that of the locus taken last.
  const Locus own = locus;
  for (const LocusPair& pair : _records[trait].pairs.epi_pair) {
    for (const Locus& other : pair) {
      if (!InsideRangeOf(own, other)) continue;
      if (!(other.range[1] - other.range[0] < locus.range[1] - locus.range[0])) continue;
      locus.interval = other.interval;
      locus.position = other.position;
      locus.range = other.range;
    }
  }
}

void MCIM_I::MergeEpiQtl() {
  for (int t = 0; t < _trait_num; ++t) {
    const int pairs = static_cast<int>(_records[t].pairs.epi_pair.size());
    for (int k = 0; k < pairs; ++k) {
      for (int side = 0; side < 2; ++side) {
        // A copy: MergeWithEpiQtl reads the pair list while the locus changes.
        Locus locus = _records[t].pairs.epi_pair[k][side];
        if (!MergeWithQtl(t, locus) && pairs >= 2) MergeWithEpiQtl(t, locus);
        _records[t].pairs.epi_pair[k][side] = locus;
      }
    }
    // A pair whose two loci have become one locus (both ranges hold the same QTL or the same
    // narrower pair locus) would join that locus with itself: its interaction column repeats
    // the locus's own effects, so it is no epistatic pair.
    for (int k = pairs - 1; k >= 0; --k) {
      const LocusPair& pair = _records[t].pairs.epi_pair[k];
      if (SameLocus(pair[0], pair[1])) ErasePair(t, k);
    }
    if (pairs < 2) continue;
    int k = 0;
    while (k < static_cast<int>(_records[t].pairs.epi_pair.size()) - 1) {
      const std::vector<LocusPair>& list = _records[t].pairs.epi_pair;
      const Locus& i_k = list[k][0];
      const Locus& j_k = list[k][1];
      bool duplicate = false;
      for (int l = k + 1; l < static_cast<int>(list.size()) && !duplicate; ++l) {
        const Locus& i_l = list[l][0];
        const Locus& j_l = list[l][1];
        const bool same = i_k.interval == i_l.interval && j_k.interval == j_l.interval &&
                          IsEqual(i_k.position, i_l.position) &&
                          IsEqual(j_k.position, j_l.position);
        const bool crossed = i_k.interval == j_l.interval && j_k.interval == i_l.interval &&
                             IsEqual(i_k.position, j_l.position) &&
                             IsEqual(j_k.position, i_l.position);
        duplicate = same || crossed;
      }
      if (duplicate) {
        ErasePair(t, k);
      } else {
        ++k;
      }
    }
  }
}
