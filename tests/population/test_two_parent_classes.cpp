// Tests of the two-parent population classes: transition matrices, code rules, genotype
// frequencies, the mean square of the additive coefficient and the kind of codes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "population/data_bc.h"
#include "population/data_bc_sw.h"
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

using Rows = std::vector<std::vector<double>>;

// One population class with its expectations; rows 0, 1 and 2 are the genotypes QQ, Qq and qq, and
// coeff_sq_a is the expected CoeffSqA.
struct ClassCase {
  std::string name;
  std::function<std::unique_ptr<data>()> make;
  std::vector<bool> form_rows;  // rows of the transition form (the others stay 0)
  std::vector<double> freq;     // AddCoeff
  double coeff_sq_a;
};

// Captures the population type and cross by value, so every call of the factory builds a fresh
// TestPop of the class.
template <typename Pop>
std::function<std::unique_ptr<data>()> Maker(int pop_type, std::vector<int> cross) {
  return [=] { return std::make_unique<TestPop<Pop>>(pop_type, cross); };
}

// Built once on first use; later tests take F2 at index 8 and BC1 at index 3.
const std::vector<ClassCase>& Classes() {
  static const std::vector<ClassCase> cases = {
      {"DH", Maker<data_DH>(0, {-1}), {true, false, true}, {0.5, 0, 0.5}, 1.0},
      {"RI", Maker<data_RI>(1, std::vector<int>(10, 0)), {true, false, true}, {0.5, 0, 0.5}, 1.0},
      {"RI_sib",
       Maker<data_RI_sib>(1, std::vector<int>(10, 0)),
       {true, false, true},
       {0.5, 0, 0.5},
       1.0},
      {"BC1", Maker<data_BC>(2, {1}), {true, true, false}, {0.5, 0.5, 0}, 0.5},
      {"BC2", Maker<data_BC>(3, {2}), {false, true, true}, {0, 0.5, 0.5}, 0.5},
      {"BC_SW", Maker<data_BC_SW>(2, {1}), {true, true, false}, {0.5, 0.5, 0}, 0.5},
      {"RIBC1", Maker<data_RIBC>(7, {-3}), {true, true, false}, {0.5, 0.5, 0}, 0.5},
      {"RIBC2", Maker<data_RIBC>(8, {-4}), {false, true, true}, {0, 0.5, 0.5}, 0.5},
      {"F2", Maker<data_F2>(5, {0}), {true, true, true}, {0.25, 0.5, 0.25}, 0.5},
      {"IF2RI", Maker<data_IF2RI>(6, {-2}), {true, true, true}, {0.25, 0.5, 0.25}, 0.5},
      {"F2_SW", Maker<data_F2_SW>(5, {0}), {true, true, true}, {0.25, 0.5, 0.25}, 0.5},
      {"FB4_SW", Maker<data_FB4_SW>(5, {0}), {true, true, true}, {0.25, 0.5, 0.25}, 0.5},
  };
  return cases;
}

// Asserts the 3 x 3 shape before reading, then compares each entry within 1e-14, naming the case
// and cell on failure.
void ExpectRows(const matrix& M, const Rows& expected, const std::string& what) {
  ASSERT_EQ(M.size(), 3u) << what;
  for (int a = 0; a < 3; ++a) {
    ASSERT_EQ(M[a].size(), 3u) << what;
    for (int b = 0; b < 3; ++b)
      EXPECT_NEAR(M[a][b], expected[a][b], 1e-14) << what << " M[" << a << "][" << b << "]";
  }
}

// For the code '.' each row of the form is a distribution over the next genotype at any r from 0
// to 0.5, and rows outside the form are all zero.
TEST(TwoParentClasses, RowsOfTheFormSumToOneAndOtherRowsAreZero) {
  for (const ClassCase& cls : Classes()) {
    const auto pop = cls.make();
    for (double r : {0.0, 0.001, 0.05, 0.1, 0.25, 0.4, 0.5}) {
      matrix M;
      pop->TransMat(M, r, '.');
      ASSERT_EQ(M.size(), 3u);
      for (int a = 0; a < 3; ++a) {
        const double sum = M[a][0] + M[a][1] + M[a][2];
        EXPECT_NEAR(sum, cls.form_rows[a] ? 1.0 : 0.0, 1e-15)
            << cls.name << " r=" << r << " row " << a;
      }
    }
  }
}

