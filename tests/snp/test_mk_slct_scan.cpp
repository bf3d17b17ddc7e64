// Tests of the one-dimensional SNP scan, its critical value, the peak search and the QTL
// selection: F profiles in walk and marker mode against the regression F computed by hand,
// permutation maxima against a brute-force scan of the permuted traits, the same bits on one
// and on several threads, and the faults of the walk grid and of a repeated run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "numerics/critical_value.h"
#include "numerics/error.h"
#include "numerics/parallel.h"
#include "snp_fixture.h"

namespace {

using snp_test::DhCoefficient;
using snp_test::LoadSnpCross;
using snp_test::OpenSnp;
using snp_test::RegressionF;
using snp_test::ScratchFiles;
using snp_test::SnpCross;

// Twelve doubled haploids, two chromosomes of three markers each.
const std::vector<std::string> kGenotypes = {
    "AAAABB", "AABBBB", "ABBAAA", "BBBABA", "BBAABB", "AAABBB",
    "BAABAA", "ABBBAB", "BBBAAA", "AAAAAB", "BABBBA", "ABAABB",
};
const dvector kTrait = {12.1, 11.4, 9.8, 8.7, 9.1, 11.9, 10.2, 9.5, 8.4, 12.6, 9.9, 10.8};

// +1 for A, -1 for B.
double Code(char genotype) { return genotype == 'A' ? 1.0 : -1.0; }

class SnpScanTest : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
  // Long intervals (3 and 2.5 cM at a walk speed of 1 cM): walk mode.
  SnpCross WalkCross() const {
    return {"DH", {{0, 3, 5}, {0, 2.5, 4}}, kGenotypes, kTrait, {}, {}};
  }
  // No interval longer than the walk speed: marker mode.
  SnpCross MarkerCross() const {
    return {"DH", {{0, 1, 2}, {0, 0.5, 1.5}}, kGenotypes, kTrait, {}, {}};
  }
  ScratchFiles files;
  AnalysisSettings settings;
};

TEST_F(SnpScanTest, WalkModeProfileIsTheRegressionFOfTheQtlCoefficient) {
  std::unique_ptr<data> pop = LoadSnpCross(WalkCross(), files, settings);
  ASSERT_TRUE(settings.snp_mapping);
  OpenSnp model(pop.get(), settings);
  model.ImportData(0);
  ASSERT_TRUE(model.WalkMode());
  model.GenomeScan1D();
  // Intervals 1, 2 (chromosome 1) and 4, 5 (chromosome 2); the last markers open none.
  EXPECT_EQ(model._intervals, (ivector{1, 2, 4, 5}));
  EXPECT_EQ(model.Record(0).scan.tp_interval, (ivector{1, 1, 1, 2, 2, 4, 4, 4, 5, 5}));
  EXPECT_EQ(model.Record(0).scan.tp_distance, (dvector{0, 1, 2, 0, 1, 0, 1, 2, 0, 1}));
  const double lengths[] = {3, 2, 0, 2.5, 1.5};
  ASSERT_EQ(model.Record(0).scan.f_value.size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    const int m = model.Record(0).scan.tp_interval[k];
    const double pos = model.Record(0).scan.tp_distance[k];
    dvector x;
    for (const std::string& g : kGenotypes) {
      x.push_back(DhCoefficient(Code(g[m - 1]), Code(g[m]), pos, lengths[m - 1]));
    }
    EXPECT_NEAR(model.Record(0).scan.f_value[k], RegressionF(kTrait, x), 1e-9) << k;
  }
  EXPECT_EQ(model.Record(0).scan.df1, 1.0);
  EXPECT_EQ(model.Record(0).scan.df2, 10.0);
}

TEST_F(SnpScanTest, MarkerModeTestsEveryMarkerWithoutItsMissingRecords) {
  SnpCross cross = MarkerCross();
  cross.genotypes[2][1] = '.';  // record 3 misses marker 2
  cross.genotypes[7][1] = '.';  // record 8 as well
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  OpenSnp model(pop.get(), settings);
  model.ImportData(0);
  ASSERT_FALSE(model.WalkMode());
  model.GenomeScan1D();
  EXPECT_EQ(model.Record(0).scan.tp_interval, (ivector{1, 2, 4, 5}));
  EXPECT_EQ(model.Record(0).scan.tp_distance, (dvector{0, 0, 0, 0}));
  for (std::size_t k = 0; k < 4; ++k) {
    const int m = model.Record(0).scan.tp_interval[k];
    dvector y, x;
    for (std::size_t i = 0; i < kTrait.size(); ++i) {
      if (cross.genotypes[i][m - 1] == '.') continue;
      y.push_back(kTrait[i]);
      x.push_back(Code(cross.genotypes[i][m - 1]));
    }
    EXPECT_NEAR(model.Record(0).scan.f_value[k], RegressionF(y, x), 1e-9) << m;
  }
}

