// Tests of the triplet stage: runs of the candidate list, the sparse grid, plateau peaks within
// runs, merging of triplet loci and duplicate removal, detection among known loci, the critical
// value's refusal of too few permutations, and the partial 3D scan of a cross with a planted
// triplet, the same on one and on several threads, with its progress messages; the all-peaks
// text.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../mcim/scan_fixture.h"
#include "numerics/error.h"
#include "numerics/parallel.h"
#include "platform/run_status.h"
#include "settings/analysis_settings.h"
#include "triplet/mcim_t.h"

namespace {

using scan_test::FakeCross;
using scan_test::ListingSelector;

class OpenTri : public MCIM_T {
 public:
  OpenTri(data* pop, std::unique_ptr<intv_slct> slct,
          const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, std::move(slct), settings) {}
  using MCIM::_permu_num;
  using MCIM::_records;
  using MCIM::_settings;
  using MCIM::_trait_num;
  using MCIM::SetQtlLoci;
  using MCIM_T::_cand_triplets;

  // Sizes the stage's lists for n traits with no QTL and no pair.
  void SetTraits(int n) {
    _trait_num = n;
    _records.resize(n);
    _cand_triplets.assign(n, std::vector<ivector>(3));
    for (TraitRecord& record : _records) {
      record.triplets.triplets = {};
      record.pairs.epi_pair = {};
      record.pairs.epi_coeff = {};
      record.loci.qtl_coeff = {};
    }
    for (int t = 0; t < n; ++t) SetQtlLoci(t, {});
  }
};

Locus At(int interval, double position, double low, double high) {
  return Locus{.interval = interval, .position = position, .range = {low, high}};
}

class TripletStage : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
};

TEST_F(TripletStage, CandidateListSplitsIntoRunsOfClimbingFirstIntervals) {
  FakeCross pop({{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170,
                  180, 190, 200, 210}});
  OpenTri model(&pop, std::make_unique<ListingSelector>(&pop));
  model.SetTraits(1);
  model._cand_triplets[0] = {{5, 5, 6, 8}, {9, 10, 11, 12}, {14, 14, 16, 20}};
  struct Run {
    ivector first, second, third;
    int cursor;
  } runs[] = {{{5, 6}, {9, 10, 11}, {14, 16}, 3}, {{8}, {12}, {20}, 4}};
  int cursor = 0;
  ivector first, second, third;
  for (const Run& run : runs) {
    model.NextIntervalRun3D(0, cursor, first, second, third);
    EXPECT_EQ(first, run.first);
    EXPECT_EQ(second, run.second);
    EXPECT_EQ(third, run.third);
    EXPECT_EQ(cursor, run.cursor);
  }
}

TEST_F(TripletStage, GridHoldsOnlyTestedTriplesAndReadsZeroElsewhere) {
  TriGrid grid;
  // x: intervals 2 (2 points) and 3 (1 point); y: interval 7 (2 points); z: 12 (3 points).
  grid.SetAxes({ivector{2, 3}, ivector{7}, ivector{12}},
               {std::vector<dvector>{{0.0, 1.0}, {0.0}}, std::vector<dvector>{{0.0, 1.0}},
                std::vector<dvector>{{0.0, 1.0, 2.0}}});
  EXPECT_EQ(grid.CountTriples({{3, 7, 12}}), 6);
  grid.StoreTriples({{3, 7, 12}});
  ASSERT_EQ(grid.Size(0), 3);
  EXPECT_EQ(grid.FirstIndex(0, 3), 2);
  EXPECT_EQ(grid.StoredCells(), 6u);
  double value = 1.0;
  for (int y = 0; y < 2; ++y) {
    for (int z = 0; z < 3; ++z) grid.Cell(2, y, z) = value++;
  }
  // Triple (3, 7, 12): x index 2; y 0..1, z 0..2 with z inner.
  EXPECT_EQ(grid.At(2, 1, 2), 6.0);
  EXPECT_EQ(grid.At(2, 0, 1), 2.0);
  // Interval 2 was never tested with (7, 12).
  EXPECT_EQ(grid.At(0, 1, 2), 0.0);
  EXPECT_EQ(grid.At(1, 0, 0), 0.0);
}