// The two loci play the same part: f_a M[a][b] = f_b M[b][a], the joint distribution of the
// two genotypes is symmetric, and the frequencies are kept from one locus to the next.
TEST(TwoParentClasses, JointDistributionOfTwoLociIsSymmetric) {
  for (const ClassCase& cls : Classes()) {
    const auto pop = cls.make();
    for (double r : {0.03, 0.2, 0.5}) {
      matrix M;
      pop->TransMat(M, r, '.');
      for (int a = 0; a < 3; ++a) {
        double next = 0.0;
        for (int b = 0; b < 3; ++b) {
          // Worked check for F2 at r = 0.1: f_0 M[0][1] = 0.25 x 0.18 = 0.045 and f_1 M[1][0] =
          // 0.5 x 0.09 = 0.045.
          EXPECT_NEAR(cls.freq[a] * M[a][b], cls.freq[b] * M[b][a], 1e-15)
              << cls.name << " r=" << r << " a=" << a << " b=" << b;
          // next sums the flow into genotype a from every genotype b, which must give back f_a.
          next += cls.freq[b] * M[b][a];
        }
        EXPECT_NEAR(next, cls.freq[a], 1e-15) << cls.name << " r=" << r;
      }
    }
  }
}

// At r = 0 each form row is a unit row on its own genotype, compared exactly.
TEST(TwoParentClasses, ZeroRecombinationKeepsTheGenotype) {
  for (const ClassCase& cls : Classes()) {
    matrix M;
    cls.make()->TransMat(M, 0.0, '.');
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(M[a][b], a == b && cls.form_rows[a] ? 1.0 : 0.0) << cls.name;
      }
    }
  }
}

TEST(TwoParentClasses, FrequenciesAndMeanSquareOfTheAdditiveCoefficient) {
  for (const ClassCase& cls : Classes()) {
    auto pop = cls.make();
    pop->AddCoeff();
    // Reference dynamic_cast: an object that is not a FreqView throws std::bad_cast and fails the
    // test.
    const std::vector<double>& freq = dynamic_cast<const FreqView&>(*pop).Freq();
    EXPECT_EQ(freq, cls.freq) << cls.name;
    EXPECT_EQ(pop->CoeffSqA(), cls.coeff_sq_a) << cls.name;
    // CoeffSqA is f_QQ + f_qq: 0.25 + 0.25 = 0.5 for F2, 0.5 + 0 = 0.5 for BC1, 0.5 + 0.5 = 1 for
    // DH.
    EXPECT_EQ(pop->CoeffSqA(), freq[0] + freq[2]) << cls.name;
    EXPECT_EQ(pop->CoeffSqD(), 0.25) << cls.name;
    // The pair search tells F2-like classes (all three genotypes) and backcross-like ones (codes
    // that do not average 0) from the frequencies.
    EXPECT_EQ(pop->ThreeGenotypeClasses(), freq[0] > 0 && freq[1] > 0 && freq[2] > 0) << cls.name;
    // Centred when both homozygotes are equally frequent, as in DH and F2, but not in BC1 (0.5
    // against 0).
    EXPECT_EQ(pop->CentredAdditiveCodes(), freq[0] == freq[2]) << cls.name;
  }
  // The names are asserted so that reordering the table fails here instead of testing the wrong
  // classes.
  const ClassCase& f2 = Classes()[8];
  const ClassCase& bc1 = Classes()[3];
  ASSERT_EQ(f2.name, "F2");
  ASSERT_EQ(bc1.name, "BC1");
  auto pop = f2.make();
  pop->AddCoeff();
  EXPECT_TRUE(pop->ThreeGenotypeClasses());
  EXPECT_TRUE(pop->CentredAdditiveCodes());
  pop = bc1.make();
  pop->AddCoeff();
  EXPECT_FALSE(pop->ThreeGenotypeClasses());
  EXPECT_FALSE(pop->CentredAdditiveCodes());
}

