// The interval-pair selectors: pair blocks, the pair scan against direct Henderson III tests and
// its bits on any number of threads, progress, peaks of the pair F surface, candidate
// rectangles, the pair cofactor rule, the result section and a planted epistatic pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../least_squares.h"
#include "numerics/distributions.h"
#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "platform/run_status.h"
#include "selection/intv_slct_d_i.h"
#include "selection/intv_slct_d_if.h"
#include "selection/intv_slct_i.h"
#include "selection_fixtures.h"
#include "settings/analysis_settings.h"

namespace {

using selection_test::HandMadePopulation;
using selection_test::TraitRecords;

// A pair selector with its lists opened to the tests.
template <typename Selector>
class Probe : public Selector {
 public:
  explicit Probe(data* pop) : intv_slct(pop, AnalysisSettings()) {}
  using intv_slct::_cand_coeff;
  using intv_slct::_critical_f_value_2d;
  using intv_slct::_critical_p_value_2d;
  using intv_slct::_df1_2d;
  using intv_slct::_df2_2d;
  using intv_slct::_f_value_2d;
  using intv_slct::_intervals;
  using intv_slct::_p_value_2d;
  using intv_slct::_pair_coeff;
  using intv_slct::_permu_max_2d;
  using intv_slct::_settings;
  using intv_slct::_slct_pairs;
  using typename Selector::InteractionScratch;
  using Selector::InteractionBlock;
};
using PairProbe = Probe<intv_slct_I>;

// One trait of `records` records on the map whose additive coefficient of marker k (from 1) and
// record r is k * 100 + r and dominance coefficient k * 1000 + r, so every column names its
// marker.
HandMadePopulation NumberedPopulation(const std::vector<dvector>& distances, int records = 4) {
  int markers = 0;
  for (const dvector& chr : distances) markers += static_cast<int>(chr.size());
  TraitRecords trait;
  trait.name = "yield";
  for (int r = 0; r < records; ++r) trait.values.push_back(1.0 + r * r);
  for (int k = 1; k <= markers; ++k) {
    dvector a, d;
    for (int r = 0; r < records; ++r) {
      a.push_back(k * 100.0 + r);
      d.push_back(k * 1000.0 + r);
    }
    trait.coeff_a.push_back(a);
    trait.coeff_d.push_back(d);
  }
  return HandMadePopulation(distances, {trait});
}

// Chromosomes with `counts` markers `spacing` cM apart.
std::vector<dvector> EvenMap(const std::vector<int>& counts, double spacing) {
  std::vector<dvector> distances;
  for (int count : counts) {
    dvector chr(count, spacing);
    chr[0] = 0.0;
    distances.push_back(chr);
  }
  return distances;
}

// A simulated backcross (4 chromosomes of 11 markers 10 cM apart) with an additive QTL on
// chromosome 2 and an additive-by-additive pair between marker 3 of chromosome 1 (interval 3)
// and marker 6 of chromosome 3 (interval 28).
HandMadePopulation EpistaticBackcross(int individuals = 150) {
  HandMadePopulation base =
      selection_test::SimulatedBackcross(individuals, 4, 11, 10.0, {{1, 45.0, 0.5}}, 0.35);
  TraitRecords trait;
  trait.name = "height";
  base.TraitVal(0, trait.values);
  base.MkCoeffA(0, trait.coeff_a);
  base.MkCoeffD(0, trait.coeff_d);
  for (int r = 0; r < individuals; ++r) {
    trait.values[r] += 0.45 * trait.coeff_a[2][r] * trait.coeff_a[27][r];
  }
  return HandMadePopulation(EvenMap({11, 11, 11, 11}, 10.0), {trait});
}

class PairSelectorTest : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
};

// Everything a pair stage produces, for comparisons between runs.
struct PairSelection {
  std::vector<matrix> f_value;
  std::vector<dvector> p_value, permu_max;
  dvector df1, df2, crit_p, crit_f;
  std::vector<std::vector<ivector>> pairs, candidates;
  std::string section;
  std::vector<std::pair<int, long long>> messages;
};

