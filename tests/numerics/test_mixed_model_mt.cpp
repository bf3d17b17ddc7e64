// Tests of the multiway-cross mixed model: the allele-pair index, the sum-to-zero restrictions,
// the group tables, the tests of equal group effects and their serial numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "mixed_model_fixtures.h"
#include "numerics/mixed_model_mt.h"
#include "numerics/random.h"

using mixed_model_fixtures::expect_error;
using mixed_model_fixtures::indicator;
using mixed_model_fixtures::ones;

namespace {

// Opens the estimates so that the group tables can be fed hand-chosen values.
struct OpenModel : mixed_model_MT {
  using mixed_model_MT::build_constraints;
  using mixed_model_MT::mixed_model_MT;
  void set_estimates(const matrix& e, const matrix& e_se, const matrix& e_p) {
    _e = e;
    _e_se = e_se;
    _e_p = e_p;
    _k = static_cast<int>(e_se.size());
  }
  void set_fixed(const dvector& b, const dvector& se, const dvector& p) {
    _nX = static_cast<int>(b.size());
    _single_fixed = _nX == 1;
    _b = b;
    _b_se = se;
    _b_p = p;
  }
};

using Groups = std::vector<ivector>;

}  // namespace

TEST(MixedModelMT, PairIndexOfFourParents) {
  mixed_model_MT mm;
  mm.set_parent_num(4);
  mm.push_back_HomoEffects({{{0}, {1}}}, 1, 1);
  const std::vector<ivector> expected = {{0, 4, 5, 6}, {4, 1, 7, 8}, {5, 7, 2, 9}, {6, 8, 9, 3}};
  EXPECT_EQ(mm.pair_index(), expected);
}

TEST(MixedModelMT, ConstraintRowWeighsGroupsByMembers) {
  OpenModel mm;
  mm.set_parent_num(4);
  mm.push_back_HomoEffects({Groups{{0}, {1, 2}, {3}}}, 1, 0);
  mm.set_fixed(dvector(4, 0.0), dvector(4, 0.0), dvector(4, 0.0));
  mm.build_constraints();
  const matrix R = {{0.0, 1.0, 2.0, 1.0}};
  EXPECT_EQ(mm.constraint_rows(), R);
  // R'R: the outer product of the row with itself.
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) EXPECT_EQ(mm.constraint_cross_products()[a][b], R[0][a] * R[0][b]);
  }
}

TEST(MixedModelMT, RefusalsCarryTheirMessages) {
  OpenModel mm;
  mm.set_fixed({10.0, 1.0, 2.0}, {0.1, 0.2, 0.3}, {0.01, 0.02, 0.03});
  double b = 0, se = 0, p = 0;
  mm.output_b(&b, &se, &p, 0);
  EXPECT_EQ(b, 1.0);  // the second fixed column, not the last
  EXPECT_EQ(se, 0.2);
  expect_error([&] { mm.output_b(&b, &se, &p, 2); },
               "\"pos\" exceed the size of \"_b\"! mixed_model_MT::output_b");
  ivector sn;
  dvector e, s, pv;
  expect_error([&] { mm.EffGrpSN(sn, 0, 3); },
               "Illegal SN of effect groups! mixed_model_MT::EffGrpSN");
  expect_error([&] { mm.EffGrpSN(sn, 0, 0); },
               "\"QTL\" exceed the size of total QTL number! mixed_model_MT::EffGrpSN case 0");
  expect_error([&] { mm.EffGrpSN(sn, 0, 2); },
               "\"Epistatic QTL\" exceed the size of total epistatic QTL number! "
               "mixed_model_MT::EffGrpSN case 2");
  expect_error([&] { mm.push_back_HomoEffects({}, 0, 5); },
               "Illegal SN of fixed effects! mixed_model_MT::push_back_HomoEffects");
  expect_error([&] { mm.FixedEffect(e, s, pv, 0, 4); },
               "Illegal SN of fixed effects! mixed_model_MT::FixedEffect");
  expect_error([&] { mm.RandEffect(e, s, pv, 0, -1); },
               "Illegal SN of random effects! mixed_model_MT::RandEffect");
  expect_error([&] { mm.FixedEffect(e, s, pv, 0, 0); },
               "\"QTL\" exceed the size of total QTL number! mixed_model_MT::FixedEffect");
  // Groups given but no tables produced (no Gibbs run): a clear refusal, not a stray read.
  mm.push_back_HomoEffects({Groups{{0}, {1}}}, 1, 0);
  expect_error([&] { mm.FixedEffect(e, s, pv, 0, 0); },
               "No group effects found! mixed_model_MT::FixedEffect");
}

