// Tests of the graph scene without rendering: the fresh scene, the font rule, the camera
// presets, the renderer swap of a cleared scene, the dispatcher, and the interval-mapping and
// QTL profiles drawn from hand-made plot records (actors, label texts and places, scales).
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRendererCollection.h>

#include <cmath>

#include "numerics/error.h"
#include "scene_fixture.h"

namespace {

using scene_test::Actor2DCount;
using scene_test::ActorCount;
using scene_test::LabelsWith;
using scene_test::SceneTest;

// Intervals 1..10 of chromosome 1 (100 cM), the list of f2_epi's first chromosomes.
std::vector<int> Intervals(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> list;
  for (const auto& [first, last] : runs) {
    for (int g = first; g <= last; ++g) list.push_back(g);
  }
  return list;
}

TEST_F(SceneTest, FreshSceneHoldsTheHiddenLinkLinesAndDrawsNothingForKindZero) {
  vtkRenderer* renderer = scene_.m_pRenderer;
  EXPECT_EQ(ActorCount(renderer), CPlotScene::kLineSlots);
  for (const auto& line : scene_.m_pLineActor) EXPECT_FALSE(line->GetVisibility());
  int updates = 0;
  scene_.m_updateViews = [&updates] { ++updates; };
  scene_.Draw();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(scene_.m_nKind, 0);
  EXPECT_EQ(ActorCount(scene_.m_pRenderer), CPlotScene::kLineSlots);
}

TEST_F(SceneTest, FontTypesAndTheWrongOne) {
  scene_.SetFontType(2);
  EXPECT_EQ(scene_.m_pTextProp->GetFontFamily(), VTK_COURIER);
  scene_.SetFontType(3);
  EXPECT_EQ(scene_.m_pTextProp->GetFontFamily(), VTK_TIMES);
  try {
    scene_.SetFontType(4);
    FAIL() << "font type 4 accepted";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "wrong font type\n");
  }
  EXPECT_EQ(scene_.m_nFontType, 3);
}

TEST_F(SceneTest, CameraPresetsLookAlongTheirAxesWithTheirViewUp) {
  struct Case {
    void (CPlotScene::*preset)();
    std::array<double, 3> from;  // camera position direction from the focal point
    std::array<double, 3> up;
  };
  const Case cases[] = {{&CPlotScene::ViewFront, {0, 0, -1}, {1, 0, 0}},
                        {&CPlotScene::ViewBack, {0, 0, 1}, {1, 0, 0}},
                        {&CPlotScene::ViewLeft, {-1, 0, 0}, {0, 1, 0}},
                        {&CPlotScene::ViewRight, {1, 0, 0}, {0, 1, 0}},
                        {&CPlotScene::ViewTop, {0, 1, 0}, {0, 0, -1}},
                        {&CPlotScene::ViewDown, {0, -1, 0}, {0, 0, 1}}};
  for (const Case& c : cases) {
    (scene_.*c.preset)();
    vtkCamera* camera = scene_.m_pRenderer->GetActiveCamera();
    EXPECT_EQ(camera, scene_.m_pCamera.GetPointer());
    double position[3], focal[3], up[3];
    camera->GetPosition(position);
    camera->GetFocalPoint(focal);
    camera->GetViewUp(up);
    const double dx = position[0] - focal[0], dy = position[1] - focal[1],
                 dz = position[2] - focal[2];
    const double norm = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_NEAR(dx / norm, c.from[0], 1e-9);
    EXPECT_NEAR(dy / norm, c.from[1], 1e-9);
    EXPECT_NEAR(dz / norm, c.from[2], 1e-9);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(up[k], c.up[k], 1e-9);
  }
}

TEST_F(SceneTest, ViewRightBeforeAnyGraphSharesTheRenderersCamera) {
  // The renderer's own camera becomes the scene's; both hold it, and it is released once.
  vtkCamera* own = scene_.m_pRenderer->GetActiveCamera();
  scene_.ViewRight();
  EXPECT_EQ(scene_.m_pCamera.GetPointer(), own);
  scene_.ViewFront();
  EXPECT_EQ(scene_.m_pRenderer->GetActiveCamera(), own);
}

TEST_F(SceneTest, EveryGraphReplacesTheRendererInTheWindow) {
  SetProfile(Intervals({{1, 10}}), std::vector<double>(10, 3.0), 5.0);
  scene_.SetMarkerPos();
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(scene_.DrawMI());
  vtkRendererCollection* renderers = scene_.m_pRenWin->GetRenderers();
  ASSERT_EQ(renderers->GetNumberOfItems(), 1);
  EXPECT_EQ(renderers->GetFirstRenderer(), scene_.m_pRenderer.GetPointer());
}

