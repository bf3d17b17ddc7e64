// Tests of the genotype probabilities and the additive and dominance coefficients of
// two-parent populations at markers and putative QTL positions, and of the load-time check
// of marker codes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/data_files.h"
#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "population/data_bc.h"
#include "population/data_bc_sw.h"
#include "population/data_bxfy.h"
#include "population/data_dh.h"
#include "population/data_f2.h"
#include "population/data_f2_sw.h"
#include "tests/population/population_test_util.h"
#include "tests/population/two_parent_fixture.h"

namespace {

class GenotypeProb : public ::testing::Test {
 protected:
  void SetUp() override { g_map_function = 0; }
  void TearDown() override { g_map_function = 0; }
};

// F2, QTL between two P1 markers, rL = rR = 0.1: L = R = (0.81, 0.09, 0.01), products
// (0.164025, 0.00405, 0.000025) over 0.1681.
TEST_F(GenotypeProb, WorkedF2Example) {
  TestPop<data_F2> pop(5);
  pop.Load({{{0, 20}, {"11"}}});
  pop.AddCoeff();

  std::vector<double> side;
  pop.calcu_pL_2P(side, 0, 0, 0, 0.1, '.');
  EXPECT_NEAR(side[0], 0.81, 1e-15);
  EXPECT_NEAR(side[1], 0.09, 1e-15);
  EXPECT_NEAR(side[2], 0.01, 1e-15);

  std::vector<double> p;
  pop.calcu_pk(p, 0, 0, 0, 1, 0.1, 0.1, '.');
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[0], 0.975758, 5e-7);
  EXPECT_NEAR(p[1], 0.024093, 5e-7);
  EXPECT_NEAR(p[2], 0.000149, 5e-7);
  EXPECT_NEAR(p[0], 0.164025 / 0.1681, 1e-14);

  std::vector<double> a;
  std::vector<double> d;
  pop.PosCoeffA(a, 0, 0, 0, 0.1, 0.1);
  pop.PosCoeffD(d, 0, 0, 0, 0.1, 0.1);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NEAR(a[0], 0.975610, 5e-7);
  EXPECT_NEAR(d[0], -0.475907, 5e-7);
}

TEST_F(GenotypeProb, MarkerCoefficientsOfInformativeCodes) {
  struct Case {
    char code;
    double a;
    double d;
  };
  const std::vector<Case> cases = {{'1', 1, -0.5}, {'2', -1, -0.5}, {'3', 0, 0.5}};
  for (const Case& c : cases) {
    TestPop<data_F2> pop(5);
    pop.Load({{{0, 10, 10}, {std::string("2") + c.code + "1"}}});
    pop.AddCoeff();
    EXPECT_EQ(pop.IndMkCoeffA(0, 0, 1), c.a) << c.code;
    EXPECT_EQ(pop.IndMkCoeffD(0, 0, 1), c.d) << c.code;
  }
}

// A missing code at either end of a chromosome: one side has no marker, so only the
// neighbour and the frequencies decide: p = (s^2, 2rs, r^2), additive 1 - 2r.
TEST_F(GenotypeProb, MissingCodeAtTheEndsOfAChromosome) {
  TestPop<data_F2> pop(5);
  pop.Load({{{0, 10}, {".1", "1."}},
            {
                {0},
                {"."},
            }});
  pop.AddCoeff();
  const double r = GenetFunc::haldance(10);
  const double s = 1 - r;
  EXPECT_NEAR(pop.IndMkCoeffA(0, 0, 0), 1 - 2 * r, 1e-15);
  EXPECT_NEAR(pop.IndMkCoeffD(0, 0, 0), 0.5 * (2 * r * s - s * s - r * r), 1e-15);
  EXPECT_NEAR(pop.IndMkCoeffA(1, 0, 1), 1 - 2 * r, 1e-15);
  EXPECT_NEAR(pop.IndMkCoeffD(1, 0, 1), 0.5 * (2 * r * s - s * s - r * r), 1e-15);
}

