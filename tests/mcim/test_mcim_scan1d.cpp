// Tests of the one-dimensional genome scan: test points, critical values, peaks, support
// ranges, merging, model selection, and the same bits on one thread and on several.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mcim/mcim.h"
#include "numerics/distributions.h"
#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/hend3.h"
#include "numerics/hend3_permu.h"
#include "numerics/parallel.h"
#include "numerics/walk_points.h"
#include "scan_fixture.h"
#include "settings/analysis_settings.h"

namespace {

using scan_test::FakeCross;
using scan_test::ListingSelector;
using scan_test::OpenModel;

class Scan1DTest : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
};

// Two chromosomes of eleven markers 10 cM apart.
std::vector<dvector> EvenMap() {
  dvector chr;
  for (int j = 0; j <= 10; ++j) chr.push_back(10.0 * j);
  return {chr, chr};
}

std::unique_ptr<OpenModel> ModelOf(FakeCross& pop, ivector cofactors = {}) {
  return std::make_unique<OpenModel>(&pop, std::make_unique<ListingSelector>(&pop, cofactors));
}

TEST_F(Scan1DTest, TestPointsLieBelowEachIntervalLengthAndAtEachChromosomeEnd) {
  // Intervals of 3, 2.5, 0 and 2.5 cM on the first chromosome, 1.5 cM on the second. The right
  // marker of an interval is tested as the first point of the next one; the last marker of a
  // chromosome, which has no next interval, as a point of the last interval.
  FakeCross pop({{0.0, 3.0, 5.5, 5.5, 8.0}, {0.0, 1.5}});
  pop.Simulate(40, {{2, 1.0}});
  auto model = ModelOf(pop);
  model->ImportData(0);
  model->_intervals = {1, 2, 3, 4, 6};
  model->Scan1D();

  const ivector intervals = {1, 1, 1, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6};
  const dvector distances = {0, 1, 2, 0, 1, 2, 0, 1, 2, 2.5, 0, 1, 1.5};
  EXPECT_EQ(model->Record(0).scan.tp_interval, intervals);
  EXPECT_EQ(model->Record(0).scan.tp_distance, distances);
  EXPECT_EQ(model->Record(0).scan.f_value.size(), intervals.size());
  EXPECT_EQ(model->Record(0).scan.p_value.size(), intervals.size());
  EXPECT_GT(model->Record(0).scan.df1, 0.0);
  EXPECT_GT(model->Record(0).scan.df2, 0.0);
}

TEST_F(Scan1DTest, ResultsAreTheSameBitsOnOneThreadAndOnSeveral) {
  FakeCross pop(EvenMap());
  pop.Simulate(80, {{4, 0.8}, {17, -0.6}});
  for (int permutations : {0, 40}) {
    SCOPED_TRACE(permutations);
    std::vector<std::unique_ptr<OpenModel>> runs;
    for (int threads : {1, 4, 7}) {
      SetThreadCount(threads);
      auto model = ModelOf(pop, {17});
      model->ImportData(permutations);
      model->_intervals.clear();
      for (int m = 1; m <= pop.TotalMkNum(); ++m) {
        if (!pop.IsChrLastMk(m)) model->_intervals.push_back(m);
      }
      model->Scan1D();
      model->CalcuCriticalF();
      runs.push_back(std::move(model));
    }
    for (std::size_t r = 1; r < runs.size(); ++r) {
      ASSERT_EQ(runs[r]->TraitNum(), runs[0]->TraitNum());
      for (int t = 0; t < runs[0]->TraitNum(); ++t) {
        const ScanProfile& scan = runs[r]->Record(t).scan;
        const ScanProfile& first = runs[0]->Record(t).scan;
        EXPECT_EQ(scan.f_value, first.f_value);
        EXPECT_EQ(scan.p_value, first.p_value);
        EXPECT_EQ(scan.permu_max, first.permu_max);
        EXPECT_EQ(scan.crit_f, first.crit_f);
        EXPECT_EQ(scan.df1, first.df1);
        EXPECT_EQ(scan.df2, first.df2);
      }
    }
    if (permutations > 0) {
      // Every permutation's maximum is at least its F at any point, and positive.
      for (double m : runs[0]->Record(0).scan.permu_max) EXPECT_GT(m, 0.0);
    }
  }
}

