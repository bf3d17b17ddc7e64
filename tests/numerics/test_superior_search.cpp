// Tests of the superior-genotype search: the genotypic value from effect terms, the exact
// search of lines and hybrids with its tie codes, its independence of the thread count, and the
// climbs beyond the sizes that are searched exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "numerics/parallel.h"
#include "numerics/superior_search.h"

namespace {

using SuperiorSearch::Factor;
using SuperiorSearch::GenotypeValue;

// x and z of the definite codes, written out here rather than taken from the search.
double X(int code) { return code == 0 ? 1.0 : code == 1 ? -1.0 : 0.0; }
double Z(int code) { return code == 2 ? 0.5 : -0.5; }

// Effects over `loci` loci: A and D of locus k at entry k, and pairs with AA and DD.
struct Effects {
  int loci;
  std::vector<double> a, d;
  struct Pair {
    int i, j;
    double aa, dd;
  };
  std::vector<Pair> pairs;

  GenotypeValue Terms() const {
    GenotypeValue value(loci);
    for (std::size_t k = 0; k < a.size(); ++k) value.AddTerm(a[k], {Factor{static_cast<int>(k)}});
    for (std::size_t k = 0; k < d.size(); ++k) {
      value.AddTerm(d[k], {Factor{static_cast<int>(k), true}});
    }
    for (const Pair& p : pairs) value.AddTerm(p.aa, {Factor{p.i}, Factor{p.j}});
    for (const Pair& p : pairs) value.AddTerm(p.dd, {Factor{p.i, true}, Factor{p.j, true}});
    return value;
  }
  double Value(const ivector& codes) const {
    double v = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) v += a[k] * X(codes[k]);
    for (std::size_t k = 0; k < d.size(); ++k) v += d[k] * Z(codes[k]);
    for (const Pair& p : pairs) v += p.aa * X(codes[p.i]) * X(codes[p.j]);
    for (const Pair& p : pairs) v += p.dd * Z(codes[p.i]) * Z(codes[p.j]);
    return v;
  }
  // The first genotype of the extreme value over all radix^loci genotypes, by plain counting.
  double BruteForce(int radix, bool highest, ivector& first) const {
    std::int64_t count = 1;
    for (int k = 0; k < loci; ++k) count *= radix;
    double best = 0.0;
    ivector codes(loci);
    for (std::int64_t m = 0; m < count; ++m) {
      std::int64_t rest = m;
      for (int k = 0; k < loci; ++k, rest /= radix) codes[k] = static_cast<int>(rest % radix);
      const double v = Value(codes);
      if (m == 0 || (highest ? v > best : v < best)) {
        best = v;
        first = codes;
      }
    }
    return best;
  }
};

// Additive effects at four loci and one additive-by-additive pair between the second locus and
// a fifth locus of no main effect: from all "QQ", no change of one locus raises the value of
// QQ QQ QQ qq QQ (2.2579), while QQ qq QQ qq qq gives 2.7161.
const Effects kLocalOptimum{5, {0.7862, -0.2291, 0.9298, -0.4167}, {}, {{1, 4, 0.3543, 0.0}}};

// Two loci whose heterozygotes gain only together: D 1 each and DD 8 between them. From the
// superior line QQ QQ (1.2) either heterozygote alone loses (-1.9); Qq Qq gives 3.0.
const Effects kHeterozygotesTogether{2, {0.1, 0.1}, {1.0, 1.0}, {{0, 1, 0.0, 8.0}}};

bool NoOneLocusChangeImproves(const Effects& e, const ivector& codes, int radix, bool highest) {
  const double value = e.Value(codes);
  ivector trial = codes;
  for (int k = 0; k < e.loci; ++k) {
    for (int code = 0; code < radix; ++code) {
      trial[k] = code;
      const double v = e.Value(trial);
      if (highest ? v > value : v < value) return false;
    }
    trial[k] = codes[k];
  }
  return true;
}

class SuperiorSearchTest : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
};

