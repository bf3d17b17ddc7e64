// Tests of the additive multiway model's parts: merging of identical parent columns against
// hand computations, the design-block record, the three-point peak rule with the ends of the
// profile, the parent-allele cells of the effect table and the variance coefficients of merged
// effect groups.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "multiway/cross_history.h"
#include "multiway_model_fixture.h"
#include "numerics/error.h"

namespace {

using multiway_test::Lines;
using multiway_test::OpenModel;

class McimMtTest : public ::testing::Test {
 protected:
  Lines pop;
  AnalysisSettings settings;
  OpenModel model{&pop, settings};
};

// The row stream of the effect estimation: left-aligned, fixed-point, precision 4.
std::ostringstream RowStream() {
  std::ostringstream row;
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(4);
  return row;
}

std::string Cell(const std::string& text, int width) {
  return text + std::string(width - text.size(), ' ');
}

}  // namespace

TEST_F(McimMtTest, CorrelationOfColumnsByHand) {
  // Columns (1,0,0,1), (2,0,0,2), (0,1,1,0) and (1,2,3,4): the first two are identical up to
  // scale and the third is their mirror. The fourth against the first: cross products 1 + 4 = 5
  // and means 1/2 and 5/2 give 5 - 4 x 1/2 x 5/2 = 0.
  matrix S;
  MCIM_MT::SameColumns(S, {{1, 0, 0, 1}, {2, 0, 0, 2}, {0, 1, 1, 0}, {1, 2, 3, 4}});
  EXPECT_NEAR(S[0][0], 1.0, 1e-15);
  EXPECT_NEAR(S[0][1], 1.0, 1e-15);
  EXPECT_NEAR(S[0][2], -1.0, 1e-15);
  EXPECT_NEAR(S[0][3], 0.0, 1e-15);
  // Column 4 against column 3: cross products 2 + 3 = 5, means 2.5 and 0.5, sums of squares 30
  // and 2: (5 - 4 x 1.25) / sqrt((30 - 25) (2 - 1)) = 0.
  EXPECT_NEAR(S[3][2], 0.0, 1e-15);
  MCIM_MT::SameColumns(S, {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}});
  EXPECT_FALSE(S[0][1] == 1.0) << "a constant column never equals another";
}