// One chromosome of 21 markers 1 cM apart: intervals 1..20, one point each at walk speed 1.
struct PeakCase {
  std::unique_ptr<FakeCross> pop;
  std::unique_ptr<OpenTri> model;
};

// The cell of the one-point interval triple (x, y, z).
double& OnePointCell(TriGrid& grid, int x, int y, int z) {
  return grid.Cell(grid.FirstIndex(0, x), grid.FirstIndex(1, y), grid.FirstIndex(2, z));
}

PeakCase GridOfOnePointIntervals(const ivector& xs, const ivector& ys, const ivector& zs) {
  dvector chr;
  for (int k = 0; k <= 20; ++k) chr.push_back(k);
  PeakCase c;
  c.pop = std::make_unique<FakeCross>(std::vector<dvector>{chr});
  c.model = std::make_unique<OpenTri>(c.pop.get(), std::make_unique<ListingSelector>(c.pop.get()));
  c.model->SetTraits(1);
  std::vector<ivector>& cand = c.model->_cand_triplets[0];
  std::vector<TriGrid::Triple> tested;
  for (int x : xs) {
    for (int y : ys) {
      for (int z : zs) {
        cand[0].push_back(x);
        cand[1].push_back(y);
        cand[2].push_back(z);
        tested.push_back({x, y, z});
      }
    }
  }
  c.model->InitTriGrid(0);
  c.model->_records[0].tri_scan.tri_grid.StoreTriples(tested);
  c.model->_records[0].tri_scan.tri_df1 = 1.0;
  c.model->_records[0].tri_scan.tri_df2 = 100.0;
  return c;
}

TEST_F(TripletStage, PlateauPeaksStayWithinTheirRun) {
  // x: intervals 1, 2 (one run) and 5 (another run); y: 10; z: 15.
  PeakCase c = GridOfOnePointIntervals({1, 2, 5}, {10}, {15});
  TriGrid& grid = c.model->_records[0].tri_scan.tri_grid;
  OnePointCell(grid, 1, 10, 15) = 6.0;
  OnePointCell(grid, 2, 10, 15) = 6.0;  // a plateau: both points are peaks
  OnePointCell(grid, 5, 10, 15) = 9.0;  // beyond the run end: no effect on the plateau
  std::vector<std::vector<LocusTriplet>> peaks;
  c.model->SearchTriPeak(peaks, false);
  ASSERT_EQ(peaks[0].size(), 3u);
  EXPECT_EQ(peaks[0][0][0].interval, 1);
  EXPECT_EQ(peaks[0][1][0].interval, 2);
  EXPECT_EQ(peaks[0][2][0].interval, 5);
  EXPECT_EQ(peaks[0][0][1].interval, 10);
  EXPECT_EQ(peaks[0][0][2].interval, 15);
  // A point below 1 is never a peak, even without the critical test.
  OnePointCell(grid, 5, 10, 15) = 0.5;
  c.model->SearchTriPeak(peaks, false);
  EXPECT_EQ(peaks[0].size(), 2u);
}

TEST_F(TripletStage, APeakAtTheStartOfItsRunHasItsOwnLeftEnd) {
  PeakCase c = GridOfOnePointIntervals({1, 2, 3}, {10}, {15});
  TriGrid& grid = c.model->_records[0].tri_scan.tri_grid;
  OnePointCell(grid, 1, 10, 15) = 40.0;
  OnePointCell(grid, 2, 10, 15) = 35.0;  // P within 10 x that of the peak: the range goes on
  OnePointCell(grid, 3, 10, 15) = 2.0;   // far above: the range stops here
  std::vector<std::vector<LocusTriplet>> peaks;
  c.model->SearchTriPeak(peaks, false);
  c.model->_records[0].triplets.triplets = peaks[0];
  ASSERT_EQ(c.model->Record(0).triplets.triplets.size(), 1u);
  c.model->CalcuTriRange();
  const LocusTriplet& t = c.model->Record(0).triplets.triplets[0];
  EXPECT_EQ(t[0].range[0], 0.0);  // interval 1 starts at 0 cM
  EXPECT_EQ(t[0].range[1], 2.0);  // stopped at interval 3's point
  EXPECT_EQ(t[1].range[0], 9.0);
  EXPECT_EQ(t[1].range[1], 9.0);
}

