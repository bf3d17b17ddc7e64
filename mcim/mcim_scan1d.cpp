// The one-dimensional genome scan: F tests of putative QTL at the test points of every
// marker interval against the selector's cofactors (composite interval mapping), the
// genome-wide critical value, the peaks of the F profile, stepwise model selection, support
// ranges and the merging of QTL whose ranges overlap.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

#include "mcim/mcim.h"
#include "numerics/critical_value.h"
#include "numerics/distributions.h"
#include "numerics/error.h"
#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "numerics/peaks.h"
#include "numerics/segments.h"
#include "numerics/support_range.h"
#include "numerics/walk_points.h"
#include "platform/memory.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "record/peak_rows.h"
#include "scan/permutation_f_test.h"
#include "scan/scan_driver.h"
#include "settings/analysis_settings.h"

namespace {

// The most test points a trait's scan may have (about 300 MB of profile lists).
constexpr double kMaxTestPoints = 1e7;

// The memory that the permuted responses of the test objects of the workers may take together:
// a quarter of the machine's memory, and never less than 512 MB; beyond it fewer workers scan
// at once.
double PermutationMemory() {
  return std::max(512.0 * 1024.0 * 1024.0, 0.25 * PhysicalMemoryBytes());
}

// Test-point columns that one pass over the permuted responses takes: the pass reads every
// response once, so the more columns share it, the less memory traffic per flop.
constexpr int kBatchColumns = 64;

// Whether two blocks hold the same columns, bit for bit.
bool SameBlock(const matrix& a, const matrix& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t col = 0; col < a.size(); ++col) {
    if (a[col].size() != b[col].size()) return false;
    if (std::memcmp(a[col].data(), b[col].data(), a[col].size() * sizeof(double)) != 0)
      return false;
  }
  return true;
}

}  // namespace

struct MCIM::ScanSpace {
  // The background model of the last interval (the trait's base blocks and the cofactors) with
  // its rank, and the observed and permuted residual responses under it: intervals of the same
  // trait with the same cofactors share them.
  int trait = -1;
  matrix cofactors;
  std::unique_ptr<Hend3_ST> background;
  double background_rank = 0.0;
  // For trait groups: the joint permutation test holding the residual responses of every trait
  // of the group under the background, in the observed and every permuted order.
  std::unique_ptr<Hend3_ST> joint;
  dvector f_all;
  PermutationFTest responses;
  PermutationFTest::Workspace work;
  dvector walk;
  // Per test point of a batch: its coefficient columns, their residuals on the background, its
  // F values and degrees of freedom.
  std::vector<matrix> blocks;
  std::vector<matrix> residuals;
  std::vector<dvector> f;
  dvector df1;
  dvector df2;
};

// The refusal of a permutation count too small for the level of putative QTL.
const char* const MCIM::kTooFewPermutations =
    "Too few permutations for the significance level of putative QTL! MCIM::CalcuCriticalF";

void MCIM::GenomeScan1D() {
  StageText("Marker interval selection ......");
  _slct->IntervalSlct(_permu_num);
  _slct->GetIntervals(_intervals);
  StageText("Marker interval selection complete!");
  StageText("1D genome scan for single-locus effect QTLs ......");
  Scan1D();
  CalcuCriticalF();
  std::vector<std::vector<Locus>> peaks;
  SearchPeak(peaks, true);
  for (int t = 0; t < _trait_num; ++t) _records[t].loci.qtl = std::move(peaks[t]);
  if (_settings.show_all_peaks) {
    SearchPeak(peaks, false);
    for (int t = 0; t < _trait_num; ++t) _records[t].loci.all_peak = std::move(peaks[t]);
    OutputAllPeaks1D(_settings.precision);
  }
  QtlModelSlct();
  CalcuQtlRange();
  MergeQtl();
  StageText("1D genome scan complete!");
}