// Hand-computed matrices of every form at chosen r and codes.
TEST(TwoParentClasses, TransitionMatricesByFormAndCode) {
  const double R6 = 1.0 / 6.0;  // RI fraction of r = 0.1: 0.2 / 1.2
  struct Case {
    std::function<std::unique_ptr<data>()> make;
    double r;
    char code;
    Rows expected;
    const char* what;
  };
  // F2 at r = 0.1 gives (1 - r)^2 = 0.81, 2r(1 - r) = 0.18 and r^2 = 0.01 from a homozygote, and
  // r(1 - r) = 0.09 and (1 - r)^2 + r^2 = 0.82 from the heterozygote; IF2RI fills the same form
  // with 1/6 in place of r, e.g. (5/6)^2 = 25/36.
  const std::vector<Case> cases = {
      {Maker<data_F2>(5, {0}),
       0.5,
       '.',
       {{0.25, 0.5, 0.25}, {0.25, 0.5, 0.25}, {0.25, 0.5, 0.25}},
       "F2 unlinked"},
      {Maker<data_F2>(5, {0}),
       0.1,
       '.',
       {{0.81, 0.18, 0.01}, {0.09, 0.82, 0.09}, {0.01, 0.18, 0.81}},
       "F2 r=0.1"},
      {Maker<data_F2>(5, {0}), 0.1, '1', {{0.81, 0, 0}, {0.09, 0, 0}, {0.01, 0, 0}}, "F2 P1"},
      {Maker<data_F2>(5, {0}), 0.1, '2', {{0, 0, 0.01}, {0, 0, 0.09}, {0, 0, 0.81}}, "F2 P2"},
      {Maker<data_F2>(5, {0}), 0.1, '3', {{0, 0.18, 0}, {0, 0.82, 0}, {0, 0.18, 0}}, "F2 F1"},
      {Maker<data_F2>(5, {0}),
       0.1,
       '4',
       {{0.81, 0.18, 0}, {0.09, 0.82, 0}, {0.01, 0.18, 0}},
       "F2 F1P1 is QQ or Qq"},
      {Maker<data_F2>(5, {0}),
       0.1,
       '5',
       {{0, 0.18, 0.01}, {0, 0.82, 0.09}, {0, 0.18, 0.81}},
       "F2 F1P2 is Qq or qq"},
      {Maker<data_IF2RI>(6, {-2}),
       0.1,
       '.',
       {{25.0 / 36, 10.0 / 36, 1.0 / 36},
        {5.0 / 36, 26.0 / 36, 5.0 / 36},
        {1.0 / 36, 10.0 / 36, 25.0 / 36}},
       "IF2RI"},
      {Maker<data_F2_SW>(5, {0}),
       0.2,
       '.',
       {{0.8, 0.2, 0}, {0.1, 0.8, 0.1}, {0, 0.2, 0.8}},
       "F2_SW"},
      {Maker<data_FB4_SW>(5, {0}),
       0.2,
       '.',
       {{0.72, 0.26, 0.02}, {0.13, 0.74, 0.13}, {0.02, 0.26, 0.72}},
       "FB4_SW"},
      {Maker<data_DH>(0, {-1}), 0.5, '.', {{0.5, 0, 0.5}, {0, 0, 0}, {0.5, 0, 0.5}}, "DH unlinked"},
      {Maker<data_RI>(1, {0}), 0.5, '.', {{0.5, 0, 0.5}, {0, 0, 0}, {0.5, 0, 0.5}}, "RI unlinked"},
      {Maker<data_RI_sib>(1, {0}),
       0.5,
       '.',
       {{0.5, 0, 0.5}, {0, 0, 0}, {0.5, 0, 0.5}},
       "RI_sib unlinked"},
      {Maker<data_RI>(1, {0}), 0.1, '.', {{1 - R6, 0, R6}, {0, 0, 0}, {R6, 0, 1 - R6}}, "RI r=0.1"},
      {Maker<data_RI_sib>(1, {0}),
       0.1,
       '.',
       {{0.75, 0, 0.25}, {0, 0, 0}, {0.25, 0, 0.75}},
       "RI_sib r=0.1"},
      {Maker<data_DH>(0, {-1}),
       0.2,
       '3',
       {{0.8, 0, 0.2}, {0, 0, 0}, {0.2, 0, 0.8}},
       "DH F1 as missing"},
      {Maker<data_DH>(0, {-1}), 0.2, '4', {{0.8, 0, 0}, {0, 0, 0}, {0.2, 0, 0}}, "DH F1P1"},
      {Maker<data_DH>(0, {-1}), 0.2, '5', {{0, 0, 0.2}, {0, 0, 0}, {0, 0, 0.8}}, "DH F1P2"},
      {Maker<data_BC>(2, {1}), 0.2, '.', {{0.8, 0.2, 0}, {0.2, 0.8, 0}, {0, 0, 0}}, "BC1"},
      {Maker<data_BC>(2, {1}), 0.2, '1', {{0.8, 0, 0}, {0.2, 0, 0}, {0, 0, 0}}, "BC1 P1"},
      {Maker<data_BC>(2, {1}), 0.2, '3', {{0, 0.2, 0}, {0, 0.8, 0}, {0, 0, 0}}, "BC1 F1"},
      {Maker<data_BC>(2, {1}),
       0.2,
       '2',
       {{0.8, 0.2, 0}, {0.2, 0.8, 0}, {0, 0, 0}},
       "BC1 P2 as missing"},
      {Maker<data_BC>(2, {1}),
       0.2,
       '5',
       {{0.8, 0.2, 0}, {0.2, 0.8, 0}, {0, 0, 0}},
       "BC1 F1P2 as missing"},
      {Maker<data_BC>(3, {2}), 0.2, '.', {{0, 0, 0}, {0, 0.8, 0.2}, {0, 0.2, 0.8}}, "BC2"},
      {Maker<data_BC>(3, {2}),
       0.2,
       '1',
       {{0, 0, 0}, {0, 0.8, 0.2}, {0, 0.2, 0.8}},
       "BC2 P1 as missing"},
      {Maker<data_BC>(3, {2}), 0.2, '2', {{0, 0, 0}, {0, 0, 0.2}, {0, 0, 0.8}}, "BC2 P2"},
      {Maker<data_BC>(4, {1}),
       0.2,
       '.',
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       "BC of no backcross code"},
      {Maker<data_RIBC>(7, {-3}), 0.1, '.', {{1 - R6, R6, 0}, {R6, 1 - R6, 0}, {0, 0, 0}}, "RIBC1"},
      {Maker<data_RIBC>(8, {-4}), 0.1, '3', {{0, 0, 0}, {0, 1 - R6, 0}, {0, R6, 0}}, "RIBC2 F1"},
      {Maker<data_BC_SW>(3, {1}), 0.2, '3', {{0.8, 0.2, 0}, {0.2, 0.8, 0}, {0, 0, 0}}, "BC_SW F1"},
      {Maker<data_BC_SW>(2, {1}),
       0.2,
       '2',
       {{0, 0.2, 0}, {0, 0.8, 0}, {0, 0, 0}},
       "BC_SW P2 is Qq"},
  };
  // In these cases a code keeps only its columns: '1' column 0, '2' column 2, '3' column 1, '4'
  // columns 0 and 1, '5' columns 1 and 2; some codes a class cannot show leave the full matrix, as
  // '3' in DH or '2' in BC1, while BC_SW reads '2' as column 1.
  for (const Case& c : cases) {
    matrix M(5, std::vector<double>(7, 9.0));  // any size or content comes back 3 x 3
    c.make()->TransMat(M, c.r, c.code);
    ExpectRows(M, c.expected, c.what);
  }
}

