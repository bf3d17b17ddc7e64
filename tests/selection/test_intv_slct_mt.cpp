// Tests of the single-marker selectors of multiway crosses: the F profile against direct
// Henderson III tests of the marker blocks, the planted marker as the candidate, identical
// results on any thread count, the interval list and the section of the result file.
#include <gtest/gtest.h>

#include <sstream>

#include "../population/multiway_fixture.h"
#include "numerics/hend3.h"
#include "numerics/parallel.h"
#include "numerics/random.h"
#include "population/data_ri4.h"
#include "selection/intv_slct_mt.h"
#include "selection/intv_slct_mt_d.h"
#include "selection/intv_slct_mt_d_i_ge.h"
#include "selection/intv_slct_mt_i.h"

namespace {

// The fixture's forty four-way lines; the trait follows the founder at the third marker of
// chromosome 0.
struct MultiwayLines : ::testing::Test {
  MultiwayFixture<data_RI4> pop{true, "ABCD", ""};
  void SetUp() override { pop.LoadFortyFourWayLines(); }
  void TearDown() override { SetThreadCount(0); }
};

}  // namespace

TEST_F(MultiwayLines, ProfileIsTheFTestOfEachMarkerBlock) {
  AnalysisSettings settings;
  intv_slct_MT slct(&pop, settings);
  slct.IntervalSlct(0);
  std::vector<matrix> blocks;
  pop.MkCoeffAMT(0, blocks);
  dvector y;
  pop.TraitVal(0, y);
  const matrix mean = {dvector(y.size(), 1.0)};
  Hend3_ST direct;
  direct.init(y);
  direct.CalcuYtY();
  direct.PushBackX(mean);
  direct.FitBase();
  ASSERT_EQ(slct.MarkerF()[0].size(), 8u);
  for (int m = 0; m < 8; ++m) {
    double F = 0.0;
    direct.FTest(blocks[m], &F, true);
    EXPECT_DOUBLE_EQ(slct.MarkerF()[0][m], F) << "marker " << m;
  }
  EXPECT_EQ(slct.SelectedMarkers()[0], (ivector{2}));
  ivector intervals;
  slct.GetIntervals(intervals);
  EXPECT_EQ(intervals, (ivector{1, 2, 3, 5, 6, 7}));
  // The planted marker lies within the window of interval 2 and on another chromosome than 5.
  matrix cof;
  EXPECT_TRUE(slct.GetCofactors(0, 2, cof));
  EXPECT_TRUE(cof.empty());
  EXPECT_TRUE(slct.GetCofactors(0, 5, cof));
  EXPECT_EQ(cof, blocks[2]);
  std::ostringstream os;
  slct.OutputResult(0, os, 3);
  EXPECT_EQ(os.str().substr(0, 13), "_plot_marker\n");
  EXPECT_NE(os.str().find("_marker 1 2 3 4 5 6 7 8 ;\n"), std::string::npos);
}

TEST_F(MultiwayLines, PermutationScanIsTheSameOnAnyThreadCount) {
  AnalysisSettings settings;
  std::vector<dvector> profile;
  dvector critical;
  for (int threads : {1, 4}) {
    SetThreadCount(threads);
    intv_slct_MT_D slct(&pop, settings);
    slct.IntervalSlct(100);
    if (threads == 1) {
      profile = slct.MarkerF();
      critical = slct.CriticalF();
    } else {
      EXPECT_EQ(slct.MarkerF(), profile);
      EXPECT_EQ(slct.CriticalF(), critical);
    }
  }
}

TEST_F(MultiwayLines, PairSurfaceIsTheFTestOfEachPairBlock) {
  AnalysisSettings settings;
  intv_slct_MT_I slct(&pop, settings);
  slct.IntervalSlct(0);
  slct.IntervalSlct2D();
  std::vector<matrix> blocks;
  pop.MkCoeffAMT(0, blocks);
  dvector y;
  pop.TraitVal(0, y);
  const matrix mean = {dvector(y.size(), 1.0)};
  Hend3_ST direct;
  direct.init(y);
  direct.CalcuYtY();
  direct.PushBackX(mean);
  direct.PushBackX(blocks[2]);  // the selected marker
  direct.FitBase();
  const matrix& F = slct.MarkerPairF()[0];
  ASSERT_EQ(F.size(), 8u);
  for (int a = 0; a < 8; ++a) {
    for (int b = 0; b < 8; ++b) {
      if (b <= a) {
        EXPECT_EQ(F[a][b], 0.0);
        continue;
      }
      matrix pair;
      slct.MarkerPairCoeff(0, a, b, pair);
      ASSERT_EQ(pair.size(), blocks[a].size() * blocks[b].size());
      // Column i of a times column j of b at i * |b| + j.
      for (size_t i = 0; i < blocks[a].size(); ++i) {
        for (size_t j = 0; j < blocks[b].size(); ++j) {
          for (size_t rec = 0; rec < y.size(); ++rec)
            EXPECT_EQ(pair[i * blocks[b].size() + j][rec], blocks[a][i][rec] * blocks[b][j][rec]);
        }
      }
      double f = 0.0;
      direct.FTest(pair, &f, true);
      EXPECT_DOUBLE_EQ(F[a][b], f) << a << "," << b;
    }
  }
  // Selected pairs are never neighbours within two markers.
  const auto& pairs = slct.SelectedMarkerPairs()[0];
  for (size_t k = 0; k < pairs[0].size(); ++k) EXPECT_GT(pairs[1][k] - pairs[0][k], 2);
}

TEST_F(MultiwayLines, PairScanIsTheSameOnAnyThreadCount) {
  AnalysisSettings settings;
  std::vector<matrix> surface;
  for (int threads : {1, 3}) {
    SetThreadCount(threads);
    intv_slct_MT_I slct(&pop, settings);
    slct.IntervalSlct(0);
    slct.IntervalSlct2D();
    std::ostringstream os;
    slct.OutputResult(0, os, 6);
    EXPECT_NE(os.str().find("_plot_marker_interaction\n"), std::string::npos);
    if (threads == 1) {
      surface = slct.MarkerPairF();
    } else {
      EXPECT_EQ(slct.MarkerPairF(), surface);
    }
  }
}