// Every interval of every trait is one task of the scan driver. The permuted record orders are
// drawn first, trait after trait, from the one random stream; then the tasks run on all threads.
void MCIM::Scan1D() {
  const int intv_num = static_cast<int>(_intervals.size());
  SendStatusText("1D genome scan for QTL with single-locus effects");
  SendRunStatus(RUNSTATUS_RANGE, static_cast<long long>(intv_num) * _trait_num);

  const int permu_num = std::max(_permu_num, 0);
  _records.resize(_trait_num);
  for (TraitRecord& record : _records) {
    ScanProfile& scan = record.scan;
    scan.f_value.clear();
    scan.p_value.clear();
    scan.tp_interval.clear();
    scan.tp_distance.clear();
    scan.df1 = 0.0;
    scan.df2 = 0.0;
    scan.permu_max.assign(permu_num, 0.0);
  }

  // A walk speed far below the map's interval lengths would ask for more test points than
  // memory holds: refuse such a scan before it starts.
  double point_count = 0.0;
  for (int m : _intervals) {
    const double length = _data->IntvlDst(_data->MkChr(m), _data->MkIndexChr(m) + 1);
    point_count += WalkPointBound(length, _settings.walk_speed);
  }
  if (point_count > kMaxTestPoints) {
    std::ostringstream msg;
    msg << "The genome scan would test " << std::fixed << std::setprecision(0) << point_count
        << " points per trait at a walk speed of " << std::defaultfloat << _settings.walk_speed
        << " cM: use a larger walk speed.";
    throw Error(msg.str());
  }

  std::vector<std::vector<ivector>> orders(_trait_num);
  if (permu_num > 0) {
    for (int t = 0; t < _trait_num; ++t) _data->GenertPermuSeq(t, orders[t], permu_num);
  }

  const int task_num = intv_num * _trait_num;
  // Each worker holds one test object; with permutations it keeps the B + 1 residual responses
  // of its interval, so the workers together stay under PermutationMemory().
  int threads = ThreadCount();
  if (permu_num > 0) {
    const int records = _obs_num.empty() ? 0 : *std::max_element(_obs_num.begin(), _obs_num.end());
    const double bytes = (permu_num + 1.0) * records * sizeof(double);
    const double fit = std::max(1.0, std::floor(PermutationMemory() / std::max(bytes, 1.0)));
    threads = static_cast<int>(std::min(static_cast<double>(threads), fit));
  }
  ScanDriver<ScanSpace> driver(_trait_num, permu_num, ScanDf::kLastTested);
  driver.Run(
      task_num, threads, [intv_num](int task) { return task / intv_num; },
      [&](ScanSpace& space, int task, ScanTaskTests& out) {
        const int t = task / intv_num;
        ScanInterval(t, _intervals[task % intv_num], orders[t], space, out.f, out.p, out.position,
                     *out.permu_max, &out.df1, &out.df2);
        // The degrees of freedom kept are those of the last interval that had a test point.
        out.tested = !out.f.empty();
      },
      [](int done) { return static_cast<long long>(done); });

  for (int t = 0; t < _trait_num; ++t) {
    ScanTraitTests& tests = driver.Trait(t);
    ScanProfile& scan = _records[t].scan;
    scan.f_value = std::move(tests.f);
    scan.p_value = std::move(tests.p);
    scan.tp_distance = std::move(tests.position);
    for (int i = 0; i < intv_num; ++i) {
      const std::size_t points = driver.TaskTests(t * intv_num + i).f.size();
      scan.tp_interval.insert(scan.tp_interval.end(), points, _intervals[i]);
    }
    scan.df1 = tests.df1;
    scan.df2 = tests.df2;
    scan.permu_max = std::move(tests.permu_max);
  }
}

