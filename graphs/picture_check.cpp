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
#include <cstdlib>
#include <cmath>

#include "graphs/scene_picture.h"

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

// Whether two text boxes print over each other (a pixel of touching aside).
bool Overlap(const PictureText& a, const PictureText& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > 1.0 &&
         std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > 1.0;
}

// The rows at the top and bottom of a text's box where a tick may end at the value it marks.
constexpr double kEdge = 1.0;
// The columns beside a text's box that its glyphs may reach as the renderer rounds them: a line
// there runs along a digit and changes it ("31.0" reads "81.0").
constexpr double kSide = 1.0;

// Whether the pixel holds the picture's background colour (a unit of the colour's rounding to
// bytes aside): any other colour is something drawn.
bool Background(const std::vector<unsigned char>& rgb, int width, int height, int x, int y,
                const std::array<int, 3>& background) {
  const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
  for (int c = 0; c < 3; ++c) {
    if (std::abs(static_cast<int>(rgb[at + c]) - background[c]) > 1) return false;
  }
  return true;
}

// The steps of the search for a size that draws: a quarter larger each, the last step halved
// three times (to within 3 percent).
constexpr double kStep = 1.25;
constexpr int kHalvings = 3;

PictureSize Scaled(PictureSize from, double scale) {
  return {static_cast<int>(std::ceil(from.width * scale - 1e-9)),
          static_cast<int>(std::ceil(from.height * scale - 1e-9))};
}

bool TooLarge(PictureSize size) {
  return size.width > kLargestPictureSide || size.height > kLargestPictureSide;
}

}  // namespace

std::vector<PictureText> WorldTextBoxes(const CPlotScene& scene) {
  std::vector<PictureText> boxes;
  for (vtkActor2D* actor : WorldTextActors(scene.m_pRenderer)) {
    if (!actor->GetVisibility()) continue;
    auto* mapper = vtkTextMapper::SafeDownCast(actor->GetMapper());
    int box[4] = {0, 0, 0, 0};
    if (!TextPixelBox(mapper, scene.m_pRenderer, box)) continue;
    const double* world = actor->GetPositionCoordinate()->GetValue();
    const ScenePoint at = scene.WorldToPixel({world[0], world[1], world[2]});
    // The renderer places a text at the whole pixel of its anchor.
    const double x = std::floor(at[0] + 0.5), y = std::floor(at[1] + 0.5);
    boxes.push_back({actor, mapper->GetInput(), x + box[0], x + box[1], y + box[2], y + box[3]});
  }
  return boxes;
}

std::vector<std::string> StruckTexts(CPlotScene& scene) {
  const int width = std::max(1, scene.m_nWinWidth), height = std::max(1, scene.m_nWinHeight);
  const std::vector<PictureText> texts = WorldTextBoxes(scene);
  for (const PictureText& t : texts) t.actor->VisibilityOff();
  std::vector<unsigned char> bare;
  try {
    bare = RenderSceneRgbApart(scene, width, height);
  } catch (...) {
    for (const PictureText& t : texts) t.actor->VisibilityOn();
    throw;
  }
  for (const PictureText& t : texts) t.actor->VisibilityOn();
  std::vector<std::string> struck;
  for (const PictureText& t : texts) {
    int ink = 0;
    for (int y = static_cast<int>(std::ceil(t.bottom + kEdge)); y <= std::floor(t.top - kEdge);
         ++y) {
      for (int x = static_cast<int>(std::ceil(t.left - kSide)); x <= std::floor(t.right + kSide);
           ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        if (!Background(bare, width, height, x, y, scene.m_nBkColor)) ++ink;
      }
    }
    if (ink > 0) struck.push_back("\"" + t.text + "\" (" + std::to_string(ink) + " pixels)");
  }
  return struck;
}

std::vector<std::string> PictureFaults(CPlotScene& scene) {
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
  // The rendering is the dearest step: it is left out where the picture fails already.
  if (!faults.empty()) return faults;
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

PictureSize FirstSizeThatDraws(CPlotScene& scene, int kind, PictureSize from) {
  const int width = scene.m_nWinWidth, height = scene.m_nWinHeight;
  const bool drawn = scene.m_nKind == kind;
  from = {std::max(1, from.width), std::max(1, from.height)};
  // A picture below the floor of its kind is too small to read, whatever its texts; an
  // interaction map gives every pair of intervals its pixel.
  const bool map = kind == CPlotScene::kMII2D || kind == CPlotScene::kMII3D;
  const PictureSize least = map ? scene.SmallestPictureOf(kind) : SmallestPicture(kind);
  const auto draws = [&](PictureSize size) {
    if (size.width < least.width || size.height < least.height) return false;
    scene.m_nWinWidth = size.width;
    scene.m_nWinHeight = size.height;
    if (!DrawGraph(kind, scene)) return false;
    const std::vector<std::string> faults = PictureFaults(scene);
    return faults.empty();
  };
  PictureSize found = {0, 0};
  if (!TooLarge(from) && draws(from)) {
    found = from;
  } else {
    // The first size to try: the first of the shape at which the result's cells, chromosomes
    // and captions may fit, a tenth above `from` at least.
    const PictureSize floor = scene.SmallestPictureOf(kind);
    double scale = std::max({kStep, static_cast<double>(floor.width) / from.width,
                             static_cast<double>(floor.height) / from.height});
    double below = 1.0;  // the largest scale known not to draw
    // A graph that does not draw at four times the first size tried (or four times the
    // default, from a small first size) does not draw larger either (its texts crowd as the
    // drawing grows with them): the search ends there.
    const double last =
        std::min(4.0 * std::max(scale, static_cast<double>(kDefaultPictureWidth) / from.width),
                 static_cast<double>(kLargestPictureSide) / std::max(from.width, from.height));
    for (; scale <= last * (1 + 1e-9) && !TooLarge(Scaled(from, scale));
         below = scale, scale *= kStep) {
      if (draws(Scaled(from, scale))) {
        found = Scaled(from, scale);
        break;
      }
    }
    // Narrowed between the last size that does not draw and the first that does: a size that
    // draws there is named instead, each halving a size that has been drawn and checked.
    for (int k = 0; k < kHalvings && found.width > 0; ++k) {
      const double middle = (below + scale) / 2;
      const PictureSize size = Scaled(from, middle);
      if (size.width == found.width || size.width <= Scaled(from, below).width) break;
      if (draws(size)) {
        found = size;
        scale = middle;
      } else {
        below = middle;
      }
    }
  }
  scene.m_nWinWidth = width;
  scene.m_nWinHeight = height;
  if (drawn) DrawGraph(kind, scene);
  return found;
}