// One QTL of groups {0}, {1}, {2}, {3} with one random component, single fixed column.
TEST(MixedModelMT, EqualSignificantGroupsMergeAndShareANumber) {
  OpenModel mm(0.05);
  mm.set_parent_num(4);
  mm.set_levels(1, 1);
  mm.push_back_HomoEffects({Groups{{0}, {1}, {2}, {3}}}, 1, 0);
  mm.set_fixed({5.0}, {0.1}, {0.0});
  mm.set_estimates({{2.0, 2.0, -1.0, 3.0}, {0.0}}, {{0.5, 0.5, 0.5, 0.5}},
                   {{0.001, 0.001, 0.2, 0.001}});
  mm.merge_homo_effects(100);
  ivector sn;
  mm.EffGrpSN(sn, 0, 0);
  // Groups 0 and 1: equal estimates (t = 0, P = 1) merge. Group 2 is not significant and is
  // never merged; group 3 differs from group 0 by 1 / sqrt(0.005) = 14 standard errors.
  EXPECT_EQ(sn, (ivector{1, 1, 3, 4}));
  EXPECT_EQ(mm.groups(0)[0][0], (ivector{0, 1}));
  EXPECT_EQ(mm.groups(0)[0][1][0], -1);
}

TEST(MixedModelMT, ParentOutsideEveryGroupKeepsZero) {
  OpenModel mm;
  mm.set_parent_num(4);
  mm.set_levels(1, 1);
  mm.push_back_HomoEffects({Groups{{0, 1}, {3}}}, 1, 0);
  mm.set_fixed({5.0}, {0.1}, {0.0});
  mm.set_estimates({{0.6, 1.0}, {0.0}}, {{0.3, 0.2}}, {{0.5, 0.5}});
  mm.merge_homo_effects(100);
  ivector sn;
  mm.EffGrpSN(sn, 0, 0);
  EXPECT_EQ(sn, (ivector{1, 1, 0, 2}));
}

TEST(MixedModelMT, GroupOfThreeIsReportedPerParent) {
  OpenModel mm;
  mm.set_parent_num(4);
  mm.set_levels(1, 1);
  mm.push_back_HomoEffects({Groups{{0, 1, 2}, {3}}}, 1, 0);
  mm.set_fixed({5.0}, {0.1}, {0.0});
  mm.set_estimates({{0.6, 1.0}, {0.0}}, {{0.3, 0.2}}, {{0.5, 0.5}});
  mm.merge_homo_effects(100);
  dvector eff, se, p;
  mm.FixedEffect(eff, se, p, 0, 0);
  EXPECT_DOUBLE_EQ(eff[0], 0.2);
  EXPECT_DOUBLE_EQ(se[0], 0.1);
  EXPECT_EQ(p[0], 0.5);
  EXPECT_EQ(eff[1], 1.0);
}

// Replications and environments both above 1: two design blocks come first, then each QTL's
// main component followed by its environment component.
TEST(MixedModelMT, TableRowsSkipTheDesignBlocks) {
  OpenModel mm;
  mm.set_parent_num(4);
  mm.set_levels(2, 2);
  mm.push_back_HomoEffects({Groups{{0}, {1}}, Groups{{2}, {3}}}, 2, 0);
  mm.set_fixed({5.0}, {0.1}, {0.0});
  matrix e, se, p;
  for (int k = 0; k < 6; ++k) {
    e.push_back({10.0 * k, 10.0 * k + 1});
    se.push_back({1.0, 1.0});
    p.push_back({0.5, 0.5});
  }
  e.push_back({0.0});
  mm.set_estimates(e, se, p);
  mm.merge_homo_effects(100);
  dvector eff, s, pv;
  const double expected_fixed[] = {20.0, 40.0};
  const double expected_env[] = {30.0, 50.0};
  for (int q = 0; q < 2; ++q) {
    mm.FixedEffect(eff, s, pv, q, 0);
    EXPECT_EQ(eff[0], expected_fixed[q]);
    mm.RandEffect(eff, s, pv, q, 0);
    EXPECT_EQ(eff[0], expected_env[q]);
  }
}

// A group of several parents is reported per parent in every environment: its predictions in
// both environments (environment outer, groups inner) are scaled by its member count alike.
TEST(MixedModelMT, GroupEffectsByEnvironmentAreReportedPerParent) {
  OpenModel mm;
  mm.set_parent_num(4);
  mm.set_levels(1, 2);
  mm.push_back_HomoEffects({Groups{{0, 1}, {2}, {3}}}, 1, 0);
  mm.set_fixed({5.0}, {0.1}, {0.0});
  // The environment block, the QTL's main component, then its environment component.
  mm.set_estimates({{0.0, 0.0}, {0.8, 0.3, -0.4}, {1.0, 0.5, 0.2, -2.0, 0.7, 0.1}},
                   {{1.0, 1.0}, {0.2, 0.2, 0.2}, {0.4, 0.4, 0.4, 0.6, 0.6, 0.6}},
                   {{0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}});
  mm.merge_homo_effects(100);
  dvector eff, se, p;
  mm.RandEffect(eff, se, p, 0, 0);
  EXPECT_EQ(eff, (dvector{0.5, 0.5, 0.2, -1.0, 0.7, 0.1}));
  EXPECT_EQ(se, (dvector{0.2, 0.4, 0.4, 0.3, 0.6, 0.6}));
  mm.FixedEffect(eff, se, p, 0, 0);
  EXPECT_EQ(eff, (dvector{0.4, 0.3, -0.4}));
}