// Test points of interval m at 0, w, 2w, ... cM from its left marker, strictly below its
// length (positions by repeated addition of the walk speed w), and at its right marker when that
// is the last marker of the chromosome. The background holds the base
// blocks and the interval's cofactors; with permutations every point is tested against the
// observed and every permuted residual response at once, the points of a batch in one pass
// over the responses.
//
// The permuted responses are residuals of the background model, so each point's coefficients
// are taken as their residuals on the background as well: the reduction the point then gives
// the observed residuals is exactly its Henderson III reduction given the background, whether
// or not the coefficients are centred (a backcross's are not), and the residual mean square
// takes the background's degrees of freedom off as the direct test does. F and its degrees of
// freedom are therefore those of the test without permutations, and the permutation maxima are
// on the same scale.
void MCIM::ScanInterval(int trait, int interval, const std::vector<ivector>& orders,
                        ScanSpace& space, dvector& f, dvector& p, dvector& distance,
                        dvector& permu_max, double* df1, double* df2) const {
  const int chr = _data->MkChr(interval);
  const double length = _data->IntvlDst(chr, _data->MkIndexChr(interval) + 1);
  f.clear();
  p.clear();
  distance.clear();
  *df1 = 0.0;
  *df2 = 0.0;
  if (!(length > 0.0)) return;

  // The last interval of a chromosome tests its right marker as well.
  dvector& walk = space.walk;
  WalkPoints(length, _settings.walk_speed, _data->IsChrLastMk(interval + 1), walk);
  const int point_num = static_cast<int>(walk.size());
  distance.assign(walk.begin(), walk.end());

  // The cofactors are declared before the test objects, which refer to their columns.
  matrix cofactors;
  const bool has_cofactors = _slct->GetCofactors(trait, interval, cofactors);
  if (_permu_num <= 0) {
    std::unique_ptr<Hend3_ST> test = CreateHend3(trait, 0);
    if (has_cofactors) test->PushBackX(cofactors);
    test->FitBase();
    if (space.blocks.empty()) space.blocks.resize(1);
    matrix& block = space.blocks[0];
    const double common_df1 = ScanCommonDf1();
    for (double d : walk) {
      CalcuPosCoeff(trait, interval, d, block);
      double f_point = 0.0;
      p.push_back(test->FTest(block, &f_point, true));
      if (common_df1 > 0.0) {
        double df1_point = 0.0;
        double df2_point = 0.0;
        test->GetDF(&df1_point, &df2_point);
        if (df1_point > 0.0 && df1_point < common_df1) {
          f_point = StatFunc::FOnCommonScale(f_point, df1_point, df2_point, common_df1);
        }
      }
      f.push_back(f_point);
    }
    test->GetDF(df1, df2);
    if (common_df1 > 0.0) *df1 = common_df1;
    return;
  }

  // The background model alone, to take the points' coefficients to their residuals, and its
  // rank; the residual responses under it (those of the worker's previous interval when its
  // background was the same).
  assert(static_cast<int>(permu_max.size()) == _permu_num);
  if (!has_cofactors) cofactors.clear();
  if (!space.background || space.trait != trait || !SameBlock(space.cofactors, cofactors)) {
    space.background.reset();  // it refers to the columns of the kept cofactors
    space.joint.reset();
    space.trait = trait;
    space.cofactors = std::move(cofactors);
    space.background = CreateHend3(trait, 0);
    space.background->PushBackX(space.cofactors);
    space.background->FitBase();
    double reduction = 0.0;
    space.background->Reduction(&reduction, &space.background_rank);
    if (ScansTraitGroups()) {
      space.joint = CreateHend3(trait, _permu_num);
      space.joint->PushBackX(space.cofactors);
      space.joint->SetPermu(orders);
    } else {
      space.responses.Build(*space.background, _y[trait], orders);
    }
  }
  if (ScansTraitGroups()) {
    ScanIntervalJoint(trait, interval, walk, space, f, permu_max, df1, df2);
    return;
  }
  Hend3_ST* const background = space.background.get();
  const double background_rank = space.background_rank;

  if (point_num == 0) {
    *df2 -= background_rank;
    return;
  }
  // The points of a batch bring about kBatchColumns columns to one pass.
  if (space.blocks.empty()) space.blocks.resize(1);
  CalcuPosCoeff(trait, interval, walk[0], space.blocks[0]);
  const int point_columns = std::max(static_cast<int>(space.blocks[0].size()), 1);
  const int batch = std::max(1, kBatchColumns / point_columns);
  if (static_cast<int>(space.blocks.size()) < batch) {
    space.blocks.resize(batch);
    space.residuals.resize(batch);
    space.f.resize(batch);
    space.df1.resize(batch);
    space.df2.resize(batch);
  }
  f.resize(point_num);
  for (int first = 0; first < point_num; first += batch) {
    const int count = std::min(batch, point_num - first);
    for (int b = 0; b < count; ++b) {
      if (first + b > 0) CalcuPosCoeff(trait, interval, walk[first + b], space.blocks[b]);
      background->Residuals(space.blocks[b], space.residuals[b]);
    }
    space.responses.FValues(space.residuals, count, space.work, space.f, space.df1, space.df2);
    for (int b = 0; b < count; ++b) {
      dvector& f_all = space.f[b];
      assert(static_cast<int>(f_all.size()) == _permu_num + 1);
      // The test against the residuals counted n - rank(point) residual degrees of freedom;
      // the background's rank comes off them as well.
      const double df_residual = space.df2[b];
      const double df_full = df_residual - background_rank;
      const double scale = df_residual > 0.0 && df_full > 0.0 ? df_full / df_residual : 0.0;
      for (double& value : f_all) value *= scale;
      const double common_df1 = ScanCommonDf1();
      if (common_df1 > 0.0 && space.df1[b] > 0.0 && space.df1[b] < common_df1) {
        for (double& value : f_all)
          value = StatFunc::FOnCommonScale(value, space.df1[b], df_full, common_df1);
      }
      if (common_df1 > 0.0) space.df1[b] = common_df1;
      f[first + b] = f_all[0];
      for (int perm = 0; perm < _permu_num; ++perm) {
        if (f_all[perm + 1] > permu_max[perm]) permu_max[perm] = f_all[perm + 1];
      }
    }
    // The degrees of freedom of the last test.
    *df1 = space.df1[count - 1];
    *df2 = space.df2[count - 1];
  }
  *df2 -= background_rank;
}

