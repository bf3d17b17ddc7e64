// The interval scan of the selector on simulated backcrosses: F values against direct
// Henderson III tests, permutation maxima, the same bits on any number of threads, progress,
// and candidates at the planted QTL.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "platform/run_status.h"
#include "formats/data_creator.h"
#include "selection_fixtures.h"
#include "selector_probe.h"
#include "settings/analysis_settings.h"

namespace {

using selection_test::HandMadePopulation;
using selection_test::SelectorProbe;

// Chromosome 1 carries a QTL at 35 cM (interval 4), chromosome 3 one at 72 cM (interval 30:
// markers 23 + 7 and 23 + 8 of 11 per chromosome).
HandMadePopulation TwoQtlBackcross(int individuals = 200, int chromosomes = 5) {
  return selection_test::SimulatedBackcross(individuals, chromosomes, 11, 10.0,
                                            {{0, 35.0, 0.6}, {2, 72.0, -0.45}}, 0.4);
}

class ScanTest : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
};

// Everything one selection produces, for comparisons between runs.
struct Selection {
  std::vector<dvector> f_value, p_value, permu_max;
  dvector df1, df2, crit_p, crit_f;
  std::vector<ivector> cand;
  std::string section;
  std::vector<std::pair<int, long long>> messages;
};

Selection Select(HandMadePopulation& pop, int permutations, int threads) {
  SetThreadCount(threads);
  Selection s;
  ScopedRunStatusReceiver receiver(
      [&s](int code, long long value) { s.messages.emplace_back(code, value); });
  SelectorProbe selector(&pop);
  selector.IntervalSlct(permutations);
  s.f_value = selector._f_value;
  s.p_value = selector._p_value;
  s.permu_max = selector._permu_max;
  s.df1 = selector._df1;
  s.df2 = selector._df2;
  s.crit_p = selector._crit_p;
  s.crit_f = selector._crit_f;
  s.cand = selector._cand;
  std::ostringstream out;
  selector.OutputResult(0, out, 15);
  s.section = out.str();
  return s;
}

}  // namespace

TEST_F(ScanTest, PermutationScanMatchesDirectTests) {
  HandMadePopulation pop = TwoQtlBackcross(120);
  const int B = 19;
  SelectorProbe selector(&pop);
  selector.Prepare(B);
  selector.Scan1D();
  ivector intervals;
  selector.GetIntervals(intervals);
  ASSERT_EQ(selector._f_value[0].size(), intervals.size());
  EXPECT_TRUE(selector._p_value.empty());

  // One permutation object fed interval by interval, in order: the observed F (response 0)
  // and the largest F of every permutation.
  std::unique_ptr<Hend3_ST> permuted = selector.NewHend3(0, B);
  std::vector<ivector> orders;
  pop.GenertPermuSeq(0, orders, B);
  permuted->SetPermu(orders);
  dvector maxima(B, 0.0);
  matrix block;
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    selector.IntervalCoeff(0, intervals[i], block);
    dvector all;
    permuted->FValueAll(block, all);
    EXPECT_EQ(selector._f_value[0][i], all[0]);
    for (int k = 0; k < B; ++k) maxima[k] = std::max(maxima[k], all[k + 1]);
  }
  EXPECT_EQ(selector._permu_max[0], maxima);
  // The residual responses are tested against the two marker columns alone.
  EXPECT_EQ(selector._df1[0], 2.0);
  EXPECT_EQ(selector._df2[0], 118.0);
}

TEST_F(ScanTest, ScanWithoutPermutationsGivesPValues) {
  HandMadePopulation pop = TwoQtlBackcross(120);
  SelectorProbe selector(&pop);
  selector.Prepare(0);
  selector.Scan1D();
  ivector intervals;
  selector.GetIntervals(intervals);
  EXPECT_TRUE(selector._permu_max.empty());
  ASSERT_EQ(selector._p_value[0].size(), intervals.size());
  std::unique_ptr<Hend3_ST> plain = selector.NewHend3(0, 0);
  plain->FitBase();
  matrix block;
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    selector.IntervalCoeff(0, intervals[i], block);
    double F = 0.0;
    const double p = plain->FTest(block, &F, true);
    EXPECT_EQ(selector._f_value[0][i], F);
    EXPECT_EQ(selector._p_value[0][i], p);
  }
}

TEST_F(ScanTest, SameBitsOnAnyNumberOfThreads) {
  HandMadePopulation pop = TwoQtlBackcross();
  for (int permutations : {99, 0}) {
    const Selection one = Select(pop, permutations, 1);
    for (int threads : {3, 8}) {
      const Selection many = Select(pop, permutations, threads);
      const std::string label =
          std::to_string(permutations) + " permutations, " + std::to_string(threads) + " threads";
      EXPECT_EQ(many.f_value, one.f_value) << label;
      EXPECT_EQ(many.p_value, one.p_value) << label;
      EXPECT_EQ(many.permu_max, one.permu_max) << label;
      EXPECT_EQ(many.df1, one.df1) << label;
      EXPECT_EQ(many.df2, one.df2) << label;
      EXPECT_EQ(many.crit_p, one.crit_p) << label;
      EXPECT_EQ(many.crit_f, one.crit_f) << label;
      EXPECT_EQ(many.cand, one.cand) << label;
      EXPECT_EQ(many.section, one.section) << label;
      EXPECT_EQ(many.messages, one.messages) << label;
    }
  }
}

