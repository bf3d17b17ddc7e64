// Tests of the marker strips without rendering: the strip of interval numbers with its rainbow
// cells and crowded labels, the genetic map with one row per chromosome and the map positions
// of the markers, and the empty profile.
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkCellData.h>
#include <vtkLookupTable.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>

#include "scene_fixture.h"

namespace {

using scene_test::IntervalRuns;
using scene_test::Labels;
using scene_test::LabelsWith;
using scene_test::SceneTest;

// The poly data of the strip: the actor whose input has polygon cells.
vtkPolyData* StripOf(vtkRenderer* renderer) {
  vtkActorCollection* actors = renderer->GetActors();
  actors->InitTraversal();
  while (vtkActor* actor = actors->GetNextActor()) {
    auto* poly = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput());
    if (poly != nullptr && poly->GetNumberOfPolys() > 0) return poly;
  }
  return nullptr;
}

TEST_F(SceneTest, MarkerStripOfConsecutiveIntervals) {
  SetProfile({3, 4, 5}, {1, 2, 3}, 2.0);
  ASSERT_TRUE(scene_.DrawPlot7());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kMarkerStrip);
  EXPECT_EQ(g_nDisplayMode, 2);
  vtkPolyData* strip = StripOf(scene_.m_pRenderer);
  ASSERT_NE(strip, nullptr);
  // Cells from 0 to 30, 30 to 40 and 40 to 50, scalars 1 to 3 over the range 1..4.
  ASSERT_EQ(strip->GetNumberOfPolys(), 3);
  double bounds[6];
  strip->GetCell(0)->GetBounds(bounds);
  EXPECT_DOUBLE_EQ(bounds[0], 0.0);
  EXPECT_DOUBLE_EQ(bounds[1], 30.0);
  EXPECT_DOUBLE_EQ(bounds[3], 10.0);
  strip->GetCell(2)->GetBounds(bounds);
  EXPECT_DOUBLE_EQ(bounds[0], 40.0);
  EXPECT_DOUBLE_EQ(bounds[1], 50.0);
  EXPECT_DOUBLE_EQ(strip->GetCellData()->GetScalars()->GetTuple1(2), 3.0);
  auto* table = vtkLookupTable::SafeDownCast(scene_.m_pScalarBar->GetLookupTable());
  ASSERT_NE(table, nullptr);
  EXPECT_DOUBLE_EQ(table->GetTableRange()[1], 4.0);
  // Every boundary named by its marker, the right marker of the interval that ends there
  // (markers 4, 5 and 6 of chromosome 1), beside the strip at the boundary itself: three
  // short cells still leave room for every name.
  const double expected_x[] = {30, 40, 50};
  for (int k = 0; k < 3; ++k) {
    const auto found = LabelsWith(scene_.m_pRenderer, "C1M0" + std::to_string(4 + k));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].x, expected_x[k]);
    EXPECT_DOUBLE_EQ(found[0].y, -24.0);
  }
  // The scene draws the strip again for a redraw.
  scene_.Draw();
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kMarkerStrip);
  EXPECT_EQ(Labels(scene_.m_pRenderer).size(), 3u);
}