// Left-aligned cell of the given width.
std::string Cell(const std::string& text, std::size_t width) {
  std::string cell = text;
  if (cell.size() < width) cell.resize(width, ' ');
  return cell;
}

TEST_F(TripletStage, AllPeaksTextListsEveryPeakWithItsF) {
  // x: intervals 1, 2 (one run) and 5; y: 10; z: 15. Marker names of at most 3 characters give
  // the narrowest interval column, 12.
  PeakCase c = GridOfOnePointIntervals({1, 2, 5}, {10}, {15});
  TriGrid& grid = c.model->_records[0].tri_scan.tri_grid;
  OnePointCell(grid, 1, 10, 15) = 6.0;
  OnePointCell(grid, 2, 10, 15) = 6.0;
  OnePointCell(grid, 5, 10, 15) = 12.345;
  c.model->_records[0].tri_scan.tri_crit_f = 3.456;
  std::vector<std::vector<LocusTriplet>> all;
  c.model->SearchTriPeak(all, false);
  c.model->_records[0].tri_scan.all_triplets = all[0];
  c.model->OutputAllPeaks3D(4);
  std::string header;
  for (const char* l : {"i", "j", "k"}) {
    header += Cell(std::string("QTL_") + l, 10) + Cell(std::string("interval_") + l, 12) +
              Cell(std::string("position_") + l, 12);
  }
  // Interval n spans markers Mn and Mn+1, its left marker at n - 1 cM.
  auto row = [](const std::string& x, const std::string& x_pos, const std::string& f) {
    return Cell(x, 10) + Cell("M" + x + "-M" + std::to_string(std::stoi(x) + 1), 12) +
           Cell(x_pos, 12) + Cell("10", 10) + Cell("M10-M11", 12) + Cell("9.0", 12) +
           Cell("15", 10) + Cell("M15-M16", 12) + Cell("14.0", 12) + Cell(f, 10) + "\n";
  };
  const std::string expected = "_all_peaks_3D\n_critical_value 3.46\n" + header + "\n" +
                               row("1", "0.0", "6.00") + row("2", "1.0", "6.00") +
                               row("5", "4.0", "12.35") + "\n";
  EXPECT_EQ(c.model->Record(0).texts.all_peaks_text_3d, expected);

  // No point at or above 1: no row and an empty text.
  for (int x : {1, 2, 5}) OnePointCell(grid, x, 10, 15) = 0.5;
  c.model->SearchTriPeak(all, false);
  c.model->_records[0].tri_scan.all_triplets = all[0];
  c.model->OutputAllPeaks3D(4);
  EXPECT_EQ(c.model->Record(0).texts.all_peaks_text_3d, "");
}

TEST_F(TripletStage, MergingPrefersQtlThenNarrowerPairLociInsideTheRangeAndKeepsThreeLoci) {
  // Chromosome 1: markers 1-5 at 0..40; chromosome 2: markers 6-10; chromosome 3: 11-15.
  FakeCross pop({{0, 10, 20, 30, 40}, {0, 10, 20, 30, 40}, {0, 10, 20, 30, 40}});
  OpenTri model(&pop, std::make_unique<ListingSelector>(&pop));
  model.SetTraits(1);
  model.SetQtlLoci(0, {At(2, 4.0, 10.0, 30.0), At(3, 1.0, 18.0, 22.0)});
  // QTL at 14 and 21 cM of chromosome 1. A pair locus on chromosome 2 (at 15 cM) narrower than
  // the triplet locus there, one on chromosome 3 wider, and one on chromosome 3 at 31 cM whose
  // narrower range overlaps that of a triplet locus that does not hold its position.
  model._records[0].pairs.epi_pair = {{At(7, 5.0, 13.0, 17.0), At(12, 2.0, 0.0, 40.0)},
                                      {At(14, 1.0, 27.0, 32.0), At(9, 0.0, 30.0, 31.0)}};
  model._records[0].triplets.triplets = {
      // Locus 1 holds both QTL (the first wins); locus 2 takes the narrower pair locus;
      // locus 3 holds no narrower locus (the pair locus at 31 cM and the locus 3 of the next
      // triplet, at 29 cM, lie outside its range) and keeps its place.
      {At(3, 2.0, 12.0, 22.0), At(7, 3.0, 10.0, 20.0), At(13, 1.0, 22.0, 28.0)},
      // Both loci 1 and 2 would become QTL 1: locus 2 keeps its own place.
      {At(1, 9.0, 8.0, 15.0), At(3, 5.0, 13.0, 26.0), At(13, 9.0, 28.5, 29.5)},
  };
  model.MergeTriQtl();
  ASSERT_EQ(model.Record(0).triplets.triplets.size(), 2u);
  const LocusTriplet& first = model.Record(0).triplets.triplets[0];
  EXPECT_EQ(first[0], At(2, 4.0, 10.0, 30.0));
  EXPECT_EQ(first[1], At(7, 5.0, 13.0, 17.0));
  EXPECT_EQ(first[2], At(13, 1.0, 22.0, 28.0));
  const LocusTriplet& second = model.Record(0).triplets.triplets[1];
  EXPECT_EQ(second[0], At(2, 4.0, 10.0, 30.0));
  EXPECT_EQ(second[1], At(3, 5.0, 13.0, 26.0));
}

