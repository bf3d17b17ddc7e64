// Tests of the epistasis stage: runs of the candidate list, the grid and its "_plot_epistasis"
// block, peaks, merging of loci with main-effect QTL and with each other (the pair lists stay
// parallel), and the partial scan of a simulated cross with an epistatic pair, the same on one
// and on several threads.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../mcim/scan_fixture.h"
#include "epistasis/mcim_i.h"
#include "numerics/parallel.h"
#include "settings/analysis_settings.h"

namespace {

using scan_test::FakeCross;
using scan_test::ListingSelector;

// A selector that hands the stage fixed candidate pairs and no pair cofactors.
class PairListingSelector : public ListingSelector {
 public:
  PairListingSelector(FakeCross* pop, ivector first, ivector second)
      : ListingSelector(pop), pop_(pop), first_(std::move(first)), second_(std::move(second)) {}
  void GetCandidatePairs(std::vector<std::vector<ivector>>& out) const override {
    out.assign(pop_->TraitNum(), std::vector<ivector>{first_, second_});
  }

 private:
  FakeCross* pop_;
  ivector first_, second_;
};

class OpenEpi : public MCIM_I {
 public:
  // The complete object builds the shared root itself.
  OpenEpi(data* pop, std::unique_ptr<intv_slct> slct,
          const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, std::move(slct), settings) {}
  using MCIM::_records;
  using MCIM::_settings;
  using MCIM::_trait_num;
  using MCIM::EpiPairs;
  using MCIM::SetQtlLoci;

  // Sizes the stage's lists for n traits with no QTL.
  void SetTraits(int n) {
    _trait_num = n;
    _records.resize(n);
    for (TraitRecord& record : _records) {
      record.pair_scan.cand_pairs = std::vector<ivector>(2);
      record.pair_scan.epi_f_value = {};
      record.pair_scan.epi_tp_interval = std::vector<ivector>(2);
      record.pair_scan.epi_tp_distance = std::vector<dvector>(2);
      record.pair_scan.epi_crit_f = 0.0;
      record.pair_scan.epi_df1 = 1.0;
      record.pair_scan.epi_df2 = 100.0;
    }
    for (int t = 0; t < n; ++t) SetQtlLoci(t, {});
    for (TraitRecord& record : _records) record.loci.qtl_coeff = {};
  }
  // Adds a pair (interval, position, range) x 2 to trait 0 with a one-column block tagged k.
  void AddPair(int ii, double pi, double li, double hi, int ij, double pj, double lj, double hj) {
    if (_records.empty()) _records.resize(1);
    std::vector<LocusPair> pairs = EpiPairs(0);
    pairs.push_back({Locus{.interval = ii, .position = pi, .range = {li, hi}},
                     Locus{.interval = ij, .position = pj, .range = {lj, hj}}});
    SetEpiPairs(0, pairs);
    _records[0].pairs.epi_coeff.push_back(
        matrix{dvector{static_cast<double>(_records[0].pairs.epi_coeff.size())}});
  }
};

class EpistasisStage : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
};

TEST_F(EpistasisStage, CandidateListSplitsIntoRunsOfClimbingFirstIntervals) {
  FakeCross pop({{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130}});
  OpenEpi model(&pop, std::make_unique<ListingSelector>(&pop));
  model.SetTraits(1);
  model._records[0].pair_scan.cand_pairs = {{3, 3, 4, 8, 9, 12}, {11, 10, 11, 12, 12, 13}};
  struct Run {
    ivector first, second;
    int cursor;
  } runs[] = {{{3, 4}, {10, 11}, 3}, {{8, 9}, {12}, 5}, {{12}, {13}, 6}};
  int cursor = 0;
  ivector first, second;
  for (const Run& run : runs) {
    model.NextIntervalRun(0, cursor, first, second);
    EXPECT_EQ(first, run.first);
    EXPECT_EQ(second, run.second);
    EXPECT_EQ(cursor, run.cursor);
  }
}

