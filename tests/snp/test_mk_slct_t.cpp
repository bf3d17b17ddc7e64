// Tests of the SNP triple scan and the selection of interacting triplets: the F of every grid
// cell against the regression F of the product of the three loci's coefficients computed by
// hand, in marker mode (the cell (a, b - 1, c - 2) of the a-th, b-th and c-th scan interval) and
// in walk mode, permutation maxima against a brute-force scan of the permuted traits with the
// same bits on one and on four threads, the stored cells of the grid and their 64-bit count,
// the refusal of a scan beyond the bound, the peak rule, the detection among the model's loci,
// the triplet tables and the classes of the SNP factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "factory/snp_factory.h"
#include "numerics/error.h"
#include "numerics/parallel.h"
#include "snp/mk_slct_d.h"
#include "snp/mk_slct_d_ge.h"
#include "snp/mk_slct_d_i.h"
#include "snp/mk_slct_d_i_ge.h"
#include "snp/mk_slct_ge.h"
#include "snp/mk_slct_i_ge.h"
#include "snp/mk_slct_t.h"
#include "snp/mk_slct_t_ge.h"
#include "snp_fixture.h"

namespace {

// The scan intervals of a list of triplets as three rows (first, second, third locus); no rows
// for no triplet.
std::vector<ivector> TripletRows(const std::vector<LocusTriplet>& triplets) {
  if (triplets.empty()) return {};
  std::vector<ivector> rows(3);
  for (const LocusTriplet& triplet : triplets) {
    for (int side = 0; side < 3; ++side) rows[side].push_back(triplet[side].interval);
  }
  return rows;
}

// The grid whose axes hold the given scan interval of every point (ascending), each point at
// 0 cM of its interval, every triple of increasing intervals stored.
TriGrid IncreasingGridOf(const std::array<ivector, 3>& point_intervals) {
  std::array<ivector, 3> intervals;
  std::array<std::vector<dvector>, 3> points;
  for (int a = 0; a < 3; ++a) {
    for (int interval : point_intervals[a]) {
      if (intervals[a].empty() || intervals[a].back() != interval) {
        intervals[a].push_back(interval);
        points[a].emplace_back();
      }
      points[a].back().push_back(0.0);
    }
  }
  TriGrid grid;
  grid.SetAxes(intervals, points);
  grid.StoreIncreasing();
  return grid;
}

using snp_test::DhCoefficient;
using snp_test::LoadSnpCross;
using snp_test::RegressionF;
using snp_test::ScratchFiles;
using snp_test::SnpCross;

double Code(char genotype) { return genotype == 'A' ? 1.0 : -1.0; }

// n doubled haploids with markers at the given positions, genotypes drawn 1:1 at every marker
// independently; the trait is 10 + aaa x the product of the codes at the three planted markers
// (1-based, none when aaa is 0) plus noise.
SnpCross DrawnCross(const std::vector<dvector>& positions, int n, std::array<int, 3> planted,
                    double aaa, unsigned seed) {
  SnpCross cross;
  cross.positions = positions;
  std::size_t markers = 0;
  for (const dvector& chr : positions) markers += chr.size();
  std::mt19937 draw(seed);
  for (int i = 0; i < n; ++i) {
    std::string row;
    for (std::size_t m = 0; m < markers; ++m) row += draw() % 2 == 0 ? 'A' : 'B';
    cross.genotypes.push_back(row);
    double value = 10.0 + (static_cast<double>(draw() % 1000) / 1000.0 - 0.5);
    if (aaa != 0.0) {
      value +=
          aaa * Code(row[planted[0] - 1]) * Code(row[planted[1] - 1]) * Code(row[planted[2] - 1]);
    }
    cross.trait.push_back(value);
  }
  return cross;
}

// Three chromosomes of three markers 1 cM apart (marker mode): scan intervals 1, 2, 4, 5, 7, 8.
const std::vector<dvector> kMarkerMap = {{0, 0.5, 1}, {0, 1, 2}, {0, 0.5, 1.5}};
// Two chromosomes of three markers with intervals of 3, 2, 2.5 and 1.5 cM (walk mode at 1 cM).
const std::vector<dvector> kWalkMap = {{0, 3, 5}, {0, 2.5, 4}};

// The model with its triplet stage open to the tests.
class OpenSnpT : public mk_slct_T {
 public:
  // The record of one trait, to plant a stage's inputs.
  TraitRecord& Plant(int trait) { return _records[trait]; }
  OpenSnpT(const data* pop, const AnalysisSettings& settings)
      : mk_slct(pop, settings), mk_slct_T(pop, settings) {}
  // The scan without QTL and pairs in the background.
  void ScanWithoutLoci(int permutations) {
    Prepare(permutations);
    partial_3D_scan();
  }
  void Prepare(int permutations) {
    ImportData(permutations);
    ivector all;
    GetScanIntervals(all);
    for (TraitRecord& record : _records) record.loci.qtl_coeff.clear();
    _miss_obs.assign(_trait_num, ivector());
  }
  // QTL at the left markers of the given intervals and one pair, with their blocks.
  void SetLoci(const ivector& qtl, int pair_i, int pair_j) {
    for (int interval : qtl) {
      _records[0].loci.qtl.push_back(Locus{0, interval, 0.0});
      _records[0].loci.qtl_coeff.emplace_back();
      CalcuPosCoeff(0, interval, 0.0, _records[0].loci.qtl_coeff.back());
    }
    _records[0].pairs.epi_pair.push_back(LocusPair{Locus{0, pair_i, 0.0}, Locus{0, pair_j, 0.0}});
    _records[0].pairs.epi_coeff.emplace_back();
    PairBlock(0, pair_i, 0.0, pair_j, 0.0, _records[0].pairs.epi_coeff.back());
  }
  using mk_slct_T::_env_num;
  using mk_slct_T::_intervals;
  using mk_slct_T::CalcuTriHerit;
};

class SnpTripleScanTest : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
  ScratchFiles files;
  AnalysisSettings settings;
};

