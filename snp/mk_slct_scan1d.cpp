// The one-dimensional SNP scan: an F test of a putative QTL at every test point of every scan
// interval against the trait's design blocks alone, walking along long intervals (walk mode)
// or testing every marker once without the records it misses (marker mode).
#include <algorithm>
#include <cassert>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "numerics/error.h"
#include "numerics/hend3.h"
#include "numerics/hend3_permu.h"
#include "numerics/parallel.h"
#include "numerics/walk_points.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "scan/scan_driver.h"
#include "snp/mk_slct.h"

namespace {

// The most test points a trait's scan may have (about 300 MB of profile lists).
constexpr double kMaxTestPoints = 1e7;

// One scan test object with the background model of its records. With permutations the test
// object holds the background residuals of the observed and the permuted responses, and the
// background fit takes every test block to its residuals, so that the reduction a block gives
// is its Henderson III reduction given the background and F is the F of the direct test.
struct PointTest {
  std::unique_ptr<Hend3_ST> test;
  std::unique_ptr<Hend3_ST> background;
  double background_rank = 0.0;
  matrix residual_block;
  dvector f_all;

  // F (and, without permutations, P) of the block; the permuted F values raise permu_max.
  void Test(const matrix& block, int permutations, dvector& permu_max, double* f, double* p) {
    if (permutations <= 0) {
      *p = test->FTest(block, f, true);
      return;
    }
    residual_block.resize(block.size());
    for (std::size_t col = 0; col < block.size(); ++col) {
      residual_block[col].resize(block[col].size());
      background->Residual(block[col].data(), residual_block[col].data());
    }
    test->FValueAll(residual_block, f_all);
    assert(static_cast<int>(f_all.size()) == permutations + 1);
    double df_point = 0.0, df_residual = 0.0;
    test->GetDF(&df_point, &df_residual);
    const double df_full = df_residual - background_rank;
    const double scale = df_residual > 0.0 && df_full > 0.0 ? df_full / df_residual : 0.0;
    *f = f_all[0] * scale;
    for (int perm = 0; perm < permutations; ++perm) {
      const double value = f_all[perm + 1] * scale;
      if (value > permu_max[perm]) permu_max[perm] = value;
    }
  }

  // Degrees of freedom of the last test.
  void DF(double* df1, double* df2) const {
    test->GetDF(df1, df2);
    if (background) *df2 -= background_rank;
  }
};

// The scratch space of one worker: its test object over every record (built at its first
// interval), the block of a test point with and without the records it drops, and the walk.
struct PointSpace {
  PointTest test;
  matrix block;
  matrix short_block;
  dvector walk;
};

}  // namespace

void mk_slct::WalkPositions(double length, double walk_speed, dvector& out) {
  WalkPoints(length, walk_speed, false, out);
  // Repeated addition can fall short of the length by a rounding error where the points
  // 0, w, 2w, ... reach it exactly: that point is the next interval's left marker.
  if (!out.empty() && out.size() > 1 && length - out.back() < kSamePosition) out.pop_back();
}

void mk_slct::GenomeScan1D() {
  GetScanIntervals(_scan_intervals);
  StageText("1D genome scan for single-locus effect QTLs ......");
  Scan1D();
  CalcuCriticalF();
  SearchPeak(&QtlLoci::qtl, true);
  if (_settings.show_all_peaks) {
    SearchPeak(&QtlLoci::all_peak, false);
    OutputAllPeaks1D(_settings.precision);
  } else {
    for (TraitRecord& record : _records) record.texts.all_peaks_text.clear();
  }
  QtlModelSlct();
  if (_walk_mode) {
    _miss_obs.assign(_trait_num, ivector());
  } else {
    FindMissObs();
  }
  StageText("1D genome scan complete!");
}

void mk_slct::GetScanIntervals(ivector& out) {
  for (int m = 1; m <= _data->TotalMkNum(); ++m) {
    if (!_data->IsChrLastMk(m)) _intervals.push_back(m);
  }
  _interval_num = static_cast<int>(_intervals.size());
  out = _intervals;
}