// A cross that keeps the permutation orders it drew.
class RecordingCross : public FakeCross {
 public:
  using FakeCross::FakeCross;
  void GenertPermuSeq(int trait, std::vector<ivector>& out, int count) const override {
    FakeCross::GenertPermuSeq(trait, out, count);
    drawn = out;
  }
  mutable std::vector<ivector> drawn;
};

// With permutations the test points of an interval are tested in batches against the residual
// responses held record after record: every F value, permutation maximum and degree of freedom
// is the same bits as the straightforward route, one Henderson III permutation test per point
// on its coefficients' residuals under the interval's background (base and cofactors).
TEST_F(Scan1DTest, PermutationScanIsTheSameBitsAsOneTestPerPoint) {
  RecordingCross pop(EvenMap());
  pop.Simulate(70, {{4, 0.8}, {17, -0.6}});
  const int permutations = 30;
  for (double walk_speed : {1.0, 0.25}) {
    SCOPED_TRACE(walk_speed);
    auto model = ModelOf(pop, {17});
    model->_settings.walk_speed = walk_speed;
    model->ImportData(permutations);
    model->_intervals.clear();
    for (int m = 1; m <= pop.TotalMkNum(); ++m) {
      if (!pop.IsChrLastMk(m)) model->_intervals.push_back(m);
    }
    model->Scan1D();
    const std::vector<ivector> orders = pop.drawn;
    ASSERT_EQ(static_cast<int>(orders.size()), permutations);

    ListingSelector cofactor_source(&pop, {17});
    dvector f, permu_max(permutations, 0.0);
    double df1 = 0.0, df2 = 0.0;
    for (int interval : model->_intervals) {
      matrix cofactors;
      const bool has_cofactors = cofactor_source.GetCofactors(0, interval, cofactors);
      Hend3_Permu_ST test(permutations);
      Hend3_ST background;
      for (Hend3_ST* h : {static_cast<Hend3_ST*>(&test), &background}) {
        h->init(model->_y[0]);
        h->CalcuYtY();
        h->PushBackX(model->_x_pop[0]);
        if (has_cofactors) h->PushBackX(cofactors);
      }
      background.FitBase();
      double reduction = 0.0, background_rank = 0.0;
      background.Reduction(&reduction, &background_rank);
      test.SetPermu(orders);
      const int chr = pop.MkChr(interval);
      const double length = pop.IntvlDst(chr, pop.MkIndexChr(interval) + 1);
      dvector walk;
      WalkPoints(length, walk_speed, pop.IsChrLastMk(interval + 1), walk);
      for (double d : walk) {
        matrix block(1), residual(1, dvector(70));
        pop.PosCoeffA(block[0], 0, chr, pop.MkIndexChr(interval), GenetFunc::r(d),
                      GenetFunc::r(length - d));
        background.Residual(block[0].data(), residual[0].data());
        dvector f_all;
        test.FValueAll(residual, f_all);
        test.GetDF(&df1, &df2);
        const double scale = (df2 - background_rank) / df2;
        for (double& value : f_all) value *= scale;
        f.push_back(f_all[0]);
        for (int k = 0; k < permutations; ++k) permu_max[k] = std::max(permu_max[k], f_all[k + 1]);
      }
      df2 -= background_rank;
    }
    EXPECT_EQ(model->Record(0).scan.f_value, f);
    EXPECT_EQ(model->Record(0).scan.permu_max, permu_max);
    EXPECT_EQ(model->Record(0).scan.df1, df1);
    EXPECT_EQ(model->Record(0).scan.df2, df2);
  }
}

