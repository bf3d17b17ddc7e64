// Tests of populations built from generation steps: frequencies after the steps, transition
// matrices against an independent gamete-by-gamete propagation, and the rejected steps.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "population/data_bc.h"
#include "population/data_bxfy.h"
#include "population/data_f2.h"
#include "tests/population/two_parent_fixture.h"

namespace {

using Steps = std::vector<int>;

TEST(BxFy, FrequenciesAfterTheSteps) {
  struct Case {
    Steps steps;
    std::vector<double> freq;
    double coeff_sq_a;
  };
  const std::vector<Case> cases = {
      {{}, {0, 1, 0}, 0},                           // the F1 itself
      {{1}, {0.5, 0.5, 0}, 0.5},                    // B1
      {{2}, {0, 0.5, 0.5}, 0.5},                    // B2
      {{0}, {0.25, 0.5, 0.25}, 0.5},                // F: an F2
      {{-1}, {0.5, 0, 0.5}, 1.0},                   // D: doubled haploids of the F1
      {{0, 0}, {0.375, 0.25, 0.375}, 0.75},         // FF: an F3
      {{1, 0}, {0.625, 0.25, 0.125}, 0.75},         // B1F
      {{1, 1}, {0.75, 0.25, 0}, 0.75},              // B1B1
      {{1, -1}, {0.75, 0, 0.25}, 1.0},              // B1D
      {{0, 0, 0}, {0.4375, 0.125, 0.4375}, 0.875},  // FFF
  };
  for (const Case& c : cases) {
    TestPop<data_BxFy> pop(4, c.steps);
    pop.AddCoeff();
    EXPECT_EQ(pop._geno_freq, c.freq) << ::testing::PrintToString(c.steps);
    EXPECT_EQ(pop.CoeffSqA(), c.coeff_sq_a) << ::testing::PrintToString(c.steps);
  }
}

// Two-locus genotype distribution by brute force: ordered pairs of haplotypes (first locus,
// second locus; allele 0 from P1, 1 from P2), every step applied through explicit gametes.
std::array<std::array<double, 3>, 3> GameteTransMat(const Steps& steps, double r) {
  using Pairs = std::array<double, 16>;  // index 4 * h1 + h2, haplotype h = 2 * l1 + l2
  auto gametes = [r](int h1, int h2) {
    std::array<double, 4> g{};
    g[h1] += (1 - r) / 2;
    g[h2] += (1 - r) / 2;
    g[(h1 & 2) | (h2 & 1)] += r / 2;
    g[(h2 & 2) | (h1 & 1)] += r / 2;
    return g;
  };
  Pairs dist{};
  dist[4 * 0 + 3] = 1.0;  // F1: AB / ab
  for (const int step : steps) {
    Pairs next{};
    for (int h1 = 0; h1 < 4; ++h1) {
      for (int h2 = 0; h2 < 4; ++h2) {
        const double p = dist[4 * h1 + h2];
        if (p == 0) continue;
        const auto g = gametes(h1, h2);
        for (int x = 0; x < 4; ++x) {
          if (step == 0) {
            for (int y = 0; y < 4; ++y) next[4 * x + y] += p * g[x] * g[y];
          } else if (step == 1) {
            next[4 * x + 0] += p * g[x];
          } else if (step == 2) {
            next[4 * x + 3] += p * g[x];
          } else {
            next[4 * x + x] += p * g[x];
          }
        }
      }
    }
    dist = next;
  }
  std::array<std::array<double, 3>, 3> joint{};
  for (int h1 = 0; h1 < 4; ++h1) {
    for (int h2 = 0; h2 < 4; ++h2) {
      joint[(h1 >> 1) + (h2 >> 1)][(h1 & 1) + (h2 & 1)] += dist[4 * h1 + h2];
    }
  }
  for (auto& row : joint) {
    const double sum = row[0] + row[1] + row[2];
    if (sum > 0) {
      for (double& x : row) x /= sum;
    }
  }
  return joint;
}

TEST(BxFy, TransitionMatrixMatchesGameteByGametePropagation) {
  const std::vector<Steps> step_lists = {{},        {1},       {2},          {0},
                                         {-1},      {0, 0},    {1, 0},       {2, 0, -1},
                                         {1, 1, 0}, {0, 2, 1}, {0, 0, 0, 0}, {1, -1, 0}};
  for (const Steps& steps : step_lists) {
    TestPop<data_BxFy> pop(4, steps);
    for (double r : {0.0, 0.01, 0.2, 0.37, 0.5}) {
      matrix M;
      pop.TransMat(M, r, '.');
      const auto expected = GameteTransMat(steps, r);
      for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
          EXPECT_NEAR(M[a][b], expected[a][b], 1e-14)
              << ::testing::PrintToString(steps) << " r=" << r << " M[" << a << "][" << b << "]";
        }
      }
    }
  }
}