TEST_F(SuperiorSearchTest, ValueOfEveryTermKind) {
  GenotypeValue value(3);
  value.AddTerm(2.0, {Factor{0}});
  value.AddTerm(3.0, {Factor{1, true}});
  value.AddTerm(5.0, {Factor{0}, Factor{2, true}});
  value.AddTerm(7.0, {Factor{0}, Factor{1}, Factor{2}});
  for (const ivector& codes : std::vector<ivector>{{0, 0, 0}, {1, 2, 0}, {2, 1, 2}, {0, 2, 1}}) {
    const double expected = 2.0 * X(codes[0]) + 3.0 * Z(codes[1]) +
                            5.0 * X(codes[0]) * Z(codes[2]) +
                            7.0 * X(codes[0]) * X(codes[1]) * X(codes[2]);
    EXPECT_DOUBLE_EQ(value(codes), expected);
  }
  // A tie code takes the mean coefficients of the genotypes it names: "QQ/qq" x 0, z -0.5.
  EXPECT_DOUBLE_EQ(value({3, 0, 0}), -1.5);
}

TEST_F(SuperiorSearchTest, EveryLineIsSearchedWhereOneLocusChangesStopShort) {
  const GenotypeValue value = kLocalOptimum.Terms();
  ASSERT_TRUE(NoOneLocusChangeImproves(kLocalOptimum, {0, 0, 0, 1, 0}, 2, true));
  ASSERT_TRUE(NoOneLocusChangeImproves(kLocalOptimum, {1, 1, 1, 0, 0}, 2, false));
  for (bool highest : {true, false}) {
    SCOPED_TRACE(highest);
    ivector expected;
    const double best = kLocalOptimum.BruteForce(2, highest, expected);
    ivector codes(5, 0);
    EXPECT_EQ(SuperiorSearch::BestLine(value, codes, highest), best);
    EXPECT_NEAR(best, highest ? 2.7161 : -2.7161, 1e-12);
    EXPECT_EQ(codes, expected);
  }
}

TEST_F(SuperiorSearchTest, EveryHybridIsSearchedWhereOneLocusChangesStopShort) {
  const GenotypeValue value = kHeterozygotesTogether.Terms();
  ASSERT_TRUE(NoOneLocusChangeImproves(kHeterozygotesTogether, {0, 0}, 2, true));
  ivector line(2, 0);
  EXPECT_DOUBLE_EQ(SuperiorSearch::BestLine(value, line, true), 1.2);
  EXPECT_EQ(line, (ivector{0, 0}));
  ivector expected;
  const double best = kHeterozygotesTogether.BruteForce(3, true, expected);
  EXPECT_DOUBLE_EQ(best, 3.0);
  EXPECT_EQ(SuperiorSearch::BestHybrid(value, line, true), best);
  EXPECT_EQ(line, (ivector{2, 2}));
}

// One locus with additive effect a and dominance effect d: QQ a - d/2, qq -a - d/2, Qq d/2.
TEST_F(SuperiorSearchTest, TieCodesNameEveryGenotypeOfTheBestValue) {
  struct Case {
    double a, d;
    bool highest;
    int line, hybrid;
  } cases[] = {
      {0.0, 0.0, true, 3, 6},   // no effect: "QQ/qq", "ALL"
      {1.0, 1.0, true, 0, 5},   // QQ = Qq = 0.5 > qq: "QQ/Qq"
      {-1.0, 1.0, true, 1, 4},  // qq = Qq = 0.5 > QQ: "Qq/qq"
      {0.0, 1.0, true, 3, 2},   // QQ = qq = -0.5 < Qq: the line ties, the hybrid is Qq
      {0.0, 1.0, false, 3, 3},  // the lowest: both homozygotes alike
      {1.0, 1.0, false, 1, 1},  // qq alone is lowest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " " << c.d << " " << c.highest);
    GenotypeValue value(2);
    value.AddTerm(c.a, {Factor{0}});
    value.AddTerm(c.d, {Factor{0, true}});
    value.AddTerm(1.0, {Factor{1}});
    ivector codes(2, 0);
    SuperiorSearch::BestLine(value, codes, c.highest);
    EXPECT_EQ(codes[0], c.line);
    SuperiorSearch::BestHybrid(value, codes, c.highest);
    EXPECT_EQ(codes[0], c.hybrid);
    EXPECT_EQ(codes[1], c.highest ? 0 : 1);
  }
  ivector none;
  EXPECT_EQ(SuperiorSearch::BestLine(GenotypeValue(0), none, true), 0.0);
  EXPECT_TRUE(none.empty());
}