TEST_F(SceneTest, GeneticMapStandsAColumnPerChromosome) {
  // f2_epi: chromosomes of eleven markers 10 cM apart; intervals 1..10 and 12..21. The
  // default picture holds both side by side in one tier.
  SetProfile(IntervalRuns({{1, 10}, {12, 21}}), std::vector<double>(20, 1.0), 2.0);
  ASSERT_TRUE(scene_.DrawPlot10());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kGeneticMap);
  vtkPolyData* strip = StripOf(scene_.m_pRenderer);
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetNumberOfPolys(), 20);
  // The first cell of the second chromosome runs from 0 to 10 cM at the same height as the
  // first chromosome's, one column to the right; one cM is as long along every chromosome.
  double first[6], bounds[6];
  strip->GetCell(0)->GetBounds(first);
  strip->GetCell(10)->GetBounds(bounds);
  const double cm = bounds[1] / 10.0;
  EXPECT_GT(cm, 1.0);
  EXPECT_DOUBLE_EQ(bounds[0], 0.0);
  EXPECT_DOUBLE_EQ(first[0], 0.0);
  EXPECT_NEAR(first[1], bounds[1], 1e-9);
  const double pitch = bounds[2] - first[2];
  EXPECT_GT(pitch, 0.0);
  EXPECT_DOUBLE_EQ(bounds[3] - bounds[2], 6.0);
  strip->GetCell(1)->GetBounds(bounds);
  EXPECT_NEAR(bounds[0], 10.0 * cm, 1e-4);
  EXPECT_NEAR(bounds[1], 20.0 * cm, 1e-4);
  // Every marker has its position left of the strip (the first of each chromosome too) and its
  // name right of it, at the marker's own height where the picture has room: 13 pixels out (a
  // tick of 3, a leader of 6 and 4 clear to the text).
  const auto zeros = LabelsWith(scene_.m_pRenderer, "0.0");
  ASSERT_EQ(zeros.size(), 2u);
  // (A text whose place touches a tick is nudged a pixel or so off it.)
  EXPECT_DOUBLE_EQ(zeros[1].x, 0.0);
  EXPECT_NEAR(zeros[1].y, pitch - 13.0, 1.5);
  const auto tens = LabelsWith(scene_.m_pRenderer, "10.0");
  ASSERT_EQ(tens.size(), 2u);
  EXPECT_NEAR(tens[0].x, 10.0 * cm, 1e-4);
  EXPECT_NEAR(tens[0].y, -13.0, 1.5);
  EXPECT_NEAR(tens[1].x, 10.0 * cm, 1e-4);
  const auto c2m01 = LabelsWith(scene_.m_pRenderer, "C2M01");
  ASSERT_EQ(c2m01.size(), 1u);
  EXPECT_DOUBLE_EQ(c2m01[0].x, 0.0);
  EXPECT_DOUBLE_EQ(c2m01[0].y, pitch + 6.0 + 13.0);
  const auto second = LabelsWith(scene_.m_pRenderer, "C2M02");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NEAR(second[0].x, 10.0 * cm, 1e-4);
  EXPECT_EQ(Labels(scene_.m_pRenderer).size(), 44u);
}

// Chromosomes that do not fit side by side stand in tiers, the first chromosomes in the top
// tier; the smallest picture of the map grows with the chromosomes and the names.
TEST_F(SceneTest, GeneticMapTiersAndItsSmallestPicture) {
  SetProfile(IntervalRuns({{1, 10}, {12, 21}}), std::vector<double>(20, 1.0), 2.0);
  const PictureSize two = scene_.SmallestPictureOf(CPlotScene::kGeneticMap);
  EXPECT_EQ(two.width, 400);
  EXPECT_EQ(two.height, 300);
  // A picture one column wide: the second chromosome stands below the first.
  scene_.m_nWinWidth = 150;
  scene_.m_nWinHeight = 600;
  ASSERT_TRUE(scene_.DrawPlot10());
  vtkPolyData* strip = StripOf(scene_.m_pRenderer);
  ASSERT_NE(strip, nullptr);
  double first[6], second[6];
  strip->GetCell(0)->GetBounds(first);
  strip->GetCell(10)->GetBounds(second);
  EXPECT_DOUBLE_EQ(first[2], second[2]);
  EXPECT_GT(first[0], second[1]);
}

TEST_F(SceneTest, EmptyProfileGivesEmptyStrips) {
  SetProfile({}, {}, 1.0);
  for (const bool map : {false, true}) {
    ASSERT_TRUE(map ? scene_.DrawPlot10() : scene_.DrawPlot7());
    EXPECT_EQ(StripOf(scene_.m_pRenderer), nullptr);
    EXPECT_TRUE(Labels(scene_.m_pRenderer).empty());
  }
}

}  // namespace
