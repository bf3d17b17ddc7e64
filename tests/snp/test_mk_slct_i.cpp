// Tests of the SNP pair scan and the selection of epistatic pairs: the F of every grid cell
// against the regression F of the product of the two loci's coefficients computed by hand, in
// marker mode (the cell (a, b - 1) of the a-th and b-th scan interval, records missing at either
// marker left out) and in walk mode, permutation maxima against a brute-force scan of the
// permuted traits with the same bits on one and on four threads, the stored cells of the grid,
// the peak rule and the level of detection among main-effect QTL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/critical_value.h"
#include "numerics/parallel.h"
#include "snp/mk_slct_i.h"
#include "snp_fixture.h"

namespace {

using snp_test::DhCoefficient;
using snp_test::LoadSnpCross;
using snp_test::RegressionF;
using snp_test::ScratchFiles;
using snp_test::SnpCross;

// Sixteen doubled haploids, two chromosomes of three markers each.
const std::vector<std::string> kGenotypes = {
    "AAAABB", "AABBBB", "ABBAAA", "BBBABA", "BBAABB", "AAABBB", "BAABAA", "ABBBAB",
    "BBBAAA", "AAAAAB", "BABBBA", "ABAABB", "BABABA", "AABBAA", "BBABAB", "ABABBA",
};
const dvector kTrait = {12.1, 11.4, 9.8, 8.7,  9.1, 11.9, 10.2, 9.5,
                        8.4,  12.6, 9.9, 10.8, 9.3, 11.1, 8.9,  10.4};

double Code(char genotype) { return genotype == 'A' ? 1.0 : -1.0; }

// The model with its pair stage open to the tests; the scan runs without QTL in the background.
class OpenSnpI : public mk_slct_I {
 public:
  // The record of one trait, to plant a stage's inputs.
  TraitRecord& Plant(int trait) { return _records[trait]; }
  // The most derived class builds the shared root.
  OpenSnpI(const data* pop, const AnalysisSettings& settings)
      : mk_slct(pop, settings), mk_slct_I(pop, settings) {}
  void ScanWithoutQtl(int permutations) {
    ImportData(permutations);
    ivector all;
    GetScanIntervals(all);
    for (TraitRecord& record : _records) record.loci.qtl_coeff.clear();
    _miss_obs.assign(_trait_num, ivector());
    partial_2D_scan();
  }
  using mk_slct_I::_interval_num;
  using mk_slct_I::_intervals;
  using mk_slct_I::_miss_obs;
  using mk_slct_I::_settings;
  using mk_slct_I::_trait_num;
};

class SnpPairScanTest : public ::testing::Test {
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

// The regression F of y on the product of the two markers' codes over the records that have
// both genotypes.
double MarkerPairF(const std::vector<std::string>& genotypes, const dvector& y, int marker_i,
                   int marker_j) {
  dvector kept_y, x;
  for (std::size_t rec = 0; rec < genotypes.size(); ++rec) {
    const char gi = genotypes[rec][marker_i - 1], gj = genotypes[rec][marker_j - 1];
    if (gi == '.' || gj == '.') continue;
    kept_y.push_back(y[rec]);
    x.push_back(Code(gi) * Code(gj));
  }
  return RegressionF(kept_y, x);
}

// Scan intervals 1, 2, 4, 5, each one point: the grid is 3 x 3, the pair of the a-th and b-th
// interval fills the cell (a, b - 1), the cells below it hold no test.
TEST_F(SnpPairScanTest, MarkerModeFillsCellAOfRowAndBMinusOne) {
  std::unique_ptr<data> pop = LoadSnpCross(MarkerCross(), files, settings);
  OpenSnpI model(pop.get(), settings);
  model.ScanWithoutQtl(0);
  ASSERT_FALSE(model.WalkMode());
  EXPECT_EQ(model.ScanPairCount(), 6);
  EXPECT_EQ(model.Record(0).pair_scan.epi_tp_interval[0], (ivector{1, 2, 4}));
  EXPECT_EQ(model.Record(0).pair_scan.epi_tp_interval[1], (ivector{2, 4, 5}));
  const PairGrid& grid = model.Record(0).f_grid_2d;
  ASSERT_EQ(grid.Rows(), 3);
  ASSERT_EQ(grid.Columns(), 3);
  EXPECT_EQ(grid.StoredCells(), 6u);
  for (int a = 0; a < 4; ++a) {
    for (int b = 1; b < 4; ++b) {
      if (a >= 3) continue;
      const double f = grid.At(a, b - 1);
      if (b <= a) {
        EXPECT_EQ(f, 0.0) << a << "," << b;
        continue;
      }
      const int mi = model._intervals[a], mj = model._intervals[b];
      EXPECT_NEAR(f, MarkerPairF(kGenotypes, kTrait, mi, mj), 1e-9) << a << "," << b;
    }
  }
  EXPECT_EQ(model.Record(0).pair_scan.epi_p_value.size(), 6u);
  EXPECT_EQ(model.Record(0).pair_scan.epi_df1, 1.0);
  EXPECT_EQ(model.Record(0).pair_scan.epi_df2, 14.0);
}

// A record missing at either marker of a pair leaves that pair's test, and only that one.
TEST_F(SnpPairScanTest, MarkerModeLeavesOutTheRecordsMissingAtEitherMarker) {
  SnpCross cross = MarkerCross();
  cross.genotypes[2][1] = '.';  // record 3 misses marker 2
  cross.genotypes[7][3] = '.';  // record 8 misses marker 4
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  OpenSnpI model(pop.get(), settings);
  model.ScanWithoutQtl(0);
  const PairGrid& grid = model.Record(0).f_grid_2d;
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      const int mi = model._intervals[a], mj = model._intervals[b];
      EXPECT_NEAR(grid.At(a, b - 1), MarkerPairF(cross.genotypes, kTrait, mi, mj), 1e-9)
          << mi << "," << mj;
    }
  }
  // The last pair (markers 4 and 5) misses record 8: 15 records.
  EXPECT_EQ(model.Record(0).pair_scan.epi_df2, 13.0);
}