// With coefficients that are not centred (a backcross's 1 / 0), the F of every test point is
// the ordinary F test of the regression on the point's coefficient, computed here directly
// from centred sums of squares, with and without permutations alike; so are the degrees of
// freedom, and the permutation maxima lie on that scale (the observed maximum is among them
// in magnitude).
TEST_F(Scan1DTest, FIsTheDirectTestWithAndWithoutPermutations) {
  FakeCross pop(EvenMap());
  pop.zero_one = true;
  pop.Simulate(90, {{4, 0.9}});
  const int n = 90;
  std::vector<std::unique_ptr<OpenModel>> runs;
  for (int permutations : {0, 60}) {
    auto model = ModelOf(pop);
    model->ImportData(permutations);
    model->_intervals = {1, 2, 3, 4, 5};
    model->Scan1D();
    runs.push_back(std::move(model));
  }
  dvector y;
  pop.TraitVal(0, y);
  double mean_y = 0.0;
  for (double v : y) mean_y += v / n;
  const OpenModel& plain = *runs[0];
  const OpenModel& permuted = *runs[1];
  ASSERT_EQ(plain.Record(0).scan.f_value.size(), permuted.Record(0).scan.f_value.size());
  for (std::size_t k = 0; k < plain.Record(0).scan.f_value.size(); ++k) {
    const int interval = plain.Record(0).scan.tp_interval[k];
    const double d = plain.Record(0).scan.tp_distance[k];
    const double length = pop.IntvlDst(0, interval);
    dvector x;
    pop.PosCoeffA(x, 0, 0, interval - 1, GenetFunc::r(d), GenetFunc::r(length - d));
    double mean_x = 0.0;
    for (double v : x) mean_x += v / n;
    double sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (int i = 0; i < n; ++i) {
      sxx += (x[i] - mean_x) * (x[i] - mean_x);
      sxy += (x[i] - mean_x) * (y[i] - mean_y);
      syy += (y[i] - mean_y) * (y[i] - mean_y);
    }
    const double reduction = sxy * sxy / sxx;
    const double f = reduction / ((syy - reduction) / (n - 2));
    EXPECT_NEAR(plain.Record(0).scan.f_value[k], f, 1e-8 * f) << k;
    EXPECT_NEAR(permuted.Record(0).scan.f_value[k], f, 1e-8 * f) << k;
  }
  EXPECT_EQ(plain.Record(0).scan.df1, 1.0);
  EXPECT_EQ(plain.Record(0).scan.df2, n - 2.0);
  EXPECT_EQ(permuted.Record(0).scan.df1, 1.0);
  EXPECT_EQ(permuted.Record(0).scan.df2, n - 2.0);
  const double observed_max =
      *std::max_element(plain.Record(0).scan.f_value.begin(), plain.Record(0).scan.f_value.end());
  const dvector& maxima = permuted.Record(0).scan.permu_max;
  // Null maxima of an F(1, 88) over five intervals: a few units, far below the planted QTL.
  const double median = [&] {
    dvector sorted = maxima;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }();
  EXPECT_GT(median, 1.0);
  EXPECT_LT(median, 10.0);
  EXPECT_GT(observed_max, 30.0);
}

TEST_F(Scan1DTest, CriticalValueFromPermutationsIsTheMeanOfTwoSortedMaxima) {
  struct Case {
    int permutations;
    double alpha;
    double expected;  // maxima are 1 .. B: the mean of the k-th and (k+1)-th
  } cases[] = {{1000, 0.05, 950.5}, {1000, 0.01, 990.5}, {100, 0.05, 95.5}, {40, 0.01, 39.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.permutations);
    FakeCross pop(EvenMap());
    auto model = ModelOf(pop);
    model->_settings.sl_putative = c.alpha;
    model->_trait_num = 1;
    model->_records.resize(1);
    model->_permu_num = c.permutations;
    model->_records[0].scan.f_value = {1.0};
    model->_records[0].scan.df1 = 1.0;
    model->_records[0].scan.df2 = 100.0;
    dvector maxima;
    for (int k = c.permutations; k >= 1; --k) maxima.push_back(k);
    model->_records[0].scan.permu_max = maxima;
    model->CalcuCriticalF();
    EXPECT_DOUBLE_EQ(model->Record(0).scan.crit_f, c.expected);
    EXPECT_DOUBLE_EQ(model->Record(0).scan.crit_p, StatFunc::FProb(1.0, 100.0, c.expected));
  }
}