// The joint test of a trait group against its residual responses: each point's coefficients
// are taken to their residuals on the background, so Wilks' lambda of the observed responses is
// that of the test given the background. The test against the residuals counts the background's
// rank as residual degrees of freedom; for a single-column block (Rao's F exact, s = 1) F scales
// with the second degree of freedom, so the rank comes off it as in the single-trait scan.
void MCIM::ScanIntervalJoint(int trait, int interval, const dvector& walk, ScanSpace& space,
                             dvector& f, dvector& permu_max, double* df1, double* df2) const {
  assert(space.joint && space.background);
  if (space.blocks.empty()) space.blocks.resize(1);
  if (space.residuals.empty()) space.residuals.resize(1);
  matrix& block = space.blocks[0];
  matrix& residual = space.residuals[0];
  const double background_rank = space.background_rank;
  f.resize(walk.size());
  for (std::size_t point = 0; point < walk.size(); ++point) {
    CalcuPosCoeff(trait, interval, walk[point], block);
    space.background->Residuals(block, residual);
    space.joint->FValueAll(residual, space.f_all);
    assert(static_cast<int>(space.f_all.size()) == _permu_num + 1);
    double df1_point = 0.0;
    double df2_point = 0.0;
    space.joint->GetDF(&df1_point, &df2_point);
    const double df_full = df2_point - background_rank;
    const double scale = df2_point > 0.0 && df_full > 0.0 ? df_full / df2_point : 0.0;
    for (double& value : space.f_all) value *= scale;
    f[point] = space.f_all[0];
    for (int perm = 0; perm < _permu_num; ++perm) {
      if (space.f_all[perm + 1] > permu_max[perm]) permu_max[perm] = space.f_all[perm + 1];
    }
    *df1 = df1_point;
    *df2 = df_full;
  }
}

// Genome-wide critical F of every trait at the level sl_putative: with B permutations the
// mean of the sorted maxima k - 1 and k (0-based), k = floor((1 - alpha) B); without, the F of
// the q-value FDR threshold of the test points' P values. The rules are those of the interval
// selection; a permutation count that leaves k outside 1 .. B - 1 is refused.
void MCIM::CalcuCriticalF() {
  const double alpha = _settings.sl_putative;
  for (TraitRecord& record : _records) record.scan.crit_p = record.scan.crit_f = 0.0;
  static const dvector kNone;
  const bool permuted = _permu_num > 0;
  for (int t = 0; t < _trait_num; ++t) {
    if (_records[t].scan.f_value.empty()) continue;  // no test point: nothing to compare
    CriticalValue::OfScan(_permu_num, permuted ? _records[t].scan.permu_max : kNone,
                          permuted ? kNone : _records[t].scan.p_value, _records[t].scan.f_value,
                          alpha, _records[t].scan.df1, _records[t].scan.df2, kTooFewPermutations,
                          &_records[t].scan.crit_f, &_records[t].scan.crit_p);
  }
}

// Peaks of every trait's profile: a point (at or above the critical F when asked) whose F is
// not exceeded within W = floor(filtration_window / walk_speed) points on either side, the
// window cut at segment ends; a point compared with others also needs an F of at least 1.
void MCIM::SearchPeak(std::vector<std::vector<Locus>>& peaks, bool against_critical) {
  SearchProfilePeaks(peaks, against_critical, nullptr);
}

void MCIM::SearchProfilePeaks(std::vector<std::vector<Locus>>& peaks, bool against_critical,
                              const PeakTest& also_keeps) const {
  const int window = PeakHalfWidth(_settings.filtration_window, _settings.walk_speed);
  peaks.assign(_trait_num, std::vector<Locus>());
  for (int t = 0; t < _trait_num; ++t) {
    const dvector& f = _records[t].scan.f_value;
    const ivector& tp = _records[t].scan.tp_interval;
    const int n = static_cast<int>(f.size());
    for (int i = 0; i < n; ++i) {
      if (against_critical && !CriticalValue::Reaches(f[i], _records[t].scan.crit_f)) continue;
      int lo = 0, hi = 0;
      PeakWindow(tp, i, window, &lo, &hi);
      if (!IsProfilePeak(f, i, lo, hi)) continue;
      if (also_keeps && !also_keeps(f, i, _records[t].scan.crit_f)) continue;
      peaks[t].push_back(
          {.point = i, .interval = tp[i], .position = _records[t].scan.tp_distance[i]});
    }
  }
}

