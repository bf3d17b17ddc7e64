// The selectors of the dominance and epistasis models with environment interaction: interval
// blocks of additive and dominance columns within every environment, pair blocks of the
// epistatic columns within every environment, their reuse across calls, and which override a
// call through the base classes reaches.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "selection/intv_slct_d_ge.h"
#include "selection/intv_slct_d_i_ge.h"
#include "selection/intv_slct_d_if_ge.h"
#include "selection/intv_slct_i_ge.h"

namespace {

// One trait of four records on a chromosome of four markers (intervals 1, 2, 3); the
// coefficients are small distinct numbers so that every product can be checked by hand.
const matrix kAdditive = {{1, 2, 3, 4}, {2, 3, 1, 5}, {3, 1, 2, 2}, {1, 4, 5, 3}};
const matrix kDominance = {{2, 1, 1, 2}, {1, 2, 3, 1}, {4, 1, 1, 3}, {2, 3, 1, 1}};
// Environment designs of the four records: two environments, and three.
const matrix kTwoEnvs = {{1, 1, 0, 0}, {0, 0, 1, 1}};
const matrix kThreeEnvs = {{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};

// A selector with the trait's coefficients and environment design opened to the tests.
template <typename Selector>
class Probe : public Selector {
 public:
  explicit Probe(const matrix& env) : intv_slct(nullptr, AnalysisSettings()) {
    _trait_num = 1;
    _coeff_a = {kAdditive};
    _coeff_d = {kDominance};
    _x_env = {env};
  }
  using intv_slct::_coeff_a;
  using intv_slct::_coeff_d;
  using intv_slct::_trait_num;
  using intv_slct::_x_env;
};

// Interval 2 (markers 2 and 3) in three environments: A(2), A(3), D(2), D(3), each within
// E1, E2, E3.
const matrix kDominanceEnvBlock = {
    {2, 0, 0, 5}, {0, 3, 0, 0}, {0, 0, 1, 0},  // A(2)
    {3, 0, 0, 2}, {0, 1, 0, 0}, {0, 0, 2, 0},  // A(3)
    {1, 0, 0, 1}, {0, 2, 0, 0}, {0, 0, 3, 0},  // D(2)
    {4, 0, 0, 3}, {0, 1, 0, 0}, {0, 0, 1, 0},  // D(3)
};
// The same interval with the additive columns only.
const matrix kAdditiveEnvBlock = {
    {2, 0, 0, 5}, {0, 3, 0, 0}, {0, 0, 1, 0},  // A(2)
    {3, 0, 0, 2}, {0, 1, 0, 0}, {0, 0, 2, 0},  // A(3)
};

// The pair of intervals 1 and 3: A(1).A(3) = {3, 2, 6, 8} and A(2).A(4) = {2, 12, 5, 15}, each
// within every environment.
const matrix kAdditivePairTwoEnvs = {{3, 2, 0, 0}, {0, 0, 6, 8}, {2, 12, 0, 0}, {0, 0, 5, 15}};
const matrix kAdditivePairThreeEnvs = {
    {3, 0, 0, 8},  {0, 2, 0, 0},  {0, 0, 6, 0},  // A_L.A_L
    {2, 0, 0, 15}, {0, 12, 0, 0}, {0, 0, 5, 0},  // A_R.A_R
};
// All four two-locus products of the same pair: at the left markers A(1).A(3) = {3, 2, 6, 8},
// A(1).D(3) = {4, 2, 3, 12}, D(1).A(3) = {6, 1, 2, 4}, D(1).D(3) = {8, 1, 1, 6}; at the right
// markers A(2).A(4) = {2, 12, 5, 15}, A(2).D(4) = {4, 9, 1, 5}, D(2).A(4) = {1, 8, 15, 3},
// D(2).D(4) = {2, 6, 3, 1}.
const matrix kFullPairTwoEnvs = {
    {3, 2, 0, 0},  {0, 0, 6, 8},   // A_L.A_L
    {4, 2, 0, 0},  {0, 0, 3, 12},  // A_L.D_L
    {6, 1, 0, 0},  {0, 0, 2, 4},   // D_L.A_L
    {8, 1, 0, 0},  {0, 0, 1, 6},   // D_L.D_L
    {2, 12, 0, 0}, {0, 0, 5, 15},  // A_R.A_R
    {4, 9, 0, 0},  {0, 0, 1, 5},   // A_R.D_R
    {1, 8, 0, 0},  {0, 0, 15, 3},  // D_R.A_R
    {2, 6, 0, 0},  {0, 0, 3, 1},   // D_R.D_R
};
const matrix kFullPairThreeEnvs = {
    {3, 0, 0, 8},  {0, 2, 0, 0},  {0, 0, 6, 0},   // A_L.A_L
    {4, 0, 0, 12}, {0, 2, 0, 0},  {0, 0, 3, 0},   // A_L.D_L
    {6, 0, 0, 4},  {0, 1, 0, 0},  {0, 0, 2, 0},   // D_L.A_L
    {8, 0, 0, 6},  {0, 1, 0, 0},  {0, 0, 1, 0},   // D_L.D_L
    {2, 0, 0, 15}, {0, 12, 0, 0}, {0, 0, 5, 0},   // A_R.A_R
    {4, 0, 0, 5},  {0, 9, 0, 0},  {0, 0, 1, 0},   // A_R.D_R
    {1, 0, 0, 3},  {0, 8, 0, 0},  {0, 0, 15, 0},  // D_R.A_R
    {2, 0, 0, 1},  {0, 6, 0, 0},  {0, 0, 3, 0},   // D_R.D_R
};

TEST(EnvironmentPairSelectors, DominanceBlockCrossesAllFourMarkerColumnsWithEveryEnvironment) {
  Probe<intv_slct_D_GE> slct(kThreeEnvs);
  matrix block;
  slct.IntervalCoeff(0, 2, block);
  ASSERT_EQ(block.size(), 12u);
  EXPECT_EQ(block, kDominanceEnvBlock);
}

TEST(EnvironmentPairSelectors, PairBlocksCrossEveryEpistaticColumnWithEveryEnvironment) {
  Probe<intv_slct_I_GE> additive_two(kTwoEnvs);
  Probe<intv_slct_I_GE> additive_three(kThreeEnvs);
  Probe<intv_slct_D_IF_GE> full_two(kTwoEnvs);
  Probe<intv_slct_D_IF_GE> full_three(kThreeEnvs);
  struct Case {
    std::string name;
    const intv_slct_I& selector;
    std::size_t columns;
    const matrix& expected;
  };
  const std::vector<Case> cases = {
      {"additive, two environments", additive_two, 4, kAdditivePairTwoEnvs},
      {"additive, three environments", additive_three, 6, kAdditivePairThreeEnvs},
      {"full, two environments", full_two, 16, kFullPairTwoEnvs},
      {"full, three environments", full_three, 24, kFullPairThreeEnvs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    matrix block;
    c.selector.PairCoeff(0, 1, 3, block);
    ASSERT_EQ(block.size(), c.columns);
    EXPECT_EQ(block, c.expected);
  }
}

TEST(EnvironmentPairSelectors, DominanceEpistasisSelectorJoinsBothBlocks) {
  for (const matrix& env : {kTwoEnvs, kThreeEnvs}) {
    SCOPED_TRACE(std::to_string(env.size()) + " environments");
    Probe<intv_slct_D_I_GE> joined(env);
    Probe<intv_slct_D_GE> dominance(env);
    Probe<intv_slct_I_GE> epistasis(env);
    matrix block, expected;
    for (int interval = 1; interval <= 3; ++interval) {
      joined.IntervalCoeff(0, interval, block);
      dominance.IntervalCoeff(0, interval, expected);
      EXPECT_EQ(block, expected) << "interval " << interval;
    }
    for (const auto& [a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
      joined.PairCoeff(0, a, b, block);
      epistasis.PairCoeff(0, a, b, expected);
      EXPECT_EQ(block, expected) << "pair " << a << ", " << b;
    }
  }
}

TEST(EnvironmentPairSelectors, ReusedPairBlockTakesTheNewPairInItsOwnColumns) {
  Probe<intv_slct_I_GE> additive(kTwoEnvs);
  Probe<intv_slct_D_IF_GE> full(kThreeEnvs);
  for (const intv_slct_I* selector :
       {static_cast<const intv_slct_I*>(&additive), static_cast<const intv_slct_I*>(&full)}) {
    matrix block;
    selector->PairCoeff(0, 1, 3, block);
    std::vector<const double*> storage;
    for (const dvector& column : block) storage.push_back(column.data());
    const matrix::const_pointer columns = block.data();

    selector->PairCoeff(0, 2, 3, block);
    matrix fresh;
    selector->PairCoeff(0, 2, 3, fresh);
    EXPECT_EQ(block, fresh);
    // Neither the list of columns nor any column moved: nothing was allocated.
    EXPECT_EQ(block.data(), columns);
    ASSERT_EQ(block.size(), storage.size());
    for (std::size_t col = 0; col < block.size(); ++col) EXPECT_EQ(block[col].data(), storage[col]);
  }

  // The pair of intervals 2 and 3: A(2).A(3) = {6, 3, 2, 10} and A(3).A(4) = {3, 4, 10, 6}.
  matrix block;
  additive.PairCoeff(0, 1, 3, block);
  additive.PairCoeff(0, 2, 3, block);
  const matrix expected = {{6, 3, 0, 0}, {0, 0, 2, 10}, {3, 4, 0, 0}, {0, 0, 10, 6}};
  EXPECT_EQ(block, expected);
}

TEST(EnvironmentPairSelectors, BaseReferencesReachTheEnvironmentBlocks) {
  Probe<intv_slct_D_GE> dominance(kThreeEnvs);
  Probe<intv_slct_I_GE> additive(kThreeEnvs);
  Probe<intv_slct_D_I_GE> joined(kThreeEnvs);
  Probe<intv_slct_D_IF_GE> full(kThreeEnvs);
  struct Case {
    std::string name;
    const intv_slct& selector;
    const matrix& interval_block;
    // The selector as a pair selector, and its block of intervals 1 and 3; none for a selector
    // without a pair stage.
    const intv_slct_I* pair_selector;
    const matrix* pair_block;
  };
  const std::vector<Case> cases = {
      {"D_GE", dominance, kDominanceEnvBlock, nullptr, nullptr},
      {"I_GE", additive, kAdditiveEnvBlock, &additive, &kAdditivePairThreeEnvs},
      {"D_I_GE", joined, kDominanceEnvBlock, &joined, &kAdditivePairThreeEnvs},
      {"D_IF_GE", full, kDominanceEnvBlock, &full, &kFullPairThreeEnvs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    matrix block;
    c.selector.IntervalCoeff(0, 2, block);
    EXPECT_EQ(block, c.interval_block);
    if (c.pair_selector == nullptr) continue;
    c.pair_selector->PairCoeff(0, 1, 3, block);
    EXPECT_EQ(block, *c.pair_block);
  }
}

}  // namespace
