// Tests of the map graphs without rendering: the interval-interaction maps (cells, ticks,
// separators, bar heights, guards, picks) and the epistasis maps (axis layout with gaps,
// stops and their labels, chromosome names, surface cells, picks back to map positions).
#include <gtest/gtest.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkScalarsToColors.h>

#include "graphs/epistasis_axes.h"
#include "scene_fixture.h"

namespace {

using scene_test::Actor2DCount;
using scene_test::ActorCount;
using scene_test::LabelsWith;
using scene_test::SceneTest;

// f2_epi: intervals 10 cM, chromosome c's intervals numbered 11 (c - 1) + 1 ... + 10.
double Length(int g) { return g % 11 == 0 ? 0.0 : 10.0; }

class MapGraphs : public SceneTest {
 protected:
  // An interaction map over the listed intervals with F(i, j) = i + j.
  void SetInteraction(const std::vector<int>& intervals, double crit) {
    Plot().m_pIntervalIndex = intervals;
    Plot().m_nIntervalCount = static_cast<int>(intervals.size());
    Plot().m_pIntervalF.assign(intervals.size(), 1.0);
    const int n = static_cast<int>(intervals.size());
    Plot().m_nInteractionRows = Plot().m_nInteractionCols = n;
    Plot().m_ppInteractionF.assign(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) Plot().m_ppInteractionF[i][j] = i + j;
    }
    Plot().m_dInteractionCritical = crit;
    scene_.SetMarkerPos();
  }

  // The surface actor of a map (the one whose input has polygons).
  vtkPolyData* Surface() {
    vtkActorCollection* actors = scene_.m_pRenderer->GetActors();
    actors->InitTraversal();
    while (vtkActor* actor = actors->GetNextActor()) {
      auto* mapper = vtkPolyDataMapper::SafeDownCast(actor->GetMapper());
      if (mapper != nullptr && mapper->GetInput() != nullptr &&
          mapper->GetInput()->GetNumberOfPolys() > 0) {
        return mapper->GetInput();
      }
    }
    return nullptr;
  }
};

TEST_F(MapGraphs, InteractionMapFlat) {
  SetInteraction({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14}, 30.0);
  ASSERT_TRUE(scene_.DrawMII2D());
  vtkRenderer* renderer = scene_.m_pRenderer;
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kMII2D);
  EXPECT_EQ(g_nDisplayMode, 2);
  // A cell for every pair, the last row and column included: both halves hold values, and
  // the diagonal does too (F(k, k) = 2k).
  ASSERT_NE(Surface(), nullptr);
  EXPECT_EQ(Surface()->GetNumberOfPolys(), 169);
  // Surface, axes, separators, ticks.
  EXPECT_EQ(ActorCount(renderer), 4);
  // 22 tick labels, 2 titles, the scalar bar, critical mark and its label, the pick label.
  EXPECT_EQ(Actor2DCount(renderer), 28);
  // Ticks k = 12 t div 10: t = 10 is row 12, interval 14, at the middle of its cells.
  ASSERT_EQ(LabelsWith(renderer, "14").size(), 2u);
  EXPECT_DOUBLE_EQ(LabelsWith(renderer, "14")[0].x, 12.5);
  EXPECT_DOUBLE_EQ(LabelsWith(renderer, "14")[1].y, 12.5);
  EXPECT_EQ(LabelsWith(renderer, "30.0").size(), 1u);
  // A pick at (12.7, 3.2) is labelled with y first.
  scene_.ShowPickLabel(0, {12.7, 3.2, 0}, false);
  EXPECT_STREQ(scene_.m_pPickMapper->GetInput(), "3.0,12.0");
}

