// The genotype coefficients do not depend on which parent is called P1: every two-parent
// population that can carry dominant codes, simulated with dominant and missing genotypes, and
// the same individuals with the parents swapped (P1 <-> P2, F1P1 <-> F1P2, a backcross to P1
// becoming one to P2) give additive coefficients of opposite sign and equal dominance
// coefficients at every marker and at test positions in every interval.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "numerics/genetic_map.h"
#include "population/data_bc.h"
#include "population/data_bxfy.h"
#include "population/data_dh.h"
#include "population/data_f2.h"
#include "population/data_f2_sw.h"
#include "population/data_fb4_sw.h"
#include "population/data_if2ri.h"
#include "population/data_ri.h"
#include "population/data_ri_sib.h"
#include "population/data_ribc.h"
#include "tests/population/two_parent_fixture.h"

namespace {

// Distances between adjacent markers (cM) of the two chromosomes.
const std::vector<std::vector<double>> kMap = {{0, 4, 7, 3, 12, 5, 9, 6, 2, 10},
                                               {0, 8, 2, 15, 5, 6}};
constexpr int kIndividuals = 80;

// Uniform on [0, 1) from the generator's 32 bits, the same on every platform.
double Uniform(std::mt19937& rng) { return static_cast<double>(rng()) / 4294967296.0; }

int Draw(const std::vector<double>& weights, std::mt19937& rng) {
  double sum = 0.0;
  for (double w : weights) sum += w;
  double u = Uniform(rng) * sum;
  for (int a = 0; a < 3; ++a) {
    if (u < weights[a] || a == 2) return a;
    u -= weights[a];
  }
  return 2;
}

// Genotypes drawn along each chromosome from the population's own frequencies and transition
// matrices, then coded: a tenth missing, about 45 % of the rest by a dominant code (QQ F1P1,
// qq F1P2, Qq either), the others by their codominant code.
std::vector<TestChromosome> Simulate(const data& model, const std::vector<double>& freq,
                                     std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<TestChromosome> chromosomes;
  for (const std::vector<double>& dst : kMap) {
    TestChromosome chr{dst, {}};
    for (int i = 0; i < kIndividuals; ++i) {
      std::string codes;
      int g = Draw(freq, rng);
      for (std::size_t j = 0; j < dst.size(); ++j) {
        if (j > 0) {
          matrix M;
          model.TransMat(M, GenetFunc::r(dst[j]), '.');
          g = Draw(M[g], rng);
        }
        const double u = Uniform(rng);
        if (u < 0.1) {
          codes += '.';
        } else if (u < 0.5) {
          codes += g == 0 ? '4' : g == 2 ? '5' : (Uniform(rng) < 0.5 ? '4' : '5');
        } else {
          codes += g == 0 ? '1' : g == 2 ? '2' : '3';
        }
      }
      chr.codes.push_back(codes);
    }
    chromosomes.push_back(chr);
  }
  return chromosomes;
}

std::vector<TestChromosome> Swapped(std::vector<TestChromosome> chromosomes) {
  for (TestChromosome& chr : chromosomes) {
    for (std::string& codes : chr.codes) {
      for (char& c : codes) {
        c = c == '1' ? '2' : c == '2' ? '1' : c == '4' ? '5' : c == '5' ? '4' : c;
      }
    }
  }
  return chromosomes;
}

// Additive (sign -1: of opposite sign) and dominance coefficients of the two populations at
// every marker and at test positions 0, 0.3, 0.5 and 0.9 of every interval.
void ExpectMirrored(const data& pop, const data& swapped) {
  for (const bool additive : {true, false}) {
    SCOPED_TRACE(additive ? "additive" : "dominance");
    const double sign = additive ? -1.0 : 1.0;
    matrix at_markers;
    matrix at_markers_swapped;
    if (additive) {
      pop.MkCoeffA(0, at_markers);
      swapped.MkCoeffA(0, at_markers_swapped);
    } else {
      pop.MkCoeffD(0, at_markers);
      swapped.MkCoeffD(0, at_markers_swapped);
    }
    ASSERT_EQ(at_markers.size(), at_markers_swapped.size());
    for (std::size_t n = 0; n < at_markers.size(); ++n) {
      for (std::size_t q = 0; q < at_markers[n].size(); ++q) {
        ASSERT_NEAR(at_markers_swapped[n][q], sign * at_markers[n][q], 1e-12)
            << "marker " << n + 1 << ", individual " << q + 1;
      }
    }
    for (int c = 0; c < static_cast<int>(kMap.size()); ++c) {
      for (int k = 0; k + 1 < static_cast<int>(kMap[c].size()); ++k) {
        const double d = kMap[c][k + 1];
        for (const double t : {0.0, 0.3, 0.5, 0.9}) {
          const double rL = GenetFunc::r(t * d);
          const double rR = GenetFunc::r((1 - t) * d);
          std::vector<double> a;
          std::vector<double> b;
          if (additive) {
            pop.PosCoeffA(a, 0, c, k, rL, rR);
            swapped.PosCoeffA(b, 0, c, k, rL, rR);
          } else {
            pop.PosCoeffD(a, 0, c, k, rL, rR);
            swapped.PosCoeffD(b, 0, c, k, rL, rR);
          }
          ASSERT_EQ(a.size(), b.size());
          for (std::size_t q = 0; q < a.size(); ++q) {
            ASSERT_NEAR(b[q], sign * a[q], 1e-12)
                << "chromosome " << c + 1 << ", interval " << k + 1 << " at " << t
                << ", individual " << q + 1;
          }
        }
      }
    }
  }
}

template <typename Pop, typename SwappedPop>
void CheckSwap(int pop_type, const std::vector<int>& cross, int swapped_type,
               const std::vector<int>& swapped_cross, std::uint32_t seed) {
  TestPop<Pop> model(pop_type, cross);
  model.Load({});
  model.AddCoeff();
  const std::vector<TestChromosome> chromosomes = Simulate(model, model.Freq(), seed);
  TestPop<Pop> pop(pop_type, cross);
  pop.Load(chromosomes);
  pop.AddCoeff();
  TestPop<SwappedPop> swapped(swapped_type, swapped_cross);
  swapped.Load(Swapped(chromosomes));
  swapped.AddCoeff();
  ExpectMirrored(pop, swapped);
}

TEST(ParentSwap, CoefficientsOfSwappedParentsAreMirrored) {
  const std::vector<int> ri_cross(10, 0);
  const struct {
    const char* name;
    std::function<void()> check;
  } cases[] = {
      {"F2", [] { CheckSwap<data_F2, data_F2>(5, {0}, 5, {0}, 11); }},
      {"IF2RI", [] { CheckSwap<data_IF2RI, data_IF2RI>(6, {-2}, 6, {-2}, 12); }},
      {"silkworm F2", [] { CheckSwap<data_F2_SW, data_F2_SW>(5, {0}, 5, {0}, 13); }},
      {"silkworm FB4", [] { CheckSwap<data_FB4_SW, data_FB4_SW>(5, {0}, 5, {0}, 14); }},
      {"F3 (FF)",
       [] {
         CheckSwap<data_BxFy, data_BxFy>(4, {0, 0}, 4, {0, 0}, 15);
       }},
      {"B1F and B2F",
       [] {
         CheckSwap<data_BxFy, data_BxFy>(4, {1, 0}, 4, {2, 0}, 16);
       }},
      {"DH", [] { CheckSwap<data_DH, data_DH>(0, {-1}, 0, {-1}, 17); }},
      {"RI", [&] { CheckSwap<data_RI, data_RI>(1, ri_cross, 1, ri_cross, 18); }},
      {"RI by sib mating",
       [&] { CheckSwap<data_RI_sib, data_RI_sib>(1, ri_cross, 1, ri_cross, 19); }},
      {"BC1 and BC2", [] { CheckSwap<data_BC, data_BC>(2, {1}, 3, {2}, 20); }},
      {"RIBC1 and RIBC2", [] { CheckSwap<data_RIBC, data_RIBC>(7, {-3}, 8, {-4}, 21); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check();
  }
}

// A run of dominant codes of either kind between a test position and the next homozygote is
// read to its end: the probabilities of an F2 individual equal the chain of transition matrices
// through the run, written out, each dominant code keeping the two classes it allows (QTL 4 cM
// right of marker 1; markers 2 to 4 at 10, 15 and 22 cM, the fourth a homozygote).
TEST(ParentSwap, RunsOfEitherDominantCodeAreReadToTheNextHomozygote) {
  const std::vector<std::string> cases = {"1442", "2441", "1552", "2551", "3451", "3542"};
  for (const std::string& codes : cases) {
    SCOPED_TRACE(codes);
    TestPop<data_F2> run(5);
    run.Load({{{0, 10, 5, 7}, {codes}}});
    run.AddCoeff();
    std::vector<double> p;
    run.calcu_pk(p, 0, 0, 0, 1, GenetFunc::r(4), GenetFunc::r(6), '.');
    const double r6 = GenetFunc::r(6), r5 = GenetFunc::r(5), r7 = GenetFunc::r(7);
    auto T = [](double r, int a, int b) {
      const double s = 1 - r;
      const double t[3][3] = {
          {s * s, 2 * r * s, r * r}, {r * s, s * s + r * r, r * s}, {r * r, 2 * r * s, s * s}};
      return t[a][b];
    };
    // Classes each code allows: F1P1 QQ or Qq, F1P2 Qq or qq.
    auto allows = [](char code, int b) {
      return code == '4' ? b != 2 : code == '5' ? b != 0 : true;
    };
    const int last = codes[3] == '1' ? 0 : 2;
    const int first = codes[0] == '1' ? 0 : codes[0] == '2' ? 2 : 1;
    const double rL = GenetFunc::r(4);
    std::vector<double> expected(3, 0.0);
    double sum = 0.0;
    for (int a = 0; a < 3; ++a) {
      double right = 0.0;
      for (int b1 = 0; b1 < 3; ++b1) {
        if (!allows(codes[1], b1)) continue;
        for (int b2 = 0; b2 < 3; ++b2) {
          if (!allows(codes[2], b2)) continue;
          right += T(r6, a, b1) * T(r5, b1, b2) * T(r7, b2, last);
        }
      }
      expected[a] = (a == 1 ? 0.5 : 0.25) * T(rL, a, first) * right;
      sum += expected[a];
    }
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(p[a], expected[a] / sum, 1e-14) << a;
  }
}

}  // namespace
