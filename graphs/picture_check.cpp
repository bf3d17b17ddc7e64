// The check of a graph's picture and the search for the first size that draws.
#include "graphs/picture_check.h"

#include <vtkActor2D.h>
#include <vtkCoordinate.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "graphs/ink_touch.h"
#include "graphs/scene_picture.h"
#include "graphs/size_search_steps.h"

namespace {

// The text actors of the renderer anchored to world points, visible or not.
std::vector<vtkActor2D*> WorldTextActors(vtkRenderer* renderer) {
  std::vector<vtkActor2D*> texts;
  vtkPropCollection* props = renderer->GetViewProps();
  props->InitTraversal();
  for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
    auto* actor = vtkActor2D::SafeDownCast(prop);
    if (actor == nullptr || vtkTextMapper::SafeDownCast(actor->GetMapper()) == nullptr) continue;
    if (actor->GetPositionCoordinate()->GetCoordinateSystem() != VTK_WORLD) continue;
    texts.push_back(actor);
  }
  return texts;
}

// The visible text actors of the renderer placed in the picture's own coordinates (the
// legends' texts), with their boxes in a picture of width x height.
std::vector<PictureText> DisplayTextBoxes(vtkRenderer* renderer, int width, int height) {
  std::vector<PictureText> boxes;
  vtkPropCollection* props = renderer->GetViewProps();
  props->InitTraversal();
  for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
    auto* actor = vtkActor2D::SafeDownCast(prop);
    if (actor == nullptr || !actor->GetVisibility()) continue;
    auto* mapper = vtkTextMapper::SafeDownCast(actor->GetMapper());
    if (mapper == nullptr) continue;
    vtkCoordinate* place = actor->GetPositionCoordinate();
    const double* value = place->GetValue();
    double x = 0.0, y = 0.0;
    switch (place->GetCoordinateSystem()) {
      case VTK_NORMALIZED_DISPLAY:
      case VTK_NORMALIZED_VIEWPORT:
        x = value[0] * width;
        y = value[1] * height;
        break;
      case VTK_DISPLAY:
      case VTK_VIEWPORT:
        x = value[0];
        y = value[1];
        break;
      default:
        continue;
    }
    int box[4] = {0, 0, 0, 0};
    if (!TextPixelBox(mapper, renderer, box)) continue;
    x = std::floor(x + 0.5);
    y = std::floor(y + 0.5);
    boxes.push_back({actor, mapper->GetInput(), x + box[0], x + box[1], y + box[2], y + box[3]});
  }
  return boxes;
}

// The box in pixels of a text anchored to a world point, in the picture of the scene's graph
// as drawn last; false for an empty text.
bool WorldTextBox(const CPlotScene& scene, vtkActor2D* actor, PictureText& text) {
  auto* mapper = vtkTextMapper::SafeDownCast(actor->GetMapper());
  int box[4] = {0, 0, 0, 0};
  if (mapper == nullptr || !TextPixelBox(mapper, scene.m_pRenderer, box)) return false;
  const double* world = actor->GetPositionCoordinate()->GetValue();
  const ScenePoint at = scene.WorldToPixel({world[0], world[1], world[2]});
  // The renderer places a text at the whole pixel of its anchor.
  const double x = std::floor(at[0] + 0.5), y = std::floor(at[1] + 0.5);
  text = {actor, mapper->GetInput(), x + box[0], x + box[1], y + box[2], y + box[3]};
  return true;
}

// Whether two text boxes print over each other (a pixel of touching aside).
bool Overlap(const PictureText& a, const PictureText& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > 1.0 &&
         std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > 1.0;
}

// The room around a text's box, on all four sides, that holds nothing drawn: the renderer's
// rounding lets the glyphs reach it, and a line there touches a letter (a tick down the left
// edge of "35.0" reads "135.0", a line along a value's baseline underlines it).
constexpr double kClear = 1.0;
// How far from a text's box, in whole pixels, the check of its ink looks: the ink stands within
// two pixels of the box (the renderer's rounding of a glyph's place), and what touches it or
// comes too close to it within kTextInkGap pixels more; the room kClear around the box lies
// within that.
constexpr int kInkReach = 2 + kTextInkGap + 1;
// How close in pixels the outlines of two boxes that stand apart may come: their edges, drawn a
// pixel wide, keep a clear pixel between them.
constexpr double kBoxGap = 2.0;

}  // namespace