TEST_F(SceneTest, DispatcherRefusesKindsItCannotDraw) {
  scene_.m_nKind = 13;
  try {
    scene_.Draw();
    FAIL() << "kind 13 drawn";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "The graph of kind 13 is not part of this program yet.");
  }
}

TEST_F(SceneTest, IntervalProfileOfTwoChromosomes) {
  // Chromosome 1 at F 2, chromosome 2 at F 8 with one step at 12; critical value 6.
  std::vector<double> f(20, 2.0);
  for (int k = 10; k < 20; ++k) f[k] = 8.0;
  f[15] = 12.0;
  SetProfile(Intervals({{1, 10}, {12, 21}}), f, 6.0);
  scene_.SetMarkerPos();
  ASSERT_TRUE(scene_.DrawMI());
  vtkRenderer* renderer = scene_.m_pRenderer;
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kMI);
  EXPECT_EQ(g_nDisplayMode, 2);
  EXPECT_EQ(doc_.m_nDisplayMode, 2);
  // L = 200 cM, maxF = 12: H = max(150, 12) = 150.
  EXPECT_DOUBLE_EQ(scene_.m_dPlotH, 150.0);
  EXPECT_DOUBLE_EQ(scene_.m_dMaxF, 12.0);
  EXPECT_DOUBLE_EQ(scene_.m_dTotalLen, 200.0);
  // Cubes, curve, marker ticks, axes, chromosome boundaries, F ticks, boundary ticks.
  EXPECT_EQ(ActorCount(renderer), 7);
  // 7 F labels, 2 chromosome lengths, the critical value, 2 "0", the titles "F" and
  // "Interval", the pick label.
  EXPECT_EQ(Actor2DCount(renderer), 15);
  const char* f_ticks[] = {"0.0", "2.0", "4.0", "6.0", "8.0", "10.0", "12.0"};
  for (int j = 0; j < 7; ++j) {
    const auto found = LabelsWith(renderer, f_ticks[j]);
    ASSERT_FALSE(found.empty()) << f_ticks[j];
    EXPECT_DOUBLE_EQ(found[0].x, j * 150.0 / 6);
  }
  // The tick texts end, right-aligned, at 0.02 H left of the F axis whatever their length.
  EXPECT_DOUBLE_EQ(LabelsWith(renderer, "12.0")[0].y, -0.02 * 150);
  EXPECT_DOUBLE_EQ(LabelsWith(renderer, "4.0")[0].y, -0.02 * 150);
  // Both chromosomes are 100 cM: two length labels "100.0", the second ending, right-aligned,
  // a few pixels before 200 cM (1 cM is one world unit here); each chromosome's "0" begins a
  // few pixels after its start, so that the captions of neighbours stand either side of the
  // tick between them.
  const auto lengths = LabelsWith(renderer, "100.0");
  ASSERT_EQ(lengths.size(), 2u);
  EXPECT_LT(lengths[1].y, 200.0);
  EXPECT_GT(lengths[1].y, 197.0);
  EXPECT_EQ(LabelsWith(renderer, "6.0").size(), 2u);  // F tick and critical value
  const auto zeros = LabelsWith(renderer, "0");
  ASSERT_EQ(zeros.size(), 2u);
  EXPECT_GT(zeros[1].y, 100.0);
  EXPECT_LT(zeros[1].y, 103.0);
  EXPECT_LT(zeros[1].x, 0.0);  // under the position axis
  // The curve's points carry their own F values, so that both colours of the table appear.
  vtkActor* curve = nullptr;
  vtkActorCollection* actors = renderer->GetActors();
  actors->InitTraversal();
  for (int k = 0; k < 2; ++k) curve = actors->GetNextActor();
  auto* mapper = vtkPolyDataMapper::SafeDownCast(curve->GetMapper());
  mapper->Update();
  vtkDataArray* scalars = mapper->GetInput()->GetPointData()->GetScalars();
  ASSERT_NE(scalars, nullptr);
  double range[2];
  scalars->GetRange(range);
  EXPECT_DOUBLE_EQ(range[0], 2.0);
  EXPECT_DOUBLE_EQ(range[1], 12.0);
}