// Interval 3 (2.5 cM) against interval 8 (1.5 cM) at walk speed 1 cM.
TEST_F(EpistasisStage, PlotBlockOfAThreeByTwoGrid) {
  FakeCross pop({{0, 1, 2, 4.5, 6}, {0, 2, 4, 5.5, 7}});
  OpenEpi model(&pop, std::make_unique<ListingSelector>(&pop));
  model.SetTraits(1);
  model._records[0].pair_scan.cand_pairs = {{3}, {8}};
  model.InitEpiGrid(0);
  model._records[0].pair_scan.epi_f_value = {{4.21, 6.70}, {9.88, 13.05}, {7.46, 8.12}};
  model._records[0].pair_scan.epi_crit_f = 11.52;
  std::ostringstream os;
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.precision(2);
  model.OutputPlotEpistasis(0, os);
  EXPECT_EQ(os.str(),
            "_plot_epistasis\n"
            "_critical_value 11.52\n"
            "_interval_x 8 8 ;\n"
            "_interval_y 3 3 3 ;\n"
            "_distance_x 0.00 1.00 ;\n"
            "_distance_y 0.00 1.00 2.00 ;\n"
            "4.21 6.70 ;\n"
            "9.88 13.05 ;\n"
            "7.46 8.12 ;\n"
            "\n");
  // A trait without candidate pairs has no block.
  model.SetTraits(1);
  std::ostringstream none;
  model.OutputPlotEpistasis(0, none);
  EXPECT_EQ(none.str(), "");
}

TEST_F(EpistasisStage, PeaksAllowPlateausAndStopAtSegmentEnds) {
  // Rows: intervals 1 and 3 of one chromosome (2 points each, two segments); columns:
  // interval 7 (2 points).
  FakeCross pop({{0, 2, 4, 6}, {0, 2, 4, 6}});
  OpenEpi model(&pop, std::make_unique<ListingSelector>(&pop));
  model._settings.walk_speed = 1.0;
  model.SetTraits(1);
  model._records[0].pair_scan.cand_pairs = {{1, 3}, {6, 6}};
  model.InitEpiGrid(0);
  ASSERT_EQ(model.Record(0).pair_scan.epi_tp_interval[0], (ivector{1, 1, 3, 3}));
  model._records[0].pair_scan.epi_f_value = {{5.0, 2.0}, {5.0, 1.0}, {9.0, 3.0}, {0.5, 0.2}};
  model._records[0].pair_scan.epi_crit_f = 4.0;
  std::vector<std::vector<LocusPair>> peaks;
  model.SearchEpiPeak(peaks, true);
  // Both cells of the plateau of the first segment are peaks; 9.0 beyond the segment end
  // does not suppress them.
  const int rows[] = {0, 1, 2};
  const int row_intervals[] = {1, 1, 3};
  const double row_positions[] = {0.0, 1.0, 0.0};
  ASSERT_EQ(peaks[0].size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(peaks[0][k][0].point, rows[k]);
    EXPECT_EQ(peaks[0][k][1].point, 0);
    EXPECT_EQ(peaks[0][k][0].interval, row_intervals[k]);
    EXPECT_EQ(peaks[0][k][1].interval, 6);
    EXPECT_EQ(peaks[0][k][0].position, row_positions[k]);
  }
  // Without the critical value a lone cell below 1.0 with larger neighbours is no peak.
  model.SearchEpiPeak(peaks, false);
  ASSERT_EQ(peaks[0].size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(peaks[0][k][0].point, rows[k]);
}

TEST_F(EpistasisStage, MergeWithQtlTakesTheFirstQtlInsideTheLocusRange) {
  // Chromosome 1: markers 1-5 at 0..40; chromosome 2: markers 6-10 at 0..40.
  FakeCross pop({{0, 10, 20, 30, 40}, {0, 10, 20, 30, 40}});
  OpenEpi model(&pop, std::make_unique<ListingSelector>(&pop));
  model.SetTraits(1);
  // At 15 cM of chromosome 2, at 14 and at 21 cM of chromosome 1.
  model.SetQtlLoci(0, {{.interval = 7, .position = 5.0, .range = {12.0, 18.0}},
                       {.interval = 2, .position = 4.0, .range = {10.0, 30.0}},
                       {.interval = 3, .position = 1.0, .range = {18.0, 22.0}}});
  struct Case {
    int interval;
    double low, high;
    bool merged;
    int to_interval;
    double to_position;
  } cases[] = {
      // Both QTL of chromosome 1 inside the range: the first of the list wins.
      {2, 10.0, 25.0, true, 2, 4.0},
      // The range overlaps that of QTL 2 (10-30) but holds only QTL 3's position.
      {3, 19.0, 23.0, true, 3, 1.0},
      // A QTL at an end of the range is inside.
      {1, 5.0, 14.0, true, 2, 4.0},
      // Ranges that overlap, with neither QTL position inside: the locus stays.
      {1, 5.0, 13.0, false, 1, 0.0},
      // The same numbers on the other chromosome: QTL 1 (at 15) only.
      {6, 0.0, 11.0, false, 6, 0.0},
      {8, 14.0, 25.0, true, 7, 5.0},
      {8, 16.0, 25.0, false, 8, 0.0},
  };
  for (const Case& c : cases) {
    Locus locus{.interval = c.interval, .position = 0.0, .range = {c.low, c.high}};
    EXPECT_EQ(model.MergeWithQtl(0, locus), c.merged) << c.interval << " " << c.low;
    EXPECT_EQ(locus.interval, c.to_interval) << c.low;
    EXPECT_DOUBLE_EQ(locus.position, c.to_position) << c.low;
  }
}

// Pairs whose loci merge into the same QTL become duplicates, in the same or crossed order;
// the later one stays, and every pair list and the blocks stay parallel.
TEST_F(EpistasisStage, MergingDropsEarlierDuplicatesAndKeepsTheListsParallel) {
  FakeCross pop({{0, 10, 20, 30, 40}, {0, 10, 20, 30, 40}});
  OpenEpi model(&pop, std::make_unique<ListingSelector>(&pop));
  model.SetTraits(1);
  model.SetQtlLoci(0, {{.interval = 2, .position = 4.0, .range = {11.0, 19.0}},
                       {.interval = 7, .position = 5.0, .range = {12.0, 18.0}}});
  model.AddPair(2, 6.0, 13.0, 17.0, 7, 4.0, 13.0, 16.0);  // 0: becomes (2, 7)
  model.AddPair(1, 1.0, 0.0, 3.0, 9, 1.0, 30.0, 32.0);    // 1: no QTL near, kept
  model.AddPair(7, 6.0, 14.0, 18.0, 2, 2.0, 12.0, 14.0);  // 2: becomes (7, 2), crossed dup of 0
  model.AddPair(2, 5.0, 10.0, 14.0, 7, 5.0, 15.0, 20.0);  // 3: becomes (2, 7), dup of 2 crossed
  model.MergeEpiQtl();
  const std::vector<LocusPair> pairs = model.EpiPairs(0);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0][0].interval, 1);
  EXPECT_EQ(pairs[1][0].interval, 2);
  EXPECT_EQ(pairs[0][1].interval, 9);
  EXPECT_EQ(pairs[1][1].interval, 7);
  EXPECT_EQ(pairs[0][0].position, 1.0);
  EXPECT_EQ(pairs[1][0].position, 4.0);
  EXPECT_EQ(pairs[0][1].position, 1.0);
  EXPECT_EQ(pairs[1][1].position, 5.0);
  EXPECT_EQ(pairs[0][0].range[0], 0.0);
  EXPECT_EQ(pairs[1][0].range[0], 11.0);
  EXPECT_EQ(pairs[0][1].range[1], 32.0);
  EXPECT_EQ(pairs[1][1].range[1], 18.0);
  ASSERT_EQ(model.Record(0).pairs.epi_coeff.size(), 2u);
  EXPECT_EQ(model.Record(0).pairs.epi_coeff[0][0][0], 1.0);  // the blocks of pairs 1 and 3
  EXPECT_EQ(model.Record(0).pairs.epi_coeff[1][0][0], 3.0);
}