// Stepwise Henderson III selection among each trait's peaks over the base model, at the level
// 1 - (1 - sl_putative)^(1/m) for entry and stay with m peaks; the peaks kept are the QTL.
void MCIM::QtlModelSlct() {
  for (TraitRecord& record : _records) record.loci.qtl_coeff.clear();
  for (int t = 0; t < _trait_num; ++t) {
    SendStatusText("Model selection on single-locus effect QTL for trait " + _data->TraitName(t));
    const int m = static_cast<int>(_records[t].loci.qtl.size());
    _records[t].loci.qtl_coeff.resize(m);
    for (int k = 0; k < m; ++k) {
      CalcuPosCoeff(t, _records[t].loci.qtl[k].interval, _records[t].loci.qtl[k].position,
                    _records[t].loci.qtl_coeff[k]);
    }
    if (m < 2) continue;
    const std::vector<bool> chosen =
        SelectStepwise(*CreateHend3(t, 0), _records[t].loci.qtl_coeff,
                       CriticalValue::PerTestLevel(_settings.sl_putative, m));
    KeepChosen(chosen, _records[t].loci.qtl);
    KeepChosen(chosen, _records[t].loci.qtl_coeff);
  }
}

// Support range of every QTL: outward from the peak point to the first point whose P value
// exceeds range_factor times the peak's, or to the end of the segment; the ends are the points'
// chromosome positions in cM.
void MCIM::CalcuQtlRange() {
  const double factor = _settings.range_factor;
  for (int t = 0; t < _trait_num; ++t) {
    const dvector& f = _records[t].scan.f_value;
    const ivector& tp = _records[t].scan.tp_interval;
    auto chromosome_position = [&](int j) {
      return _data->MkPos(tp[j]) + _records[t].scan.tp_distance[j];
    };
    for (Locus& qtl : _records[t].loci.qtl) {
      const int peak = qtl.point;
      const SupportRangeRule rule(_records[t].scan.df1, _records[t].scan.df2, f[peak], factor);
      int j = peak;
      while (!IsSegBegin(tp, j)) {
        --j;
        if (rule.Exceeds(f[j])) break;
      }
      qtl.range[0] = chromosome_position(j);
      j = peak;
      while (!IsSegEnd(tp, j)) {
        ++j;
        if (rule.Exceeds(f[j])) break;
      }
      qtl.range[1] = chromosome_position(j);
    }
  }
}

// QTL of one chromosome whose support ranges overlap (an end of one within the other, ends
// included) are one QTL: the one with the larger F at its peak stays (b on a tie).
void MCIM::MergeQtl() {
  for (int t = 0; t < _trait_num; ++t) {
    const dvector& f = _records[t].scan.f_value;
    for (int a = 0; a < static_cast<int>(_records[t].loci.qtl.size()); ++a) {
      int b = a + 1;
      while (b < static_cast<int>(_records[t].loci.qtl.size())) {
        const double la = _records[t].loci.qtl[a].range[0], ra = _records[t].loci.qtl[a].range[1];
        const double lb = _records[t].loci.qtl[b].range[0], rb = _records[t].loci.qtl[b].range[1];
        const bool same_chr = _data->MkChr(_records[t].loci.qtl[a].interval) ==
                              _data->MkChr(_records[t].loci.qtl[b].interval);
        if (!same_chr || !RangesOverlap(la, ra, lb, rb)) {
          ++b;
        } else if (f[_records[t].loci.qtl[a].point] <= f[_records[t].loci.qtl[b].point]) {
          EraseQtl(t, a);
          b = a + 1;
        } else {
          EraseQtl(t, b);
        }
      }
    }
  }
}

void MCIM::EraseQtl(int trait, int k) {
  assert(trait >= 0 && trait < _trait_num);
  assert(k >= 0 && k < static_cast<int>(_records[trait].loci.qtl.size()));
  assert(_records[trait].loci.qtl_coeff.size() == _records[trait].loci.qtl.size());
  _records[trait].loci.qtl.erase(_records[trait].loci.qtl.begin() + k);
  _records[trait].loci.qtl_coeff.erase(_records[trait].loci.qtl_coeff.begin() + k);
}

// The "_all_peaks_1D" text of every trait: every peak regardless of the critical value, with
// its F value.
void MCIM::OutputAllPeaks1D(int precision) {
  for (TraitRecord& record : _records) {
    record.texts.all_peaks_text =
        ComposeAllPeaks(1, record.scan.crit_f, ProfilePeakRows(record), precision);
  }
}