// A test point on a marker takes that marker's genotype, approached from either side, and
// for missing and F1P2 codes equals the marker's own coefficient; a point just off the marker
// tends to it. A dominant code does not end the walk: the marker's other neighbour is read too.
TEST_F(GenotypeProb, TestPointOnAMarkerTakesItsGenotype) {
  const std::vector<std::string> codes = {"211", "121", "131", "151", "1.1", "2.2", "252"};
  TestPop<data_F2> pop(5);
  pop.Load({{{0, 10, 15}, codes}});
  pop.AddCoeff();
  const double r10 = GenetFunc::r(10);
  const double r15 = GenetFunc::r(15);
  std::vector<double> at_left_a, at_left_d, at_right_a, at_right_d, near_a;
  pop.PosCoeffA(at_left_a, 0, 0, 1, 0.0, r15);
  pop.PosCoeffD(at_left_d, 0, 0, 1, 0.0, r15);
  pop.PosCoeffA(at_right_a, 0, 0, 0, r10, 0.0);
  pop.PosCoeffD(at_right_d, 0, 0, 0, r10, 0.0);
  pop.PosCoeffA(near_a, 0, 0, 1, GenetFunc::r(1e-7), GenetFunc::r(15 - 1e-7));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const double a = pop.IndMkCoeffA(static_cast<int>(i), 0, 1);
    const double d = pop.IndMkCoeffD(static_cast<int>(i), 0, 1);
    EXPECT_NEAR(at_left_a[i], a, 1e-14) << codes[i];
    EXPECT_NEAR(at_left_d[i], d, 1e-14) << codes[i];
    EXPECT_NEAR(near_a[i], a, 1e-6) << codes[i];
    const char g = codes[i][1];
    if (g == '1' || g == '2' || g == '3') {
      EXPECT_NEAR(at_right_a[i], a, 1e-14) << codes[i];
      EXPECT_NEAR(at_right_d[i], d, 1e-14) << codes[i];
    }
  }
  EXPECT_EQ(at_left_a[0], 1.0);
  EXPECT_EQ(at_left_a[1], -1.0);
  EXPECT_EQ(at_left_a[2], 0.0);
  EXPECT_EQ(at_left_d[2], 0.5);

  // F1P1 on the marker: QQ or Qq, decided by both neighbours.
  TestPop<data_F2> dominant(5);
  dominant.Load({{{0, 10, 15}, {"241", "141"}}});
  dominant.AddCoeff();
  std::vector<double> on;
  std::vector<double> near;
  dominant.PosCoeffA(on, 0, 0, 1, 0.0, r15);
  dominant.PosCoeffA(near, 0, 0, 1, GenetFunc::r(1e-7), GenetFunc::r(15 - 1e-7));
  EXPECT_NEAR(near[0], on[0], 1e-6);
  EXPECT_NEAR(near[1], on[1], 1e-6);
  const double s = 1 - r15;
  const double s10 = 1 - r10;
  // p proportional to (0.25 L_QQ s^2, 0.5 L_Qq r s, 0) with the right marker P1, where the left
  // marker 10 cM away gives L = (r10^2, r10 s10) when it is P2 and (s10^2, r10 s10) when P1.
  const double het = 0.5 * r10 * s10 * r15 * s;
  EXPECT_NEAR(on[0], (0.25 * r10 * r10 * s * s) / (0.25 * r10 * r10 * s * s + het), 1e-14);
  EXPECT_NEAR(on[1], (0.25 * s10 * s10 * s * s) / (0.25 * s10 * s10 * s * s + het), 1e-14);
}

