// Tests of MINQUE(1) and its generalised least squares without n x n matrices: on designs of
// indicator factors (nested and crossed, balanced and not, with empty levels, with several fixed
// columns), given by their levels, the variance components, MINQUE intermediates, fixed effects
// and the Gibbs and jackknife results built on them must equal those of the dense solves of the
// indicator matrices bit for bit, whatever the number of threads. The path through the Woodbury
// identity, taken for designs that link too many records into one block, must agree with the
// dense solve to rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "numerics/mixed_model.h"
#include "numerics/parallel.h"
#include "tests/numerics/mixed_model_fixtures.h"

using mixed_model_fixtures::indicator;
using mixed_model_fixtures::ones;

namespace {

struct BlockCase {
  std::string name;
  std::vector<ivector> factors;  // level of every record, one list per random factor
  ivector populations;           // population of every record; empty for the mean alone
  int empty_levels = 0;          // levels without records, second in the last factor
};

// Observations with level effects of every factor and normal noise, from a fixed seed.
dvector observations(const BlockCase& c, int n) {
  std::mt19937 gen(5251949);
  std::normal_distribution<double> noise(0.0, 1.0);
  dvector y(n, 10.0);
  for (const ivector& levels : c.factors) {
    dvector effect(std::max(64, *std::max_element(levels.begin(), levels.end()) + 1));
    for (double& e : effect) e = 2.0 * noise(gen);
    for (int i = 0; i < n; ++i) y[i] += effect[levels[i]];
  }
  for (double& v : y) v += noise(gen);
  return y;
}

// The random factors as indicator matrices, or by levels when by_levels.
void load(const BlockCase& c, mixed_model& m, bool by_levels) {
  const int n = static_cast<int>(c.factors.empty() ? c.populations.size() : c.factors[0].size());
  m.import(observations(c, n));
  if (c.populations.empty()) {
    m.push_back_X(ones(n));
  } else {
    m.push_back_X(indicator(c.populations));
  }
  for (std::size_t f = 0; f < c.factors.size(); ++f) {
    if (by_levels) {
      // The empty levels come second, as the zero columns of the indicator matrix do.
      const bool last = f + 1 == c.factors.size();
      ivector level = c.factors[f];
      int levels = 0;
      for (int& l : level) {
        if (last && l >= 1) l += c.empty_levels;
        levels = std::max(levels, l + 1);
      }
      m.push_back_U_levels(level, levels);
      continue;
    }
    matrix U = indicator(c.factors[f]);
    if (f + 1 == c.factors.size()) {
      for (int e = 0; e < c.empty_levels; ++e) U.insert(U.begin() + 1, dvector(n, 0.0));
    }
    m.push_back_U(U);
  }
  m.set_method_option(1, 1, 1);
}

// Record i of a crossed layout of `a` by `b` levels, records in an order that is not sorted
// by either factor.
ivector crossed(int a, int b, bool first) {
  ivector out;
  for (int i = 0; i < a * b; ++i) {
    const int cell = (i * 7) % (a * b);  // a permutation when 7 does not divide a * b
    out.push_back(first ? cell % a : cell / a);
  }
  return out;
}

std::vector<BlockCase> cases() {
  std::vector<BlockCase> out;
  // Eight genotypes with two records each, the records of a genotype apart.
  out.push_back({"replicated genotypes", {{0, 1, 2, 3, 4, 5, 6, 7, 3, 1, 0, 2, 7, 6, 5, 4}}, {}});
  // Genotypes with 1 to 4 records.
  out.push_back({"unbalanced", {{0, 1, 1, 2, 3, 2, 2, 4, 3, 3, 5, 3, 0, 1, 5}}, {}});
  // Two replication blocks crossed with nine genotypes: one group of all records.
  out.push_back(
      {"replication blocks and genotypes", {crossed(2, 9, true), crossed(2, 9, false)}, {}});
  // Three environments with two replications each, five genotypes, and the interaction.
  {
    ivector env, rep, geno, ge;
    for (int i = 0; i < 30; ++i) {
      const int cell = (i * 7) % 30;
      env.push_back(cell % 3);
      rep.push_back(cell % 3 * 2 + cell / 3 % 2);
      geno.push_back(cell / 6);
      ge.push_back(cell / 6 * 3 + cell % 3);
    }
    out.push_back({"several environments", {rep, env, geno, ge}, {}});
    out.push_back({"environments, genotype without records", {env, geno}, {}, 2});
  }
  out.push_back({"no random component", {}, {0, 0, 1, 1, 1, 0, 1, 0, 0, 1}});
  out.push_back({"residual alone", {}, {0, 0, 0, 0, 0, 0, 0}});
  out.push_back({"populations and replicated genotypes",
                 {{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}},
                 {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}});
  out.push_back({"one record per level", {{0, 1, 2, 3, 4, 5, 6, 7, 8}}, {}});
  return out;
}

TEST(MinqueBlocks, EqualsTheDenseSolveBitForBit) {
  for (const BlockCase& c : cases()) {
    SCOPED_TRACE(c.name);
    mixed_model dense, blocks;
    load(c, dense, false);
    load(c, blocks, true);
    dense.set_dense_solves(true);
    dense.var_est();
    blocks.var_est();
    ASSERT_EQ(blocks.var().size(), dense.var().size());
    for (std::size_t k = 0; k < dense.var().size(); ++k) EXPECT_EQ(blocks.var()[k], dense.var()[k]);
    EXPECT_EQ(blocks.prior(), dense.prior());
    EXPECT_TRUE(blocks.converged());
    EXPECT_EQ(blocks.iterations(), 1);
    // The predictions of option 1 are the prior weights times (Q U_k)' y of the solve.
    dense.rand_predict();
    blocks.rand_predict();
    ASSERT_EQ(blocks.e().size(), dense.e().size());
    for (std::size_t k = 0; k < dense.e().size(); ++k) {
      ASSERT_EQ(blocks.e()[k].size(), dense.e()[k].size());
      for (std::size_t j = 0; j < dense.e()[k].size(); ++j)
        EXPECT_EQ(blocks.e()[k][j], dense.e()[k][j]) << "component " << k << " column " << j;
    }
  }
}

// A design of `records` records with random levels of an environment factor (3 levels), a
// genotype factor (records / 3 levels) and their interaction, and a covariate besides the mean.
BlockCase random_crossed(int records, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> env(0, 2), geno(0, records / 3 - 1);
  BlockCase c{"random crossed " + std::to_string(records), {ivector(), ivector(), ivector()}, {}};
  for (int i = 0; i < records; ++i) {
    c.factors[0].push_back(env(gen));
    c.factors[1].push_back(geno(gen));
    c.factors[2].push_back(c.factors[1].back() * 3 + c.factors[0].back());
  }
  return c;
}

// Adds a covariate column with values from a fixed seed to the fixed part.
void add_covariate(mixed_model& m, int n) {
  std::mt19937 gen(20261214);
  std::normal_distribution<double> value(0.0, 1.0);
  dvector x(n);
  for (double& v : x) v = value(gen);
  m.push_back_X(x);
}

int records_of(const BlockCase& c) {
  return static_cast<int>(c.factors.empty() ? c.populations.size() : c.factors[0].size());
}

void expect_same_fit(const mixed_model& got, const mixed_model& want) {
  EXPECT_EQ(got.var(), want.var());
  EXPECT_EQ(got.b(), want.b());
  EXPECT_EQ(got.b_se(), want.b_se());
  EXPECT_EQ(got.b_p(), want.b_p());
  EXPECT_EQ(got.e(), want.e());
  EXPECT_EQ(got.e_se(), want.e_se());
  EXPECT_EQ(got.e_p(), want.e_p());
}

// Generalised least squares weighted by the estimates: the fixed effects and their model-based
// tests from the inverse kept in blocks equal those from the dense inverse.
TEST(MinqueBlocks, FixedEffectsEqualTheDenseInverseBitForBit) {
  std::vector<BlockCase> all = cases();
  all.push_back(random_crossed(60, 1));
  for (const BlockCase& c : all) {
    for (const bool covariate : {false, true}) {
      SCOPED_TRACE(c.name + (covariate ? " with a covariate" : ""));
      mixed_model dense, blocks;
      load(c, dense, false);
      load(c, blocks, true);
      if (covariate) {
        add_covariate(dense, records_of(c));
        add_covariate(blocks, records_of(c));
      }
      dense.set_dense_solves(true);
      for (mixed_model* m : {&dense, &blocks}) {
        m->var_est();
        m->fixed_est(true);
        m->rand_predict();
      }
      expect_same_fit(blocks, dense);
    }
  }
}

// The columns of Q are formed on several threads in passes; the sums keep their order.
TEST(MinqueBlocks, ThreadCountsGiveTheBitsOfTheDenseSolve) {
  const BlockCase c = random_crossed(150, 2);
  mixed_model dense;
  load(c, dense, false);
  add_covariate(dense, 150);
  dense.set_dense_solves(true);
  dense.var_est();
  dense.fixed_est(true);
  dense.rand_predict();
  for (const int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    SetThreadCount(threads);
    mixed_model blocks;
    load(c, blocks, true);
    add_covariate(blocks, 150);
    blocks.var_est();
    blocks.fixed_est(true);
    blocks.rand_predict();
    expect_same_fit(blocks, dense);
  }
  SetThreadCount(0);
}

// The Gibbs sampler and the jackknife start from and refit MINQUE(1) and its least squares:
// their results are those of the dense solves.
TEST(MinqueBlocks, GibbsAndJackknifeResultsEqualThoseOfTheDenseSolves) {
  const BlockCase c{"environments", {{0, 1, 2, 0, 1, 2, 2, 1, 0, 0, 1, 2, 1, 0, 2}}, {}};
  for (const bool gibbs : {true, false}) {
    SCOPED_TRACE(gibbs ? "Gibbs sampling" : "jackknife");
    mixed_model dense, blocks;
    load(c, dense, false);
    load(c, blocks, false);
    add_covariate(dense, 15);
    add_covariate(blocks, 15);
    dense.set_dense_solves(true);
    for (mixed_model* m : {&dense, &blocks}) {
      if (gibbs) {
        m->gibbs_sampling(false, 50);
      } else {
        m->jackknife(false, true, true, 1);
      }
    }
    expect_same_fit(blocks, dense);
  }
}

TEST(MinqueBlocks, LevelsAreRefusedWithTheMessagesOfTheIndicatorColumns) {
  mixed_model m;
  m.import({1, 2, 3});
  mixed_model_fixtures::expect_error(
      [&] {
        m.push_back_U_levels({0, 0, 0}, 0);
      },
      "Empty Ui! mixed_model::push_back_U");
  mixed_model_fixtures::expect_error(
      [&] {
        m.push_back_U_levels({0, 1}, 2);
      },
      "The row number of \"Ui\" and \"_n\" mismatch! mixed_model::push_back_U");
  mixed_model_fixtures::expect_error(
      [&] {
        m.push_back_U_levels({0, 2, 1}, 2);
      },
      "Level out of range! mixed_model::push_back_U_levels");
  EXPECT_EQ(m.size(), ivector{3});
}

// The one-way classification worked out by hand: group variance 7.25, residual 1.
TEST(MinqueBlocks, BalancedOneWayGivesTheAnalysisOfVarianceEstimates) {
  mixed_model m;
  mixed_model_fixtures::OneWay::balanced().load(m);
  m.minque1_blocks();
  ASSERT_EQ(m.var().size(), 2u);
  EXPECT_NEAR(m.var()[0], mixed_model_fixtures::OneWay::kGroupVariance, 1e-9);
  EXPECT_NEAR(m.var()[1], mixed_model_fixtures::OneWay::kResidualVariance, 1e-9);
}

// The Woodbury path on every design (forced by a threshold of 0 records): variance components,
// fixed effects with their tests, and predictions equal those of the dense solve to rounding. The dense solve's inverses by
// singular value decomposition are themselves good to about 1e-9 (without random components
// its residual variance is off the exact value by 1e-10, this path's by 1e-16), so the bound
// is 1e-7.
TEST(MinqueLowRank, AgreesWithTheDenseSolveToRounding) {
  std::vector<BlockCase> all = cases();
  all.push_back(random_crossed(60, 1));
  all.push_back(random_crossed(150, 2));
  const auto near = [](const dvector& got, const dvector& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(got[i], want[i], 1e-7 * std::max(1.0, std::abs(want[i]))) << "entry " << i;
  };
  for (const BlockCase& c : all) {
    for (const bool covariate : {false, true}) {
      SCOPED_TRACE(c.name + (covariate ? " with a covariate" : ""));
      mixed_model dense, low_rank;
      load(c, dense, false);
      load(c, low_rank, true);
      if (covariate) {
        add_covariate(dense, records_of(c));
        add_covariate(low_rank, records_of(c));
      }
      dense.set_dense_solves(true);
      low_rank.set_low_rank_above(0);
      for (mixed_model* m : {&dense, &low_rank}) {
        m->var_est();
        m->fixed_est(true);
        m->rand_predict();
      }
      near(low_rank.var(), dense.var());
      near(low_rank.b(), dense.b());
      near(low_rank.b_se(), dense.b_se());
      near(low_rank.b_p(), dense.b_p());
      ASSERT_EQ(low_rank.e().size(), dense.e().size());
      for (std::size_t k = 0; k < dense.e().size(); ++k) near(low_rank.e()[k], dense.e()[k]);
    }
  }
}

// The one-way classification worked out by hand, through the Woodbury path.
TEST(MinqueLowRank, BalancedOneWayGivesTheAnalysisOfVarianceEstimates) {
  mixed_model m;
  mixed_model_fixtures::OneWay::balanced().load(m);
  m.set_low_rank_above(0);
  m.minque1_blocks();
  ASSERT_EQ(m.var().size(), 2u);
  EXPECT_NEAR(m.var()[0], mixed_model_fixtures::OneWay::kGroupVariance, 1e-12);
  EXPECT_NEAR(m.var()[1], mixed_model_fixtures::OneWay::kResidualVariance, 1e-12);
}

// Two environments, every individual in both, and the environments as a factor with many
// records: the shape of the heritability fits of data from several environments. Above the
// threshold the fit agrees with the solve kept in blocks to rounding.
TEST(MinqueLowRank, LinkedEnvironmentsAboveTheThresholdAgreeWithTheBlocks) {
  const int individuals = 400;
  ivector environment, individual, cell;
  for (int i = 0; i < 2 * individuals; ++i) {
    environment.push_back(i / individuals);
    individual.push_back((i * 7) % individuals);
  }
  const BlockCase c{"linked environments", {environment, individual}, {}};
  mixed_model blocks, low_rank;
  load(c, blocks, true);
  load(c, low_rank, true);
  blocks.set_low_rank_above(-1);
  low_rank.set_low_rank_above(2 * individuals - 1);
  for (mixed_model* m : {&blocks, &low_rank}) {
    m->minque1_blocks();
    m->fixed_est(true);
  }
  ASSERT_EQ(low_rank.var().size(), 3u);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_NEAR(low_rank.var()[k], blocks.var()[k], 1e-9 * std::abs(blocks.var()[k]));
  ASSERT_EQ(low_rank.b().size(), 1u);
  EXPECT_NEAR(low_rank.b()[0], blocks.b()[0], 1e-9 * std::abs(blocks.b()[0]));
  EXPECT_NEAR(low_rank.b_se()[0], blocks.b_se()[0], 1e-9 * blocks.b_se()[0]);
  EXPECT_NE(low_rank.var(), blocks.var()) << "the Woodbury path was not taken";
}

}  // namespace
