// The interval-triplet selector with environment interaction: its triplet blocks within every
// environment, the triplet scan against direct Henderson III tests of those blocks, a planted
// additive-by-additive-by-additive-by-environment effect found, and the progress messages of the
// triplet scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "platform/run_status.h"
#include "selection/intv_slct_t.h"
#include "selection/intv_slct_t_ge.h"
#include "selection_fixtures.h"
#include "settings/analysis_settings.h"

namespace {

using selection_test::HandMadePopulation;
using selection_test::TraitRecords;

// One trait of four records on a chromosome of four markers (intervals 1, 2, 3); small distinct
// coefficients so that every product can be checked by hand.
const matrix kAdditive = {{1, 2, 3, 4}, {2, 3, 1, 5}, {3, 1, 2, 2}, {1, 4, 5, 3}};

// A selector with the trait's coefficients and environment design set by hand.
class BlockProbe : public intv_slct_T_GE {
 public:
  explicit BlockProbe(const matrix& env) : intv_slct(nullptr, AnalysisSettings()) {
    _trait_num = 1;
    _coeff_a = {kAdditive};
    _coeff_d = {kAdditive};
    _x_env = {env};
  }
};

// A triplet selector of either kind with fixed candidate pairs in place of a pair stage.
template <typename Selector>
class Probe : public Selector {
 public:
  Probe(data* pop, std::vector<ivector> pairs)
      : intv_slct(pop, AnalysisSettings()), pairs_(std::move(pairs)) {}
  void GetCandidatePairs(std::vector<std::vector<ivector>>& out) const override {
    out.assign(this->_trait_num, pairs_);
  }
  // The one-dimensional selection; no selected pair.
  void Select(int permutations) {
    this->IntervalSlct(permutations);
    this->_slct_pairs.assign(this->_trait_num, std::vector<ivector>(2));
    this->_pair_coeff.assign(this->_trait_num, {});
  }
  using intv_slct::_cand_coeff;
  using intv_slct::_df1_3d;
  using intv_slct::_df2_3d;
  using intv_slct::_intervals;
  using intv_slct::_p_value_3d;

 private:
  std::vector<ivector> pairs_;
};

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

// A simulated backcross (4 chromosomes of 11 markers 10 cM apart) grown in two environments,
// the first half of the records in "E1", the second in "E2". Markers 3 (chromosome 1), 14
// (chromosome 2) and 36 (chromosome 4) act together with opposite signs in the two
// environments: a pure triplet-by-environment effect whose mean over the environments is 0.
HandMadePopulation EnvironmentTripletBackcross(int individuals = 200) {
  HandMadePopulation base = selection_test::SimulatedBackcross(individuals, 4, 11, 10.0, {}, 0.4);
  TraitRecords trait;
  trait.name = "height";
  base.TraitVal(0, trait.values);
  base.MkCoeffA(0, trait.coeff_a);
  base.MkCoeffD(0, trait.coeff_d);
  for (int r = 0; r < individuals; ++r) {
    const bool first = r < individuals / 2;
    trait.env.push_back(first ? "E1" : "E2");
    double product = 1.0;
    for (int marker : {3, 14, 36}) product *= trait.coeff_a[marker - 1][r];
    trait.values[r] += (first ? 0.5 : -0.5) * product;
  }
  dvector chr(11, 10.0);
  chr[0] = 0.0;
  return HandMadePopulation(std::vector<dvector>(4, chr), {trait}, 2);
}

bool HasTripletNear(const std::vector<ivector>& selected, int a, int b, int c) {
  for (std::size_t k = 0; k < selected[0].size(); ++k) {
    if (std::abs(selected[0][k] - a) <= 1 && std::abs(selected[1][k] - b) <= 1 &&
        std::abs(selected[2][k] - c) <= 1) {
      return true;
    }
  }
  return false;
}

class EnvTripletSelectorTest : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
};

}  // namespace

