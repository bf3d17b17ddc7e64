// The tests' own measure of touches (picture_checks::TouchedTexts) on two texts rendered side
// by side on a common baseline, a pixel further apart each time: it tells two texts run together
// exactly where fewer than two columns are clear between the first one's ink and the second
// one's, each read from a picture of that text alone, whatever the glyph that stands first (a round
// "C" whose smoothed edge reaches a pixel beyond its box, a "6" or a plain stem); and the graphs'
// own check (StruckTexts) lets none of those that run together through.
#include <gtest/gtest.h>
#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "picture_checks.h"

namespace {

constexpr int kWidth = 200, kHeight = 60;

vtkSmartPointer<vtkActor2D> Text(CPlotScene& scene, const std::string& text, double x) {
  auto mapper = vtkSmartPointer<vtkTextMapper>::New();
  mapper->SetInput(text.c_str());
  mapper->GetTextProperty()->ShallowCopy(scene.m_pTextProp);
  mapper->GetTextProperty()->SetColor(0, 0, 0);
  auto actor = vtkSmartPointer<vtkActor2D>::New();
  actor->SetMapper(mapper);
  actor->GetPositionCoordinate()->SetCoordinateSystemToWorld();
  actor->GetPositionCoordinate()->SetValue(x, 0, 0);
  scene.m_pRenderer->AddViewProp(actor);
  return actor;
}

// Whether the column x of a picture of texts alone on white holds ink (a channel 24 or more below
// 255).
bool InkIn(const std::vector<unsigned char>& rgb, int x) {
  for (int row = 0; row < kHeight; ++row) {
    const std::size_t at = (static_cast<std::size_t>(row) * kWidth + x) * 3;
    for (int c = 0; c < 3; ++c) {
      if (rgb[at + c] <= 255 - 24) return true;
    }
  }
  return false;
}

TEST(TouchedTexts, TwoTextsRunTogetherWhereFewerThanTwoColumnsBetweenTheirInksAreClear) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"Ch11", "Ch16"}, {"8.0", "6.0"}, {"2", "2.5"}, {"C4M08", "1.0"}};
  for (const auto& [first, second] : pairs) {
    int told = 0, passed = 0;
    for (int gap = -1; gap <= 5; ++gap) {
      CPlotScene scene;
      scene.m_pRenderer->SetBackground(1, 1, 1);
      // The boxes are read in the scene's own window, of the picture's size.
      scene.m_pRenWin->SetSize(kWidth, kHeight);
      scene.m_nWinWidth = kWidth;
      scene.m_nWinHeight = kHeight;
      // A world unit is a pixel: the picture's rows span kHeight units about the origin.
      vtkCamera* camera = scene.m_pRenderer->GetActiveCamera();
      camera->ParallelProjectionOn();
      camera->SetPosition(0, 0, 10);
      camera->SetFocalPoint(0, 0, 0);
      camera->SetViewUp(0, 1, 0);
      camera->SetParallelScale(kHeight / 2.0);
      scene.m_pRenderer->ResetCameraClippingRange(-1, 1, -1, 1, -1, 1);
      vtkSmartPointer<vtkActor2D> left = Text(scene, first, -80);
      // The last column of the first text's ink, rendered alone.
      const std::vector<unsigned char> alone = RenderSceneRgbApart(scene, kWidth, kHeight);
      int last = kWidth - 1;
      while (last > 0 && !InkIn(alone, last)) --last;
      const picture_checks::TextBox box = picture_checks::BoxOf(left, scene.m_pRenderer);
      // The second text's box starts `gap` pixels right of the first's.
      vtkSmartPointer<vtkActor2D> right = Text(scene, second, -80);
      RenderSceneRgbApart(scene, kWidth, kHeight);
      const picture_checks::TextBox own = picture_checks::BoxOf(right, scene.m_pRenderer);
      right->GetPositionCoordinate()->SetValue(-80 + box.right - own.left + gap + 1, 0, 0);
      // The first column of the second text's ink, rendered alone at its place.
      left->VisibilityOff();
      const std::vector<unsigned char> second_alone = RenderSceneRgbApart(scene, kWidth, kHeight);
      left->VisibilityOn();
      int start = 0;
      while (start < kWidth - 1 && !InkIn(second_alone, start)) ++start;
      const int clear = start - last - 1;
      const std::string where = "\"" + first + "\" and \"" + second + "\" " +
                                std::to_string(clear) + " clear columns apart";
      bool together = false;
      for (const std::string& touch : picture_checks::TouchedTexts(scene, kWidth, kHeight)) {
        if (touch.find("run together") != std::string::npos) {
          together = true;
        } else {
          ADD_FAILURE() << where << ": " << touch;
        }
      }
      EXPECT_EQ(together, clear < 2) << where;
      // The graphs' own check lets no such pair through. (It may refuse a pair two or three
      // columns apart: it gives the smoothed edge of a glyph beyond its box to the nearest box,
      // the first at a tie, which may be the neighbour's.)
      bool close = false;
      for (const std::string& text : StruckTexts(scene)) {
        if (text.find("(close to") != std::string::npos) {
          close = true;
        } else {
          ADD_FAILURE() << where << ": " << text << " struck";
        }
      }
      if (clear < 2) {
        EXPECT_TRUE(close) << where << " (the graphs' check)";
      }
      ++(together ? told : passed);
    }
    // The sweep reaches both sides of the rule.
    EXPECT_GT(told, 0) << first << " " << second;
    EXPECT_GT(passed, 0) << first << " " << second;
  }
}

}  // namespace