// 18 loci: A -0.1 at loci 0 to 15 and AA 1 between loci 16 and 17. The best lines are qq at
// the first 16 loci with QQ QQ or qq qq at the last two; the first of them in the order of the
// enumeration lies in a middle piece of the search, the other in the last.
TEST_F(SuperiorSearchTest, SameGenotypeAndBitsOnEveryThreadCount) {
  Effects e{18, std::vector<double>(16, -0.1), {}, {{16, 17, 1.0, 0.0}}};
  const GenotypeValue value = e.Terms();
  ivector expected;
  const double best = e.BruteForce(2, true, expected);
  const ivector expected_codes = expected;
  ASSERT_EQ(expected_codes[16], 0);
  for (int threads : {1, 2, 3, 8}) {
    SCOPED_TRACE(threads);
    SetThreadCount(threads);
    ivector codes(18, 0);
    const double found = SuperiorSearch::BestLine(value, codes, true);
    EXPECT_EQ(std::memcmp(&found, &best, sizeof best), 0);
    EXPECT_EQ(codes, expected_codes);
  }
}

TEST_F(SuperiorSearchTest, BeyondTheExactSizesClimbsFromSeveralStarts) {
  EXPECT_TRUE(SuperiorSearch::ExactLine(20));
  EXPECT_FALSE(SuperiorSearch::ExactLine(21));
  EXPECT_TRUE(SuperiorSearch::ExactHybrid(13));
  EXPECT_FALSE(SuperiorSearch::ExactHybrid(14));
  // The local optimum of all QQ among 21 loci, the others of small additive effects that add
  // up independently: the climb from all qq reaches the best line.
  Effects lines = kLocalOptimum;
  lines.loci = 21;
  lines.a.push_back(0.0);
  double extras = 0.0;
  for (int k = 5; k < 21; ++k) {
    lines.a.push_back(0.01 * (k % 3 - 1));
    extras += std::fabs(lines.a.back());
  }
  ivector five;
  const double best = kLocalOptimum.BruteForce(2, true, five) + extras;
  ivector codes(21, 0);
  EXPECT_NEAR(SuperiorSearch::BestLine(lines.Terms(), codes, true), best, 1e-12);
  EXPECT_EQ(ivector(codes.begin(), codes.begin() + 5), five);
  for (int k = 5; k < 21; ++k) {
    EXPECT_EQ(codes[k], k % 3 == 1 ? 3 : k % 3 == 2 ? 0 : 1) << k;  // no effect: a tie
  }
  // 14 loci whose first two gain as heterozygotes only together, the others QQ for 0.05 each:
  // the climb from all Qq finds Qq Qq (3.0) and QQ elsewhere, the climb from the line alone
  // would stop at the line.
  Effects hybrids = kHeterozygotesTogether;
  hybrids.loci = 14;
  for (int k = 2; k < 14; ++k) hybrids.a.push_back(0.05);
  ivector hybrid(14, 0);
  SuperiorSearch::BestLine(hybrids.Terms(), hybrid, true);
  EXPECT_NEAR(SuperiorSearch::BestHybrid(hybrids.Terms(), hybrid, true), 3.0 + 12 * 0.05, 1e-12);
  ivector expected(14, 0);
  expected[0] = expected[1] = 2;
  EXPECT_EQ(hybrid, expected);
}

}  // namespace