// Trait after trait, the permuted record orders are drawn from the one random stream, then the
// intervals of the trait are the tasks of one run of the scan driver.
void mk_slct::Scan1D() {
  const int intv_num = _interval_num;
  SendStatusText("1D genome scan for QTL with single-locus effects");
  SendRunStatus(RUNSTATUS_RANGE, static_cast<long long>(intv_num) * _trait_num);

  const int permu_num = std::max(_permu_num, 0);
  const bool permuted = permu_num > 0;
  for (TraitRecord& record : _records) {
    record.scan.f_value.clear();
    record.scan.tp_interval.clear();
    record.scan.tp_distance.clear();
    record.scan.df1 = 0.0;
    record.scan.df2 = 0.0;
    record.scan.permu_max.assign(permuted ? permu_num : 0, 0.0);
    record.scan.p_value.clear();
  }

  if (_walk_mode) {
    double point_count = 0.0;
    for (int m : _intervals) {
      point_count += WalkPointBound(_data->IntvlDst(_data->MkChr(m), _data->MkIndexChr(m) + 1),
                                    _settings.walk_speed);
    }
    if (point_count > kMaxTestPoints) {
      std::ostringstream msg;
      msg << "The genome scan would test " << std::fixed << std::setprecision(0) << point_count
          << " points per trait at a walk speed of " << std::defaultfloat << _settings.walk_speed
          << " cM: use a larger walk speed.";
      throw Error(msg.str());
    }
  }

  ScanDriver<PointSpace> driver(_trait_num, permu_num, ScanDf::kLastTested);
  for (int t = 0; t < _trait_num; ++t) {
    std::vector<ivector> orders;
    if (permuted) _data->GenertPermuSeq(t, orders, permu_num);
    // The residual responses of the whole trait, shared by every test over all its records.
    std::shared_ptr<const LargeBuffer> residuals;
    if (permuted) {
      std::unique_ptr<Hend3_ST> base = CreateHend3(t, permu_num);
      residuals = static_cast<Hend3_Permu_ST&>(*base).PermutedResiduals(orders);
    }
    // A test object over the records not listed in drop, ready for its first test.
    auto new_test = [&](const ivector& drop) {
      PointTest pt;
      pt.test = CreateHend3Without(t, drop, permu_num);
      if (!permuted) {
        pt.test->FitBase();
        return pt;
      }
      pt.background = CreateHend3Without(t, drop, 0);
      pt.background->FitBase();
      double reduction = 0.0;
      pt.background->Reduction(&reduction, &pt.background_rank);
      auto& permu_test = static_cast<Hend3_Permu_ST&>(*pt.test);
      if (drop.empty()) {
        permu_test.AdoptPermutedResiduals(residuals);
      } else {
        std::vector<ivector> shortened = orders;
        DelPermuObs(shortened, t, static_cast<int>(drop.size()));
        permu_test.SetPermu(shortened);
      }
      return pt;
    };

    auto test_interval = [&](PointSpace& space, int i, ScanTaskTests& out) {
      const int interval = _intervals[i];
      matrix& block = space.block;
      dvector& permu_max = *out.permu_max;
      double f = 0.0, p = 0.0;
      if (_walk_mode) {
        const double length =
            _data->IntvlDst(_data->MkChr(interval), _data->MkIndexChr(interval) + 1);
        dvector& positions = space.walk;
        WalkPositions(length, _settings.walk_speed, positions);
        if (positions.empty()) return;
        PointTest& pt = space.test;
        if (!pt.test) pt = new_test(ivector());
        for (double pos : positions) {
          CalcuPosCoeff(t, interval, pos, block);
          pt.Test(block, permu_num, permu_max, &f, &p);
          out.f.push_back(f);
          if (!permuted) out.p.push_back(p);
          out.position.push_back(pos);
        }
        pt.DF(&out.df1, &out.df2);
        out.tested = true;
        return;
      }
      // Marker mode: the records whose genotype at the marker is missing leave this test.
      const ivector drop = CalcuPosCoeff(t, interval, 0.0, block);
      if (drop.empty()) {
        PointTest& pt = space.test;
        if (!pt.test) pt = new_test(ivector());
        pt.Test(block, permu_num, permu_max, &f, &p);
        pt.DF(&out.df1, &out.df2);
      } else {
        PointTest pt = new_test(drop);
        DelElements(block, drop, space.short_block);
        pt.Test(space.short_block, permu_num, permu_max, &f, &p);
        pt.DF(&out.df1, &out.df2);
      }
      out.f.push_back(f);
      if (!permuted) out.p.push_back(p);
      out.position.push_back(0.0);
      out.tested = true;
    };
    driver.Run(
        intv_num, ThreadCount(), [t](int) { return t; }, test_interval,
        [](int done) { return static_cast<long long>(done); });

    // The degrees of freedom kept are those of the last interval that had a test point.
    ScanTraitTests& tests = driver.Trait(t);
    ScanProfile& scan = _records[t].scan;
    scan.f_value = std::move(tests.f);
    scan.p_value = std::move(tests.p);
    scan.tp_distance = std::move(tests.position);
    for (int i = 0; i < intv_num; ++i) {
      scan.tp_interval.insert(scan.tp_interval.end(), driver.TaskTests(i).f.size(), _intervals[i]);
    }
    scan.df1 = tests.df1;
    scan.df2 = tests.df2;
    if (permuted) scan.permu_max = std::move(tests.permu_max);
  }
}

void mk_slct::DelPermuObs(std::vector<ivector>& orders, int trait, int count) const {
  assert(trait >= 0 && trait < _trait_num);
  const int n = _obs_num[trait];
  for (ivector& order : orders) {
    order.erase(std::remove_if(order.begin(), order.end(),
                               [n, count](int value) { return value >= n - count; }),
                order.end());
  }
}