// The regression F of y on the product of the three markers' codes.
double MarkerTripleF(const std::vector<std::string>& genotypes, const dvector& y, int mi, int mj,
                     int mk) {
  dvector x;
  for (const std::string& g : genotypes) {
    x.push_back(Code(g[mi - 1]) * Code(g[mj - 1]) * Code(g[mk - 1]));
  }
  return RegressionF(y, x);
}

// Six scan intervals, one point each: the grid is 4 x 4 x 4, the triple of the a-th, b-th and
// c-th interval fills the cell (a, b - 1, c - 2), and the cells whose intervals do not increase
// hold no test.
TEST_F(SnpTripleScanTest, MarkerModeFillsCellABMinusOneCMinusTwo) {
  const SnpCross cross = DrawnCross(kMarkerMap, 24, {1, 4, 7}, 0.0, 11);
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  OpenSnpT model(pop.get(), settings);
  model.ScanWithoutLoci(0);
  ASSERT_FALSE(model.WalkMode());
  EXPECT_EQ(model.ScanTripleCount(), 20);
  EXPECT_EQ(model.Record(0).grid_interval_3d[0], (ivector{1, 2, 4, 5}));
  EXPECT_EQ(model.Record(0).grid_interval_3d[1], (ivector{2, 4, 5, 7}));
  EXPECT_EQ(model.Record(0).grid_interval_3d[2], (ivector{4, 5, 7, 8}));
  const TriGrid& grid = model.Record(0).tri_scan.tri_grid;
  EXPECT_EQ(grid.StoredCells(), 20u);
  const ivector& in = model._intervals;
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) {
      for (int z = 0; z < 4; ++z) {
        const int a = x, b = y + 1, c = z + 2;
        if (!(a < b && b < c)) {
          EXPECT_EQ(grid.At(x, y, z), 0.0) << x << y << z;
          continue;
        }
        EXPECT_NEAR(grid.At(x, y, z),
                    MarkerTripleF(cross.genotypes, cross.trait, in[a], in[b], in[c]), 1e-9)
            << a << b << c;
      }
    }
  }
  EXPECT_EQ(model.Record(0).tri_scan.tri_p_value.size(), 20u);
  EXPECT_EQ(model.Record(0).tri_scan.tri_df1, 1.0);
  EXPECT_EQ(model.Record(0).tri_scan.tri_df2, 22.0);
}

