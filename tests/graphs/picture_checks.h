// Measures of rendered graphs for what a reader takes from them: the texts anchored to world
// points with their boxes in pixels as the renderer placed them, and the touches of the texts
// seen in the pixels (TouchedTexts), measured apart from the graphs' own check
// (graphs/picture_check.h), so that a test judges a picture by what it shows.
#pragma once

#include <vtkActor2D.h>
#include <vtkCoordinate.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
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

// The visible texts of the renderer, wherever they are placed (world points or the picture's
// own coordinates).
inline std::vector<vtkActor2D*> AllTexts(vtkRenderer* renderer) {
  std::vector<vtkActor2D*> texts;
  vtkPropCollection* props = renderer->GetViewProps();
  props->InitTraversal();
  for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
    auto* actor = vtkActor2D::SafeDownCast(prop);
    if (actor != nullptr && actor->GetVisibility() &&
        vtkTextMapper::SafeDownCast(actor->GetMapper()) != nullptr) {
      texts.push_back(actor);
    }
  }
  return texts;
}

// What a reader sees touch the texts of the scene's picture at width x height, one line each:
// rendered with and without its texts, a pixel of a text (darker or lighter by more than 24 in
// its sum of channels over three, against the picture without texts) that has, on itself or on
// one of its eight neighbours, something drawn (a pixel of the picture without texts whose
// colour is not the background's), and two pixels of different texts (each in its text's box,
// taken a pixel wider) at most two pixels apart in both directions.
inline std::vector<std::string> TouchedTexts(CPlotScene& scene, int width, int height) {
  const std::vector<vtkActor2D*> texts = AllTexts(scene.m_pRenderer);
  const std::vector<unsigned char> with = RenderSceneRgbApart(scene, width, height);
  for (vtkActor2D* t : texts) t->VisibilityOff();
  const std::vector<unsigned char> bare = RenderSceneRgbApart(scene, width, height);
  for (vtkActor2D* t : texts) t->VisibilityOn();
  const std::size_t n = static_cast<std::size_t>(width) * height;
  std::vector<char> drawn(n, 0), ink(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    int away = 0, change = 0;
    for (int c = 0; c < 3; ++c) {
      away += std::abs(bare[3 * i + c] - scene.m_nBkColor[c]);
      change += static_cast<int>(with[3 * i + c]) - static_cast<int>(bare[3 * i + c]);
    }
    drawn[i] = away > 3 ? 1 : 0;
    ink[i] = std::abs(change) > 3 * 24 ? 1 : 0;
  }
  std::vector<TextBox> boxes;
  for (vtkActor2D* t : texts) {
    if (t->GetPositionCoordinate()->GetCoordinateSystem() == VTK_WORLD) {
      boxes.push_back(BoxOf(t, scene.m_pRenderer));
    }
  }
  // The text of a pixel of ink: the one whose box holds it, else the first whose box, a pixel
  // wider, does.
  std::vector<int> owner(n, -1);
  for (const int widen : {1, 0}) {
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      const TextBox& b = boxes[k];
      const int x0 = std::max(0, static_cast<int>(std::floor(b.left)) - widen);
      const int x1 = std::min(width - 1, static_cast<int>(std::ceil(b.right)) + widen);
      const int r0 = std::max(0, height - 1 - widen - static_cast<int>(std::ceil(b.top)));
      const int r1 =
          std::min(height - 1, height - 1 + widen - static_cast<int>(std::floor(b.bottom)));
      for (int row = r0; row <= r1; ++row) {
        for (int x = x0; x <= x1; ++x) {
          int& o = owner[static_cast<std::size_t>(row) * width + x];
          if (o < 0 || widen == 0) o = static_cast<int>(k);
        }
      }
    }
  }
  std::vector<std::string> touched;
  int struck = 0;
  std::set<std::pair<int, int>> close;
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      if (!ink[static_cast<std::size_t>(row) * width + x]) continue;
      bool hit = false;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          const int nx = x + dx, ny = row + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const std::size_t j = static_cast<std::size_t>(ny) * width + nx;
          if (std::abs(dx) <= 1 && std::abs(dy) <= 1 && drawn[j]) hit = true;
          if (ink[j] && (dx != 0 || dy != 0)) {
            const int a = owner[static_cast<std::size_t>(row) * width + x], b = owner[j];
            if (a >= 0 && b >= 0 && a != b) close.insert({std::min(a, b), std::max(a, b)});
          }
        }
      }
      if (hit) {
        if (++struck <= 3) {
          touched.push_back("a text's pixel (" + std::to_string(x) + ", " + std::to_string(row) +
                            " from the top) meets something drawn");
        }
      }
    }
  }
  if (struck > 3)
    touched.push_back(std::to_string(struck) + " pixels of texts meet something drawn");
  for (const auto& [a, b] : close) {
    touched.push_back("\"" + boxes[a].text + "\" and \"" + boxes[b].text + "\" run together");
  }
  return touched;
}

}  // namespace picture_checks