// Codes are consulted only when the list holds them: with two codes an F1 character is an
// unknown code.
TEST(TwoParentClasses, CodesBeyondTheListAreUnknown) {
  // With two codes listed, 'H' matches none and gets the full matrix as '.' does, while 'A', the
  // first code, keeps column 0 as '1' does.
  TestPop<data_F2> pop(5, {0});
  pop._mk_code = {'A', 'B'};
  matrix M;
  pop.TransMat(M, 0.1, 'H');
  ExpectRows(M, {{0.81, 0.18, 0.01}, {0.09, 0.82, 0.09}, {0.01, 0.18, 0.81}}, "F2 unknown");
  pop.TransMat(M, 0.1, 'A');
  ExpectRows(M, {{0.81, 0, 0}, {0.09, 0, 0}, {0.01, 0, 0}}, "F2 code A");
}

// Refilling a 3 x 3 matrix keeps its storage: the genome scan calls this for every record.
TEST(TwoParentClasses, RefillingKeepsTheStorage) {
  TestPop<data_F2> pop(5, {0});
  matrix M;
  pop.TransMat(M, 0.1, '.');
  const double* column0 = M[0].data();
  pop.TransMat(M, 0.3, '1');
  // Comparing row 0's data pointer checks that the second fill reuses the same row buffer rather
  // than reallocating it.
  EXPECT_EQ(M[0].data(), column0);
}

}  // namespace