std::vector<PictureText> WorldTextBoxes(const CPlotScene& scene) {
  std::vector<PictureText> boxes;
  for (vtkActor2D* actor : WorldTextActors(scene.m_pRenderer)) {
    PictureText text;
    if (actor->GetVisibility() && WorldTextBox(scene, actor, text)) boxes.push_back(text);
  }
  return boxes;
}

std::vector<std::string> StruckTexts(CPlotScene& scene) {
  const int width = std::max(1, scene.m_nWinWidth), height = std::max(1, scene.m_nWinHeight);
  const std::vector<PictureText> world = WorldTextBoxes(scene);
  std::vector<PictureText> texts = world;
  for (const PictureText& t : DisplayTextBoxes(scene.m_pRenderer, width, height)) {
    texts.push_back(t);
  }
  // Without a text, nothing is struck: the picture is not rendered.
  if (texts.empty()) return {};
  // The boxes in the rows of the picture, the top row first.
  std::vector<InkBox> boxes;
  for (const PictureText& t : texts) {
    boxes.push_back({static_cast<int>(std::floor(t.left)), static_cast<int>(std::ceil(t.right)),
                     height - 1 - static_cast<int>(std::ceil(t.top)),
                     height - 1 - static_cast<int>(std::floor(t.bottom))});
  }
  // The part of the picture that the check reads: the texts' boxes with the room around them
  // where their ink may stand and what touches it may be seen (all of the picture that the
  // check looks at).
  int left = width, top = height, right = -1, bottom = -1;
  for (const InkBox& box : boxes) {
    left = std::min(left, box.left - kInkReach);
    right = std::max(right, box.right + kInkReach);
    top = std::min(top, box.first_row - kInkReach);
    bottom = std::max(bottom, box.last_row + kInkReach);
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width - 1);
  bottom = std::min(bottom, height - 1);
  const PixelPart part = {left, top, std::max(0, right - left + 1), std::max(0, bottom - top + 1)};
  for (InkBox& box : boxes) {
    box = {box.left - part.left, box.right - part.left, box.first_row - part.top,
           box.last_row - part.top};
  }
  // The picture with its texts, then without: what differs is the texts' ink.
  std::vector<vtkProp*> shown;
  for (const PictureText& t : texts) shown.push_back(t.actor);
  const SceneLayers layers = RenderSceneLayersApart(scene, width, height, shown, part);
  const InkPicture picture =
      SplitInk(layers.whole, layers.without, part.width, part.height, scene.m_nBkColor, boxes);
  const InkTouches touches = TouchesOfInk(picture, static_cast<int>(texts.size()));
  std::vector<std::string> struck;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const PictureText& t = texts[k];
    // Nothing drawn inside the box of a text placed at a world point, nor a pixel around it.
    int pixels = touches.struck[k];
    if (k < world.size()) {
      for (int y = static_cast<int>(std::ceil(t.bottom - kClear)); y <= std::floor(t.top + kClear);
           ++y) {
        for (int x = static_cast<int>(std::ceil(t.left - kClear));
             x <= std::floor(t.right + kClear); ++x) {
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          const int row = height - 1 - y - part.top, column = x - part.left;
          if (picture.drawn[static_cast<std::size_t>(row) * part.width + column] != 0) ++pixels;
        }
      }
    }
    if (pixels > 0) struck.push_back("\"" + t.text + "\" (" + std::to_string(pixels) + " pixels)");
  }
  for (const auto& [later, earlier] : touches.close) {
    struck.push_back("\"" + texts[later].text + "\" (close to \"" + texts[earlier].text + "\")");
  }
  return struck;
}

bool SpansMeet(const PictureSpan& a, const PictureSpan& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > -kBoxGap &&
         std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > -kBoxGap;
}

std::vector<std::string> BoxesMeeting(const CPlotScene& scene) {
  using Span = PictureSpan;
  const auto joined = [](const Span& a, const Span& b) {
    return Span{std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.bottom, b.bottom),
                std::max(a.top, b.top)};
  };
  // Each box's outline in the picture, and the outline with its texts.
  std::vector<Span> outlines, columns;
  const std::vector<CPlotScene::ApartBox>& boxes = scene.ApartBoxes();
  for (const CPlotScene::ApartBox& box : boxes) {
    const std::array<double, 6>& b = box.world;
    Span span = {0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
      const ScenePoint at =
          scene.WorldToPixel({b[corner & 1], b[2 + (corner >> 1 & 1)], b[4 + (corner >> 2 & 1)]});
      const Span point = {at[0], at[0], at[1], at[1]};
      span = corner == 0 ? point : joined(span, point);
    }
    outlines.push_back(span);
    for (vtkActor2D* actor : box.texts) {
      PictureText text;
      if (actor == nullptr || !actor->GetVisibility() || !WorldTextBox(scene, actor, text)) {
        continue;
      }
      span = joined(span, {text.left, text.right, text.bottom, text.top});
    }
    columns.push_back(span);
  }
  std::vector<std::string> meeting;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (SpansMeet(outlines[i], outlines[j])) {
        meeting.push_back("the box of " + boxes[i].name + " over that of " + boxes[j].name);
      } else if (SpansMeet(columns[i], columns[j])) {
        meeting.push_back("the texts of " + boxes[i].name + " over those of " + boxes[j].name);
      }
    }
  }
  return meeting;
}