template <typename Selector>
PairSelection SelectPairs(HandMadePopulation& pop, int permutations, int threads) {
  SetThreadCount(threads);
  PairSelection s;
  ScopedRunStatusReceiver receiver(
      [&s](int code, long long value) { s.messages.emplace_back(code, value); });
  Probe<Selector> selector(&pop);
  selector.IntervalSlct(permutations);
  selector.IntervalSlct2D();
  s.f_value = selector._f_value_2d;
  s.p_value = selector._p_value_2d;
  s.permu_max = selector._permu_max_2d;
  s.df1 = selector._df1_2d;
  s.df2 = selector._df2_2d;
  s.crit_p = selector._critical_p_value_2d;
  s.crit_f = selector._critical_f_value_2d;
  s.pairs = selector._slct_pairs;
  selector.GetCandidatePairs(s.candidates);
  std::ostringstream out;
  selector.OutputResult(0, out, 4);
  s.section = out.str();
  return s;
}

}  // namespace

TEST_F(PairSelectorTest, PairBlocks) {
  HandMadePopulation pop = NumberedPopulation(EvenMap({4, 4}, 10.0));
  auto product = [](double x, double y) {
    dvector column;
    for (int r = 0; r < 4; ++r) column.push_back((x + r) * (y + r));
    return column;
  };
  // Intervals 2 and 5: left markers 2 and 5, right markers 3 and 6.
  Probe<intv_slct_I> additive(&pop);
  additive.Prepare(0);
  matrix block(5, dvector(1, 9.0));  // the block is emptied first
  additive.PairCoeff(0, 2, 5, block);
  EXPECT_EQ(block, (matrix{product(200, 500), product(300, 600)}));

  Probe<intv_slct_D_I> dominance(&pop);
  dominance.Prepare(0);
  dominance.PairCoeff(0, 2, 5, block);
  EXPECT_EQ(block, (matrix{product(200, 500), product(300, 600)}));
  dominance.IntervalCoeff(0, 2, block);
  EXPECT_EQ(block.size(), 4u);

  Probe<intv_slct_D_IF> full(&pop);
  full.Prepare(0);
  full.PairCoeff(0, 2, 5, block);
  EXPECT_EQ(block, (matrix{product(200, 500), product(200, 5000), product(2000, 500),
                           product(2000, 5000), product(300, 600), product(300, 6000),
                           product(3000, 600), product(3000, 6000)}));
  full.IntervalCoeff(0, 5, block);
  EXPECT_EQ(block, (matrix{{500, 501, 502, 503},
                           {600, 601, 602, 603},
                           {5000, 5001, 5002, 5003},
                           {6000, 6001, 6002, 6003}}));
}

namespace {

// The pair scan of a selector against one test object with the base blocks and the cofactor
// intervals, fed pair by pair with the interaction blocks: the same F values, P values, maxima
// and degrees of freedom.
template <typename Selector>
void ExpectScanMatchesDirectTests(HandMadePopulation& pop) {
  for (int permutations : {0, 19}) {
    Probe<Selector> selector(&pop);
    selector.IntervalSlct(permutations);
    ASSERT_FALSE(selector._cand_coeff[0].empty());
    selector.Scan2D();
    const ivector& intervals = selector._intervals;
    const int n = static_cast<int>(intervals.size());
    const matrix& F = selector._f_value_2d[0];
    ASSERT_EQ(F.size(), static_cast<std::size_t>(n));

    // One test object with the base blocks and the cofactor intervals, fed pair by pair.
    std::unique_ptr<Hend3_ST> direct = selector.NewHend3(0, permutations);
    for (const matrix& block : selector._cand_coeff[0]) direct->PushBackX(block);
    std::vector<ivector> orders;
    if (permutations > 0) {
      pop.GenertPermuSeq(0, orders, permutations);
      direct->SetPermu(orders);
    } else {
      direct->FitBase();
    }
    dvector p_values, maxima(permutations, 0.0);
    matrix block;
    typename Probe<Selector>::InteractionScratch scratch;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        if (j <= i) {
          EXPECT_EQ(F[i][j], 0.0);
          continue;
        }
        selector.InteractionBlock(0, intervals[i], intervals[j], scratch, block);
        if (permutations > 0) {
          dvector all;
          direct->FValueAll(block, all);
          EXPECT_EQ(F[i][j], all[0]);
          for (int k = 0; k < permutations; ++k) maxima[k] = std::max(maxima[k], all[k + 1]);
        } else {
          double f = 0.0;
          p_values.push_back(direct->FTest(block, &f, true));
          EXPECT_EQ(F[i][j], f);
        }
      }
    }
    double df1 = 0.0, df2 = 0.0;
    direct->GetDF(&df1, &df2);
    EXPECT_EQ(selector._df1_2d[0], df1);
    EXPECT_EQ(selector._df2_2d[0], df2);
    if (permutations > 0) {
      EXPECT_EQ(selector._permu_max_2d[0], maxima);
      EXPECT_TRUE(selector._p_value_2d[0].empty());
    } else {
      EXPECT_EQ(selector._p_value_2d[0], p_values);
      EXPECT_TRUE(selector._permu_max_2d.empty());
    }
  }
}

}  // namespace