// Walk mode at 1 cM: intervals of 3, 2, 2.5 and 1.5 cM have 3, 2, 3 and 2 points; every stored
// cell is the regression F on the product of the three putative QTL's coefficients.
TEST_F(SnpTripleScanTest, WalkModeTestsEveryTripleOfTestPoints) {
  const SnpCross cross = DrawnCross(kWalkMap, 20, {1, 2, 4}, 0.0, 12);
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  OpenSnpT model(pop.get(), settings);
  model.ScanWithoutLoci(0);
  ASSERT_TRUE(model.WalkMode());
  EXPECT_EQ(model.Record(0).grid_interval_3d[0], (ivector{1, 1, 1, 2, 2}));
  EXPECT_EQ(model.Record(0).grid_dist_3d[0], (dvector{0, 1, 2, 0, 1}));
  EXPECT_EQ(model.Record(0).grid_interval_3d[2], (ivector{4, 4, 4, 5, 5}));
  const double lengths[] = {3, 2, 0, 2.5, 1.5};
  const TriGrid& grid = model.Record(0).tri_scan.tri_grid;
  const std::vector<ivector>& axis = model.Record(0).grid_interval_3d;
  const std::vector<dvector>& dist = model.Record(0).grid_dist_3d;
  int tested = 0;
  for (int x = 0; x < grid.Size(0); ++x) {
    for (int y = 0; y < grid.Size(1); ++y) {
      for (int z = 0; z < grid.Size(2); ++z) {
        const int mi = axis[0][x], mj = axis[1][y], mk = axis[2][z];
        if (!(mi < mj && mj < mk)) {
          EXPECT_EQ(grid.At(x, y, z), 0.0);
          continue;
        }
        ++tested;
        dvector product;
        for (const std::string& g : cross.genotypes) {
          double value = 1.0;
          for (auto [m, pos] :
               {std::pair{mi, dist[0][x]}, std::pair{mj, dist[1][y]}, std::pair{mk, dist[2][z]}}) {
            value *= DhCoefficient(Code(g[m - 1]), Code(g[m]), pos, lengths[m - 1]);
          }
          product.push_back(value);
        }
        EXPECT_NEAR(grid.At(x, y, z), RegressionF(cross.trait, product), 1e-9)
            << x << "," << y << "," << z;
      }
    }
  }
  // (1,2,4) 3x2x3, (1,2,5) 3x2x2, (1,4,5) 3x3x2, (2,4,5) 2x3x2 cells.
  EXPECT_EQ(tested, 18 + 12 + 18 + 12);
  EXPECT_EQ(grid.StoredCells(), 60u);
  EXPECT_EQ(IncreasingGridOf({axis[0], axis[1], axis[2]}).CountIncreasing(), 60);
}