TEST_F(GenotypeProb, RecombinationFractionsOutsideZeroToHalfAreRejected) {
  TestPop<data_F2> pop(5);
  pop.Load({{{0, 10}, {"1.", ".2"}}});
  pop.AddCoeff();
  std::vector<double> out;
  EXPECT_NO_THROW(pop.calcu_pk(out, 0, 0, 0, 1, 0.5, 0.5, '.'));
  EXPECT_NO_THROW(pop.calcu_pk(out, 0, 0, -1, 1, 0.0, 0.2, '.'));
  const std::string message = "Illegal inputted parameters! data::calcu_pk";
  EXPECT_EQ(ErrorText([&] { pop.calcu_pk(out, 0, 0, 0, 1, 0.5000001, 0.1, '.'); }), message);
  EXPECT_EQ(ErrorText([&] { pop.calcu_pk(out, 0, 0, 0, 1, 0.1, -0.1, '.'); }), message);
  EXPECT_EQ(ErrorText([&] { pop.calcu_pk(out, 0, 0, 0, -1, 0.1, 0.1, '.'); }), message);
  EXPECT_EQ(ErrorText([&] { pop.calcu_pk(out, -1, 0, 0, 1, 0.1, 0.1, '.'); }), message);
  EXPECT_EQ(ErrorText([&] { pop.PosCoeffA(out, 0, 0, 0, 0.6, 0.1); }), message);
  EXPECT_EQ(ErrorText([&] { pop.PosCoeffD(out, 0, 0, 0, 0.1, 0.51); }), message);
}

// A run of missing codes is chained completely: with Haldane's map function the chain equals
// one interval of the summed distance.
TEST_F(GenotypeProb, RunsOfMissingCodesChainToTheNextInformativeMarker) {
  auto compare = [](auto chained, auto direct, const char* what) {
    chained.Load({{{0, 10, 5, 7}, {"1..2", "2..1", "3..1", "1..1"}}});
    direct.Load({{{0, 22}, {"12", "21", "31", "11"}}});
    chained.AddCoeff();
    direct.AddCoeff();
    std::vector<double> ca, cd, da, dd;
    chained.PosCoeffA(ca, 0, 0, 0, GenetFunc::r(4), GenetFunc::r(6));
    chained.PosCoeffD(cd, 0, 0, 0, GenetFunc::r(4), GenetFunc::r(6));
    direct.PosCoeffA(da, 0, 0, 0, GenetFunc::r(4), GenetFunc::r(18));
    direct.PosCoeffD(dd, 0, 0, 0, GenetFunc::r(4), GenetFunc::r(18));
    for (std::size_t i = 0; i < ca.size(); ++i) {
      EXPECT_NEAR(ca[i], da[i], 1e-13) << what << " " << i;
      EXPECT_NEAR(cd[i], dd[i], 1e-13) << what << " " << i;
    }
  };
  compare(TestPop<data_F2>(5), TestPop<data_F2>(5), "F2");
  compare(TestPop<data_DH>(0, {-1}), TestPop<data_DH>(0, {-1}), "DH");
  compare(TestPop<data_BC>(2, {1}), TestPop<data_BC>(2, {1}), "BC1");
}

// P1 and P2 end a walk; F1 and the dominant codes F1P1 and F1P2 do not, so the marker beyond a
// dominant code is read whichever of the two it is, and the parents' names swapped (P1 <-> P2,
// F1P1 <-> F1P2) give the additive coefficient with its sign changed.
TEST_F(GenotypeProb, DominantCodesDoNotEndTheWalk) {
  TestPop<data_F2> pop(5);
  pop.Load({{{0, 10, 10}, {"141", "241", "151", "251", "252", "152", "242", "142"}}});
  pop.AddCoeff();
  std::vector<double> a;
  std::vector<double> d;
  pop.PosCoeffA(a, 0, 0, 1, GenetFunc::r(5), GenetFunc::r(5));
  pop.PosCoeffD(d, 0, 0, 1, GenetFunc::r(5), GenetFunc::r(5));
  EXPECT_GT(std::fabs(a[0] - a[1]), 1e-3);
  EXPECT_GT(std::fabs(a[2] - a[3]), 1e-3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(a[4 + i], -a[i], 1e-15) << i;
    EXPECT_NEAR(d[4 + i], d[i], 1e-15) << i;
  }
}

