// The texts of a drawn graph as a reader meets them in the picture: the boxes in pixels of
// the texts anchored to world points, and the texts that something drawn runs through.
#pragma once

#include <vtkActor2D.h>
#include <vtkCoordinate.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "render_probe.h"

namespace picture_texts {

struct TextBox {
  vtkActor2D* actor;
  std::string text;
  double left, right, bottom, top;
};

// The visible texts anchored to world points with their boxes in pixels.
inline std::vector<TextBox> WorldTextBoxes(vtkRenderer* renderer) {
  std::vector<TextBox> boxes;
  vtkPropCollection* props = renderer->GetViewProps();
  props->InitTraversal();
  for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
    auto* actor = vtkActor2D::SafeDownCast(prop);
    if (actor == nullptr || !actor->GetVisibility()) continue;
    auto* mapper = vtkTextMapper::SafeDownCast(actor->GetMapper());
    if (mapper == nullptr || actor->GetPositionCoordinate()->GetCoordinateSystem() != VTK_WORLD) {
      continue;
    }
    int box[4];
    if (!TextPixelBox(mapper, renderer, box)) continue;
    const double* at = actor->GetPositionCoordinate()->GetComputedDoubleDisplayValue(renderer);
    boxes.push_back({actor, mapper->GetInput(), at[0] + box[0], at[0] + box[1], at[1] + box[2],
                     at[1] + box[3]});
  }
  return boxes;
}

// The texts of a picture crossed by something drawn: the picture drawn again without the texts
// holds more than background inside a text's box (a pixel of the box's edge aside, where a
// tick may end at the value it marks). Each as "text" (pixels).
inline std::vector<std::string> StruckTexts(CPlotScene& scene, int width, int height) {
  const std::vector<TextBox> texts = WorldTextBoxes(scene.m_pRenderer);
  for (const TextBox& t : texts) t.actor->VisibilityOff();
  const std::vector<unsigned char> bare = RenderSceneRgb(scene, width, height);
  for (const TextBox& t : texts) t.actor->VisibilityOn();
  std::vector<std::string> struck;
  for (const TextBox& t : texts) {
    int ink = 0;
    for (int y = static_cast<int>(std::ceil(t.bottom + 2)); y <= std::floor(t.top - 2); ++y) {
      for (int x = static_cast<int>(std::ceil(t.left + 2)); x <= std::floor(t.right - 2); ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
        if (!render_probe::White({bare[at], bare[at + 1], bare[at + 2]})) ++ink;
      }
    }
    if (ink > 0) struck.push_back("\"" + t.text + "\" (" + std::to_string(ink) + " pixels)");
  }
  return struck;
}

}  // namespace picture_texts