std::vector<std::string> PictureFaults(CPlotScene& scene, bool render) {
  std::vector<std::string> faults;
  for (const std::string& text : scene.LeftOutTexts()) {
    faults.push_back("\"" + text + "\" left out");
  }
  for (vtkActor2D* actor : WorldTextActors(scene.m_pRenderer)) {
    auto* mapper = vtkTextMapper::SafeDownCast(actor->GetMapper());
    if (!actor->GetVisibility() && mapper->GetInput() != nullptr && *mapper->GetInput() != '\0') {
      faults.push_back("\"" + std::string(mapper->GetInput()) + "\" hidden");
    }
  }
  const double width = scene.m_nWinWidth, height = scene.m_nWinHeight;
  const std::vector<PictureText> texts = WorldTextBoxes(scene);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const PictureText& t = texts[i];
    if (t.left < -1 || t.right > width + 1 || t.bottom < -1 || t.top > height + 1) {
      faults.push_back("\"" + t.text + "\" out of the picture");
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (Overlap(t, texts[j])) {
        faults.push_back("\"" + t.text + "\" over \"" + texts[j].text + "\"");
      }
    }
  }
  for (const std::string& meeting : BoxesMeeting(scene)) faults.push_back(meeting);
  // The rendering is the dearest step: it is left out where the picture fails already.
  if (!faults.empty() || !render) return faults;
  for (const std::string& text : StruckTexts(scene)) faults.push_back(text + " struck");
  return faults;
}

bool DrawGraph(int kind, CPlotScene& scene) {
  // The camera frames the graph to the shape of the window it renders in: a window of its own
  // (one not shown on a screen) takes the picture's size first, so that the drawing is the same
  // whatever size the scene was drawn at before.
  if (!scene.m_pRenWin->GetMapped() && scene.m_nWinWidth > 0 && scene.m_nWinHeight > 0) {
    scene.m_pRenWin->SetSize(scene.m_nWinWidth, scene.m_nWinHeight);
  }
  switch (kind) {
    case CPlotScene::kMI:
      return scene.DrawMI();
    case CPlotScene::kMII2D:
      return scene.DrawMII2D();
    case CPlotScene::kMII3D:
      return scene.DrawMII3D();
    case CPlotScene::kQTL:
      return scene.DrawQTL();
    case CPlotScene::kEpi2D:
      return scene.DrawEpi2D();
    case CPlotScene::kEpi3D:
      return scene.DrawEpi3D();
    case CPlotScene::kMarkerStrip:
      return scene.DrawPlot7();
    case CPlotScene::kQtlEffects:
      return scene.DrawPlot8();
    case CPlotScene::kEpiEffects:
      return scene.DrawPlot9();
    case CPlotScene::kGeneticMap:
      return scene.DrawPlot10();
    case CPlotScene::kEffectRing:
      return scene.DrawPlot11();
    case CPlotScene::kQtlLinks:
      return scene.DrawQtlLinks();
    default:
      return false;
  }
}

SizeSearch SearchSizeThatDraws(CPlotScene& scene, int kind, PictureSize from,
                               const std::function<bool()>& draw, long long pixel_budget) {
  const int width = scene.m_nWinWidth, height = scene.m_nWinHeight;
  const bool drawn = scene.m_nKind == kind;
  SizeSearchSteps steps(scene, kind, from, draw, pixel_budget);
  steps.RunToEnd();
  scene.m_nWinWidth = width;
  scene.m_nWinHeight = height;
  if (drawn) draw();
  return steps.Result();
}

SizeSearch SearchSizeThatDraws(CPlotScene& scene, int kind, PictureSize from) {
  return SearchSizeThatDraws(scene, kind, from, [&] { return DrawGraph(kind, scene); });
}

PictureSize FirstSizeThatDraws(CPlotScene& scene, int kind, PictureSize from) {
  return SearchSizeThatDraws(scene, kind, from).found;
}