TEST_F(SceneTest, ShortLastChromosomeLengthLabelIsShifted) {
  // Chromosomes 1 to 3 whole (300 cM) and one 10 cM interval of chromosome 4: L = 310, the last
  // boundary lies 10 cM after the previous label, within L / 30, so its label moves on by at
  // least L / 30 (further where a label's width in the picture needs more), hung below the
  // end of its leader.
  const std::vector<int> list = Intervals({{1, 10}, {12, 21}, {23, 32}, {34, 34}});
  SetProfile(list, std::vector<double>(list.size(), 1.0), 2.0);
  scene_.SetMarkerPos();
  ASSERT_TRUE(scene_.DrawMI());
  const auto label = LabelsWith(scene_.m_pRenderer, "10.0");
  ASSERT_EQ(label.size(), 1u);
  const double H = 0.75 * 310;
  const double ys = H / (0.75 * 310);
  EXPECT_GE(label[0].y, ys * (300 + 310.0 / 30) - 1e-9);
  const auto previous = LabelsWith(scene_.m_pRenderer, "100.0");
  ASSERT_EQ(previous.size(), 3u);
  EXPECT_GT(label[0].y - previous[2].y, 310.0 / 30);
  EXPECT_DOUBLE_EQ(label[0].x, -0.02 * H);
}

TEST_F(SceneTest, IntervalProfileOfOneChromosomeLabelsEveryMarker) {
  SetProfile(Intervals({{1, 10}, {12, 21}}), std::vector<double>(20, 3.0), 2.0);
  scene_.SetMarkerPos();
  scene_.m_nChrChoice = 2;
  ASSERT_TRUE(scene_.DrawMI());
  vtkRenderer* renderer = scene_.m_pRenderer;
  // Curve, marks, axes, F ticks: no cubes and no boundary lines.
  EXPECT_EQ(ActorCount(renderer), 4);
  for (int cm = 10; cm <= 100; cm += 10) {
    EXPECT_EQ(LabelsWith(renderer, std::to_string(cm) + ".0").size(), 1u) << cm;
  }
  EXPECT_DOUBLE_EQ(scene_.m_dTotalLen, 100.0);
  // A chromosome beyond the tables is an error, not an out-of-range read.
  scene_.m_nChrChoice = 3;
  try {
    scene_.DrawMI();
    FAIL() << "chromosome 3 drawn";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Chromosome 3 has no intervals in the profile of the trait.");
  }
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kMI);
}

TEST_F(SceneTest, ProfilesWithoutSectionsOrWithFlatValuesDrawSafely) {
  SetProfile(Intervals({{1, 10}}), std::vector<double>(10, 0.0), 0.0);
  CPlotData& plot = Plot();
  for (int g : plot.m_pIntervalIndex) {
    plot.m_pQTLInterval.push_back(g);
    plot.m_pQTLDistance.push_back(0.0);
    plot.m_pQTLF.push_back(0.0);
  }
  plot.m_nQTLCount = static_cast<int>(plot.m_pQTLF.size());
  scene_.SetMarkerPos();
  // Every interval F and the critical value 0 is what a scan of markers (SNP mapping) writes:
  // there is no interval profile, and nothing is drawn.
  EXPECT_FALSE(HasIntervalProfile(plot));
  vtkRenderer* empty = scene_.m_pRenderer;
  EXPECT_FALSE(scene_.DrawMI());
  EXPECT_EQ(scene_.m_pRenderer.GetPointer(), empty);
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kNone);
  // A flat QTL profile at 0: the F axis runs to 1 instead of dividing by 0.
  ASSERT_TRUE(scene_.DrawQTL());
  EXPECT_DOUBLE_EQ(scene_.m_dMaxF, 1.0);
  EXPECT_FALSE(LabelsWith(scene_.m_pRenderer, "1.0").empty());
  // One interval F above 0 makes an interval profile.
  plot.m_pIntervalF[3] = 0.5;
  EXPECT_TRUE(HasIntervalProfile(plot));
  // Status 3: the graph and kind stay.
  plot.m_nStatus = CPlotData::kNoPlot;
  vtkRenderer* before = scene_.m_pRenderer;
  EXPECT_FALSE(scene_.DrawMI());
  EXPECT_FALSE(scene_.DrawQTL());
  EXPECT_EQ(scene_.m_pRenderer.GetPointer(), before);
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kQTL);
}