TEST_F(PairSelectorTest, ScanMatchesDirectTests) {
  HandMadePopulation pop = EpistaticBackcross(90);
  ExpectScanMatchesDirectTests<intv_slct_I>(pop);
  ExpectScanMatchesDirectTests<intv_slct_D_IF>(pop);
  // The additive pair block of a backcross: two columns tested against the residuals alone.
  Probe<intv_slct_I> selector(&pop);
  selector.IntervalSlct(9);
  selector.Scan2D();
  EXPECT_EQ(selector._df1_2d[0], 2.0);
  EXPECT_EQ(selector._df2_2d[0], 88.0);
}

namespace {

// A hand-made F2 (additive codes 1, 0, -1) on two chromosomes of three markers 10 cM apart: a
// QTL sits on marker 1 (y = 10 + 1.5 x1 + e), and marker 4 is homozygous mostly where marker 1
// is, so that the product x1 x4, uncorrelated with x1 over an F2 but not here, carries the
// QTL's effect. Markers 2 and 5 differ from 1 and 4 by a few recombinants.
HandMadePopulation F2WithUnmodelledQtl() {
  const dvector m1 = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, 1, 0, -1, 1, -1};
  const dvector m2 = {1, 1, 1, 1, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, 1, 0, -1, 1, 0};
  const dvector m3 = {0, 1, 1, 0, 0, 0, -1, 0, 0, -1, -1, 0, -1, -1, 0, 1, 1, -1, 0, 0};
  const dvector m4 = {1, 1, 1, -1, 1, -1, -1, 1, -1, -1, 1, 1, -1, 1, 1, 0, -1, 1, 0, 1};
  const dvector m5 = {1, 1, 0, -1, 1, -1, 0, 1, -1, 0, 1, 0, -1, 1, 1, 0, -1, 1, 1, 1};
  const dvector m6 = {0, 1, 0, -1, 1, 0, -1, 1, -1, 0, 0, 1, -1, 1, 0, 0, -1, 1, 1, 0};
  const dvector e = {0.3, -0.2, 0.1, -0.4, 0.2, 0.5, -0.1, -0.3, 0.4, -0.5,
                     0.2, 0.1, -0.2, 0.3, -0.3, -0.1, 0.4, 0.0, -0.4, 0.1};
  TraitRecords trait;
  trait.name = "yield";
  for (std::size_t r = 0; r < m1.size(); ++r) trait.values.push_back(10.0 + 1.5 * m1[r] + e[r]);
  trait.coeff_a = {m1, m2, m3, m4, m5, m6};
  for (const dvector& a : trait.coeff_a) {
    dvector d;
    for (double x : a) d.push_back(x == 0.0 ? 0.5 : -0.5);
    trait.coeff_d.push_back(d);
  }
  HandMadePopulation pop(EvenMap({3, 3}, 10.0), {trait});
  pop.SetGenotypeFrequencies({0.25, 0.5, 0.25});
  return pop;
}

}  // namespace

