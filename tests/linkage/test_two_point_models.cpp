// The one- and two-marker class probabilities of the population models against hand
// computation.
#include <gtest/gtest.h>

#include <cmath>

#include "linkage/linkage_dh.h"
#include "linkage/linkage_f2.h"
#include "linkage/linkage_ri.h"

namespace {

// Compares every one of the kMaxPairClasses slots of the case: the slots past the case's class
// count must hold 0. The size check comes first so that expected is never read past its end.
void ExpectRow(const TwoPointTables& tables, int pair_case, const std::vector<double>& expected) {
  ASSERT_EQ(static_cast<int>(expected.size()), kPairClassCount[pair_case]);
  for (int k = 0; k < kMaxPairClasses; ++k) {
    const double want = k < kPairClassCount[pair_case] ? expected[k] : 0.0;
    EXPECT_NEAR(tables.prob[pair_case][k], want, 1e-12) << "case " << pair_case << " class " << k;
  }
}

// Builds an F2 model straight from a generation chain and a population code, without reading any
// data.
linkage_F2 GenerationModel(std::vector<std::vector<int>> generations, int pop_code) {
  linkage_F2 model;
  model.generations = std::move(generations);
  model.pop_code = pop_code;
  return model;
}

// At r = 0.2 each parental class gets (1 - r) / 2 = 0.4 and each recombinant class r / 2 = 0.1. In
// case 0 the heterozygote rows and columns stay empty.
TEST(TwoPointModels, DoubledHaploidsShowGametesOfTheF1) {
  linkage_DH dh;
  TwoPointTables t;
  dh.set_prob_table(0.2, t);
  ExpectRow(t, 0, {0.4, 0, 0.1, 0, 0, 0, 0.1, 0, 0.4});
  ExpectRow(t, 1, {0.4, 0.1, 0, 0, 0.1, 0.4});
  ExpectRow(t, 2, {0.1, 0.4, 0, 0, 0.4, 0.1});
  ExpectRow(t, 5, {0.1, 0.4, 0.4, 0.1});
  // The recombinant classes are wholly recombinant.
  EXPECT_EQ(t.recomb_share[0][2], 1.0);
  EXPECT_EQ(t.recomb_share[0][0], 0.0);
  EXPECT_EQ(t.recomb_share[5][0], 1.0);
  // With no heterozygotes, the single-marker shares split evenly between the two homozygotes.
  MarkerShares shares;
  dh.init_prob_table(shares);
  EXPECT_EQ(shares.codominant, (std::array<double, 3>{0.5, 0.0, 0.5}));
}

// At r = 0.1, R = 0.2 / 1.2 = 1/6, so each parental class is (1 - R) / 2 = 5/12 and each
// recombinant class R / 2 = 1/12.
TEST(TwoPointModels, RecombinantInbredLinesUseTheFractionOfRecombinantLines) {
  linkage_RI ri;
  TwoPointTables t;
  ri.set_prob_table(0.1, t);
  // R = 2r / (1 + 2r) = 1/6 of the lines are recombinant.
  const double a = 5.0 / 12.0, x = 1.0 / 12.0;
  ExpectRow(t, 3, {a, x, x, a});
  ExpectRow(t, 0, {a, 0, x, 0, 0, 0, x, 0, a});
}

// Each selfing splits the heterozygote share into a quarter per homozygote and half heterozygote.
// For B1FF, (0.5, 0.5, 0) becomes (0.625, 0.25, 0.125) and then (0.6875, 0.125, 0.1875).
TEST(TwoPointModels, SingleMarkerSharesOfGenerationChains) {
  const struct {
    std::vector<std::vector<int>> generations;
    std::array<double, 3> codominant;
  } cases[] = {
      {{{1, 1}}, {0.25, 0.5, 0.25}},                // F2
      {{{2, 1}}, {0.5, 0.5, 0.0}},                  // backcross to P1
      {{{3, 1}}, {0.0, 0.5, 0.5}},                  // backcross to P2
      {{{1, 2}}, {0.375, 0.25, 0.375}},             // F3
      {{{2, 1}, {1, 2}}, {0.6875, 0.125, 0.1875}},  // B1FF: (0.5, 0.5, 0) selfed twice
  };
  for (const auto& c : cases) {
    MarkerShares shares;
    GenerationModel(c.generations, 6).init_prob_table(shares);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(shares.codominant[k], c.codominant[k], 1e-15);
    // The dominant shares must agree with the codominant ones: p1_dominant[0] equals the first two
    // codominant classes together, and p2_dominant[1] equals the first class alone.
    EXPECT_NEAR(shares.p1_dominant[0], c.codominant[0] + c.codominant[1], 1e-15);
    EXPECT_NEAR(shares.p2_dominant[1], c.codominant[0], 1e-15);
  }
}

// At r = 0.5 the table is the product of the 1/4, 1/2, 1/4 marginals; at r = 0 only the diagonal
// is filled.
TEST(TwoPointModels, F2TablesAgreeWithHandComputation) {
  const linkage_F2 f2 = GenerationModel({{1, 1}}, 3);
  TwoPointTables t;
  f2.set_prob_table(0.5, t);
  ExpectRow(t, 0,
            {1.0 / 16, 1.0 / 8, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 8, 1.0 / 16, 1.0 / 8, 1.0 / 16});
  f2.set_prob_table(0.0, t);
  ExpectRow(t, 0, {0.25, 0, 0, 0, 0.5, 0, 0, 0, 0.25});
  for (const double r : {0.05, 0.2, 0.37}) {
    f2.set_prob_table(r, t);
    const double s = 1.0 - r;
    // Parental gametes AB and ab with s/2 each, recombinants with r/2 each.
    ExpectRow(t, 0,
              {s * s / 4, r * s / 2, r * r / 4, r * s / 2, (s * s + r * r) / 2, r * s / 2,
               r * r / 4, r * s / 2, s * s / 4});
    // Two P1-dominant markers: P2 at a marker is aa; aa at both markers is (s/2)^2.
    const double both = s * s / 4;
    // Inclusion-exclusion gives the first class as 1 - 0.25 - 0.25 + both. At r = 0.2, both =
    // 0.16, so the row is 0.66, 0.09, 0.09, 0.16.
    ExpectRow(t, 3, {1.0 - 0.5 + both, 0.25 - both, 0.25 - both, both});
    // Every case's classes must sum to 1.
    for (int c = 0; c < kPairCases; ++c) {
      double sum = 0.0;
      for (int k = 0; k < kPairClassCount[c]; ++k) sum += t.prob[c][k];
      EXPECT_NEAR(sum, 1.0, 1e-15) << "case " << c;
    }
  }
}

TEST(TwoPointModels, BackcrossTableAgreesWithHandComputation) {
  const linkage_F2 bc1 = GenerationModel({{2, 1}}, 4);
  TwoPointTables t;
  const double r = 0.3;
  bc1.set_prob_table(r, t);
  ExpectRow(t, 0, {(1 - r) / 2, r / 2, 0, r / 2, (1 - r) / 2, 0, 0, 0, 0});
  EXPECT_EQ(t.recomb_share[0][1], 1.0);
  // This class is recombinant only in the share r, unlike class 1 of case 0, which is wholly
  // recombinant.
  EXPECT_EQ(t.recomb_share[1][0], r);
  // Backcross to P2: the F1 gametes with ab.
  GenerationModel({{3, 1}}, 5).set_prob_table(r, t);
  ExpectRow(t, 0, {0, 0, 0, 0, (1 - r) / 2, r / 2, 0, r / 2, (1 - r) / 2});
}

TEST(TwoPointModels, TransitionMatricesAgreeWithHandComputation) {
  const double r = 0.2, s = 1.0 - r;
  TwoLocusMatrix self{}, bc1{}, bc2{};
  linkage_F2::set_self_matrix(r, self);
  linkage_F2::set_bc1_matrix(r, bc1);
  linkage_F2::set_bc2_matrix(r, bc2);
  const std::array<double, 10> self_row4 = {s * s / 4, r * s / 2, r * r / 4, r * s / 2, s * s / 2,
                                            r * r / 2, r * s / 2, r * r / 4, r * s / 2, s * s / 4};
  for (int j = 0; j < 10; ++j) EXPECT_NEAR(self[4][j], self_row4[j], 1e-15) << j;
  const std::array<double, 10> bc1_row5 = {r / 2, s / 2, 0, s / 2, r / 2, 0, 0, 0, 0, 0};
  for (int j = 0; j < 10; ++j) EXPECT_NEAR(bc1[5][j], bc1_row5[j], 1e-15) << j;
  // Each row of every matrix must sum to 1.
  for (const TwoLocusMatrix* m : {&self, &bc1, &bc2}) {
    for (int i = 0; i < 10; ++i) {
      double sum = 0.0;
      for (int j = 0; j < 10; ++j) sum += (*m)[i][j];
      EXPECT_NEAR(sum, 1.0, 1e-15);
    }
  }
  // All the mass sits on state 4, so one step of selfing must return row 4 of the matrix exactly.
  TwoLocusDistribution f1{};
  f1[4] = 1.0;
  const TwoLocusDistribution f2 = linkage_F2::step_generation(f1, self);
  for (int j = 0; j < 10; ++j) EXPECT_EQ(f2[j], self[4][j]);
}

}  // namespace