TEST_F(EpistasisStage, APairLocusTakesANarrowerPairLocusInsideItsOwnRange) {
  FakeCross pop({{0, 10, 20, 30, 40}, {0, 10, 20, 30, 40}});
  OpenEpi model(&pop, std::make_unique<ListingSelector>(&pop));
  model.SetTraits(1);
  model.AddPair(2, 5.0, 10.0, 20.0, 7, 5.0, 10.0, 20.0);
  model.AddPair(2, 3.0, 12.0, 14.0, 8, 5.0, 24.0, 26.0);  // narrower locus i at 13 cM
  model.MergeEpiQtl();
  const std::vector<LocusPair> pairs = model.EpiPairs(0);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0][0].position, 3.0);
  EXPECT_EQ(pairs[0][0].range[0], 12.0);
  EXPECT_EQ(pairs[0][0].range[1], 14.0);
  EXPECT_EQ(pairs[0][1].position, 5.0);  // locus j has nothing narrower inside its range
  EXPECT_EQ(pairs[0][1].range[1], 20.0);
}

// Both loci of a pair hold the one place they would take in their ranges, a QTL (at 15 cM) or a
// narrower locus of another pair (at 15 cM): the pair would join that locus with itself and is
// dropped with its block; the other pairs stay.
TEST_F(EpistasisStage, APairWhoseTwoLociMergeIntoOneIsDropped) {
  FakeCross pop({{0, 10, 20, 30, 40}, {0, 10, 20, 30, 40}});
  const Locus at18{.interval = 1, .position = 8.0, .range = {10.0, 20.0}};
  const Locus at22{.interval = 3, .position = 2.0, .range = {12.0, 24.0}};
  const Locus at15{.interval = 2, .position = 5.0, .range = {14.0, 16.0}};
  const Locus chr2{.interval = 8, .position = 5.0, .range = {34.0, 36.0}};
  for (const bool qtl : {true, false}) {
    SCOPED_TRACE(qtl ? "a QTL" : "a narrower pair locus");
    OpenEpi model(&pop, std::make_unique<ListingSelector>(&pop));
    model.SetTraits(1);
    if (qtl) model.SetQtlLoci(0, {at15});
    model.AddPair(at18.interval, at18.position, at18.range[0], at18.range[1], at22.interval,
                  at22.position, at22.range[0], at22.range[1]);
    model.AddPair(at15.interval, at15.position, at15.range[0], at15.range[1], chr2.interval,
                  chr2.position, chr2.range[0], chr2.range[1]);
    model.MergeEpiQtl();
    const std::vector<LocusPair> pairs = model.EpiPairs(0);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0][0], at15);
    EXPECT_EQ(pairs[0][1], chr2);
    ASSERT_EQ(model.Record(0).pairs.epi_coeff.size(), 1u);
    EXPECT_EQ(model.Record(0).pairs.epi_coeff[0][0][0], 1.0);  // the block of the second pair
  }
}