TEST_F(EnvTripletSelectorTest, TripletBlockWithinEveryEnvironment) {
  // Triplet (1, 2, 3): A_L = A(1).A(2).A(3) = {6, 6, 6, 40}, A_R = A(2).A(3).A(4) =
  // {6, 12, 10, 30}; column i * m + j is column i within environment j.
  struct Case {
    matrix env;
    matrix block;
  };
  const Case cases[] = {
      {{{1, 1, 0, 0}, {0, 0, 1, 1}},
       {{6, 6, 0, 0}, {0, 0, 6, 40}, {6, 12, 0, 0}, {0, 0, 10, 30}}},
      {{{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}},
       {{6, 0, 0, 40}, {0, 6, 0, 0}, {0, 0, 6, 0}, {6, 0, 0, 30}, {0, 12, 0, 0}, {0, 0, 10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env.size());
    BlockProbe selector(c.env);
    // Reached through the triplet selector's own slot, into a matrix that is emptied first.
    const intv_slct_T& base = selector;
    matrix block = {{9.0}, {9.0}, {9.0}, {9.0}, {9.0}, {9.0}, {9.0}, {9.0}};
    base.TripletCoeff(0, 1, 2, 3, block);
    EXPECT_EQ(block, c.block);
  }
}

TEST_F(EnvTripletSelectorTest, ScanTestsTheEnvironmentBlocksAndFindsThePlantedTriplet) {
  HandMadePopulation pop = EnvironmentTripletBackcross();
  SetThreadCount(3);
  Probe<intv_slct_T_GE> selector(&pop, CandidatePairs());
  selector.Select(0);
  selector.IntervalSlct3D();
  // Two columns in each of two environments.
  EXPECT_EQ(selector._df1_3d[0], 4.0);
  // The planted cell against a direct test of its block on the background of the trait's
  // selected intervals.
  std::unique_ptr<Hend3_ST> test = selector.NewHend3(0, 0);
  for (const matrix& block : selector._cand_coeff[0]) test->PushBackX(block);
  test->FitBase();
  matrix block;
  selector.TripletCoeff(0, 3, 14, 36, block);
  ASSERT_EQ(block.size(), 4u);
  double direct = 0.0;
  test->FTest(block, &direct, true);
  const int k36 = static_cast<int>(
      std::find(selector._intervals.begin(), selector._intervals.end(), 36) -
      selector._intervals.begin());
  EXPECT_EQ(selector.F3D(0, 1, 1, k36), direct);
  EXPECT_GT(direct, selector.CriticalF3D(0));
  EXPECT_TRUE(HasTripletNear(selector.SelectedTriplets(0), 3, 14, 36));

  // The selector without environment columns tests the triplet across both environments,
  // where the effect cancels: the planted cell stays far below the environment test.
  Probe<intv_slct_T> plain(&pop, CandidatePairs());
  plain.Select(0);
  plain.Scan3D();
  EXPECT_EQ(plain._df1_3d[0], 2.0);
  EXPECT_LT(plain.F3D(0, 1, 1, k36), 0.25 * direct);
}

TEST_F(EnvTripletSelectorTest, ScanProgressCountsEveryTripletTestInOrder) {
  HandMadePopulation pop = EnvironmentTripletBackcross();
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    SetThreadCount(threads);
    Probe<intv_slct_T_GE> selector(&pop, CandidatePairs());
    selector.Select(0);
    std::vector<std::pair<int, long long>> messages;
    std::vector<std::string> texts;
    ScopedRunStatusReceiver receiver([&](int code, long long value) {
      messages.emplace_back(code, value);
      if (code == RUNSTATUS_TEXT) texts.push_back(RunStatusText());
    });
    selector.Scan3D();
    // Every (a, b) of 2-4 x 13-15 with the 40 intervals except the three around a and the
    // three around b: 9 x 34 tests.
    const long long tests = 9 * 34;
    EXPECT_EQ(texts, std::vector<std::string>{
                         "3D genome scan for significant marker interval triplet interaction"});
    ASSERT_EQ(messages.size(), 2u + tests);
    EXPECT_EQ(messages[0].first, static_cast<int>(RUNSTATUS_TEXT));
    EXPECT_EQ(messages[1], std::make_pair(static_cast<int>(RUNSTATUS_RANGE), tests));
    for (long long k = 1; k <= tests; ++k) {
      ASSERT_EQ(messages[k + 1], std::make_pair(static_cast<int>(RUNSTATUS_POSITION), k));
    }
    EXPECT_EQ(selector._p_value_3d[0].size(), static_cast<std::size_t>(tests));

    // The stepwise selection among two or more triplets names the trait.
    selector.CalcuCriticalF3D();
    selector.SearchPeak3D();
    ASSERT_GE(selector.SelectedTriplets(0)[0].size(), 2u);
    texts.clear();
    selector.ModelSlct3D();
    EXPECT_EQ(texts, std::vector<std::string>{
                         "Model selection on marker interval triplet interacton for trait height"});
  }
}
