// Checks of rendered graphs for what a reader takes from them: the texts anchored to world
// points with their boxes in pixels, and the texts that something drawn runs through.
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

// The texts of a picture that something drawn crosses: the picture drawn again without the
// texts holds nothing but background inside the text's box (a pixel of the box's edge aside,
// where a tick may end at the value it marks). Each as its text and the pixels struck.
inline std::vector<std::string> StruckTexts(CPlotScene& scene, int width, int height) {
  const std::vector<vtkActor2D*> actors = WorldTexts(scene.m_pRenderer);
  for (vtkActor2D* actor : actors) actor->VisibilityOff();
  const std::vector<unsigned char> bare = RenderSceneRgb(scene, width, height);
  for (vtkActor2D* actor : actors) actor->VisibilityOn();
  std::vector<std::string> struck;
  for (vtkActor2D* actor : actors) {
    const TextBox t = BoxOf(actor, scene.m_pRenderer);
    int ink = 0;
    for (int y = static_cast<int>(std::ceil(t.bottom + 2)); y <= std::floor(t.top - 2); ++y) {
      for (int x = static_cast<int>(std::ceil(t.left + 2)); x <= std::floor(t.right - 2); ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        if (!render_probe::White(At(bare, width, height, x, y))) ++ink;
      }
    }
    if (ink > 0) struck.push_back("\"" + t.text + "\" (" + std::to_string(ink) + " pixels)");
  }
  return struck;
}

}  // namespace picture_checks