// Codes that no genotype explains give probabilities of 0 when asked for directly.
TEST_F(GenotypeProb, UnexplainedCodesGiveZeroProbabilities) {
  TestPop<data_DH> pop(0, {-1});
  pop.Load({{{0, 0}, {"12"}}});
  pop._geno_freq = {0.5, 0, 0.5};
  std::vector<double> p;
  pop.calcu_pk(p, 0, 0, 0, 1, 0.0, 0.0, '.');
  EXPECT_EQ(p, std::vector<double>({0, 0, 0}));
}

TEST_F(GenotypeProb, MarkerCoefficientMatricesFollowTheTraitRecords) {
  TestPop<data_F2> pop(5);
  pop.Load({{{0, 10, 12}, {"1.2", "34.", ".51"}}, {{0, 30}, {"2.", "..", "41"}}});
  pop.AddCoeff();
  pop._ind_index = {{2, 0}};
  matrix a;
  matrix d;
  pop.MkCoeffA(0, a);
  pop.MkCoeffD(0, d);
  ASSERT_EQ(a.size(), 5u);
  ASSERT_EQ(d.size(), 5u);
  const int chr_of[] = {0, 0, 0, 1, 1};
  const int mk_of[] = {0, 1, 2, 0, 1};
  for (int n = 0; n < 5; ++n) {
    ASSERT_EQ(a[n].size(), 2u);
    for (int q = 0; q < 2; ++q) {
      const int ind = pop._ind_index[0][q];
      EXPECT_EQ(a[n][q], pop.IndMkCoeffA(ind, chr_of[n], mk_of[n]));
      EXPECT_EQ(d[n][q], pop.IndMkCoeffD(ind, chr_of[n], mk_of[n]));
    }
  }
  EXPECT_EQ(a[0][1], 1.0);
  // Individual 2 at marker 0 of chromosome 1: F1P1 (QQ or Qq) next to P1.
  EXPECT_GT(a[3][0], 0.0);
  EXPECT_LT(a[3][0], 1.0);
}

// A code whose plain reading leaves no genotype of the population (P2 in a backcross to P1)
// is read by the population's code rule at a test point on its marker, like at any other
// point, instead of giving a coefficient of 0. The P2 code still ends the walk.
TEST_F(GenotypeProb, TestPointOnACodeTheRuleReadsAsMissing) {
  TestPop<data_BC> bc(2, {1});
  bc.Load({{{0, 10, 10}, {"121", "1.1"}}});
  bc.AddCoeff();
  std::vector<double> a;
  bc.PosCoeffA(a, 0, 0, 1, 0.0, GenetFunc::r(10));
  EXPECT_NEAR(a[0], 1 - GenetFunc::r(10), 1e-15);

  TestPop<data_BC_SW> sw(2, {1});
  sw.Load({{{0, 10, 10}, {"121"}}});
  sw.AddCoeff();
  std::vector<double> d;
  sw.PosCoeffD(d, 0, 0, 1, 0.0, GenetFunc::r(10));
  EXPECT_EQ(d[0], 0.5);  // the silkworm P2 code is the heterozygote
}

TEST_F(GenotypeProb, ReadingRejectsCodesThatCannotOccur) {
  struct Case {
    std::function<void()> load;
    std::string message;
  };
  const std::vector<Case> cases = {
      {[] {
         TestPop<data_F2> pop(5);
         pop.Load({{{0, 10, 0}, {"111", "112"}}});
         pop.AddCoeff();
       },
       "Marker genotypes \"1\" of marker \"C1M2\" and \"2\" of marker \"C1M3\" from ind. IND2 "
       "can not occur together 0 cM apart in population TEST! Please check the data file and "
       "the map."},
      {[] {
         TestPop<data_DH> pop(0, {-1});
         pop.Load({{{0, 0, 0, 5}, {"1.21"}}});
         pop.AddCoeff();
       },
       "Marker genotypes \"1\" of marker \"C1M1\" and \"2\" of marker \"C1M3\" from ind. IND1 "
       "can not occur together 0 cM apart in population TEST! Please check the data file and "
       "the map."},
      {[] {
         TestPop<data_F2_SW> pop(5);
         pop.Load({{{0, 10}, {"12"}}});
         pop.AddCoeff();
       },
       "Marker genotypes \"1\" of marker \"C1M1\" and \"2\" of marker \"C1M2\" from ind. IND1 "
       "can not occur together 10 cM apart in population TEST! Please check the data file and "
       "the map."},
      {[] {
         TestPop<data_BxFy> pop(4, {-1});
         pop.Load({{{0, 10}, {"12", "13"}}});
         pop.AddCoeff();
       },
       "Marker genotype \"3\" of marker \"C1M2\" from ind. IND2 can not occur in population "
       "TEST! Please check the data file."},
      {[] {
         TestPop<data_BxFy> pop(4, {1, 1});
         pop.Load({{{0}, {"1"}}, {{0, 5}, {".2"}}});
         pop.AddCoeff();
       },
       "Marker genotype \"2\" of marker \"C2M2\" from ind. IND1 can not occur in population "
       "TEST! Please check the data file."},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorText(c.load), c.message);
}