// Walk mode: intervals of 3, 2, 2.5 and 1.5 cM have 3, 2, 3 and 2 points; every cell is the
// regression F on the product of the two putative QTL's coefficients.
TEST_F(SnpPairScanTest, WalkModeTestsEveryPairOfTestPoints) {
  std::unique_ptr<data> pop = LoadSnpCross(WalkCross(), files, settings);
  OpenSnpI model(pop.get(), settings);
  model.ScanWithoutQtl(0);
  ASSERT_TRUE(model.WalkMode());
  EXPECT_EQ(model.Record(0).pair_scan.epi_tp_interval[0], (ivector{1, 1, 1, 2, 2, 4, 4, 4}));
  EXPECT_EQ(model.Record(0).pair_scan.epi_tp_distance[0], (dvector{0, 1, 2, 0, 1, 0, 1, 2}));
  EXPECT_EQ(model.Record(0).pair_scan.epi_tp_interval[1], (ivector{2, 2, 4, 4, 4, 5, 5}));
  const double lengths[] = {3, 2, 0, 2.5, 1.5};
  const PairGrid& grid = model.Record(0).f_grid_2d;
  int tested = 0;
  for (int r = 0; r < grid.Rows(); ++r) {
    for (int c = 0; c < grid.Columns(); ++c) {
      const int mi = model.Record(0).pair_scan.epi_tp_interval[0][r],
                mj = model.Record(0).pair_scan.epi_tp_interval[1][c];
      if (mj <= mi) {
        EXPECT_EQ(grid.At(r, c), 0.0);
        continue;
      }
      ++tested;
      const double pi = model.Record(0).pair_scan.epi_tp_distance[0][r],
                   pj = model.Record(0).pair_scan.epi_tp_distance[1][c];
      dvector x;
      for (const std::string& g : kGenotypes) {
        x.push_back(DhCoefficient(Code(g[mi - 1]), Code(g[mi]), pi, lengths[mi - 1]) *
                    DhCoefficient(Code(g[mj - 1]), Code(g[mj]), pj, lengths[mj - 1]));
      }
      EXPECT_NEAR(grid.At(r, c), RegressionF(kTrait, x), 1e-9) << r << "," << c;
    }
  }
  // 3 x (2 + 3 + 2) + 2 x (3 + 2) + 3 x 2 cells.
  EXPECT_EQ(tested, 37);
  EXPECT_EQ(grid.StoredCells(), 37u);
  EXPECT_EQ(model.Record(0).pair_scan.epi_p_value.size(), 37u);
}

