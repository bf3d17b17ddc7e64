// Tests of the smallest pictures without rendering: the floor of a kind holds a small result;
// a larger result raises it to what its cells and chromosomes need, and the graph drawn at that
// size shows every interval pair with a pixel.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

using scene_test::IntervalRuns;
using scene_test::SceneTest;

class PictureSizes : public SceneTest {
 protected:
  // f2_epi (two chromosomes of ten intervals) with an interaction map of n x n interval
  // pairs, F(i, j) = (i + 2 j) mod 7.
  void Map(int n) {
    CPlotData& plot = Plot();
    plot.m_pIntervalIndex = IntervalRuns({{1, 10}, {12, 21}});
    plot.m_nIntervalCount = static_cast<int>(plot.m_pIntervalIndex.size());
    plot.m_pIntervalF.assign(plot.m_pIntervalIndex.size(), 1.0);
    plot.m_nInteractionRows = plot.m_nInteractionCols = n;
    plot.m_ppInteractionF.assign(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) plot.m_ppInteractionF[i][j] = (i + 2 * j) % 7;
    }
    plot.m_dInteractionCritical = 3.0;
    scene_.SetMarkerPos();
  }
};

// A map of 20 intervals fits the floor; one of 150 (R/qtl's hyper has 154) and one of 400 need
// more, the bars of the 3D map more than the flat cells. Drawn at its smallest picture the flat
// map gives every interval pair a pixel along both axes.
TEST_F(PictureSizes, TheInteractionMapGivesEveryPairAPixel) {
  Map(20);
  EXPECT_EQ(scene_.SmallestPictureOf(CPlotScene::kMII2D).width, 300);
  EXPECT_EQ(scene_.SmallestPictureOf(CPlotScene::kMII2D).height, 200);
  EXPECT_EQ(scene_.SmallestPictureOf(CPlotScene::kMII3D).width, 300);
  for (const int n : {150, 400}) {
    Map(n);
    const PictureSize flat = scene_.SmallestPictureOf(CPlotScene::kMII2D);
    const PictureSize bars = scene_.SmallestPictureOf(CPlotScene::kMII3D);
    EXPECT_GT(flat.width, 300) << n;
    EXPECT_GT(bars.width, flat.width) << n;
    EXPECT_GT(bars.height, flat.height) << n;
    scene_.m_nWinWidth = flat.width;
    scene_.m_nWinHeight = flat.height;
    ASSERT_TRUE(scene_.DrawMII2D());
    const ScenePoint origin = scene_.WorldToPixel({0, 0, 0});
    const ScenePoint rows = scene_.WorldToPixel({1.0 * n, 0, 0});
    const ScenePoint cols = scene_.WorldToPixel({0, 1.0 * n, 0});
    EXPECT_GE((rows[1] - origin[1]) / n, 1.0) << n;
    EXPECT_GE((cols[0] - origin[0]) / n, 1.0) << n;
    // Not much more than a pixel: the estimate keeps little room spare.
    EXPECT_LT((cols[0] - origin[0]) / n, 1.3) << n;
  }
}

// The kinds without a rule of their own give every chromosome a band of the width: two
// chromosomes keep the floor.
TEST_F(PictureSizes, OtherKindsKeepTheirFloorForFewChromosomes) {
  Map(20);
  for (const int kind : {CPlotScene::kMI, CPlotScene::kQTL, CPlotScene::kEpi2D,
                         CPlotScene::kMarkerStrip, CPlotScene::kQtlEffects}) {
    const PictureSize floor = SmallestPicture(kind);
    const PictureSize smallest = scene_.SmallestPictureOf(kind);
    EXPECT_EQ(smallest.width, floor.width) << kind;
    EXPECT_EQ(smallest.height, floor.height) << kind;
  }
}

}  // namespace
