// The interval-triplet selectors: triplet blocks, the axis steps, the triplet scan against
// direct Henderson III tests and its bits on any number of threads, and a planted triplet
// selected with its support box among the candidate triplets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "selection/intv_slct_t.h"
#include "selection_fixtures.h"
#include "settings/analysis_settings.h"

namespace {

using selection_test::HandMadePopulation;
using selection_test::TraitRecords;

// A triplet selector with fixed candidate pairs in place of a pair stage.
class TripletProbe : public intv_slct_T {
 public:
  TripletProbe(data* pop, std::vector<ivector> pairs)
      : intv_slct(pop, AnalysisSettings()), pairs_(std::move(pairs)) {}
  void GetCandidatePairs(std::vector<std::vector<ivector>>& out) const override {
    out.assign(_trait_num, pairs_);
  }
  // The one-dimensional selection; no selected pair.
  void Select(int permutations) {
    IntervalSlct(permutations);
    _slct_pairs.assign(_trait_num, std::vector<ivector>(2));
    _pair_coeff.assign(_trait_num, {});
  }
  using intv_slct::_cand_coeff;
  using intv_slct::_df1_3d;
  using intv_slct::_df2_3d;
  using intv_slct::_p_value_3d;
  using intv_slct::_permu_max_3d;
  using intv_slct::_settings;
  using intv_slct::_intervals;

 private:
  std::vector<ivector> pairs_;
};

std::vector<dvector> EvenMap(int chromosomes, int markers, double spacing) {
  dvector chr(markers, spacing);
  chr[0] = 0.0;
  return std::vector<dvector>(chromosomes, chr);
}

// A simulated backcross (4 chromosomes of 11 markers 10 cM apart) whose trait carries an
// additive-by-additive-by-additive effect of markers 3 (chromosome 1), 14 (chromosome 2) and 36
// (chromosome 4).
HandMadePopulation TripletBackcross(int individuals = 160) {
  HandMadePopulation base = selection_test::SimulatedBackcross(individuals, 4, 11, 10.0, {}, 0.4);
  TraitRecords trait;
  trait.name = "height";
  base.TraitVal(0, trait.values);
  base.MkCoeffA(0, trait.coeff_a);
  base.MkCoeffD(0, trait.coeff_d);
  for (int r = 0; r < individuals; ++r) {
    double product = 1.0;
    for (int marker : {3, 14, 36}) product *= trait.coeff_a[marker - 1][r];
    trait.values[r] += 0.5 * product;
  }
  return HandMadePopulation(EvenMap(4, 11, 10.0), {trait});
}

// Candidate pairs: intervals 2-4 (chromosome 1) with 13-15 (chromosome 2).
std::vector<ivector> CandidatePairs() {
  std::vector<ivector> pairs(2);
  for (int a = 2; a <= 4; ++a) {
    for (int b = 13; b <= 15; ++b) {
      pairs[0].push_back(a);
      pairs[1].push_back(b);
    }
  }
  return pairs;
}

struct TripletSelection {
  std::vector<double> f;
  std::vector<dvector> p_value, permu_max;
  dvector df1, df2;
  double crit_f = 0.0;
  std::vector<ivector> selected;
  std::vector<std::vector<ivector>> candidates;
  std::string section;
};

TripletSelection SelectTriplets(HandMadePopulation& pop, int permutations, int threads) {
  SetThreadCount(threads);
  TripletProbe selector(&pop, CandidatePairs());
  selector.Select(permutations);
  selector.IntervalSlct3D();
  TripletSelection s;
  const std::vector<ivector>& axes = selector.PairAxes(0);
  for (std::size_t i = 0; i < axes[0].size(); ++i) {
    for (std::size_t j = 0; j < axes[1].size(); ++j) {
      for (int k = 0; k < 40; ++k) s.f.push_back(selector.F3D(0, i, j, k));
    }
  }
  s.p_value = selector._p_value_3d;
  s.permu_max = selector._permu_max_3d;
  s.df1 = selector._df1_3d;
  s.df2 = selector._df2_3d;
  s.crit_f = selector.CriticalF3D(0);
  s.selected = selector.SelectedTriplets(0);
  selector.GetCandidateTriplets(s.candidates);
  std::ostringstream out;
  selector.OutputResult(0, out, 4);
  s.section = out.str();
  return s;
}

class TripletSelectorTest : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
};

}  // namespace