TEST_F(McimMtTest, IdenticalParentsMergeIntoOneSummedColumn) {
  const dvector a = {1.0, 0.0, 0.5, 0.0, 0.25};
  const dvector b = {0.0, 1.0, 0.0, 0.5, 0.25};
  const dvector flat = {0.25, 0.25, 0.25, 0.25, 0.25};
  struct Case {
    const char* name;
    matrix X;
    matrix merged;
    std::vector<ivector> groups;
  } cases[] = {
      {"three identical parents", {b, a, a, a}, {b, {3.0, 0.0, 1.5, 0.0, 0.75}}, {{0}, {1, 2, 3}}},
      {"no identical columns", {a, b, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}}, {}, {{0}, {1}, {2}, {3}}},
      {"two pairs", {a, b, a, b}, {{2, 0, 1, 0, 0.5}, {0, 2, 0, 1, 0.5}}, {{0, 2}, {1, 3}}},
      {"constant columns never merge", {flat, a, flat, b}, {}, {{0}, {1}, {2}, {3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const matrix& expected = c.merged.empty() ? c.X : c.merged;
    matrix X = c.X;
    model.MergeSameParents(X);
    EXPECT_EQ(X, expected);
    X = c.X;
    MCIM_MT::ParentGroups groups;
    model.GroupParents(X, groups, 1, 4.0);  // between the first two markers
    EXPECT_EQ(X, expected);
    EXPECT_EQ(groups, c.groups);
  }
}

TEST_F(McimMtTest, AtAMarkerTheColumnsOfThePopulationStand) {
  matrix at_marker, direct;
  model.CalcuPosCoeff(0, 2, 0.0, at_marker);
  model.CalcuParentCoeff(direct, 0, 2, 0.0);
  EXPECT_EQ(at_marker, direct);
  MCIM_MT::ParentGroups groups;
  model.GroupParents(direct, groups, 2, 0.0);
  std::vector<ivector> expected;
  pop.ParentGrp(expected, pop.MkChr(2), pop.MkIndexChr(2));
  EXPECT_EQ(groups, expected);
  EXPECT_EQ(direct, at_marker);
}

TEST_F(McimMtTest, DesignBlocksAreRecordedAndAnEmptyOneIsRefused) {
  matrix dest;
  EXPECT_TRUE(model.BlockSizes().empty());
  model.push_back_X(dest, matrix(4, dvector(3, 0.0)));
  model.push_back_X(dest, matrix(2, dvector(3, 0.0)));
  model.push_back_X(dest, matrix(4, dvector(3, 0.0)));
  EXPECT_EQ(model.BlockSizes(), (ivector{4, 2, 4}));
  EXPECT_EQ(dest.size(), 10u);
  try {
    model.push_back_X(dest, matrix());
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "\"X\" is empty! MCIM_MT::push_back_X");
  }
}

TEST(McimMtPeakRuleTest, MeanOfThePeakAndItsNeighbours) {
  struct Case {
    const char* name;
    dvector f;
    int i;
    bool reaches;
  } cases[] = {
      {"a spike between low neighbours", {1.0, 12.0, 1.0}, 1, false},
      {"a broad peak", {4.0, 8.0, 4.0}, 1, true},
      {"exactly three times the critical value", {3.0, 6.0, 6.0}, 1, true},
      {"first point with its one neighbour", {7.0, 3.0, 0.0}, 0, true},
      {"first point whose neighbour is low", {9.0, 0.5, 0.0}, 0, false},
      {"last point with its one neighbour", {0.0, 4.0, 6.0}, 2, true},
      {"last point whose neighbour is low", {0.0, 0.0, 9.0}, 2, false},
      {"a profile of one point", {5.0}, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MCIM_MT::NeighbourMeanReaches(c.f, c.i, 5.0), c.reaches) << c.name;
  }
}

TEST_F(McimMtTest, PeakSearchDropsSpikesAndTakesPeaksAtTheProfileEnds) {
  // One run of adjacent intervals: a broad peak at the first point, a spike in the middle and a
  // peak at the last point whose neighbour is high enough.
  model._trait_num = 1;
  model._records.resize(1);
  model._records[0].scan.f_value = {9.0, 6.0, 1.0, 1.0, 1.0, 1.0,  1.0, 1.0, 1.0, 1.0,
                                    1.0, 1.0, 1.0, 1.0, 1.0, 1.0,  1.0, 1.0, 1.0, 1.0,
                                    1.0, 1.0, 1.0, 1.0, 1.0, 12.0, 1.0, 1.0, 1.0, 1.0,
                                    1.0, 1.0, 1.0, 1.0, 1.0, 1.0,  1.0, 1.0, 4.0, 8.0};
  const int n = static_cast<int>(model.Record(0).scan.f_value.size());
  model._records[0].scan.tp_interval = ivector(n, 1);
  model._records[0].scan.tp_distance = dvector(n, 0.0);
  for (int i = 0; i < n; ++i) model._records[0].scan.tp_distance[i] = i;
  model._records[0].scan.crit_f = 5.0;
  std::vector<std::vector<Locus>> peaks;
  model.SearchPeak(peaks, true);
  ASSERT_EQ(peaks.size(), 1u);
  std::vector<int> points;
  for (const Locus& peak : peaks[0]) points.push_back(peak.point);
  EXPECT_EQ(points, (std::vector<int>{0, n - 1}));
  // Without the critical-value test the spike still fails the neighbour rule.
  model.SearchPeak(peaks, false);
  points.clear();
  for (const Locus& peak : peaks[0]) points.push_back(peak.point);
  EXPECT_EQ(points, (std::vector<int>{0, n - 1}));
}

TEST_F(McimMtTest, ParentEffectCells) {
  // Parents 3 and 4 share group 3; group 2 holds parent 2 with the estimate 0.123456.
  model._A_grp = {{{0}, {1}, {2, 3}}};
  const dvector eff = {-0.5, 0.123456, 0.75};
  const dvector se = {0.1, 0.05, 0.2};
  const dvector p = {0.3, 0.05, 0.0004};
  const ivector sn = {1, 2, 3, 3};
  std::ostringstream row = RowStream();
  EXPECT_TRUE(model.OutputParentEffects(eff, se, p, sn, row, 0, 4, 16, 0));
  const std::string expected = Cell("-0.5(1)", 16) + Cell("0.1000", 16) + Cell("0.3000", 16) +
                               Cell("0.1235(2)", 16) + Cell("0.0500", 16) + Cell("0.0500", 16) +
                               Cell("0.75(3)", 16) + Cell("0.2000", 16) + Cell("0.0004", 16) +
                               Cell("0.75(3)", 16) + Cell("0.2000", 16) + Cell("0.0004", 16);
  EXPECT_EQ(row.str(), expected);

  // A stream with default settings: right-aligned cells, general number format.
  std::ostringstream plain;
  model._A_grp = {{{0}, {1}, {2}, {3}}};
  model.OutputParentEffects({0.1, 0.123456, 0.2, 0.3}, {0.05, 0.05, 0.05, 0.05},
                            {0.5, 0.5, 0.5, 0.5}, {1, 2, 3, 4}, plain, 0, 4, 16, 0);
  EXPECT_EQ(plain.str().substr(16, 16), std::string(12, ' ') + "0.05");
  EXPECT_EQ(plain.str().substr(48, 16), std::string(7, ' ') + "0.1235(2)");

  // A P value equal to the level is not below it.
  std::ostringstream at_level = RowStream();
  EXPECT_FALSE(model.OutputParentEffects({0.1, 0.2, 0.3, 0.4}, se, {0.05, 0.05, 0.5, 0.9},
                                         {1, 2, 3, 4}, at_level, 0, 4, 16, 0));
  std::ostringstream other = RowStream();
  EXPECT_THROW(model.OutputParentEffects(eff, se, p, sn, other, 0, 4, 16, 3), Error);
}

TEST_F(McimMtTest, ParentEffectCellsPerEnvironment) {
  model._env_num = 2;
  model._A_grp = {{{0, 1}, {2}, {3}}};
  // Environment 1 first, then environment 2; parents 1 and 2 share group 1.
  const dvector eff = {1.0, 2.0, 3.0, -1.0, -2.0, -3.0};
  const dvector se(6, 0.5);
  const dvector p = {0.5, 0.5, 0.5, 0.5, 0.5, 0.01};
  std::ostringstream row = RowStream();
  EXPECT_TRUE(model.OutputParentEffectsGE(eff, se, p, {1, 1, 2, 3}, row, 0, 4, 14, 0));
  const std::string text = row.str();
  ASSERT_EQ(text.size(), 2u * 4u * 3u * 14u);
  const char* estimates[] = {"1(1)", "1(1)", "2(2)", "3(3)", "-1(1)", "-1(1)", "-2(2)", "-3(3)"};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(text.substr(42 * k, 14), Cell(estimates[k], 14)) << k;
}

TEST_F(McimMtTest, VarianceCoefficientsOfMergedGroupsByHand) {
  // One QTL whose parents {1, 3} and {2, 4} (1-based) share two effects, in lines of ten
  // generations of selfing: M[i][i] = (1 - 2^-10) / 4, crossed pairs 2^-10 / 4.
  model._records.resize(1);
  model._records[0].loci.qtl = {Locus{.point = 0, .interval = 2, .position = 5.0}};
  model._A_sn = {{1, 2, 1, 2}};
  model.CalcuCoeff(0);
  const matrix M = FounderPairFreq(4, {ivector(10, 0)}, {1.0});
  ASSERT_EQ(model.AdditiveCoeff().size(), 1u);
  const dvector expected_a = {M[0][0] + M[0][2] + M[2][0] + M[2][2],
                              M[1][1] + M[1][3] + M[3][1] + M[3][3]};
  ASSERT_EQ(model.AdditiveCoeff()[0].size(), 2u);
  EXPECT_DOUBLE_EQ(model.AdditiveCoeff()[0][0], expected_a[0]);
  EXPECT_DOUBLE_EQ(model.AdditiveCoeff()[0][1], expected_a[1]);
  // By hand: each group 2 x (1 - 2^-10) / 4 + 2 x 2^-10 / 4 = 1/2; the pair of groups
  // 2 x (M[0][3] + M[2][1]) = 2 x 2 x 2^-10 / 4 = 2^-10 (founders 1 and 2, 3 and 4 never crossed).
  EXPECT_DOUBLE_EQ(model.AdditiveCoeff()[0][0], 0.5);
  ASSERT_EQ(model.PairCoeff()[0].size(), 1u);
  EXPECT_DOUBLE_EQ(model.PairCoeff()[0][0], std::ldexp(1.0, -10));

  // Every parent its own group: four coefficients and six pair coefficients.
  model._A_sn = {{1, 2, 3, 4}};
  model.CalcuCoeff(0);
  EXPECT_EQ(model.AdditiveCoeff()[0].size(), 4u);
  EXPECT_EQ(model.PairCoeff()[0].size(), 6u);

  // q^2(a) = (0.6^2 x 1/2 + (-0.6)^2 x 1/2) / V(P), the estimates of the groups the serial
  // numbers name.
  model._A_sn = {{1, 2, 1, 2}};
  model._trait_num = 1;
  model._records.resize(1);
  model._records[0].A_eff = {{0.6, -0.6}};
  model.SizeHeritLists();
  model._records[0].herit.var_p = 2.0;
  model.CalcuQtlHerit(0);
  ASSERT_EQ(model.Record(0).herit.qtl_herit_a.size(), 1u);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.qtl_herit_a[0], (0.36 * 0.5 + 0.36 * 0.5) / 2.0);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_a, model.Record(0).herit.qtl_herit_a[0]);
}