// In an F2 a main-effect QTL that the cofactor intervals leave in the residual raises the plain
// product of its interval with another beyond the 5 % critical F; the pair scan tests the
// interaction beside the main effects of both intervals, which leaves the QTL's effect out. Its F is the
// reduction that the two product columns bring to a model holding the mean and the four marker
// codes, over the residual of the trait under the mean less that reduction (n - 3 degrees of
// freedom), here computed by direct least squares.
TEST_F(PairSelectorTest, PairInteractionIsTestedBesideBothMainEffects) {
  HandMadePopulation pop = F2WithUnmodelledQtl();
  PairProbe selector(&pop);
  selector.IntervalSlct(0);
  // The QTL left out of the background: no cofactor interval.
  selector._cand_coeff[0].clear();
  selector.Scan2D();
  // Intervals 1, 2 (chromosome 1) and 4, 5 (chromosome 2): the pair (1, 4) is cell (0, 2).
  ASSERT_EQ(selector._intervals, (ivector{1, 2, 4, 5}));
  const double scanned = selector._f_value_2d[0][0][2];

  dvector y;
  pop.TraitVal(0, y);
  matrix codes;
  pop.MkCoeffA(0, codes);
  const int n = static_cast<int>(y.size());
  const dvector ones(n, 1.0);
  dvector left(n), right(n);
  for (int r = 0; r < n; ++r) {
    left[r] = codes[0][r] * codes[3][r];
    right[r] = codes[1][r] * codes[4][r];
  }

  // The plain product block tested against the mean alone.
  std::unique_ptr<Hend3_ST> plain = selector.NewHend3(0, 0);
  plain->FitBase();
  double plain_f = 0.0;
  const double plain_p = plain->FTest(matrix{left, right}, &plain_f, true);
  EXPECT_LT(plain_p, 0.05);

  const matrix main_effects = {ones, codes[0], codes[1], codes[3], codes[4]};
  matrix with_pair = main_effects;
  with_pair.push_back(left);
  with_pair.push_back(right);
  const double reduction =
      least_squares::ResidualSumOfSquares(main_effects, y) - least_squares::ResidualSumOfSquares(with_pair, y);
  const double expected =
      (reduction / 2.0) / ((least_squares::ResidualSumOfSquares(matrix{ones}, y) - reduction) / (n - 3));
  EXPECT_NEAR(scanned, expected, 1e-9 * expected);
  EXPECT_GT(StatFunc::FProb(2.0, n - 3.0, scanned), 0.05) << plain_f << " " << scanned;

  // Declared a population of two genotype classes with centred codes (doubled haploids,
  // recombinant inbred lines), the same data get the plain product test; declared a backcross
  // (uncentred codes), the test beside both main effects.
  const struct {
    dvector frequencies;
    double f;
  } declared[] = {
      {{0.5, 0.0, 0.5}, plain_f}, {{0.5, 0.5, 0.0}, expected}, {{0.0, 0.5, 0.5}, expected}};
  for (const auto& d : declared) {
    pop.SetGenotypeFrequencies(d.frequencies);
    PairProbe two_classes(&pop);
    two_classes.IntervalSlct(0);
    two_classes._cand_coeff[0].clear();
    two_classes.Scan2D();
    EXPECT_NEAR(two_classes._f_value_2d[0][0][2], d.f, 1e-9 * d.f) << d.frequencies[0];
  }
}

TEST_F(PairSelectorTest, SameBitsOnAnyNumberOfThreads) {
  HandMadePopulation pop = EpistaticBackcross(60);
  for (int permutations : {19, 0}) {
    const PairSelection one = SelectPairs<intv_slct_D_IF>(pop, permutations, 1);
    for (int threads : {3, 8}) {
      const PairSelection many = SelectPairs<intv_slct_D_IF>(pop, permutations, threads);
      const std::string label =
          std::to_string(permutations) + " permutations, " + std::to_string(threads) + " threads";
      EXPECT_EQ(many.f_value, one.f_value) << label;
      EXPECT_EQ(many.p_value, one.p_value) << label;
      EXPECT_EQ(many.permu_max, one.permu_max) << label;
      EXPECT_EQ(many.df1, one.df1) << label;
      EXPECT_EQ(many.df2, one.df2) << label;
      EXPECT_EQ(many.crit_p, one.crit_p) << label;
      EXPECT_EQ(many.crit_f, one.crit_f) << label;
      EXPECT_EQ(many.pairs, one.pairs) << label;
      EXPECT_EQ(many.candidates, one.candidates) << label;
      EXPECT_EQ(many.section, one.section) << label;
      EXPECT_EQ(many.messages, one.messages) << label;
    }
  }
}