// The maxima of every permutation are the largest regression F of the permuted trait over the
// test points, in walk and in marker mode, and are the same bits on one thread and on four.
TEST_F(SnpScanTest, PermutationMaximaAreTheLargestFOfEachPermutedTrait) {
  for (bool walk : {true, false}) {
    SCOPED_TRACE(walk ? "walk mode" : "marker mode");
    AnalysisSettings mode_settings;
    std::unique_ptr<data> pop =
        LoadSnpCross(walk ? WalkCross() : MarkerCross(), files, mode_settings);
    const int permutations = 25;
    std::vector<ivector> orders;
    pop->GenertPermuSeq(0, orders, permutations);
    std::vector<dvector> maxima;
    for (int threads : {1, 4}) {
      SetThreadCount(threads);
      OpenSnp model(pop.get(), mode_settings);
      model.ImportData(permutations);
      model.Scan();
      maxima.push_back(model.Record(0).scan.permu_max);
      if (threads > 1) continue;
      // Every observed F is the one without permutations.
      OpenSnp plain(pop.get(), mode_settings);
      plain.ImportData(0);
      plain.Scan();
      ASSERT_EQ(model.Record(0).scan.f_value.size(), plain.Record(0).scan.f_value.size());
      for (std::size_t k = 0; k < plain.Record(0).scan.f_value.size(); ++k) {
        EXPECT_NEAR(model.Record(0).scan.f_value[k], plain.Record(0).scan.f_value[k], 1e-9);
      }
      for (int perm = 0; perm < permutations; ++perm) {
        dvector y(kTrait.size());
        for (std::size_t i = 0; i < y.size(); ++i) y[i] = kTrait[orders[perm][i]];
        double largest = 0.0;
        for (std::size_t k = 0; k < model.Record(0).scan.f_value.size(); ++k) {
          const int m = model.Record(0).scan.tp_interval[k];
          const double pos = model.Record(0).scan.tp_distance[k];
          dvector x;
          for (const std::string& g : kGenotypes) {
            const double length = pop->IntvlDst(pop->MkChr(m), pop->MkIndexChr(m) + 1);
            x.push_back(pos == 0.0 ? Code(g[m - 1])
                                   : DhCoefficient(Code(g[m - 1]), Code(g[m]), pos, length));
          }
          largest = std::max(largest, RegressionF(y, x));
        }
        EXPECT_NEAR(model.Record(0).scan.permu_max[perm], largest, 1e-9) << perm;
      }
    }
    EXPECT_EQ(maxima[0], maxima[1]);
  }
}

// Critical F of the permutation rule: the mean of the sorted maxima k - 1 and k, k = floor(0.95
// B); a count that does not resolve the level is refused instead of reading past the maxima.
TEST_F(SnpScanTest, CriticalFFromPermutationsAndItsRefusal) {
  std::unique_ptr<data> pop = LoadSnpCross(WalkCross(), files, settings);
  OpenSnp model(pop.get(), settings);
  model.ImportData(40);
  model.Scan();
  model.CalcuCriticalF();
  dvector sorted = model.Record(0).scan.permu_max;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(model.Record(0).scan.crit_f, (sorted[37] + sorted[38]) / 2.0);

  // One permutation (k = 0) and a level of 0 (k = B) read outside the sorted maxima.
  for (const auto& [permutations, level] : {std::pair{1, 0.05}, std::pair{40, 0.0}}) {
    AnalysisSettings level_settings = settings;
    level_settings.sl_putative = level;
    OpenSnp few(pop.get(), level_settings);
    few.ImportData(permutations);
    few.Scan();
    try {
      few.CalcuCriticalF();
      ADD_FAILURE() << permutations << " permutations were accepted";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find("mk_slct::CalcuCriticalF"), std::string::npos)
          << error.what();
    }
  }
}