// The row of a genotype that the steps leave with frequency 0 stays 0; the others sum to 1,
// and at r = 0 they are the identity.
TEST(BxFy, RowsSumToOneWhereTheGenotypeOccurs) {
  for (const Steps& steps : std::vector<Steps>{{1}, {-1}, {0, 0}, {2, 2}, {1, -1}}) {
    TestPop<data_BxFy> pop(4, steps);
    pop.AddCoeff();
    for (double r : {0.0, 0.1, 0.5}) {
      matrix M;
      pop.TransMat(M, r, '.');
      for (int a = 0; a < 3; ++a) {
        const double sum = M[a][0] + M[a][1] + M[a][2];
        EXPECT_NEAR(sum, pop._geno_freq[a] > 0 ? 1.0 : 0.0, 1e-15);
        if (r == 0.0 && pop._geno_freq[a] > 0) {
          EXPECT_EQ(M[a][a], 1.0);
        }
      }
    }
  }
}

TEST(BxFy, SingleStepsEqualTheFixedClasses) {
  for (double r : {0.0, 0.05, 0.3, 0.5}) {
    const double s = 1 - r;
    matrix M;
    TestPop<data_BxFy> b1(4, {1});
    b1.TransMat(M, r, '.');
    EXPECT_NEAR(M[0][0], s, 1e-15);
    EXPECT_NEAR(M[0][1], r, 1e-15);
    EXPECT_EQ(M[0][2], 0.0);
    EXPECT_NEAR(M[1][0], r, 1e-15);
    EXPECT_NEAR(M[1][1], s, 1e-15);
    EXPECT_EQ(M[2], std::vector<double>({0, 0, 0}));

    matrix F2;
    TestPop<data_F2>(5, {0}).TransMat(F2, r, '.');
    TestPop<data_BxFy> f(4, {0});
    f.TransMat(M, r, '.');
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) EXPECT_NEAR(M[a][b], F2[a][b], 1e-15);
    }

    TestPop<data_BxFy> d(4, {-1});
    d.TransMat(M, r, '.');
    EXPECT_EQ(M[1], std::vector<double>({0, 0, 0}));
    EXPECT_NEAR(M[0][2], r, 1e-15);
  }
}

// The intercross code rule: an F1 code where the steps leave no heterozygote keeps only
// column 1, which holds zeros.
TEST(BxFy, CodeRule) {
  TestPop<data_BxFy> d(4, {-1});
  matrix M;
  d.TransMat(M, 0.2, '3');
  for (const auto& row : M) EXPECT_EQ(row, std::vector<double>({0, 0, 0}));

  TestPop<data_BxFy> ff(4, {0, 0});
  matrix all;
  ff.TransMat(all, 0.2, '.');
  const std::vector<std::pair<char, std::array<bool, 3>>> codes = {
      {'1', {true, false, false}}, {'2', {false, false, true}}, {'3', {false, true, false}},
      {'4', {true, true, false}},  {'5', {false, true, true}},  {'.', {true, true, true}}};
  for (const auto& [code, kept] : codes) {
    ff.TransMat(M, 0.2, code);
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) EXPECT_EQ(M[a][b], kept[b] ? all[a][b] : 0.0) << code;
    }
  }
}

TEST(BxFy, StepsOutsideSelfingBackcrossAndDoublingAreRejected) {
  for (const Steps& steps : std::vector<Steps>{{3}, {1, 4}, {0, -2}}) {
    TestPop<data_BxFy> pop(4, steps);
    try {
      pop.AddCoeff();
      ADD_FAILURE() << "no error for " << ::testing::PrintToString(steps);
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Invalid cross information! data_BxFy::AddCoeff");
    }
    matrix M;
    EXPECT_THROW(pop.TransMat(M, 0.1, '.'), Error);
  }
}

}  // namespace
