// Measures of rendered graphs for what a reader takes from them: the texts anchored to world
// points with their boxes in pixels as the renderer placed them. Whether a picture draws is
// the graphs' own check (graphs/picture_check.h).
#pragma once

#include <vtkActor2D.h>
#include <vtkCoordinate.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>

#include <string>
#include <vector>

#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "render_probe.h"

namespace picture_checks {

struct TextBox {
  vtkActor2D* actor;
  std::string text;
  double left, right, bottom, top;
};

// The visible texts anchored to world points.
inline std::vector<vtkActor2D*> WorldTexts(vtkRenderer* renderer) {
  std::vector<vtkActor2D*> texts;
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
    if (TextPixelBox(mapper, renderer, box)) texts.push_back(actor);
  }
  return texts;
}

// The box in pixels of a text of WorldTexts as the renderer's last picture placed it.
inline TextBox BoxOf(vtkActor2D* actor, vtkRenderer* renderer) {
  auto* mapper = vtkTextMapper::SafeDownCast(actor->GetMapper());
  int box[4] = {0, 0, 0, 0};
  TextPixelBox(mapper, renderer, box);
  const double* at = actor->GetPositionCoordinate()->GetComputedDoubleDisplayValue(renderer);
  return {actor,          mapper->GetInput(), at[0] + box[0],
          at[0] + box[1], at[1] + box[2],     at[1] + box[3]};
}

// The visible texts anchored to world points with their boxes in pixels, as the renderer's
// last picture placed them.
inline std::vector<TextBox> WorldTextBoxes(vtkRenderer* renderer) {
  std::vector<TextBox> boxes;
  for (vtkActor2D* actor : WorldTexts(renderer)) boxes.push_back(BoxOf(actor, renderer));
  return boxes;
}

// The colour of pixel (x, y from the bottom left) of a picture read top row first.
inline render_probe::Rgb At(const std::vector<unsigned char>& rgb, int width, int height, int x,
                            int y) {
  const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

}  // namespace picture_checks