// Pairs with loci at 43, 61 and 62 cM of one chromosome, support ranges 35-55, 53-68 and
// 58-64: the 43 cM locus stays at its own peak, though its range overlaps both narrower ones
// (it used to take the place of the narrowest, 19 cM away); the 61 cM locus takes the 62 cM
// one, which lies inside its range.
TEST_F(EpistasisStage, PairLociMergeOnlyWithLociInsideTheirOwnRange) {
  // Chromosome 1: markers 1-11 every 10 cM; chromosome 2: markers 12-22.
  dvector chr;
  for (int k = 0; k <= 10; ++k) chr.push_back(10.0 * k);
  FakeCross pop({chr, chr});
  OpenEpi model(&pop, std::make_unique<ListingSelector>(&pop));
  model.SetTraits(1);
  model.SetQtlLoci(0, {{.interval = 13, .position = 8.0, .range = {10.0, 30.0}}});  // chr 2, 18
  model.AddPair(5, 3.0, 35.0, 55.0, 17, 7.0, 49.0, 66.0);  // 43 cM x chr 2 at 57 cM
  model.AddPair(7, 1.0, 53.0, 68.0, 19, 8.0, 78.0, 96.0);  // 61 cM x chr 2 at 78 cM
  // 62 cM x chr 2 at 16 cM, whose range (12-27) holds the QTL.
  model.AddPair(7, 2.0, 58.0, 64.0, 13, 6.0, 12.0, 27.0);
  model.MergeEpiQtl();
  const std::vector<LocusPair> pairs = model.EpiPairs(0);
  ASSERT_EQ(pairs.size(), 3u);
  const Locus at43{.interval = 5, .position = 3.0, .range = {35.0, 55.0}};
  const Locus at57{.interval = 17, .position = 7.0, .range = {49.0, 66.0}};
  const Locus at62{.interval = 7, .position = 2.0, .range = {58.0, 64.0}};
  const Locus at78{.interval = 19, .position = 8.0, .range = {78.0, 96.0}};
  const Locus qtl{.interval = 13, .position = 8.0, .range = {10.0, 30.0}};
  EXPECT_EQ(pairs[0][0], at43);
  EXPECT_EQ(pairs[0][1], at57);
  EXPECT_EQ(pairs[1][0], at62);
  EXPECT_EQ(pairs[1][1], at78);
  EXPECT_EQ(pairs[2][0], at62);
  EXPECT_EQ(pairs[2][1], qtl);
}