TEST_F(TripletSelectorTest, TripletBlockAndAxisSteps) {
  // Marker k (from 1) of record r has the coefficient k * 100 + r.
  TraitRecords trait;
  trait.name = "yield";
  for (int r = 0; r < 3; ++r) trait.values.push_back(1.0 + r);
  for (int k = 1; k <= 12; ++k) {
    dvector a;
    for (int r = 0; r < 3; ++r) a.push_back(k * 100.0 + r);
    trait.coeff_a.push_back(a);
    trait.coeff_d.push_back(a);
  }
  HandMadePopulation pop(EvenMap(2, 6, 10.0), {trait});
  TripletProbe selector(&pop, {});
  selector.Select(0);
  matrix block;
  selector.TripletCoeff(0, 1, 4, 8, block);
  ASSERT_EQ(block.size(), 2u);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(block[0][r], (100.0 + r) * (400.0 + r) * (800.0 + r));
    EXPECT_EQ(block[1][r], (200.0 + r) * (500.0 + r) * (900.0 + r));
  }
  // Axis of intervals 1, 2, 4, 5 (chromosome 1) and 7 (first of chromosome 2).
  const ivector axis = {1, 2, 4, 5, 7};
  const bool left[] = {true, false, true, false, true};
  const bool right[] = {false, true, false, true, true};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(selector.IsAxisLeftEnd(axis, i), left[i]) << i;
    EXPECT_EQ(selector.IsAxisRightEnd(axis, i), right[i]) << i;
  }
}

TEST_F(TripletSelectorTest, ScanMatchesDirectTestsAndSkipsNearThirdIntervals) {
  HandMadePopulation pop = TripletBackcross(90);
  TripletProbe selector(&pop, CandidatePairs());
  selector.Select(0);
  selector.Scan3D();
  std::unique_ptr<Hend3_ST> test = selector.NewHend3(0, 0);
  for (const matrix& block : selector._cand_coeff[0]) test->PushBackX(block);
  test->FitBase();
  const std::vector<ivector>& axes = selector.PairAxes(0);
  ASSERT_EQ(axes[0], (ivector{2, 3, 4}));
  ASSERT_EQ(axes[1], (ivector{13, 14, 15}));
  matrix block;
  for (int k = 0; k < 40; ++k) {
    const int c = selector._intervals[k];
    // Interval 3 with interval 14: a third interval next to either is never tested.
    const double f = selector.F3D(0, 1, 1, k);
    if (std::abs(c - 3) <= 1 || std::abs(c - 14) <= 1) {
      EXPECT_EQ(f, 0.0) << c;
      continue;
    }
    selector.TripletCoeff(0, 3, 14, c, block);
    double direct = 0.0;
    test->FTest(block, &direct, true);
    EXPECT_EQ(f, direct) << c;
  }
}

TEST_F(TripletSelectorTest, PlantedTripletSameBitsOnAnyNumberOfThreads) {
  HandMadePopulation pop = TripletBackcross();
  for (int permutations : {19, 0}) {
    const TripletSelection one = SelectTriplets(pop, permutations, 1);
    const TripletSelection many = SelectTriplets(pop, permutations, 3);
    const std::string label = std::to_string(permutations) + " permutations";
    EXPECT_EQ(many.f, one.f) << label;
    EXPECT_EQ(many.p_value, one.p_value) << label;
    EXPECT_EQ(many.permu_max, one.permu_max) << label;
    EXPECT_EQ(many.df1, one.df1) << label;
    EXPECT_EQ(many.crit_f, one.crit_f) << label;
    EXPECT_EQ(many.selected, one.selected) << label;
    EXPECT_EQ(many.candidates, one.candidates) << label;
    EXPECT_EQ(many.section, one.section) << label;
    // The planted triplet (3, 14, 36), within one interval on every axis.
    bool found = false;
    for (std::size_t k = 0; k < one.selected[0].size(); ++k) {
      found = found || (std::abs(one.selected[0][k] - 3) <= 1 &&
                        std::abs(one.selected[1][k] - 14) <= 1 &&
                        std::abs(one.selected[2][k] - 36) <= 1);
    }
    EXPECT_TRUE(found) << label;
    // The candidate triplets: ascending within and between entries, each once, the planted one
    // among them.
    std::vector<std::array<int, 3>> entries;
    for (std::size_t k = 0; k < one.candidates[0][0].size(); ++k) {
      entries.push_back({one.candidates[0][0][k], one.candidates[0][1][k],
                         one.candidates[0][2][k]});
      EXPECT_TRUE(std::is_sorted(entries.back().begin(), entries.back().end()));
    }
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    EXPECT_EQ(std::adjacent_find(entries.begin(), entries.end()), entries.end());
    EXPECT_TRUE(std::binary_search(entries.begin(), entries.end(), std::array<int, 3>{3, 14, 36}));
    // The section: heading, critical value, three interval lines and the F line of
    // 3 x 3 x 40 cells each.
    EXPECT_NE(one.section.find("_plot_interval_triplet_interaction\n_critical_value "),
              std::string::npos);
  }
}