TEST_F(ScanTest, ScanProgressCountsOnOverTraits) {
  selection_test::TraitRecords first;
  {
    HandMadePopulation one = TwoQtlBackcross(60);
    // Two traits with the same records: the second is the first doubled.
    first.name = "a";
    one.TraitVal(0, first.values);
    one.MkCoeffA(0, first.coeff_a);
    one.MkCoeffD(0, first.coeff_d);
  }
  selection_test::TraitRecords second = first;
  second.name = "b";
  for (double& v : second.values) v *= 2.0;
  std::vector<dvector> map(5, dvector(11, 10.0));
  for (dvector& chr : map) chr[0] = 0.0;
  HandMadePopulation pop(map, {first, second});
  SetThreadCount(4);
  SelectorProbe selector(&pop);
  selector.Prepare(9);
  std::vector<std::pair<int, long long>> messages;
  std::vector<std::string> texts;
  ScopedRunStatusReceiver receiver([&](int code, long long value) {
    messages.emplace_back(code, value);
    if (code == RUNSTATUS_TEXT) texts.push_back(RunStatusText());
  });
  selector.Scan1D();
  EXPECT_EQ(texts, std::vector<std::string>{"1D genome scan for significant marker intervals"});
  ASSERT_EQ(messages.size(), 2u + 100u);
  EXPECT_EQ(messages[1], std::make_pair(static_cast<int>(RUNSTATUS_RANGE), 100LL));
  for (int k = 1; k <= 100; ++k) {
    EXPECT_EQ(messages[k + 1],
              std::make_pair(static_cast<int>(RUNSTATUS_POSITION), static_cast<long long>(k)));
  }
  // The doubled trait has the same F values.
  for (std::size_t i = 0; i < selector._f_value[0].size(); ++i) {
    EXPECT_NEAR(selector._f_value[1][i], selector._f_value[0][i], 1e-9);
  }
}

TEST_F(ScanTest, CandidatesAtThePlantedQtl) {
  // Without permutations the false-discovery-rate rule needs the null intervals of a larger
  // genome to estimate the share of true null hypotheses.
  for (int permutations : {99, 0}) {
    HandMadePopulation pop = TwoQtlBackcross(200, permutations > 0 ? 5 : 10);
    SelectorProbe selector(&pop);
    selector.IntervalSlct(permutations);
    const ivector& cand = selector._cand[0];
    auto near = [&](int lo, int hi) {
      return std::any_of(cand.begin(), cand.end(), [&](int c) { return c >= lo && c <= hi; });
    };
    EXPECT_TRUE(near(3, 5)) << permutations << " permutations";    // Chr1 35 cM: interval 4
    EXPECT_TRUE(near(29, 31)) << permutations << " permutations";  // Chr3 72 cM: interval 30
    EXPECT_LE(cand.size(), 4u);
    EXPECT_GT(selector._crit_f[0], 1.0);
    // Each candidate is at or above the critical value.
    for (int c : cand) {
      ivector intervals;
      selector.GetIntervals(intervals);
      const auto pos = std::find(intervals.begin(), intervals.end(), c) - intervals.begin();
      EXPECT_GE(selector._f_value[0][pos], selector._crit_f[0]);
    }
    // Cofactors for an interval of chromosome 5 are both candidates' blocks.
    matrix cofactors;
    EXPECT_TRUE(selector.GetCofactors(0, 50, cofactors));
    EXPECT_EQ(cofactors.size(), 2 * cand.size());
  }
}

TEST_F(ScanTest, ExampleBackcrossFromItsFiles) {
  AnalysisSettings settings;
  // examples/bc1: Chr1 35 cM (C1M04 - C1M05, interval 4), Chr3 72 cM (C3M08 - C3M09,
  // interval 30).
  const std::string dir = std::string(CORAVEL_TEST_DATA) + "/../../examples/";
  std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, dir + "bc1.map", dir + "bc1.txt", settings);
  for (int permutations : {99, 0}) {
    SelectorProbe selector(pop.get(), settings);
    selector.IntervalSlct(permutations);
    const ivector& cand = selector._cand[0];
    auto near = [&](int lo, int hi) {
      return std::any_of(cand.begin(), cand.end(), [&](int c) { return c >= lo && c <= hi; });
    };
    EXPECT_TRUE(near(3, 5)) << permutations << " permutations";
    EXPECT_TRUE(near(29, 31)) << permutations << " permutations";
    EXPECT_LE(cand.size(), 4u) << permutations << " permutations";
    // Every marker but the last of each of the five chromosomes of 11 starts an interval.
    std::ostringstream out;
    selector.OutputResult(0, out, 4);
    std::istringstream section(out.str());
    std::string line;
    std::getline(section, line);
    EXPECT_EQ(line, "_plot_interval");
    std::getline(section, line);
    EXPECT_EQ(line.rfind("_critical_value ", 0), 0u) << line;
    std::getline(section, line);
    EXPECT_EQ(line,
              "_interval 1 2 3 4 5 6 7 8 9 10 12 13 14 15 16 17 18 19 20 21 23 24 25 26 27 28 29 "
              "30 31 32 34 35 36 37 38 39 40 41 42 43 45 46 47 48 49 50 51 52 53 54 ;");
  }
}