// With permutations every observed F is the one without, and the maximum of each permutation is
// the largest triple F of the permuted trait over the grid, the same bits on 1 and 4 threads.
TEST_F(SnpTripleScanTest, PermutationMaximaAreTheLargestTripleFOfEachPermutedTrait) {
  for (bool walk : {true, false}) {
    SCOPED_TRACE(walk ? "walk mode" : "marker mode");
    const SnpCross cross = DrawnCross(walk ? kWalkMap : kMarkerMap, 18, {1, 2, 4}, 0.0, 13);
    AnalysisSettings mode_settings;
    std::unique_ptr<data> pop = LoadSnpCross(cross, files, mode_settings);
    const int permutations = 20;
    std::vector<ivector> orders;
    pop->GenertPermuSeq(0, orders, permutations);
    OpenSnpT plain(pop.get(), mode_settings);
    plain.ScanWithoutLoci(0);
    std::vector<dvector> maxima, cells;
    for (int threads : {1, 4}) {
      SetThreadCount(threads);
      OpenSnpT model(pop.get(), mode_settings);
      model.ScanWithoutLoci(permutations);
      maxima.push_back(model.Record(0).tri_scan.tri_permu_max);
      const TriGrid& grid = model.Record(0).tri_scan.tri_grid;
      cells.emplace_back();
      for (int x = 0; x < grid.Size(0); ++x) {
        for (int y = 0; y < grid.Size(1); ++y) {
          for (int z = 0; z < grid.Size(2); ++z) {
            cells.back().push_back(grid.At(x, y, z));
            EXPECT_NEAR(grid.At(x, y, z), plain.Record(0).tri_scan.tri_grid.At(x, y, z), 1e-9);
          }
        }
      }
      EXPECT_TRUE(model.Record(0).tri_scan.tri_p_value.empty());
    }
    EXPECT_EQ(maxima[0], maxima[1]);
    EXPECT_EQ(cells[0], cells[1]);
    for (int perm = 0; perm < permutations; ++perm) {
      SnpCross permuted = cross;
      for (std::size_t i = 0; i < cross.trait.size(); ++i) {
        permuted.trait[i] = cross.trait[orders[perm][i]];
      }
      ScratchFiles other;
      AnalysisSettings other_settings;
      std::unique_ptr<data> permuted_pop = LoadSnpCross(permuted, other, other_settings);
      OpenSnpT scan(permuted_pop.get(), other_settings);
      scan.ScanWithoutLoci(0);
      double largest = 0.0;
      const TriGrid& grid = scan.Record(0).tri_scan.tri_grid;
      for (int x = 0; x < grid.Size(0); ++x) {
        for (int y = 0; y < grid.Size(1); ++y) {
          for (int z = 0; z < grid.Size(2); ++z) largest = std::max(largest, grid.At(x, y, z));
        }
      }
      EXPECT_NEAR(maxima[0][perm], largest, 1e-9) << perm;
    }
  }
}

// The count of triples and of grid cells in 64 bits: with 1,300 scan intervals n(n - 1)(n - 2)
// passes 2^31, and the grid of one point per interval stores C(n, 3) cells, counted without
// building it.
TEST(SnpTripleGrid, CountsInSixtyFourBits) {
  const int n = 1300;
  std::array<ivector, 3> intervals;
  std::array<std::vector<dvector>, 3> points;
  for (int side = 0; side < 3; ++side) {
    for (int k = side; k < n - 2 + side; ++k) {
      intervals[side].push_back(k + 1);
      points[side].push_back({0.0});
    }
  }
  TriGrid large;
  large.SetAxes(intervals, points);
  EXPECT_EQ(large.CountIncreasing(), 365322100LL);
  EXPECT_EQ(large.StoredCells(), 0u);
  // A small grid: the cells stored for (x, y) begin at the first later point.
  TriGrid grid = IncreasingGridOf({ivector{1, 1, 2}, ivector{2, 3, 3}, ivector{3, 3, 4}});
  EXPECT_EQ(grid.StoredCells(), static_cast<std::size_t>(grid.CountIncreasing()));
  // x in interval 1: y = 2 (z: 3, 3, 4), y = 3, 3 (z: 4); x in interval 2: y = 3, 3 (z: 4).
  EXPECT_EQ(grid.StoredCells(), 2u * (3 + 1 + 1) + 2u);
  std::vector<std::array<int, 3>> stored;
  grid.ForEachStored([&](int x, int y, int z, double) { stored.push_back({x, y, z}); });
  const std::vector<std::array<int, 3>> expected = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 2},
                                                    {0, 2, 2}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2},
                                                    {1, 1, 2}, {1, 2, 2}, {2, 1, 2}, {2, 2, 2}};
  EXPECT_EQ(stored, expected);
  grid.Cell(2, 2, 2) = 4.5;
  EXPECT_EQ(grid.At(2, 2, 2), 4.5);
  EXPECT_EQ(grid.At(2, 0, 2), 0.0);
}