TEST_F(MapGraphs, InteractionMapDrawsEveryTestedPairAndNoUntestedOne) {
  // As the scan writes it: F of pair (i, j) above the diagonal, zeros on and below it.
  SetInteraction({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14}, 30.0);
  const int n = 13;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) Plot().m_ppInteractionF[i][j] = 0.0;
  }
  for (const bool three_d : {false, true}) {
    ASSERT_TRUE(three_d ? scene_.DrawMII3D() : scene_.DrawMII2D());
    ASSERT_NE(Surface(), nullptr);
    // 78 tested pairs: a flat cell each, or a bar of five faces.
    EXPECT_EQ(Surface()->GetNumberOfPolys(), (three_d ? 5 : 1) * n * (n - 1) / 2) << three_d;
    // Their F values run from 1 (pair 0, 1) to 23 (pair 11, 12, with the last interval): no
    // cell of F 0.
    double range[2];
    Surface()->GetCellData()->GetScalars()->GetRange(range);
    EXPECT_DOUBLE_EQ(range[0], 1.0) << three_d;
    EXPECT_DOUBLE_EQ(range[1], 2.0 * n - 3) << three_d;
  }
  // The colour bar starts at the smallest tested F.
  EXPECT_DOUBLE_EQ(scene_.m_pScalarBar->GetLookupTable()->GetRange()[0], 1.0);
}

TEST_F(MapGraphs, InteractionMapOfOneIntervalAndWithoutTheSection) {
  SetInteraction({1}, 2.0);
  ASSERT_TRUE(scene_.DrawMII2D());
  // The one pair is the interval with itself, which the scan leaves at 0: untested, no cell.
  EXPECT_EQ(Surface(), nullptr);
  // One tick per axis, at the middle of the entry.
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "1").size(), 2u);
  ASSERT_TRUE(scene_.DrawMII3D());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kMII3D);
  EXPECT_EQ(g_nDisplayMode, 0);
  EXPECT_EQ(Surface(), nullptr);  // no bar of the untested pair either
  // An interval with itself that holds a value is drawn: one bar, top and four sides.
  Plot().m_ppInteractionF[0][0] = 1.5;
  ASSERT_TRUE(scene_.DrawMII3D());
  ASSERT_NE(Surface(), nullptr);
  EXPECT_EQ(Surface()->GetNumberOfPolys(), 5);
  // Status 2 has no interaction map: the scene stays.
  Plot().m_nStatus = CPlotData::kProfilesOnly;
  EXPECT_FALSE(scene_.DrawMII2D());
  EXPECT_FALSE(scene_.DrawMII3D());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kMII3D);
}

TEST_F(MapGraphs, InteractionBarsScaleByTheLargestF) {
  SetInteraction({1, 2, 3}, 10.0);  // F up to 4, below the critical value
  ASSERT_TRUE(scene_.DrawMII3D());
  EXPECT_DOUBLE_EQ(scene_.m_dPlotH, 3.0);
  EXPECT_DOUBLE_EQ(scene_.m_dZScale, 4.0);
  double bounds[6];
  Surface()->GetBounds(bounds);
  EXPECT_DOUBLE_EQ(bounds[5], 3.0);  // the largest F reaches H
  // A picked height goes back to F: z 1.5 of H 3 is F 2.
  scene_.ShowPickLabel(0, {1.5, 2.5, 1.5}, true);
  EXPECT_STREQ(scene_.m_pPickMapper->GetInput(), "2.0,1.0,2.0");
  // A map of zeros draws flat bars instead of dividing by 0.
  for (auto& row : Plot().m_ppInteractionF) row.assign(row.size(), 0.0);
  ASSERT_TRUE(scene_.DrawMII3D());
  Surface()->GetBounds(bounds);
  EXPECT_DOUBLE_EQ(bounds[5], 0.0);
}

TEST(EpistasisAxes, LayoutStopsAndTexts) {
  // Chromosome 1: intervals 1 and 2; chromosome 2: interval 12; points every 5 cM.
  const EpiAxisLayout axis = LayOutEpiAxis({1, 1, 2, 2, 12, 12}, {0, 5, 0, 5, 0, 5}, 50, Length);
  EXPECT_EQ(axis.genome, (std::vector<double>{0, 5, 10, 15, 100, 105}));
  EXPECT_EQ(axis.plotted, (std::vector<double>{0, 5, 10, 15, 65, 70}));
  EXPECT_EQ(axis.block_start, (std::vector<int>{0, 0, 0, 0, 1, 0}));
  const std::vector<AxisStop> stops = AxisStops(axis, 50);
  const std::vector<double> ends = {100, 200, 300, 400, 500};
  std::vector<std::string> texts;
  for (const AxisStop& stop : stops) texts.push_back(StopText(stop, ends));
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "15", "...", "0", "5"}));
  EXPECT_DOUBLE_EQ(stops[2].plotted, 40.0);
  // An axis that starts later begins after a gap, with a "..." stop.
  const EpiAxisLayout late = LayOutEpiAxis({13, 13, 14}, {0, 2.5, 0}, 50, Length);
  EXPECT_EQ(late.genome, (std::vector<double>{110, 112.5, 120}));
  EXPECT_EQ(late.plotted, (std::vector<double>{50, 52.5, 60}));
  std::vector<std::string> late_texts;
  for (const AxisStop& stop : AxisStops(late, 50)) late_texts.push_back(StopText(stop, ends));
  EXPECT_EQ(late_texts, (std::vector<std::string>{"0", "...", "10", "20"}));
  // Chromosome names of block midpoints.
  EXPECT_EQ(BlockChromosome(7.5, ends), 1);
  EXPECT_EQ(BlockChromosome(150, ends), 2);
  EXPECT_EQ(BlockChromosome(500, ends), 5);  // at the very end of the map
}

