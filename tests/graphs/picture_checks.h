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
#include <utility>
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
// a pixel of a text (darker or lighter by more than 24 in its sum of channels over three,
// against the picture rendered without texts) that has, on itself or on one of its eight
// neighbours, something drawn (a pixel of the picture without texts whose colour is not the
// background's), and two pixels of different texts at most two pixels apart in both directions.
// The texts anchored to world points are rendered in groups, each group's boxes at least
// kGroupGap pixels apart, so that each pixel of ink is known to be of the one text of its group
// within kInkReach pixels of it, however the glyphs overhang their boxes; the texts placed in the
// picture's own coordinates (the legends') are rendered with the first group and judged by what
// is drawn next to their ink alone.
inline std::vector<std::string> TouchedTexts(CPlotScene& scene, int width, int height) {
  // How far beyond its box a text's ink may reach (a smoothed edge, the rounding of its place),
  // and the clear pixels between the boxes of a group: the inks of one group stay more than two
  // pixels apart.
  constexpr int kInkReach = 3, kGroupGap = 2 * kInkReach + 3;
  const std::vector<vtkActor2D*> texts = AllTexts(scene.m_pRenderer);
  std::vector<TextBox> boxes;
  std::vector<vtkActor2D*> legends;
  for (vtkActor2D* t : texts) {
    if (t->GetPositionCoordinate()->GetCoordinateSystem() == VTK_WORLD) {
      boxes.push_back(BoxOf(t, scene.m_pRenderer));
    } else {
      legends.push_back(t);
    }
  }
  const auto apart = [](const TextBox& a, const TextBox& b) {
    return std::max(a.left - b.right, b.left - a.right) >= kGroupGap ||
           std::max(a.bottom - b.top, b.bottom - a.top) >= kGroupGap;
  };
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    std::size_t g = 0;
    for (; g < groups.size(); ++g) {
      if (std::all_of(groups[g].begin(), groups[g].end(),
                      [&](std::size_t j) { return apart(boxes[k], boxes[j]); })) {
        break;
      }
    }
    if (g == groups.size()) groups.emplace_back();
    groups[g].push_back(k);
  }
  if (groups.empty()) groups.emplace_back();
  for (vtkActor2D* t : texts) t->VisibilityOff();
  const std::vector<unsigned char> bare = RenderSceneRgbApart(scene, width, height);
  const std::size_t n = static_cast<std::size_t>(width) * height;
  std::vector<char> drawn(n, 0), ink(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    int away = 0;
    for (int c = 0; c < 3; ++c) away += std::abs(bare[3 * i + c] - scene.m_nBkColor[c]);
    drawn[i] = away > 3 ? 1 : 0;
  }
  // The text of each pixel of ink in the picture of each group (-1: none of the group's).
  std::vector<std::vector<int>> owners(groups.size(), std::vector<int>(n, -1));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const std::size_t k : groups[g]) boxes[k].actor->VisibilityOn();
    if (g == 0) {
      for (vtkActor2D* t : legends) t->VisibilityOn();
    }
    const std::vector<unsigned char> with = RenderSceneRgbApart(scene, width, height);
    for (vtkActor2D* t : texts) t->VisibilityOff();
    std::vector<char> inked(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      int change = 0;
      for (int c = 0; c < 3; ++c) {
        change += static_cast<int>(with[3 * i + c]) - static_cast<int>(bare[3 * i + c]);
      }
      inked[i] = std::abs(change) > 3 * 24 ? 1 : 0;
      if (inked[i]) ink[i] = 1;
    }
    for (const std::size_t k : groups[g]) {
      const TextBox& b = boxes[k];
      const int x0 = std::max(0, static_cast<int>(std::floor(b.left)) - kInkReach);
      const int x1 = std::min(width - 1, static_cast<int>(std::ceil(b.right)) + kInkReach);
      const int r0 = std::max(0, height - 1 - kInkReach - static_cast<int>(std::ceil(b.top)));
      const int r1 =
          std::min(height - 1, height - 1 + kInkReach - static_cast<int>(std::floor(b.bottom)));
      for (int row = r0; row <= r1; ++row) {
        for (int x = x0; x <= x1; ++x) {
          const std::size_t i = static_cast<std::size_t>(row) * width + x;
          if (inked[i]) owners[g][i] = static_cast<int>(k);
        }
      }
    }
  }
  for (vtkActor2D* t : texts) t->VisibilityOn();
  std::vector<std::string> touched;
  int struck = 0;
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      if (!ink[static_cast<std::size_t>(row) * width + x]) continue;
      bool hit = false;
      for (int dy = -1; dy <= 1 && !hit; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = row + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          if (drawn[static_cast<std::size_t>(ny) * width + nx]) hit = true;
        }
      }
      if (hit && ++struck <= 3) {
        touched.push_back("a text's pixel (" + std::to_string(x) + ", " + std::to_string(row) +
                          " from the top) meets something drawn");
      }
    }
  }
  if (struck > 3) {
    touched.push_back(std::to_string(struck) + " pixels of texts meet something drawn");
  }
  // Two texts of different groups whose inks come within two pixels (or print on one pixel).
  std::set<std::pair<int, int>> close;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (int row = 0; row < height; ++row) {
      for (int x = 0; x < width; ++x) {
        const int a = owners[g][static_cast<std::size_t>(row) * width + x];
        if (a < 0) continue;
        for (std::size_t h = g + 1; h < groups.size(); ++h) {
          for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
              const int nx = x + dx, ny = row + dy;
              if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
              const int b = owners[h][static_cast<std::size_t>(ny) * width + nx];
              if (b >= 0) close.insert({std::min(a, b), std::max(a, b)});
            }
          }
        }
      }
    }
  }
  for (const auto& [a, b] : close) {
    touched.push_back("\"" + boxes[a].text + "\" and \"" + boxes[b].text + "\" run together");
  }
  return touched;
}

}  // namespace picture_checks
