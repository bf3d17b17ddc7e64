// Spacing the texts of a framed graph: a text anchored to a world point that would print over
// an earlier text moves to the nearest free place around its point, joined to it by a thin
// leader, or, where there is no room nearby, is left out. Framing puts every text back at its
// point first, so that a graph framed at another size is spaced anew.
#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkMatrix4x4.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkTextMapper.h>

#include <algorithm>
#include <cmath>

#include "graphs/line_set.h"
#include "graphs/plot_scene.h"

namespace {

// The room in pixels kept between two texts and between a text and the picture's edge.
constexpr double kTextGap = 1.0;
// How far a text may move from its point: steps of its own height up and down, and of half
// its width sideways.
constexpr int kRowSteps = 3;
constexpr int kColumnSteps = 2;

struct Box {
  double left, right, bottom, top;

  Box Shifted(double du, double dv) const { return {left + du, right + du, bottom + dv, top + dv}; }
  bool Covers(const Box& other) const {
    return left < other.right + kTextGap && other.left < right + kTextGap &&
           bottom < other.top + kTextGap && other.bottom < top + kTextGap;
  }
};

// The offsets in pixels to try for a text of the given size, nearest first.
std::vector<std::array<double, 2>> Offsets(double width, double height) {
  std::vector<std::array<double, 2>> offsets;
  for (int row = -kRowSteps; row <= kRowSteps; ++row) {
    for (int column = -kColumnSteps; column <= kColumnSteps; ++column) {
      if (row == 0 && column == 0) continue;
      offsets.push_back({column * (width / 2 + kTextGap), row * (height + kTextGap)});
    }
  }
  // Nearest first; among equals up before down and right before left, so that the order does
  // not depend on the sort.
  std::stable_sort(offsets.begin(), offsets.end(), [](const auto& a, const auto& b) {
    const double da = a[0] * a[0] + a[1] * a[1], db = b[0] * b[0] + b[1] * b[1];
    if (da != db) return da < db;
    if (a[1] != b[1]) return a[1] > b[1];
    return a[0] > b[0];
  });
  return offsets;
}

}  // namespace

ScenePoint CPlotScene::PixelToWorld(const ScenePoint& pixel) const {
  const double width = std::max(1, m_nWinWidth);
  const double height = std::max(1, m_nWinHeight);
  auto inverse = vtkSmartPointer<vtkMatrix4x4>::New();
  vtkMatrix4x4::Invert(
      m_pRenderer->GetActiveCamera()->GetCompositeProjectionTransformMatrix(width / height, -1, 1),
      inverse);
  double in[4] = {pixel[0] / width * 2.0 - 1.0, pixel[1] / height * 2.0 - 1.0, pixel[2], 1.0};
  double out[4];
  inverse->MultiplyPoint(in, out);
  const double w = out[3] != 0.0 ? out[3] : 1.0;
  return {out[0] / w, out[1] / w, out[2] / w};
}

void CPlotScene::ReturnTexts() {
  for (const MovedText& moved : m_aMovedTexts) {
    moved.actor->GetPositionCoordinate()->SetValue(moved.home[0], moved.home[1], moved.home[2]);
    moved.actor->VisibilityOn();
  }
  m_aMovedTexts.clear();
  if (m_pLeaders) m_pRenderer->RemoveActor(m_pLeaders);
  m_pLeaders = nullptr;
}

void CPlotScene::SpaceTexts(const std::array<double, 4>& frame) {
  std::vector<Box> placed;
  LineSet leaders;
  vtkPropCollection* props = m_pRenderer->GetViewProps();
  props->InitTraversal();
  for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
    auto* actor = vtkActor2D::SafeDownCast(prop);
    if (actor == nullptr || !actor->GetVisibility()) continue;
    auto* text = vtkTextMapper::SafeDownCast(actor->GetMapper());
    vtkCoordinate* position = actor->GetPositionCoordinate();
    if (text == nullptr || position->GetCoordinateSystem() != VTK_WORLD) continue;
    int extent[4];
    if (!TextPixelBox(text, m_pRenderer, extent)) continue;
    const double* value = position->GetValue();
    const ScenePoint home = {value[0], value[1], value[2]};
    const ScenePoint at = WorldToPixel(home);
    const Box box = {at[0] + extent[0], at[0] + extent[1] + 1, at[1] + extent[2],
                     at[1] + extent[3] + 1};
    const auto free = [&](const Box& b) {
      return std::none_of(placed.begin(), placed.end(),
                          [&](const Box& other) { return b.Covers(other); });
    };
    if (free(box)) {
      placed.push_back(box);
      continue;
    }
    m_aMovedTexts.push_back({actor, home});
    bool moved = false;
    for (const auto& [du, dv] : Offsets(box.right - box.left, box.top - box.bottom)) {
      const Box shifted = box.Shifted(du, dv);
      if (shifted.left < frame[0] || shifted.right > frame[1] || shifted.bottom < frame[2] ||
          shifted.top > frame[3] || !free(shifted)) {
        continue;
      }
      placed.push_back(shifted);
      position->SetValue(PixelToWorld({at[0] + du, at[1] + dv, at[2]}).data());
      // The leader runs from the point to the nearest point of the text's box.
      const double u = std::clamp(at[0], shifted.left, shifted.right);
      const double v = std::clamp(at[1], shifted.bottom, shifted.top);
      if (std::hypot(u - at[0], v - at[1]) > 2.0) {
        leaders.AddSegment(home, PixelToWorld({u, v, at[2]}));
      }
      moved = true;
      break;
    }
    if (!moved) actor->VisibilityOff();
  }
  if (leaders.LineCount() > 0) {
    const SceneColour colour = {ColourChannel(m_nAxisColor[0]), ColourChannel(m_nAxisColor[1]),
                                ColourChannel(m_nAxisColor[2])};
    m_pLeaders = LineActor(leaders, &colour, 1.0, false, true);
  }
}