// A scan whose grids would pass the bound is refused with its size before the first scan of
// the run starts.
TEST_F(SnpTripleScanTest, ScanBeyondTheBoundIsRefusedBeforeTheRun) {
  std::vector<dvector> positions(1);
  for (int m = 0; m < 700; ++m) positions[0].push_back(m * 0.5);
  const SnpCross cross = DrawnCross(positions, 6, {1, 2, 3}, 0.0, 14);
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  settings.triplet = true;
  settings.scan_3d = true;
  OpenSnpT model(pop.get(), settings);
  testing::internal::CaptureStdout();
  try {
    model.Run(0);
    ADD_FAILURE() << "no refusal";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 "The 3D genome scan would test 56677949 locus triples over 1 trait(s) (699 scan "
                 "intervals at a walk speed of 1 cM), more than the 50000000 this program "
                 "scans: use fewer markers or a larger walk speed, or leave the 3D genome scan "
                 "out.");
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A plateau of two equal cells gives two peaks; a cell below 1 is never a peak, also below a
// lower critical F; a filtration window below the walk speed makes every significant cell of at
// least 1 a peak; the box never reaches across a change of chromosome.
TEST_F(SnpTripleScanTest, PeaksOfTheGrid) {
  const SnpCross cross = DrawnCross(kMarkerMap, 12, {1, 4, 7}, 0.0, 15);
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  using Cell = std::array<int, 3>;
  struct Case {
    const char* name;
    double window;
    std::vector<std::pair<Cell, double>> cells;  // all other stored cells hold 0.5
    double critical;
    std::vector<Cell> peaks;
  };
  // Axis 1: intervals 1, 2 (chromosome 1), 4, 5 (chromosome 2); axis 2: 2 | 4, 5 | 7;
  // axis 3: 4, 5 | 7, 8.
  const std::vector<Case> cases = {
      {"plateau",
       10.0,
       {{{0, 0, 0}, 5.0}, {{0, 0, 1}, 5.0}, {{2, 3, 3}, 3.0}},
       2.0,
       {{0, 0, 0}, {0, 0, 1}, {2, 3, 3}}},
      {"below one", 10.0, {{{0, 0, 0}, 0.9}}, 0.1, {}},
      {"no window",
       0.5,
       {{{0, 0, 0}, 2.0}, {{0, 0, 1}, 3.0}, {{1, 1, 1}, 1.5}},
       1.8,
       {{0, 0, 0}, {0, 0, 1}}},
      // (0, 0, 2) lies on another chromosome than (0, 0, 0) along the third axis, (2, 3, 3)
      // along the first two.
      {"chromosomes",
       10.0,
       {{{0, 0, 0}, 9.0}, {{0, 0, 2}, 4.0}, {{2, 3, 3}, 3.0}},
       2.5,
       {{0, 0, 0}, {0, 0, 2}, {2, 3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisSettings case_settings = settings;
    case_settings.filtration_window = c.window;
    OpenSnpT model(pop.get(), case_settings);
    model.ScanWithoutLoci(0);
    TriGrid& grid = model.Plant(0).tri_scan.tri_grid;
    std::vector<std::array<int, 3>> stored;
    grid.ForEachStored([&](int x, int y, int z, double) { stored.push_back({x, y, z}); });
    for (const auto& [x, y, z] : stored) grid.Cell(x, y, z) = 0.5;
    for (const auto& [at, f] : c.cells) grid.Cell(at[0], at[1], at[2]) = f;
    model.Plant(0).tri_scan.tri_crit_f = c.critical;
    model.find_peaks_3D(true);
    std::vector<Cell> found;
    for (const LocusTriplet& peak : model.Record(0).triplets.triplets) {
      found.push_back({peak[0].point, peak[1].point, peak[2].point});
    }
    EXPECT_EQ(found, c.peaks);
  }
}

// Detection among the model's loci: an epistatic pair with a QTL neither on nor next to its
// intervals forms a candidate, stored in map order (the chromosome-1 QTL first); a locus next
// to a pair locus never does; a model of fewer than three loci is passed over.
TEST_F(SnpTripleScanTest, DetectionAmongTheModelsLoci) {
  struct Case {
    const char* name;
    std::array<int, 3> planted;
    ivector qtl;
    std::vector<ivector> detected;  // empty: no triplet is detected
  };
  const std::vector<Case> cases = {
      {"third locus on chromosome 1", {1, 4, 7}, {1}, {{1}, {4}, {7}}},
      {"adjacent locus", {4, 5, 7}, {5}, {}},
      {"two loci", {1, 4, 7}, {}, {}},
      {"QTL on a pair locus", {1, 4, 7}, {4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFiles case_files;
    AnalysisSettings case_settings;
    const SnpCross cross = DrawnCross(kMarkerMap, 60, c.planted, 2.0, 16);
    std::unique_ptr<data> pop = LoadSnpCross(cross, case_files, case_settings);
    OpenSnpT model(pop.get(), case_settings);
    model.Prepare(0);
    model.SetLoci(c.qtl, 4, 7);
    model.detect_triplet();
    EXPECT_EQ(TripletRows(model.Record(0).tri_scan.tri_detected), c.detected);
  }
}

// Without the three-dimensional scan the stage only searches the model's loci: no grid, its two
// texts on the standard output, and the detected triplet is the trait's triplet; in marker mode
// the records that estimation drops are those missing at any marker of the model.
TEST_F(SnpTripleScanTest, WithoutTheScanOnlyTheModelsLociAreSearched) {
  SnpCross cross = DrawnCross(kMarkerMap, 60, {1, 4, 7}, 2.0, 16);
  cross.genotypes[5][0] = '.';  // record 6 misses marker 1
  cross.genotypes[9][5] = '.';  // record 10 misses marker 6, which no locus uses
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  settings.scan_3d = false;
  OpenSnpT model(pop.get(), settings);
  model.Prepare(0);
  model.SetLoci({1}, 4, 7);
  testing::internal::CaptureStdout();
  model.map_triplet();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Searching for triplet interaction among single-locus effect QTL...\n"
            "Searching for triplet interaction complete!\n\n");
  EXPECT_TRUE(model.Record(0).grid_interval_3d.empty());
  EXPECT_EQ(TripletRows(model.Record(0).triplets.triplets), (std::vector<ivector>{{1}, {4}, {7}}));
  EXPECT_EQ(model.MissObs()[0], (ivector{5}));
}

// The header of the triplet effect table has 15 cells and 3 more per environment with several
// environments; the heritability table lists every row's three intervals (chromosome and index) and
// its shares.
TEST_F(SnpTripleScanTest, TripletTableTexts) {
  const SnpCross cross = DrawnCross(kMarkerMap, 12, {1, 4, 7}, 0.0, 17);
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  OpenSnpT model(pop.get(), settings);
  model.Prepare(0);
  // Marker names "S1_1" ... are 4 characters: name width 13, number width 12.
  std::ostringstream one;
  one.setf(std::ios::left, std::ios::adjustfield);
  model.tri_effect_head(one, 0, 13, 12);
  EXPECT_EQ(one.str(),
            "QTL_i     interval_i   position_i  range_i        QTL_j     interval_j   "
            "position_j  range_j        QTL_k     interval_k   position_k  range_k        "
            "AAA         SE          P-Value     \n");
  model._env_num = 2;
  std::ostringstream two;
  two.setf(std::ios::left, std::ios::adjustfield);
  model.tri_effect_head(two, 0, 13, 12);
  const std::string head = two.str();
  EXPECT_EQ(head.substr(head.find("AAA ")),
            "AAA         SE          P-Value     AAAE1       SE          P-Value     "
            "AAAE2       SE          P-Value     \n");
  model.Plant(0).triplets.tri_num = 1;
  model.Plant(0).tri_row_num = 1;
  model.Plant(0).triplets.tri_sig = ivector{1};
  model.Plant(0).triplets.triplets = {
      LocusTriplet{Locus{0, 1, 0.0}, Locus{0, 4, 0.0}, Locus{0, 7, 0.0}}};
  model.Plant(0).herit.tri_herit_aaa = dvector{0.25};
  model.Plant(0).herit.tri_herit_aaae = std::vector<dvector>{{0.125, 0.0625, 0.0625}};
  std::ostringstream herit;
  herit.setf(std::ios::fixed, std::ios::floatfield);
  herit.setf(std::ios::left, std::ios::adjustfield);
  herit.precision(4);
  model.tri_heritability(herit, 0, 4, 15);
  EXPECT_EQ(herit.str(),
            "_three_SNP_interaction_heritability\n"
            "SNP_i        SNP_j        SNP_k        q^2(aaa)       q^2(aaae)      "
            "q^2(aaae1)     q^2(aaae2)     \n"
            "1-1          2-1          3-1          0.2500         0.1250         "
            "0.0625         0.0625         \n");
}

// q^2(aaa) = aaa^2 Va^3 / V(P) (Va = 1 for doubled haploids); the total V(A+AA+AAA)/V(P) adds
// the triplet shares to V(A+AA)/V(P), or to V(A)/V(P) when the trait has no pair.
TEST_F(SnpTripleScanTest, TripletHeritabilities) {
  const SnpCross cross = DrawnCross(kMarkerMap, 12, {1, 4, 7}, 0.0, 19);
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  for (int pairs : {0, 1}) {
    SCOPED_TRACE(pairs);
    OpenSnpT model(pop.get(), settings);
    model.Prepare(0);
    model.CalcuCoeff();
    model.Plant(0).herit.var_p = 2.0;
    model.Plant(0).triplets.tri_num = 2;
    model.Plant(0).triplets.tri_aaa = dvector{0.5, -1.0};
    model.Plant(0).herit.tri_herit_aaa = dvector();
    model.Plant(0).pairs.epi_num = pairs;
    model.Plant(0).herit.sum_herit_a = 0.2;
    model.Plant(0).herit.sum_herit_a_aa = pairs > 0 ? 0.3 : 0.0;
    model.Plant(0).herit.sum_herit_t = 0.0;
    model.Plant(0).herit.sum_herit_a_aa_aaa = 0.0;
    model.CalcuTriHerit(0);
    EXPECT_EQ(model.Record(0).herit.tri_herit_aaa, (dvector{0.125, 0.5}));
    EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_t, 0.625);
    EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_a_aa_aaa, (pairs > 0 ? 0.3 : 0.2) + 0.625);
  }
}

// Every combination of population, environments, epistasis and triplets builds its class of
// the SNP family.
TEST_F(SnpTripleScanTest, FactoryBuildsEveryClassOfTheFamily) {
  struct Case {
    const char* population;
    bool envs;
    bool epistasis;
    bool triplet;
    const std::type_info& model;
  };
  const Case cases[] = {
      {"DH", false, false, false, typeid(mk_slct)},
      {"DH", true, false, false, typeid(mk_slct_GE)},
      {"F2", false, false, false, typeid(mk_slct_D)},
      {"F2", true, false, false, typeid(mk_slct_D_GE)},
      {"DH", false, true, false, typeid(mk_slct_I)},
      {"DH", true, true, false, typeid(mk_slct_I_GE)},
      {"F2", false, true, false, typeid(mk_slct_D_I)},
      {"F2", true, true, false, typeid(mk_slct_D_I_GE)},
      {"DH", false, true, true, typeid(mk_slct_T)},
      {"DH", true, true, true, typeid(mk_slct_T_GE)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.population) + (c.envs ? " envs" : "") +
                 (c.epistasis ? " epistasis" : "") + (c.triplet ? " triplet" : ""));
    SnpCross cross = DrawnCross({{0, 1, 2}}, 6, {1, 2, 3}, 0.0, 18);
    cross.population = c.population;
    if (c.population == std::string("F2")) cross.genotypes[0][0] = 'H';
    if (c.envs) {
      const dvector values = cross.trait;
      cross.trait.clear();
      for (int e = 0; e < 2; ++e) {
        for (std::size_t i = 0; i < values.size(); ++i) {
          cross.trait.push_back(values[i] + e);
          cross.record_ind.push_back(static_cast<int>(i));
          cross.record_env.push_back(e == 0 ? "E1" : "E2");
        }
      }
    }
    ScratchFiles case_files;
    AnalysisSettings case_settings;
    std::unique_ptr<data> pop = LoadSnpCross(cross, case_files, case_settings);
    case_settings.epistasis = c.epistasis;
    case_settings.triplet = c.triplet;
    std::unique_ptr<mk_slct> model = create_snp_model(pop.get(), case_settings);
    ASSERT_NE(model, nullptr);
    const mk_slct& built = *model;
    EXPECT_EQ(typeid(built), c.model);
  }
}

}  // namespace
