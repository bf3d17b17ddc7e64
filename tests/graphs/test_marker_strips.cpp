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
  // Labels at 30, then pushed 15 on each: 45 and 60, all under the strip.
  const double expected_x[] = {30, 45, 60};
  for (int k = 0; k < 3; ++k) {
    const auto found = LabelsWith(scene_.m_pRenderer, "MK" + std::to_string(3 + k));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].x, expected_x[k]);
    EXPECT_DOUBLE_EQ(found[0].y, -60.0);
  }
  // The scene draws the strip again for a redraw.
  scene_.Draw();
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kMarkerStrip);
  EXPECT_EQ(Labels(scene_.m_pRenderer).size(), 3u);
}

TEST_F(SceneTest, GeneticMapStartsARowPerChromosome) {
  // f2_epi: chromosomes of eleven markers 10 cM apart; intervals 1..10 and 12..21.
  SetProfile(IntervalRuns({{1, 10}, {12, 21}}), std::vector<double>(20, 1.0), 2.0);
  ASSERT_TRUE(scene_.DrawPlot10());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kGeneticMap);
  vtkPolyData* strip = StripOf(scene_.m_pRenderer);
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetNumberOfPolys(), 20);
  // The first cell of the second row runs from 0 to 10 cM at y 150..160.
  double bounds[6];
  strip->GetCell(10)->GetBounds(bounds);
  EXPECT_DOUBLE_EQ(bounds[0], 0.0);
  EXPECT_DOUBLE_EQ(bounds[1], 10.0);
  EXPECT_DOUBLE_EQ(bounds[2], 150.0);
  EXPECT_DOUBLE_EQ(bounds[3], 160.0);
  // Position labels: 10.0 at 10, 20.0 pushed to 25 (10 + 15) but still printing 20.0; the
  // spacing restarts on the second row (y 150 - 60).
  const auto tens = LabelsWith(scene_.m_pRenderer, "10.0");
  ASSERT_EQ(tens.size(), 2u);
  EXPECT_DOUBLE_EQ(tens[0].x, 10.0);
  EXPECT_DOUBLE_EQ(tens[0].y, -60.0);
  EXPECT_DOUBLE_EQ(tens[1].x, 10.0);
  EXPECT_DOUBLE_EQ(tens[1].y, 90.0);
  const auto twenties = LabelsWith(scene_.m_pRenderer, "20.0");
  ASSERT_EQ(twenties.size(), 2u);
  EXPECT_DOUBLE_EQ(twenties[0].x, 25.0);
  // Interval numbers above the strip at the same places.
  const auto mk12 = LabelsWith(scene_.m_pRenderer, "MK12");
  ASSERT_EQ(mk12.size(), 1u);
  EXPECT_DOUBLE_EQ(mk12[0].x, 10.0);
  EXPECT_DOUBLE_EQ(mk12[0].y, 200.0);
  EXPECT_EQ(Labels(scene_.m_pRenderer).size(), 40u);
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