// With permutations every observed F is the one without, and the maximum of each permutation is
// the largest regression F of the permuted trait over the cells, the same bits on 1 and 4
// threads.
TEST_F(SnpPairScanTest, PermutationMaximaAreTheLargestPairFOfEachPermutedTrait) {
  for (bool walk : {true, false}) {
    SCOPED_TRACE(walk ? "walk mode" : "marker mode");
    AnalysisSettings mode_settings;
    std::unique_ptr<data> pop =
        LoadSnpCross(walk ? WalkCross() : MarkerCross(), files, mode_settings);
    const int permutations = 25;
    std::vector<ivector> orders;
    pop->GenertPermuSeq(0, orders, permutations);
    OpenSnpI plain(pop.get(), mode_settings);
    plain.ScanWithoutQtl(0);
    const PairGrid& expected = plain.Record(0).f_grid_2d;
    std::vector<dvector> maxima;
    std::vector<dvector> cells;
    for (int threads : {1, 4}) {
      SetThreadCount(threads);
      OpenSnpI model(pop.get(), mode_settings);
      model.ScanWithoutQtl(permutations);
      maxima.push_back(model.Record(0).pair_scan.epi_permu_max);
      const PairGrid& grid = model.Record(0).f_grid_2d;
      cells.emplace_back();
      for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Columns(); ++c) {
          cells.back().push_back(grid.At(r, c));
          EXPECT_NEAR(grid.At(r, c), expected.At(r, c), 1e-9) << r << "," << c;
        }
      }
      EXPECT_TRUE(model.Record(0).pair_scan.epi_p_value.empty());
    }
    EXPECT_EQ(maxima[0], maxima[1]);
    EXPECT_EQ(cells[0], cells[1]);
    // The brute-force maxima: the scan of every permuted trait without permutations.
    for (int perm = 0; perm < permutations; ++perm) {
      SnpCross permuted = walk ? WalkCross() : MarkerCross();
      for (std::size_t i = 0; i < kTrait.size(); ++i) permuted.trait[i] = kTrait[orders[perm][i]];
      ScratchFiles other;
      AnalysisSettings other_settings;
      std::unique_ptr<data> permuted_pop = LoadSnpCross(permuted, other, other_settings);
      OpenSnpI scan(permuted_pop.get(), other_settings);
      scan.ScanWithoutQtl(0);
      double largest = 0.0;
      const PairGrid& grid = scan.Record(0).f_grid_2d;
      for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Columns(); ++c) largest = std::max(largest, grid.At(r, c));
      }
      EXPECT_NEAR(maxima[0][perm], largest, 1e-9) << perm;
    }
  }
}

// A plateau of two equal cells gives two peaks; a cell below 1 is no peak when its rectangle
// holds another cell; a filtration window below the walk speed makes every significant cell a
// peak; the rectangle never reaches across a change of chromosome.
TEST_F(SnpPairScanTest, PeaksOfTheGrid) {
  std::unique_ptr<data> pop = LoadSnpCross(MarkerCross(), files, settings);
  struct Case {
    const char* name;
    double window;
    dvector cells;  // the six stored cells, row by row: (0,0) (0,1) (0,2) (1,1) (1,2) (2,2)
    double critical;
    std::vector<std::pair<int, int>> peaks;
  };
  const std::vector<Case> cases = {
      {"plateau", 10.0, {5, 5, 0, 2, 1, 3}, 2.0, {{0, 0}, {0, 1}, {2, 2}}},
      {"below one", 10.0, {0.5, 0.2, 0, 0.1, 0.3, 0.4}, 0.0, {}},
      {"no window", 0.5, {0.5, 0.2, 0, 0.1, 0.3, 0.4}, 0.15, {{0, 0}, {0, 1}, {1, 2}, {2, 2}}},
      // Row 2 (chromosome 2) is a segment of its own: its cell is compared with row 2 only.
      {"chromosomes", 10.0, {9, 1, 1, 1, 6, 4}, 3.0, {{0, 0}, {1, 2}, {2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisSettings case_settings = settings;
    case_settings.filtration_window = c.window;
    OpenSnpI model(pop.get(), case_settings);
    model.ScanWithoutQtl(0);
    PairGrid& grid = model.Plant(0).f_grid_2d;
    std::size_t k = 0;
    for (int r = 0; r < 3; ++r) {
      for (int col = grid.FirstColumn(r); col < 3; ++col) grid.Cell(r, col) = c.cells[k++];
    }
    model.Plant(0).pair_scan.epi_crit_f = c.critical;
    model.find_peaks_2D(&PairEffects::epi_pair, true);
    std::vector<std::pair<int, int>> found;
    for (const LocusPair& peak : model.Record(0).pairs.epi_pair) {
      found.emplace_back(peak[0].point, peak[1].point);
    }
    EXPECT_EQ(found, c.peaks);
  }
}

// The level of each of m candidates for a family-wise level of 0.05: 0.005116 for the ten pairs
// of five QTL, 0.016952 for the three of three.
TEST(SnpPairSelection, LevelOfDetectionAmongMainEffectQtl) {
  EXPECT_NEAR(CriticalValue::PerTestLevel(0.05, 10), 0.005116, 5e-7);
  EXPECT_NEAR(CriticalValue::PerTestLevel(0.05, 3), 0.016952, 5e-7);
}

}  // namespace
