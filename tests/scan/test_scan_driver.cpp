// The genome-scan driver: a small pair scan run through it gives the F values of a direct
// least-squares fit at every pair, the permutation maxima of a brute-force pass over every
// permuted response, its lists joined in test order and the same bits on one and on three
// threads; the rules that pick a trait's degrees of freedom and the progress positions it sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "numerics/hend3.h"
#include "platform/run_status.h"
#include "scan/scan_driver.h"

namespace {

constexpr int kRecords = 30;
constexpr int kMarkers = 6;
constexpr int kTraits = 2;
constexpr int kPermutations = 5;
// A row whose pairs the scan passes over: its task tests nothing.
constexpr int kSkippedRow = 2;

// A fixed stream of small integers for the markers, responses and orders.
struct Stream {
  unsigned state = 12345u;
  unsigned Next() {
    state = state * 1103515245u + 12345u;
    return (state >> 8) & 0xffffu;
  }
};

struct Data {
  matrix markers;                                    // kMarkers columns of -1 / +1
  std::array<dvector, kTraits> y;                    // per trait
  std::array<std::vector<ivector>, kTraits> orders;  // per trait, kPermutations orders
};

Data MakeData() {
  Data data;
  Stream stream;
  data.markers.assign(kMarkers, dvector(kRecords));
  for (dvector& column : data.markers) {
    for (double& value : column) value = stream.Next() % 2 == 0 ? -1.0 : 1.0;
  }
  for (int t = 0; t < kTraits; ++t) {
    // Trait 0 carries an interaction of markers 1 and 4, trait 1 one of markers 0 and 3.
    const int a = t == 0 ? 1 : 0, b = t == 0 ? 4 : 3;
    data.y[t].resize(kRecords);
    for (int r = 0; r < kRecords; ++r) {
      const double noise = static_cast<double>(stream.Next() % 1000) / 1000.0 - 0.5;
      data.y[t][r] = 2.0 + 1.5 * data.markers[a][r] * data.markers[b][r] + noise;
    }
    for (int k = 0; k < kPermutations; ++k) {
      ivector order(kRecords);
      for (int r = 0; r < kRecords; ++r) order[r] = r;
      for (int r = kRecords - 1; r > 0; --r) std::swap(order[r], order[stream.Next() % (r + 1)]);
      data.orders[t].push_back(order);
    }
  }
  return data;
}

dvector Permuted(const dvector& y, const ivector& order) {
  dvector out(y.size());
  for (std::size_t r = 0; r < y.size(); ++r) out[r] = y[order[r]];
  return out;
}

dvector Product(const dvector& a, const dvector& b) {
  dvector out(a.size());
  for (std::size_t r = 0; r < a.size(); ++r) out[r] = a[r] * b[r];
  return out;
}

// F of the column z added to the population mean, by the sums of squares of a simple
// regression: reduction Sxy^2 / Sxx on 1 and n - 2 degrees of freedom.
double DirectF(const dvector& z, const dvector& y) {
  const double n = static_cast<double>(y.size());
  double mean_z = 0.0, mean_y = 0.0;
  for (std::size_t r = 0; r < y.size(); ++r) {
    mean_z += z[r] / n;
    mean_y += y[r] / n;
  }
  double sxx = 0.0, sxy = 0.0, syy = 0.0;
  for (std::size_t r = 0; r < y.size(); ++r) {
    sxx += (z[r] - mean_z) * (z[r] - mean_z);
    sxy += (z[r] - mean_z) * (y[r] - mean_y);
    syy += (y[r] - mean_y) * (y[r] - mean_y);
  }
  const double reduction = sxy * sxy / sxx;
  return reduction / ((syy - reduction) / (n - 2.0));
}

// The F test of a block against the population mean of the response.
struct MeanTest {
  matrix ones = matrix{dvector(kRecords, 1.0)};
  Hend3_ST test;
  explicit MeanTest(const dvector& y) {
    test.init(y);
    test.CalcuYtY();
    test.PushBackX(ones);
    test.FitBase();
  }
};

// The scratch space of a worker: the block of the pair being tested.
struct Space {
  matrix block;
};

// The pair scan of both traits through the driver on the given number of threads: one task
// per trait and row i, testing the pairs (i, j), j > i, into the grid of F of pair (i, j).
struct ScanResult {
  std::array<std::vector<dvector>, kTraits> grid;
  std::array<ScanTraitTests, kTraits> traits;
};

ScanResult RunPairScan(const Data& data, int threads, bool permuted, ScanDf rule) {
  ScanResult result;
  for (auto& grid : result.grid) grid.assign(kMarkers, dvector(kMarkers, 0.0));
  const int rows = kMarkers - 1;
  ScanDriver<Space> driver(kTraits, permuted ? kPermutations : 0, rule);
  driver.Run(
      kTraits * rows, threads, [](int index) { return index / rows; },
      [&](Space& space, int index, ScanTaskTests& out) {
        const int t = index / rows, i = index % rows;
        if (i == kSkippedRow) return;
        MeanTest observed(data.y[t]);
        for (int j = i + 1; j < kMarkers; ++j) {
          space.block.assign(1, Product(data.markers[i], data.markers[j]));
          double f = 0.0;
          out.p.push_back(observed.test.FTest(space.block, &f, true));
          out.f.push_back(f);
          result.grid[t][i][j] = f;
          observed.test.GetDF(&out.df1, &out.df2);
          for (int perm = 0; perm < static_cast<int>(out.permu_max->size()); ++perm) {
            MeanTest shuffled(Permuted(data.y[t], data.orders[t][perm]));
            double f_perm = 0.0;
            shuffled.test.FTest(space.block, &f_perm, false);
            (*out.permu_max)[perm] = std::max((*out.permu_max)[perm], f_perm);
          }
        }
        out.tested = true;
      },
      [](int done) { return static_cast<long long>(done); });
  for (int t = 0; t < kTraits; ++t) result.traits[t] = driver.Trait(t);
  return result;
}

TEST(ScanDriver, PairScanGivesTheDirectFitsJoinedInTestOrder) {
  const Data data = MakeData();
  for (bool permuted : {false, true}) {
    SCOPED_TRACE(permuted ? "with permutations" : "without permutations");
    const ScanResult scan = RunPairScan(data, 1, permuted, ScanDf::kLastTested);
    for (int t = 0; t < kTraits; ++t) {
      dvector expected_f;
      dvector expected_max(permuted ? kPermutations : 0, 0.0);
      for (int i = 0; i + 1 < kMarkers; ++i) {
        for (int j = i + 1; j < kMarkers; ++j) {
          const dvector z = Product(data.markers[i], data.markers[j]);
          const double f = i == kSkippedRow ? 0.0 : DirectF(z, data.y[t]);
          EXPECT_NEAR(scan.grid[t][i][j], f, 1e-9 * std::max(1.0, f)) << t << " " << i << " " << j;
          if (i == kSkippedRow) continue;
          expected_f.push_back(f);
          for (int perm = 0; perm < static_cast<int>(expected_max.size()); ++perm) {
            expected_max[perm] =
                std::max(expected_max[perm], DirectF(z, Permuted(data.y[t], data.orders[t][perm])));
          }
        }
      }
      const ScanTraitTests& tests = scan.traits[t];
      ASSERT_EQ(tests.f.size(), expected_f.size());
      ASSERT_EQ(tests.p.size(), expected_f.size());
      for (std::size_t k = 0; k < expected_f.size(); ++k) {
        EXPECT_NEAR(tests.f[k], expected_f[k], 1e-9 * std::max(1.0, expected_f[k])) << k;
        EXPECT_GT(tests.p[k], 0.0);
        EXPECT_LE(tests.p[k], 1.0);
      }
      ASSERT_EQ(tests.permu_max.size(), expected_max.size());
      for (std::size_t perm = 0; perm < expected_max.size(); ++perm) {
        EXPECT_NEAR(tests.permu_max[perm], expected_max[perm], 1e-9 * expected_max[perm]);
      }
      EXPECT_EQ(tests.df1, 1.0);
      EXPECT_EQ(tests.df2, kRecords - 2.0);
    }
    // The planted pairs stand out in their traits' grids.
    const std::vector<dvector>& g0 = scan.grid[0];
    const std::vector<dvector>& g1 = scan.grid[1];
    EXPECT_GT(g0[1][4], 20.0);
    EXPECT_GT(g1[0][3], 20.0);
  }
}

TEST(ScanDriver, OneAndThreeThreadsGiveTheSameBits) {
  const Data data = MakeData();
  for (bool permuted : {false, true}) {
    const ScanResult one = RunPairScan(data, 1, permuted, ScanDf::kLastTested);
    const ScanResult three = RunPairScan(data, 3, permuted, ScanDf::kLastTested);
    for (int t = 0; t < kTraits; ++t) {
      EXPECT_EQ(one.grid[t], three.grid[t]);
      EXPECT_EQ(one.traits[t].f, three.traits[t].f);
      EXPECT_EQ(one.traits[t].p, three.traits[t].p);
      EXPECT_EQ(one.traits[t].permu_max, three.traits[t].permu_max);
      EXPECT_EQ(one.traits[t].df1, three.traits[t].df1);
      EXPECT_EQ(one.traits[t].df2, three.traits[t].df2);
    }
  }
}

// Tasks that leave given degrees of freedom, and what each rule keeps for the trait.
struct DfCase {
  const char* name;
  std::vector<std::array<double, 3>> tasks;  // df1, df2, tested (1) or not (0)
  std::array<double, 2> last_task;
  std::array<double, 2> last_tested;
  std::array<double, 2> last_usable;
  std::array<double, 2> last_usable_else_first;
};

TEST(ScanDriver, DegreesOfFreedomRules) {
  const DfCase cases[] = {
      {"last task usable", {{2, 20, 1}, {3, 30, 1}}, {3, 30}, {3, 30}, {3, 30}, {3, 30}},
      {"last task untested", {{2, 20, 1}, {0, 0, 0}}, {0, 0}, {2, 20}, {2, 20}, {2, 20}},
      {"last test degenerate", {{2, 20, 1}, {0, 19, 1}}, {0, 19}, {0, 19}, {2, 20}, {2, 20}},
      {"nothing usable", {{0, 18, 1}, {0, 19, 1}}, {0, 19}, {0, 19}, {0, 0}, {0, 18}},
      {"nothing tested", {{0, 0, 0}, {0, 0, 0}}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
  };
  const ScanDf rules[] = {ScanDf::kLastTask, ScanDf::kLastTested, ScanDf::kLastUsable,
                          ScanDf::kLastUsableElseFirst};
  for (const DfCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<double, 2> expected[] = {c.last_task, c.last_tested, c.last_usable,
                                              c.last_usable_else_first};
    for (int r = 0; r < 4; ++r) {
      ScanDriver<Space> driver(1, 0, rules[r]);
      const int n = static_cast<int>(c.tasks.size());
      driver.Run(
          n, 2, [](int) { return 0; },
          [&](Space&, int index, ScanTaskTests& out) {
            out.df1 = c.tasks[index][0];
            out.df2 = c.tasks[index][1];
            out.tested = c.tasks[index][2] != 0.0;
          },
          [](int done) { return static_cast<long long>(done); });
      EXPECT_EQ(driver.Trait(0).df1, expected[r][0]) << "rule " << r;
      EXPECT_EQ(driver.Trait(0).df2, expected[r][1]) << "rule " << r;
    }
  }
}

TEST(ScanDriver, ProgressPositionsCountOnOverRunsOnceEach) {
  std::vector<long long> positions;
  ScopedRunStatusReceiver receiver([&](int code, long long value) {
    if (code == RUNSTATUS_POSITION) positions.push_back(value);
  });
  // Two runs of 7 and 4 tasks of three tests each: positions 1 .. 33, each once, in order.
  ScanDriver<Space> driver(2, 0, ScanDf::kLastTask);
  driver.Run(
      7, 3, [](int) { return 0; }, [](Space&, int, ScanTaskTests&) {},
      [](int done) { return 3LL * done; });
  EXPECT_EQ(driver.Progress(), 21);
  driver.Run(
      4, 3, [](int) { return 1; }, [](Space&, int, ScanTaskTests&) {},
      [](int done) { return 3LL * done; });
  ASSERT_EQ(positions.size(), 33u);
  for (std::size_t k = 0; k < positions.size(); ++k) EXPECT_EQ(positions[k], k + 1);
  // A driver carried on from another's position sends only the positions after it.
  positions.clear();
  ScanDriver<Space> next(1, 0, ScanDf::kLastTask);
  next.SetProgress(driver.Progress());
  next.Run(
      2, 1, [](int) { return 0; }, [](Space&, int, ScanTaskTests&) {},
      [](int done) { return static_cast<long long>(done); });
  EXPECT_EQ(positions, (std::vector<long long>{34, 35}));
}

}  // namespace