TEST_F(GenotypeProb, ReadingAcceptsCodesThePopulationExplains) {
  TestPop<data_BC> bc(2, {1});
  bc.Load({{{0, 0, 10}, {"125", "213", "4.2"}}});
  EXPECT_NO_THROW(bc.AddCoeff());
  TestPop<data_DH> dh(0, {-1});
  dh.Load({{{0, 0, 10}, {"132", "2.1"}}});
  EXPECT_NO_THROW(dh.AddCoeff());
  TestPop<data_F2> f2(5);
  f2.Load({{{0, 0.5, 0}, {"133", "2.1", "454"}}});
  EXPECT_NO_THROW(f2.AddCoeff());
}

// A population read from own-format files: coefficients of the records with a trait value.
TEST_F(GenotypeProb, CoefficientsOfALoadedF2) {
  AnalysisSettings settings;
  TestPop<data_F2> pop(5);
  ReadFiles(pop, Fixture("one_chromosome.map"), Fixture("f2_three_individuals.txt"), settings);
  ASSERT_EQ(pop._ind_index, std::vector<std::vector<int>>({{0, 2}}));  // I2 has no value
  matrix a;
  pop.MkCoeffA(0, a);
  EXPECT_EQ(a, matrix({{1, -1}, {-1, -1}}));

  const double r = GenetFunc::r(5);
  const double s = 1 - r;
  std::vector<double> pa;
  std::vector<double> pd;
  pop.PosCoeffA(pa, 0, 0, 0, r, r);
  pop.PosCoeffD(pd, 0, 0, 0, r, r);
  // I1 lies between P1 and P2: one recombination on either side is equally likely.
  EXPECT_NEAR(pa[0], 0.0, 1e-15);
  EXPECT_NEAR(pd[0], 0.0, 1e-15);
  // I3 between two P2 markers: the worked F2 case mirrored, at r = r(5 cM).
  const double qq = 0.25 * s * s * s * s, het = 0.5 * r * s * r * s, other = 0.25 * r * r * r * r;
  const double sum = qq + het + other;
  EXPECT_NEAR(pa[1], (other - qq) / sum, 1e-14);
  EXPECT_NEAR(pd[1], 0.5 * (het - qq - other) / sum, 1e-14);
}

TEST_F(GenotypeProb, LoadingRejectsACodeThePopulationCannotShow) {
  AnalysisSettings settings;
  const std::string text = Replaced(ReadText(Fixture("f2_three_individuals.txt")),
                                    "_Population\tF2", "_Population\tB1B1");
  ScratchFolder dir;
  const std::string path = dir.Write("b1b1.txt", text);
  TestPop<data_BxFy> pop(4, {1, 1});
  EXPECT_EQ(ErrorText([&] { ReadFiles(pop, Fixture("one_chromosome.map"), path, settings); }),
            "Marker genotype \"2\" of marker \"m2\" from ind. I1 can not occur in population "
            "B1B1! Please check the data file.\nIn the data file \"" +
                path + "\".");
}

}  // namespace