TEST_F(MapGraphs, EpistasisMapsFlatAndRaised) {
  SetInteraction({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, 1.0);
  CPlotData& plot = Plot();
  plot.m_nStatus = CPlotData::kWithEpistasis;
  plot.m_pEpiIntervalX = {1, 1, 2, 2, 12, 12};
  plot.m_pEpiDistanceX = {0, 5, 0, 5, 0, 5};
  plot.m_pEpiIntervalY = {12, 12, 13};
  plot.m_pEpiDistanceY = {0, 2.5, 0};
  plot.m_nEpiRows = 6;
  plot.m_nEpiCols = 3;
  plot.m_ppEpiF.assign(6, std::vector<double>(3, 1.0));
  plot.m_ppEpiF[2][1] = 9.0;
  plot.m_dEpiCritical = 4.0;
  scene_.SetMarkerPos();
  ASSERT_TRUE(scene_.DrawEpi2D());
  vtkRenderer* renderer = scene_.m_pRenderer;
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kEpi2D);
  // Cells: first axis 4 steps without the one across the gap; second axis 2 steps.
  ASSERT_NE(Surface(), nullptr);
  EXPECT_EQ(Surface()->GetNumberOfPolys(), 4 * 2);
  EXPECT_EQ(scene_.m_aWorkA, (std::vector<double>{0, 5, 10, 15, 65, 70}));
  EXPECT_EQ(scene_.m_aWorkD, (std::vector<double>{100, 102.5, 110}));
  // Chromosome names: CH1 and CH2 on the first axis, CH2 on the second.
  EXPECT_EQ(LabelsWith(renderer, "CH1").size(), 1u);
  EXPECT_EQ(LabelsWith(renderer, "CH2").size(), 2u);
  // Position labels read across on both axes ("15" at the end of chromosome 1's block on the
  // first, "10" at the last point of the second, 10 cM into chromosome 2), with one "..." in
  // the gap of each axis.
  EXPECT_EQ(LabelsWith(renderer, "15").size(), 1u);
  EXPECT_EQ(LabelsWith(renderer, "10").size(), 1u);
  EXPECT_EQ(LabelsWith(renderer, "...").size(), 2u);
  // A pick at first-axis plotted 67 lies 2 cM into chromosome 2's block: 102 cM on the map,
  // 2 on chromosome 2; second-axis plotted 52.5 is 102.5 cM, 2.5 on chromosome 2.
  scene_.ShowPickLabel(0, {52.5, 67, 0}, false);
  EXPECT_STREQ(scene_.m_pPickMapper->GetInput(), "2.0,2.5");

  ASSERT_TRUE(scene_.DrawEpi3D());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kEpi3D);
  EXPECT_EQ(g_nDisplayMode, 0);
  // Xext = 70 + 50, Yext = 60 + 50: A = 110 is the height of the largest F.
  EXPECT_DOUBLE_EQ(scene_.m_dPlotH, 110.0);
  EXPECT_DOUBLE_EQ(scene_.m_dZScale, 9.0);
  double bounds[6];
  Surface()->GetBounds(bounds);
  EXPECT_DOUBLE_EQ(bounds[5], 110.0);
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "9.0").size(), 1u);
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "4.0").size(), 2u);  // height label and bar mark
  // Status 1 has no epistasis map.
  plot.m_nStatus = CPlotData::kWithInteraction;
  EXPECT_FALSE(scene_.DrawEpi2D());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kEpi3D);
}

}  // namespace