// A peak at the first test point of a chromosome is not hidden by higher points of the previous
// chromosome; equal neighbours are both peaks; a point below 1 is no peak.
TEST_F(SnpScanTest, PeaksStopAtChromosomeEnds) {
  std::unique_ptr<data> pop = LoadSnpCross(WalkCross(), files, settings);
  OpenSnp model(pop.get(), settings);
  model.ImportData(0);
  model.Scan();
  model.Plant(0).scan.f_value = {1.0, 2.0, 9.0, 9.0, 3.0, 5.0, 4.0, 0.5, 0.2, 0.1};
  model.Plant(0).scan.crit_f = 2.5;
  model.SearchPeak(&QtlLoci::qtl, true);
  const std::vector<Locus>& qtl = model.Record(0).loci.qtl;
  ASSERT_EQ(qtl.size(), 3u);
  EXPECT_EQ((ivector{qtl[0].point, qtl[1].point, qtl[2].point}), (ivector{2, 3, 5}));
  EXPECT_EQ(mk_slct::LocusIntervals(qtl), (ivector{1, 2, 4}));
  EXPECT_EQ(mk_slct::LocusPositions(qtl), (dvector{2, 0, 0}));
  model.SearchPeak(&QtlLoci::all_peak, false);
  const std::vector<Locus>& peaks = model.Record(0).loci.all_peak;
  ASSERT_EQ(peaks.size(), 3u);
  EXPECT_EQ((ivector{peaks[0].point, peaks[1].point, peaks[2].point}), (ivector{2, 3, 5}));
}

TEST_F(SnpScanTest, WalkGridHasNoPointAtTheRightMarker) {
  struct Case {
    double length;
    double speed;
    dvector points;
  };
  const Case cases[] = {
      {2.5, 1.0, {0, 1, 2}},
      {2.0, 1.0, {0, 1}},
      {1.0, 0.1, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}},
      {0.7, 0.1, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6}},
      {0.0, 1.0, {}},
  };
  for (const Case& c : cases) {
    dvector points;
    mk_slct::WalkPositions(c.length, c.speed, points);
    ASSERT_EQ(points.size(), c.points.size()) << c.length << " / " << c.speed;
    for (std::size_t k = 0; k < points.size(); ++k) EXPECT_NEAR(points[k], c.points[k], 1e-12);
  }
}

TEST_F(SnpScanTest, RunningTwiceGivesTheSameIntervalsAndProfile) {
  std::unique_ptr<data> pop = LoadSnpCross(WalkCross(), files, settings);
  settings.gibbs_size = 200;
  OpenSnp model(pop.get(), settings);
  testing::internal::CaptureStdout();
  model.Run(0);
  const ivector intervals = model._intervals;
  const dvector f = model.Record(0).scan.f_value;
  model.Run(0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(model._intervals, intervals);
  EXPECT_EQ(model.Record(0).scan.f_value, f);
}

// A walk speed of 0 or below would never leave an interval: the run refuses it before it starts.
TEST_F(SnpScanTest, WalkSpeedOfZeroOrBelowIsRefusedBeforeTheRun) {
  std::unique_ptr<data> pop = LoadSnpCross(WalkCross(), files, settings);
  for (double speed : {0.0, -1.0}) {
    AnalysisSettings bad = settings;
    bad.walk_speed = speed;
    OpenSnp model(pop.get(), bad);
    try {
      model.Run(0);
      ADD_FAILURE() << speed;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()).rfind("The walk speed must be at least", 0), 0u)
          << error.what();
    }
    EXPECT_EQ(model.RecordCount(), 0);
  }
}

TEST_F(SnpScanTest, DelElementsAndDelPermuObs) {
  dvector out;
  mk_slct::DelElements(dvector{1, 2, 3, 4, 5}, ivector{0, 3}, out);
  EXPECT_EQ(out, (dvector{2, 3, 5}));
  matrix m;
  mk_slct::DelElements(matrix{{1, 2, 3}, {4, 5, 6}}, ivector{1}, m);
  EXPECT_EQ(m, (matrix{{1, 3}, {4, 6}}));
  try {
    mk_slct::DelElements(matrix{}, ivector{1}, m);
    ADD_FAILURE();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Invalid covariate matrix! mk_slct::DelElements");
  }
  std::unique_ptr<data> pop = LoadSnpCross(WalkCross(), files, settings);
  OpenSnp model(pop.get(), settings);
  model.ImportData(0);
  std::vector<ivector> orders = {{11, 0, 10, 5, 9, 1, 2, 3, 4, 6, 7, 8}};
  model.DelPermuObs(orders, 0, 3);
  EXPECT_EQ(orders[0], (ivector{0, 5, 1, 2, 3, 4, 6, 7, 8}));
}

// In marker mode the records missing at any QTL marker of the trait leave the estimation.
TEST_F(SnpScanTest, MarkerModeListsRecordsMissingAtAnyQtlMarker) {
  SnpCross cross = MarkerCross();
  cross.genotypes[2][0] = '.';
  cross.genotypes[6][0] = '.';
  cross.genotypes[6][3] = '.';
  cross.genotypes[1][3] = '.';
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  OpenSnp model(pop.get(), settings);
  model.ImportData(0);
  model.Plant(0).loci.qtl = {Locus{0, 1, 0.0}, Locus{2, 4, 0.0}};
  model.FindMissObs();
  EXPECT_EQ(model._miss_obs[0], (ivector{1, 2, 6}));
}

}  // namespace
