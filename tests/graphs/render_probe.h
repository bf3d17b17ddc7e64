// Probes of rendered graphs: the colours of the pixels near the display point of a world
// point (or of a point of normalized display coordinates) in a picture read back from the
// render window, top row first.
#pragma once

#include <vtkRenderer.h>

#include <algorithm>
#include <array>
#include <vector>

#include "graphs/plot_scene.h"

namespace render_probe {

using Rgb = std::array<int, 3>;

// Whether some pixel within two pixels of the display point (x, y from the bottom left) has a
// colour that passes the test.
template <typename Test>
bool AnyNearPixel(const std::vector<unsigned char>& rgb, int width, int height, double x, double y,
                  Test test) {
  const int cx = static_cast<int>(x + 0.5);
  const int cy = height - 1 - static_cast<int>(y + 0.5);
  for (int py = cy - 2; py <= cy + 2; ++py) {
    for (int px = cx - 2; px <= cx + 2; ++px) {
      if (px < 0 || px >= width || py < 0 || py >= height) continue;
      const std::size_t at = (static_cast<std::size_t>(py) * width + px) * 3;
      if (test(Rgb{rgb[at], rgb[at + 1], rgb[at + 2]})) return true;
    }
  }
  return false;
}

// Whether some pixel of the picture near the display point of a world point has a colour that
// passes the test: lines are one pixel wide and the rounding of the rasteriser is not ours to
// pin.
template <typename Test>
bool AnyNear(vtkRenderer* renderer, const std::vector<unsigned char>& rgb, int width, int height,
             const ScenePoint& world, Test test) {
  renderer->SetWorldPoint(world[0], world[1], world[2], 1.0);
  renderer->WorldToDisplay();
  double display[3];
  renderer->GetDisplayPoint(display);
  return AnyNearPixel(rgb, width, height, display[0], display[1], test);
}

inline bool LightCyan(const Rgb& c) { return c[0] < 200 && c[1] > 200 && c[2] > 200; }
inline bool Red(const Rgb& c) { return c[0] > 200 && c[1] < 80 && c[2] < 80; }
inline bool Dark(const Rgb& c) { return c[0] + c[1] + c[2] < 300; }
inline bool White(const Rgb& c) { return c == Rgb{255, 255, 255}; }

// A colour whose channel k stands out of the other two: the lit face of a red, green or blue
// solid.
inline auto Dominant(int k) {
  return [k](const Rgb& c) {
    return c[k] > 90 && c[k] > c[(k + 1) % 3] + 60 && c[k] > c[(k + 2) % 3] + 60;
  };
}
// A grey between black and white.
inline bool Grey(const Rgb& c) {
  const int low = std::min({c[0], c[1], c[2]}), high = std::max({c[0], c[1], c[2]});
  return high - low < 25 && low > 40 && high < 230;
}

}  // namespace render_probe