TEST_F(TripletStage, DuplicateTripletsKeepTheLastRow) {
  FakeCross pop({{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160}});
  OpenTri model(&pop, std::make_unique<ListingSelector>(&pop));
  model.SetTraits(1);
  model._records[0].triplets.triplets = {
      {At(4, 1.0, 30.0, 31.0), At(9, 0.0, 80.0, 81.0), At(15, 0.0, 140.0, 141.0)},
      {At(2, 0.0, 10.0, 11.0), At(6, 0.0, 50.0, 51.0), At(12, 0.0, 110.0, 111.0)},
      {At(15, 2.0, 140.0, 142.0), At(4, 2.0, 30.0, 32.0), At(9, 2.0, 80.0, 82.0)},
  };
  model.MergeTriQtl();
  ASSERT_EQ(model.Record(0).triplets.triplets.size(), 2u);
  EXPECT_EQ(model.Record(0).triplets.triplets[0][0].interval, 2);
  EXPECT_EQ(model.Record(0).triplets.triplets[1][0].interval, 15);
}

TEST_F(TripletStage, CriticalValueRefusesTooFewPermutations) {
  PeakCase c = GridOfOnePointIntervals({1}, {10}, {15});
  c.model->_permu_num = 1;
  c.model->_records[0].tri_scan.tri_permu_max = {3.0};
  EXPECT_THROW(c.model->CalcuTriCriticalF(), Error);
}

// A cross of three chromosomes (markers 5 cM apart) whose trait carries an
// additive-by-additive-by-additive effect of markers 3, 10 and 17 and no other effect.
std::unique_ptr<FakeCross> TripletCross() {
  dvector chr;
  for (int k = 0; k <= 6; ++k) chr.push_back(5.0 * k);
  auto pop = std::make_unique<FakeCross>(std::vector<dvector>{chr, chr, chr});
  pop->Simulate(200, {});
  dvector y(200);
  std::mt19937 gen(11u);
  std::normal_distribution<double> noise(0.0, 1.0);
  for (int i = 0; i < 200; ++i) {
    y[i] = 10.0 +
           1.0 * pop->MarkerCodes(3)[i] * pop->MarkerCodes(10)[i] * pop->MarkerCodes(17)[i] +
           noise(gen);
  }
  pop->SetTraits({y});
  return pop;
}

struct ScanResult {
  dvector grid;
  dvector p, permu_max;
  double df1 = 0.0, df2 = 0.0;
  std::vector<LocusTriplet> triplets;
  std::vector<std::pair<int, long long>> messages;
  std::vector<std::string> texts;
};