TEST_F(PairSelectorTest, ScanProgress) {
  struct Case {
    std::vector<int> markers;
    long long tests;
  };
  // 1 + 2 + 3 intervals: 15 pairs; two intervals: one pair; one interval: none.
  for (const Case& c : {Case{{2, 3, 4}, 15}, Case{{3}, 1}, Case{{2}, 0}}) {
    HandMadePopulation pop = NumberedPopulation(EvenMap(c.markers, 10.0), 6);
    SetThreadCount(4);
    PairProbe selector(&pop);
    selector.IntervalSlct(0);
    std::vector<std::pair<int, long long>> messages;
    std::vector<std::string> texts;
    ScopedRunStatusReceiver receiver([&](int code, long long value) {
      messages.emplace_back(code, value);
      if (code == RUNSTATUS_TEXT) texts.push_back(RunStatusText());
    });
    selector.Scan2D();
    EXPECT_EQ(texts, std::vector<std::string>{
                         "2D genome scan for significant marker interval interaction"});
    ASSERT_EQ(messages.size(), 2u + c.tests);
    EXPECT_EQ(messages[1], std::make_pair(static_cast<int>(RUNSTATUS_RANGE), c.tests));
    for (long long k = 1; k <= c.tests; ++k) {
      EXPECT_EQ(messages[k + 1], std::make_pair(static_cast<int>(RUNSTATUS_POSITION), k));
    }
    EXPECT_EQ(selector._p_value_2d[0].size(), static_cast<std::size_t>(c.tests));
  }
}

TEST_F(PairSelectorTest, PeaksOfThePairSurface) {
  // Chromosomes of 6 and 3 markers: intervals 1 to 5 (positions 0 to 4), 7 and 8 (5 and 6).
  HandMadePopulation pop = NumberedPopulation(EvenMap({6, 3}, 10.0));
  struct Cell {
    int i, j;
    double F;
  };
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    std::vector<ivector> pairs;
  };
  const Case cases[] = {
      {"adjacent intervals are no pair", {{3, 4, 12.0}}, {{}, {}}},
      {"the same interval is no pair", {{2, 2, 12.0}}, {{}, {}}},
      {"the last interval of a chromosome with the first of the next", {{4, 5, 8.0}}, {{5}, {7}}},
      {"below the critical value", {{0, 5, 2.9}}, {{}, {}}},
      {"at the critical value", {{0, 5, 3.0}}, {{1}, {7}}},
      {"equal neighbours are both peaks", {{0, 5, 6.0}, {1, 5, 6.0}}, {{1, 2}, {7, 7}}},
      {"a larger cell two intervals away spoils the peak", {{0, 5, 6.0}, {2, 6, 7.0}}, {{3}, {8}}},
      {"three intervals away it does not", {{0, 5, 6.0}, {3, 6, 7.0}}, {{1, 4}, {7, 8}}},
      {"the neighbourhood stops at the chromosome end", {{4, 5, 5.0}, {5, 6, 9.0}}, {{5}, {7}}},
  };
  for (const Case& c : cases) {
    PairProbe selector(&pop);
    selector.Prepare(0);
    selector._f_value_2d.assign(1, matrix(7, dvector(7, 0.0)));
    for (const Cell& cell : c.cells) selector._f_value_2d[0][cell.i][cell.j] = cell.F;
    selector._critical_f_value_2d.assign(1, 3.0);
    selector.SearchPeak2D();
    EXPECT_EQ(selector._slct_pairs[0], c.pairs) << c.name;
    ASSERT_EQ(selector._pair_coeff[0].size(), c.pairs[0].size()) << c.name;
    matrix block;
    for (std::size_t k = 0; k < c.pairs[0].size(); ++k) {
      selector.PairCoeff(0, c.pairs[0][k], c.pairs[1][k], block);
      EXPECT_EQ(selector._pair_coeff[0][k], block) << c.name;
    }
  }
}