TEST_F(SceneTest, QtlProfileOfAllChromosomesAndOfOne) {
  SetProfile(Intervals({{1, 10}, {12, 21}}), std::vector<double>(20, 1.0), 4.0);
  // Test points every 5 cM: two per interval, F rising to 9 in interval 13.
  CPlotData& plot = Plot();
  plot.m_dQTLCritical = 4.0;
  for (int g : plot.m_pIntervalIndex) {
    for (double d : {0.0, 5.0}) {
      plot.m_pQTLInterval.push_back(g);
      plot.m_pQTLDistance.push_back(d);
      plot.m_pQTLF.push_back(g == 13 ? 9.0 : 1.0);
    }
  }
  plot.m_nQTLCount = static_cast<int>(plot.m_pQTLF.size());
  scene_.SetMarkerPos();
  ASSERT_TRUE(scene_.DrawQTL());
  vtkRenderer* renderer = scene_.m_pRenderer;
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kQTL);
  // L = 200, S = 150, maxF = 9.
  EXPECT_DOUBLE_EQ(scene_.m_dPlotH, 150.0);
  EXPECT_DOUBLE_EQ(scene_.m_dMaxF, 9.0);
  // Cubes, curve, marker ticks, axes, boundary ticks, end lines, F ticks, length ticks.
  EXPECT_EQ(ActorCount(renderer), 8);
  EXPECT_EQ(LabelsWith(renderer, "100.0").size(), 2u);
  EXPECT_EQ(LabelsWith(renderer, "4.0").size(), 1u);  // the critical value (ticks: 0, 1.5, ...)
  EXPECT_EQ(LabelsWith(renderer, "0").size(), 2u);
  // A pick at 150 cM on the map and F 4.5 is labelled on chromosome 2 at 50 cM.
  scene_.ShowPickLabel(0, {4.5 * 150 / 9, 150.0, 0}, false);
  EXPECT_STREQ(scene_.m_pPickMapper->GetInput(), "50.0,4.5");
  EXPECT_TRUE(scene_.m_pPickActor->GetVisibility());

  scene_.m_nChrChoice = 2;
  ASSERT_TRUE(scene_.DrawQTL());
  renderer = scene_.m_pRenderer;
  EXPECT_DOUBLE_EQ(scene_.m_dTotalLen, 100.0);
  // Markers 2 to 11 of the chromosome are labelled; the first marker is not.
  EXPECT_TRUE(LabelsWith(renderer, "0.0").size() == 1u);  // the F tick 0.0 only
  for (int cm = 10; cm <= 100; cm += 10) {
    EXPECT_EQ(LabelsWith(renderer, std::to_string(cm) + ".0").size(), 1u) << cm;
  }
  // Picking on one chromosome keeps the position as it is.
  scene_.ShowPickLabel(0, {0, 50.0, 0}, false);
  EXPECT_STREQ(scene_.m_pPickMapper->GetInput(), "50.0,0.0");
}

TEST_F(SceneTest, PickOnEmptyBackgroundOpensNoMessageBox) {
  SetProfile(Intervals({{1, 10}}), std::vector<double>(10, 1.0), 2.0);
  scene_.SetMarkerPos();
  ASSERT_TRUE(scene_.DrawMI());
  std::vector<std::string> messages, picks;
  scene_.m_showMessage = [&messages](const std::string& text) { messages.push_back(text); };
  scene_.m_showPick = [&picks](const std::string& text) { picks.push_back(text); };
  // A pick on the curve shows its label; a pick beside the graph takes it away and says that
  // nothing was picked, in the status line and not in a message box.
  scene_.ShowPickLabel(0, {0, 50.0, 0}, false);
  EXPECT_TRUE(scene_.m_pPickActor->GetVisibility());
  scene_.ShowPickLabel(-1, {0, 0, 0}, false);
  scene_.ShowPickLabel(-1, {0, 0, 0}, true);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(picks.size(), 3u);
  EXPECT_EQ(picks[1], "nothing");
  EXPECT_EQ(picks[2], "nothing");
  EXPECT_FALSE(scene_.m_pPickActor->GetVisibility());
  // The link views likewise.
  scene_.ShowLinkPairs(-1, nullptr);
  scene_.ShowLinkEffects(-1, nullptr);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(picks.size(), 5u);
}

TEST_F(SceneTest, OnlyThePickReactionOfTheLastGraphRuns) {
  SetProfile(Intervals({{1, 10}}), std::vector<double>(10, 1.0), 2.0);
  scene_.SetMarkerPos();
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(scene_.DrawMI());
  int observers = 0;
  for (unsigned long tag = 0; tag < 64; ++tag) {
    if (scene_.m_pPicker->GetCommand(tag) != nullptr) ++observers;
  }
  EXPECT_EQ(observers, 1);
  EXPECT_TRUE(scene_.m_pPicker->HasObserver(vtkCommand::EndPickEvent));
}

}  // namespace