// Merging parents 0 and 1 also moves the heterozygote (1, k) into (0, k) and drops (0, 1).
TEST(MixedModelMT, MergedParentsTakeTheirAllelePairsAlong) {
  OpenModel mm;
  mm.set_parent_num(4);
  mm.set_levels(1, 1);
  mm.push_back_HomoEffects({Groups{{0}, {1}, {2}, {3}}}, 1, 0);
  // One allele-pair group per heterozygous pair, in index order 4 ... 9.
  mm.push_back_HomoEffects({Groups{{4}, {5}, {6}, {7}, {8}, {9}}}, 1, 1);
  mm.set_fixed({5.0}, {0.1}, {0.0});
  mm.set_estimates({{2.0, 2.0, 8.0, -9.0}, dvector(6, 0.0), {0.0}},
                   {{0.5, 0.5, 0.5, 0.5}, dvector(6, 1.0)},
                   {{0.001, 0.001, 0.001, 0.001}, dvector(6, 0.5)});
  mm.merge_homo_effects(100);
  ivector sn;
  mm.EffGrpSN(sn, 0, 1);
  // Pair positions 0..5 are (0,1), (0,2), (0,3), (1,2), (1,3), (2,3). (1,2) joins (0,2) and
  // (1,3) joins (0,3); (0,1) and the moved groups are marked merged.
  EXPECT_EQ(sn, (ivector{-1, 2, 3, 2, 3, 6}));
}

// End to end: parents 0 and 1 carry the same records (effect +2), parents 2 and 3 the effects
// -2 and +5; the Gibbs run must merge exactly the first two.
TEST(MixedModelMT, GibbsRunFindsTheParentsThatShareAnEffect) {
  const double effect[] = {2.0, 2.0, -2.0, 5.0};
  const int n = 80;
  dvector y(n);
  ivector parent(n);
  int seed = -5251949;
  dvector noise(n / 4);
  for (double& x : noise) x = 0.3 * StatFunc::NormalDev(&seed);
  for (int i = 0; i < n; ++i) {
    parent[i] = i % 4;
    y[i] = 10.0 + effect[parent[i]] + noise[i / 4];
  }
  mixed_model_MT mm(0.05);
  mm.import(y);
  mm.set_parent_num(4);
  mm.set_levels(1, 1);
  mm.push_back_X(ones(n));
  mm.set_method_option(1, 1, 1);
  mm.push_back_U(indicator(parent));
  mm.push_back_HomoEffects({Groups{{0}, {1}, {2}, {3}}}, 1, 0);
  mm.gibbs_sampling(false, 200);
  EXPECT_TRUE(mm.single_fixed());
  ivector sn;
  mm.EffGrpSN(sn, 0, 0);
  EXPECT_EQ(sn, (ivector{1, 1, 3, 4}));
  dvector eff, se, p;
  mm.FixedEffect(eff, se, p, 0, 0);
  // The mean and the parent effects share one degree of freedom; their differences are fixed.
  EXPECT_NEAR(eff[3] - eff[2], 7.0, 0.1);
  EXPECT_NEAR(eff[0] - eff[2], 4.0, 0.1);
}

// With group effects as fixed columns the restriction holds their member-weighted sum near 0.
TEST(MixedModelMT, FixedGroupEffectsSumToZero) {
  const int n = 60;
  dvector y(n);
  ivector parent(n);
  for (int i = 0; i < n; ++i) {
    parent[i] = i % 3;
    y[i] = 4.0 + (parent[i] == 0 ? 1.0 : parent[i] == 1 ? -0.5 : -0.5) + 0.01 * (i % 5);
  }
  mixed_model_MT mm;
  mm.import(y);
  mm.set_parent_num(4);
  mm.set_levels(1, 1);
  mm.push_back_X(ones(n));
  // Groups {0}, {1, 2}, {3}: parent labels 0, 1 and 2 of the records stand for the three groups.
  mm.push_back_X(indicator(parent));
  mm.push_back_U(indicator(ivector(n, 0)));
  mm.push_back_HomoEffects({Groups{{0}, {1, 2}, {3}}}, 1, 0);
  mm.set_method_option(1, 1, 1);
  mm.gibbs_sampling(false, 100);
  EXPECT_FALSE(mm.single_fixed());
  dvector eff, se, p;
  mm.FixedEffect(eff, se, p, 0, 0);
  ASSERT_EQ(eff.size(), 3u);
  EXPECT_NEAR(eff[0] + 2.0 * eff[1] + eff[2], 0.0, 0.05);
  EXPECT_EQ(mm.b_var().size(), 4u);
}