TEST_F(Scan1DTest, CriticalValueWithoutPermutationsMatchesTheFdrThreshold) {
  FakeCross pop(EvenMap());
  pop.Simulate(80, {{4, 0.8}});
  // The whole genome, and the first chromosome alone, where almost every test is
  // significant: the strong QTL passes the threshold in both.
  const std::vector<ivector> interval_sets = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
  for (const ivector& intervals : interval_sets) {
    SCOPED_TRACE(intervals.size());
    auto model = ModelOf(pop);
    model->ImportData(0);
    model->_intervals = intervals;
    model->Scan1D();
    model->CalcuCriticalF();
    const double crit_f = model->Record(0).scan.crit_f;
    ASSERT_TRUE(std::isfinite(crit_f));
    // The quantile search stops with F within twice its last step (1e-8) of the threshold.
    EXPECT_GE(StatFunc::FProb(model->Record(0).scan.df1, model->Record(0).scan.df2, crit_f - 2e-8),
              model->Record(0).scan.crit_p);
    EXPECT_LE(StatFunc::FProb(model->Record(0).scan.df1, model->Record(0).scan.df2, crit_f + 2e-8),
              model->Record(0).scan.crit_p);
    const double max_f = *std::max_element(model->Record(0).scan.f_value.begin(),
                                           model->Record(0).scan.f_value.end());
    EXPECT_GT(max_f, crit_f);  // the strong QTL on marker 4 passes
  }
}

TEST_F(Scan1DTest, TraitWithoutTestPointsHasNoCriticalValueAndNoPeak) {
  FakeCross pop({{0.0, 0.0}});
  pop.SetTraits({{1.0, 2.0, 3.0, 4.0}});
  auto model = ModelOf(pop);
  model->ImportData(0);
  model->_intervals = {1};
  model->Scan1D();
  model->CalcuCriticalF();
  std::vector<std::vector<Locus>> peaks;
  model->SearchPeak(peaks, true);
  EXPECT_TRUE(model->Record(0).scan.f_value.empty());
  EXPECT_EQ(model->Record(0).scan.crit_f, 0.0);
  EXPECT_TRUE(peaks[0].empty());
}