TEST_F(PairSelectorTest, CandidateRectangles) {
  struct Cell {
    int i, j;
    double F;
  };
  struct Case {
    const char* name;
    std::vector<dvector> map;
    std::vector<Cell> cells;
    std::vector<ivector> selected;
    std::vector<ivector> candidates;
  };
  const Case cases[] = {
      // Markers 4 cM apart: the rectangles grow to 10 cM from the peak and stop at the
      // chromosome ends; the rectangle of (1, 7) lies inside that of (3, 8).
      {"cut at chromosome ends",
       EvenMap({6, 3}, 4.0),
       {{0, 5, 30.0}, {2, 6, 30.0}},
       {{1, 3}, {7, 8}},
       {{1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, {7, 8, 7, 8, 7, 8, 7, 8, 7, 8}}},
      // Markers 20 cM apart: row 2 is within ten times the peak's P value and keeps the side
      // open; the first rows beyond it on either side are still taken.
      {"grown by P values",
       EvenMap({7, 3}, 20.0),
       {{3, 6, 20.0}, {2, 6, 19.9}},
       {{4}, {8}},
       {{2, 2, 3, 3, 4, 4, 5, 5}, {8, 9, 8, 9, 8, 9, 8, 9}}},
      // Pairs on one chromosome: only cells with the second interval after the first.
      {"one chromosome",
       EvenMap({5}, 4.0),
       {{0, 2, 30.0}},
       {{1}, {3}},
       {{1, 1, 1, 2, 2, 3}, {2, 3, 4, 3, 4, 4}}},
      {"no selected pair", EvenMap({3, 3}, 4.0), {}, {{}, {}}, {{}, {}}},
  };
  for (const Case& c : cases) {
    HandMadePopulation pop = NumberedPopulation(c.map);
    PairProbe selector(&pop);
    selector.Prepare(0);
    const std::size_t n = selector._intervals.size();
    selector._f_value_2d.assign(1, matrix(n, dvector(n, 0.0)));
    for (const Cell& cell : c.cells) selector._f_value_2d[0][cell.i][cell.j] = cell.F;
    selector._df1_2d.assign(1, 2.0);
    selector._df2_2d.assign(1, 100.0);
    selector._slct_pairs.assign(1, c.selected);
    std::vector<std::vector<ivector>> out(3);
    selector.GetCandidatePairs(out);
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0], c.candidates) << c.name;
  }
}