// A cross of three chromosomes whose trait carries an additive-by-additive pair between
// marker 3 (chromosome 1) and marker 14 (chromosome 2) and no main effect.
std::unique_ptr<FakeCross> EpistaticCross() {
  dvector chr;
  for (int k = 0; k <= 6; ++k) chr.push_back(5.0 * k);
  auto pop = std::make_unique<FakeCross>(std::vector<dvector>{chr, chr, chr});
  pop->Simulate(150, {});
  dvector y(150);
  std::mt19937 gen(7u);
  std::normal_distribution<double> noise(0.0, 1.0);
  for (int i = 0; i < 150; ++i) {
    y[i] = 10.0 + 1.0 * pop->MarkerCodes(3)[i] * pop->MarkerCodes(11)[i] + noise(gen);
  }
  pop->SetTraits({y});
  return pop;
}

struct ScanResult {
  std::vector<dvector> grid;
  dvector p, permu_max;
  double df1 = 0.0, df2 = 0.0;
  std::vector<LocusPair> peaks;
};

ScanResult ScanEpistaticCross(int threads, int permutations) {
  SetThreadCount(threads);
  std::unique_ptr<FakeCross> pop = EpistaticCross();
  // Candidates: intervals 1-4 (chromosome 1) against intervals 8-11 (chromosome 2), and one
  // separate rectangle on chromosome 3.
  ivector first, second;
  for (int a = 1; a <= 4; ++a) {
    for (int b = 8; b <= 11; ++b) {
      first.push_back(a);
      second.push_back(b);
    }
  }
  first.push_back(9);
  second.push_back(16);
  OpenEpi model(pop.get(), std::make_unique<PairListingSelector>(pop.get(), first, second));
  model._settings.scan_2d = true;
  model.ImportData(permutations);
  model.SetTraits(1);
  model.GenomeScan2D();
  ScanResult out;
  out.grid = model.Record(0).pair_scan.epi_f_value;
  if (permutations > 0) {
    out.permu_max = model.Record(0).pair_scan.epi_permu_max;
  } else {
    out.p = model.Record(0).pair_scan.epi_p_value;
  }
  out.df1 = model.Record(0).pair_scan.epi_df1;
  out.df2 = model.Record(0).pair_scan.epi_df2;
  out.peaks = model.EpiPairs(0);
  return out;
}

TEST_F(EpistasisStage, PartialScanFindsThePlantedPairAndRepeatsOnAnyThreadCount) {
  for (int permutations : {0, 20}) {
    SCOPED_TRACE(permutations);
    const ScanResult one = ScanEpistaticCross(1, permutations);
    const ScanResult many = ScanEpistaticCross(4, permutations);
    EXPECT_EQ(one.grid, many.grid);
    EXPECT_EQ(one.p, many.p);
    EXPECT_EQ(one.permu_max, many.permu_max);
    EXPECT_EQ(one.df1, many.df1);
    EXPECT_EQ(one.peaks, many.peaks);
    // Rows of intervals 1-4 and 9 (5 points each), columns of intervals 8-11 and 16.
    ASSERT_EQ(one.grid.size(), 25u);
    ASSERT_EQ(one.grid[0].size(), 25u);
    // The planted pair: marker 3 (interval 2 at 5 cM or interval 3 at 0) with marker 11
    // (interval 10 at 5 cM or interval 11 at 0).
    ASSERT_EQ(one.peaks.size(), 1u);
    EXPECT_TRUE(one.peaks[0][0].interval == 2 || one.peaks[0][0].interval == 3);
    EXPECT_TRUE(one.peaks[0][1].interval == 10 || one.peaks[0][1].interval == 11);
    EXPECT_EQ(one.df1, 1.0);
  }
}

}  // namespace

namespace {

// Candidate pairs (1, 2) and (3, 4) form two runs of adjacent intervals, never tested: the grid
// keeps its zeros and yields no pair, with or without permutations.
TEST_F(EpistasisStage, OnlyAdjacentCandidatesGiveNoTestAndNoPair) {
  for (int permutations : {0, 20}) {
    SCOPED_TRACE(permutations);
    std::unique_ptr<FakeCross> pop = EpistaticCross();
    OpenEpi model(pop.get(),
                  std::make_unique<PairListingSelector>(pop.get(), ivector{1, 3}, ivector{2, 4}));
    model.ImportData(permutations);
    model.SetTraits(1);
    model.GenomeScan2D();
    ASSERT_EQ(model.Record(0).pair_scan.epi_f_value.size(), 10u);
    for (const dvector& row : model.Record(0).pair_scan.epi_f_value)
      EXPECT_EQ(row, dvector(10, 0.0));
    EXPECT_TRUE(model.EpiPairs(0).empty());
  }
}

}  // namespace