TEST_F(Scan1DTest, PeaksWithinTheFiltrationWindow) {
  struct Case {
    const char* name;
    dvector f;
    ivector intervals;
    double filtration;
    double walk;
    double crit;
    bool against;
    ivector peaks;
  } cases[] = {
      {"equal values in one window are both peaks",
       {2, 5, 5, 1},
       {1, 1, 1, 1},
       2,
       1,
       0,
       true,
       {1, 2}},
      {"windows stop at segment ends", {9, 1, 1, 4, 8}, {1, 1, 1, 3, 3}, 10, 1, 0, true, {0, 4}},
      {"a point compared with others needs F of 1", {0.5, 0.3}, {1, 1}, 1, 1, 0, true, {}},
      {"window of zero points: every point is a peak", {0.5, 0.3}, {1, 1}, 0.5, 1, 0, true, {0, 1}},
      {"alone in its segment", {0.2, 3, 2}, {1, 3, 3}, 10, 1, 0, true, {0, 1}},
      {"below the critical value", {3, 6, 2}, {1, 1, 1}, 10, 1, 7, true, {}},
      {"all peaks ignore the critical value", {3, 6, 2}, {1, 1, 1}, 10, 1, 7, false, {1}},
      {"window of W points on each side",
       {8, 1, 1, 1, 9, 1, 1, 1, 7},
       {1, 1, 1, 1, 1, 1, 1, 1, 1},
       3,
       1,
       0,
       true,
       {0, 4, 8}},
      {"window measured in walk steps", {8, 1, 1, 1, 9}, {1, 1, 1, 1, 1}, 2, 0.5, 0, true, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCross pop(EvenMap());
    auto model = ModelOf(pop);
    model->_settings.filtration_window = c.filtration;
    model->_settings.walk_speed = c.walk;
    model->_trait_num = 1;
    model->_records.resize(1);
    model->_records[0].scan.f_value = c.f;
    model->_records[0].scan.tp_interval = c.intervals;
    dvector distances(c.f.size());
    for (std::size_t k = 0; k < distances.size(); ++k) distances[k] = 0.5 * k;
    model->_records[0].scan.tp_distance = distances;
    model->_records[0].scan.crit_f = c.crit;
    std::vector<std::vector<Locus>> peaks;
    model->SearchPeak(peaks, c.against);
    ASSERT_EQ(peaks.size(), 1u);
    ASSERT_EQ(peaks[0].size(), c.peaks.size());
    for (std::size_t k = 0; k < c.peaks.size(); ++k) {
      EXPECT_EQ(peaks[0][k].point, c.peaks[k]);
      EXPECT_EQ(peaks[0][k].interval, c.intervals[c.peaks[k]]);
      EXPECT_EQ(peaks[0][k].position, distances[c.peaks[k]]);
    }
  }
}

TEST_F(Scan1DTest, SupportRangeEndsAtTheFirstPointTenTimesLessSignificant) {
  // Markers 3, 4, 5 at 0, 20, 30 cM on the second chromosome: points on interval 4 lie at
  // 20 + d cM. With F(1, 100), P(39) < 10 P(40) < P(10).
  FakeCross pop({{0.0, 10.0}, {0.0, 20.0, 30.0}});
  auto model = ModelOf(pop);
  model->_trait_num = 1;
  model->_records.resize(1);
  model->_records[0].scan.f_value = {1, 10, 39, 40, 39.5, 10, 1, 50, 45};
  model->_records[0].scan.tp_interval = {4, 4, 4, 4, 4, 4, 4, 4, 4};
  model->_records[0].scan.tp_distance = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  model->_records[0].scan.df1 = 1.0;
  model->_records[0].scan.df2 = 100.0;
  model->SetQtlLoci(0, {{.point = 3, .interval = 4, .position = 3.0},
                        {.point = 7, .interval = 4, .position = 7.0}});
  model->CalcuQtlRange();
  const std::vector<Locus> qtl = model->QtlLoci(0);
  ASSERT_EQ(qtl.size(), 2u);
  // First QTL: from the point of F 10 on the left to that on the right.
  EXPECT_DOUBLE_EQ(qtl[0].range[0], 21.0);
  EXPECT_DOUBLE_EQ(qtl[0].range[1], 25.0);
  // Second QTL: F 45 is within ten times its P value, and the segment ends there.
  EXPECT_DOUBLE_EQ(qtl[1].range[0], 26.0);
  EXPECT_DOUBLE_EQ(qtl[1].range[1], 28.0);
}

TEST_F(Scan1DTest, SupportRangeOfAPeakWhosePValueUnderflowsEndsTenTimesAboveIt) {
  // F(2, 10000): P(2000) = 1.4^-5000 is 0 in double precision, and so are the P values of every
  // point here. Ten times the peak's P value is reached at F = 1996.78 (1 + F / 5000 =
  // 1.4 x 10^(-1/5000)): the range ends at the points of F 1996 and 1995, not at the segment's.
  FakeCross pop({{0.0, 10.0}, {0.0, 20.0, 30.0}});
  auto model = ModelOf(pop);
  model->_trait_num = 1;
  model->_records.resize(1);
  model->_records[0].scan.f_value = {900, 1990, 1996, 2000, 1998, 1997, 1995, 963, 900};
  model->_records[0].scan.tp_interval = {4, 4, 4, 4, 4, 4, 4, 4, 4};
  model->_records[0].scan.tp_distance = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  model->_records[0].scan.df1 = 2.0;
  model->_records[0].scan.df2 = 10000.0;
  model->SetQtlLoci(0, {{.point = 3, .interval = 4, .position = 3.0}});
  model->CalcuQtlRange();
  EXPECT_DOUBLE_EQ(model->QtlLoci(0)[0].range[0], 22.0);
  EXPECT_DOUBLE_EQ(model->QtlLoci(0)[0].range[1], 26.0);
}

TEST_F(Scan1DTest, SupportRangeOfAPeakAtTheFirstPointStartsThere) {
  FakeCross pop({{0.0, 10.0}, {0.0, 20.0, 30.0}});
  auto model = ModelOf(pop);
  model->_trait_num = 1;
  model->_records.resize(1);
  model->_records[0].scan.f_value = {40, 39, 39, 10, 50};
  model->_records[0].scan.tp_interval = {3, 3, 3, 3, 4};
  model->_records[0].scan.tp_distance = {0, 1, 2, 3, 0};
  model->_records[0].scan.df1 = 1.0;
  model->_records[0].scan.df2 = 100.0;
  model->SetQtlLoci(0, {{.point = 0, .interval = 3, .position = 0.0}});
  model->CalcuQtlRange();
  EXPECT_DOUBLE_EQ(model->QtlLoci(0)[0].range[0], 0.0);
  EXPECT_DOUBLE_EQ(model->QtlLoci(0)[0].range[1], 3.0);
}

TEST_F(Scan1DTest, QtlWithOverlappingRangesOnOneChromosomeMerge) {
  struct Qtl {
    int interval;
    double low, high, f;
  };
  struct Case {
    const char* name;
    std::vector<Qtl> qtl;
    ivector kept;  // indexes into qtl
  } cases[] = {
      {"ranges touching at one position", {{1, 10, 20, 5}, {2, 20, 30, 8}}, {1}},
      {"equal F keeps the second", {{1, 10, 20, 6}, {2, 15, 30, 6}}, {1}},
      {"the larger first stays", {{1, 10, 20, 9}, {2, 12, 18, 6}}, {0}},
      {"other chromosome", {{1, 10, 20, 5}, {12, 10, 20, 8}}, {0, 1}},
      {"apart on one chromosome", {{1, 10, 20, 5}, {3, 21, 30, 8}}, {0, 1}},
      {"a chain merges into the largest", {{1, 10, 30, 9}, {2, 25, 28, 5}, {3, 29, 40, 7}}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCross pop(EvenMap());  // intervals 1..10 on chromosome 0, 12..21 on chromosome 1
    auto model = ModelOf(pop);
    model->_trait_num = 1;
    model->_records.resize(1);
    model->_records[0].scan.f_value = {};
    model->_records[0].loci.qtl_coeff = {};
    std::vector<Locus> loci;
    for (std::size_t k = 0; k < c.qtl.size(); ++k) {
      model->_records[0].scan.f_value.push_back(c.qtl[k].f);
      loci.push_back({.point = static_cast<int>(k),
                      .interval = c.qtl[k].interval,
                      .position = static_cast<double>(k),
                      .range = {c.qtl[k].low, c.qtl[k].high}});
      model->_records[0].loci.qtl_coeff.push_back(matrix{{static_cast<double>(k)}});
    }
    model->SetQtlLoci(0, loci);
    model->MergeQtl();
    const std::vector<Locus> kept = model->QtlLoci(0);
    ASSERT_EQ(kept.size(), c.kept.size());
    ASSERT_EQ(model->Record(0).loci.qtl_coeff.size(), c.kept.size());
    for (std::size_t k = 0; k < c.kept.size(); ++k) {
      EXPECT_EQ(kept[k].point, c.kept[k]);
      EXPECT_EQ(kept[k].interval, c.qtl[c.kept[k]].interval);
      EXPECT_EQ(kept[k].range[0], c.qtl[c.kept[k]].low);
      EXPECT_EQ(kept[k].range[1], c.qtl[c.kept[k]].high);
      EXPECT_EQ(model->Record(0).loci.qtl_coeff[k][0][0], c.kept[k]);
    }
  }
}

TEST_F(Scan1DTest, OnePeakStaysAQtlWithoutModelSelection) {
  FakeCross pop(EvenMap());
  pop.Simulate(30, {});
  auto model = ModelOf(pop);
  model->ImportData(0);
  model->SetQtlLoci(0, {{.point = 5, .interval = 3, .position = 2.0}});
  model->QtlModelSlct();
  ASSERT_EQ(model->QtlLoci(0).size(), 1u);
  EXPECT_EQ(model->QtlLoci(0)[0].point, 5);
  ASSERT_EQ(model->Record(0).loci.qtl_coeff.size(), 1u);
  ASSERT_EQ(model->Record(0).loci.qtl_coeff[0].size(), 1u);
  EXPECT_EQ(model->Record(0).loci.qtl_coeff[0][0].size(), 30u);
}

TEST_F(Scan1DTest, TheLastMarkerOfAChromosomeIsTested) {
  // A QTL on marker 11, the end of the first chromosome (100 cM): the scan tests that marker as
  // a point of its own, so the QTL's support range reaches the chromosome's end.
  FakeCross pop(EvenMap());
  pop.Simulate(150, {{11, 1.0}});
  auto model = ModelOf(pop);
  model->ImportData(0);
  model->GenomeScan1D();
  const auto end_point = std::find(model->Record(0).scan.tp_interval.begin(),
                                   model->Record(0).scan.tp_interval.end(), 12);
  ASSERT_NE(end_point, model->Record(0).scan.tp_interval.begin());
  const int last = static_cast<int>(end_point - model->Record(0).scan.tp_interval.begin()) - 1;
  EXPECT_EQ(model->Record(0).scan.tp_interval[last], 10);
  EXPECT_DOUBLE_EQ(model->Record(0).scan.tp_distance[last], 10.0);
  EXPECT_GT(model->Record(0).scan.f_value[last], model->Record(0).scan.crit_f);
  const std::vector<Locus> qtl = model->QtlLoci(0);
  ASSERT_EQ(qtl.size(), 1u);
  EXPECT_GE(pop.MkPos(qtl[0].interval) + qtl[0].position, 95.0);
  EXPECT_DOUBLE_EQ(qtl[0].range[1], 100.0);
}

TEST_F(Scan1DTest, GenomeScanFindsTheSimulatedQtl) {
  // A QTL on marker 5 (40 cM on the first chromosome), none on the second.
  FakeCross pop(EvenMap());
  pop.Simulate(150, {{5, 1.0}});
  for (int permutations : {0, 100}) {
    SCOPED_TRACE(permutations);
    auto model = ModelOf(pop);
    model->ImportData(permutations);
    model->GenomeScan1D();
    const std::vector<Locus> qtl = model->QtlLoci(0);
    ASSERT_EQ(qtl.size(), 1u);
    const int interval = qtl[0].interval;
    const double position = pop.MkPos(interval) + qtl[0].position;
    EXPECT_EQ(pop.MkChr(interval), 0);
    EXPECT_NEAR(position, 40.0, 5.0);
    EXPECT_LE(qtl[0].range[0], position);
    EXPECT_GE(qtl[0].range[1], position);
    EXPECT_EQ(model->_intervals.size(), 20u);
    EXPECT_EQ(model->Record(0).scan.f_value.size(),
              202u);  // ten points per interval, one per chromosome end
  }
}

TEST_F(Scan1DTest, AllPeaksTextListsEveryPeakWithItsF) {
  FakeCross pop(EvenMap());  // marker names of three characters: name width 12
  auto model = ModelOf(pop);
  model->_trait_num = 2;
  model->_records.resize(2);
  model->_records[0].scan.crit_f = 3.14159;
  model->_records[1].scan.crit_f = 2.0;
  model->_records[0].scan.f_value = {1.0, 12.3456, 2.5};
  model->_records[1].scan.f_value = {1.0};
  model->SetAllPeakLoci(0, {{.point = 1, .interval = 3, .position = 2.0},
                            {.point = 2, .interval = 14, .position = 0.0}});
  model->SetAllPeakLoci(1, {});
  model->OutputAllPeaks1D(4);
  EXPECT_EQ(model->Record(0).texts.all_peaks_text,
            "_all_peaks_1D\n"
            "_critical_value 3.14\n"
            "QTL       interval    position    F           \n"
            "1-3       M3-M4       22.0        12.35     \n"
            "2-3       M14-M15     20.0        2.50      \n"
            "\n");
  EXPECT_EQ(model->Record(1).texts.all_peaks_text, "");  // a trait without peaks writes nothing
}

TEST_F(Scan1DTest, ScanOfMoreTestPointsThanMemoryHoldsIsRefused) {
  FakeCross pop({{0.0, 20000.0}});  // one interval of 200 Morgan
  pop.SetTraits({{1.0, 2.0, 3.0}});
  auto model = ModelOf(pop);
  model->_settings.walk_speed = 0.001;
  model->ImportData(0);
  model->_intervals = {1};
  try {
    model->Scan1D();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "The genome scan would test 20000001 points per trait at a walk speed of 0.001 "
                 "cM: use a larger walk speed.");
  }
}

}  // namespace