ScanResult ScanTripletCross(int threads, int permutations) {
  SetThreadCount(threads);
  ScanResult out;
  ScopedRunStatusReceiver receiver([&out](int code, long long value) {
    out.messages.emplace_back(code, value);
    if (code == RUNSTATUS_TEXT) out.texts.push_back(RunStatusText());
  });
  std::unique_ptr<FakeCross> pop = TripletCross();
  OpenTri model(pop.get(), std::make_unique<ListingSelector>(pop.get()));
  model.ImportData(permutations);
  model.SetTraits(1);
  // Candidates: intervals 2-3 (chromosome 1) x 9-10 (chromosome 2) x 16-17 (chromosome 3).
  for (int x : {2, 3}) {
    for (int y : {9, 10}) {
      for (int z : {16, 17}) {
        model._cand_triplets[0][0].push_back(x);
        model._cand_triplets[0][1].push_back(y);
        model._cand_triplets[0][2].push_back(z);
      }
    }
  }
  model.PartialScan3D();
  model.CalcuTriCriticalF();
  std::vector<std::vector<LocusTriplet>> peaks;
  model.SearchTriPeak(peaks, true);
  model._records[0].triplets.triplets = peaks[0];
  model.CalcuTriRange();
  const TriGrid& grid = model.Record(0).tri_scan.tri_grid;
  for (int x = 0; x < grid.Size(0); ++x) {
    for (int y = 0; y < grid.Size(1); ++y) {
      for (int z = 0; z < grid.Size(2); ++z) out.grid.push_back(grid.At(x, y, z));
    }
  }
  if (permutations > 0) {
    out.permu_max = model.Record(0).tri_scan.tri_permu_max;
  } else {
    out.p = model.Record(0).tri_scan.tri_p_value;
  }
  out.df1 = model.Record(0).tri_scan.tri_df1;
  out.df2 = model.Record(0).tri_scan.tri_df2;
  out.triplets = model.Record(0).triplets.triplets;
  return out;
}

TEST_F(TripletStage, PartialScanFindsThePlantedTripletAndRepeatsOnAnyThreadCount) {
  for (int permutations : {0, 20}) {
    SCOPED_TRACE(permutations);
    const ScanResult one = ScanTripletCross(1, permutations);
    const ScanResult many = ScanTripletCross(4, permutations);
    EXPECT_EQ(one.grid, many.grid);
    EXPECT_EQ(one.p, many.p);
    EXPECT_EQ(one.permu_max, many.permu_max);
    EXPECT_EQ(one.df1, many.df1);
    EXPECT_EQ(one.triplets, many.triplets);
    // One run of first intervals 2 and 3: all 8 triples qualify; the position climbs from one
    // thread, 1 to 8, on any thread count.
    EXPECT_EQ(one.messages, many.messages);
    EXPECT_EQ(one.texts,
              std::vector<std::string>{"Partial 3D genome scan for triplet interaction"});
    ASSERT_EQ(one.messages.size(), 10u);
    EXPECT_EQ(one.messages[0].first, static_cast<int>(RUNSTATUS_TEXT));
    EXPECT_EQ(one.messages[1], std::make_pair(static_cast<int>(RUNSTATUS_RANGE), 8LL));
    for (long long k = 1; k <= 8; ++k) {
      EXPECT_EQ(one.messages[k + 1], std::make_pair(static_cast<int>(RUNSTATUS_POSITION), k));
    }
    // 10 points per axis, every triple tested: 1000 grid points.
    ASSERT_EQ(one.grid.size(), 1000u);
    if (permutations == 0) {
      EXPECT_EQ(one.p.size(), 1000u);
    }
    EXPECT_EQ(one.df1, 1.0);
    // The planted triplet at markers 3, 10 and 17, 10 cM along each chromosome (the left
    // markers of intervals 3, 10 and 17), within one test point. The permutation test measures
    // each grid point against the residuals of the background alone, so its peak may lie one
    // point away from that of the plain test.
    ASSERT_EQ(one.triplets.size(), 1u);
    const int planted[3] = {3, 10, 17};
    for (int l = 0; l < 3; ++l) {
      const Locus& locus = one.triplets[0][l];
      const double along = 5.0 * ((locus.interval - 1) % 7) + locus.position;
      EXPECT_NEAR(along, 10.0, 1.0) << l;
      EXPECT_TRUE(locus.interval == planted[l] || locus.interval == planted[l] - 1) << l;
      if (permutations == 0) {
        EXPECT_EQ(locus.interval, planted[l]);
        EXPECT_EQ(locus.position, 0.0);
      }
    }
  }
}

}  // namespace