TEST_F(PairSelectorTest, CofactorsOfATestedPair) {
  // Two chromosomes of 8 markers 5 cM apart: intervals 1 to 7 and 9 to 15. Selected pairs
  // (2, 10), (6, 14) and (2, 14), each block one column holding its number.
  HandMadePopulation pop = NumberedPopulation(EvenMap({8, 8}, 5.0));
  PairProbe selector(&pop);
  selector.Prepare(0);
  matrix out(2, dvector(4, 1.0));
  EXPECT_FALSE(selector.GetCofactorsPair(0, 3, 11, out));  // before the stage
  EXPECT_TRUE(out.empty());
  selector._slct_pairs.assign(1, std::vector<ivector>(2));
  selector._pair_coeff.assign(1, std::vector<matrix>());
  out.assign(2, dvector(4, 1.0));
  EXPECT_FALSE(selector.GetCofactorsPair(0, 3, 11, out));
  EXPECT_TRUE(out.empty());

  selector._slct_pairs[0] = {{2, 6, 2}, {10, 14, 14}};
  for (double k : {0.0, 1.0, 2.0}) selector._pair_coeff[0].push_back({dvector(4, k)});
  struct Case {
    double window;
    int a, b;
    dvector blocks;
  };
  const Case cases[] = {
      // (2, 10) shares a marker with (3, 11) on both axes; (6, 14) and (2, 14) lie 10 cM from
      // it on at least one axis.
      {10.0, 3, 11, {1, 2}},
      {0.0, 3, 11, {1, 2}},
      // Every selected pair lies within 10 cM of (4, 12) on both axes, none touches it.
      {10.0, 4, 12, {}},
      {0.0, 4, 12, {0, 1, 2}},
      // A tested pair on one chromosome: no selected pair lies on the same chromosomes.
      {10.0, 3, 5, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    selector._settings.testing_window = c.window;
    EXPECT_TRUE(selector.GetCofactorsPair(0, c.a, c.b, out));
    dvector got;
    for (const dvector& column : out) got.push_back(column[0]);
    EXPECT_EQ(got, c.blocks) << "window " << c.window << ", pair " << c.a << ", " << c.b;
  }
}

TEST_F(PairSelectorTest, CriticalValues) {
  HandMadePopulation pop = NumberedPopulation(EvenMap({3}, 10.0));
  PairProbe selector(&pop);
  selector.IntervalSlct(20);
  // 20 maxima 1 .. 20: k = 19, the mean of the 19th and 20th smallest.
  selector._permu_max_2d.assign(1, dvector());
  for (int k = 20; k >= 1; --k) selector._permu_max_2d[0].push_back(k);
  selector._df1_2d.assign(1, 2.0);
  selector._df2_2d.assign(1, 30.0);
  selector.CalcuCriticalF2D();
  EXPECT_EQ(selector._critical_f_value_2d[0], 19.5);
  EXPECT_NEAR(selector._critical_p_value_2d[0], std::pow(1.0 + 19.5 / 15.0, -15.0), 1e-12);
}

TEST_F(PairSelectorTest, ResultSection) {
  HandMadePopulation pop = NumberedPopulation(EvenMap({3, 2}, 10.0));
  PairProbe selector(&pop);
  selector.IntervalSlct(0);
  {
    // Before the pair stage only the interval section is written.
    std::ostringstream before;
    selector.OutputResult(0, before, 4);
    EXPECT_EQ(before.str().find("_plot_interval_interaction"), std::string::npos);
    EXPECT_EQ(before.str().rfind("_plot_interval\n", 0), 0u);
  }
  selector._f_value_2d.assign(1, matrix{{0, 1.5, 2.25}, {0, 0, 3.125}, {0, 0, 0}});
  selector._critical_f_value_2d.assign(1, 7.456);
  std::ostringstream out;
  selector.OutputResult(0, out, 4);
  std::istringstream section(out.str());
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(section, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "_plot_interval");
  EXPECT_EQ(lines[2], "_interval 1 2 4 ;");
  EXPECT_EQ(lines[5], "_plot_interval_interaction");
  EXPECT_EQ(lines[6], "_critical_value 7.46");
  EXPECT_EQ(lines[7], "0.00 1.50 2.25 ;");
  EXPECT_EQ(lines[8], "0.00 0.00 3.12 ;");
  EXPECT_EQ(lines[9], "0.00 0.00 0.00 ;");
  EXPECT_EQ(lines[10], "");
  // The interval F values carry two decimals whatever precision is passed.
  EXPECT_EQ(lines[3].find_first_of('.') + 3, lines[3].find(' '));
}

TEST_F(PairSelectorTest, PlantedPairIsSelected) {
  HandMadePopulation pop = EpistaticBackcross();
  for (int permutations : {99, 0}) {
    const PairSelection s = SelectPairs<intv_slct_I>(pop, permutations, 0);
    // The planted pair of intervals 3 (chromosome 1) and 28 (chromosome 3), within one
    // interval on each axis.
    bool found = false;
    for (std::size_t k = 0; k < s.pairs[0][0].size(); ++k) {
      found =
          found || (std::abs(s.pairs[0][0][k] - 3) <= 1 && std::abs(s.pairs[0][1][k] - 28) <= 1);
    }
    EXPECT_TRUE(found) << permutations << " permutations";
    EXPECT_GT(s.crit_f[0], 0.0);
    // The candidate pairs hold the planted one, sorted and without repeats.
    std::vector<std::pair<int, int>> candidates;
    for (std::size_t k = 0; k < s.candidates[0][0].size(); ++k) {
      candidates.emplace_back(s.candidates[0][0][k], s.candidates[0][1][k]);
      EXPECT_LT(candidates.back().first, candidates.back().second);
    }
    EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
    EXPECT_EQ(std::adjacent_find(candidates.begin(), candidates.end()), candidates.end());
    EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), std::make_pair(3, 28)));
  }
}
