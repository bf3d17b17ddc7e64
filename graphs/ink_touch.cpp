// The touches of texts seen in a picture's pixels.
#include "graphs/ink_touch.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

// How far from its box a text's ink may stand (the renderer rounds a glyph's place).
constexpr int kBoxSlack = 2;

// The least difference of a channel that makes a pixel ink: a tenth of the range (the grey
// of a glyph's smoothed edge is ink to a reader: a leader ending on it touches the letter).
constexpr int kInkContrast = 24;

}  // namespace

InkTouches TouchesOfInk(const InkPicture& picture, int texts) {
  InkTouches touches;
  touches.struck.assign(static_cast<std::size_t>(std::max(0, texts)), 0);
  const int w = picture.width, h = picture.height;
  if (w <= 0 || h <= 0) return touches;
  const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
  std::set<std::pair<int, int>> close;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int owner = picture.ink[at(x, y)];
      if (owner <= 0 || owner > texts) continue;
      bool struck = false;
      for (int dy = -1; dy <= 1 && !struck; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          if (picture.drawn[at(nx, ny)] != 0) {
            struck = true;
            break;
          }
        }
      }
      if (struck) ++touches.struck[owner - 1];
      for (int dy = -kTextInkGap; dy <= kTextInkGap; ++dy) {
        for (int dx = -kTextInkGap; dx <= kTextInkGap; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int other = picture.ink[at(nx, ny)];
          if (other <= 0 || other > texts || other == owner) continue;
          close.insert({std::max(owner, other) - 1, std::min(owner, other) - 1});
        }
      }
    }
  }
  touches.close.assign(close.begin(), close.end());
  return touches;
}

bool InkAt(const unsigned char* with_texts, const unsigned char* without_texts) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(static_cast<int>(with_texts[c]) - static_cast<int>(without_texts[c])) >=
        kInkContrast) {
      return true;
    }
  }
  return false;
}

InkPicture SplitInk(const std::vector<unsigned char>& with_texts,
                    const std::vector<unsigned char>& without_texts, int width, int height,
                    const std::array<int, 3>& background, const std::vector<InkBox>& boxes) {
  InkPicture picture;
  picture.width = std::max(0, width);
  picture.height = std::max(0, height);
  const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
  picture.drawn.assign(pixels, 0);
  picture.ink.assign(pixels, 0);
  for (std::size_t i = 0; i < pixels; ++i) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(static_cast<int>(without_texts[3 * i + c]) - background[c]) > 1) {
        picture.drawn[i] = 1;
        break;
      }
    }
  }
  // The distance of each pixel of ink from the box it was given to so far.
  std::vector<unsigned char> distance(pixels, static_cast<unsigned char>(kBoxSlack + 1));
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    const InkBox& box = boxes[k];
    const int x0 = std::max(0, box.left - kBoxSlack);
    const int x1 = std::min(picture.width - 1, box.right + kBoxSlack);
    const int y0 = std::max(0, box.first_row - kBoxSlack);
    const int y1 = std::min(picture.height - 1, box.last_row + kBoxSlack);
    for (int y = y0; y <= y1; ++y) {
      const int dy = y < box.first_row  ? box.first_row - y
                     : y > box.last_row ? y - box.last_row
                                        : 0;
      for (int x = x0; x <= x1; ++x) {
        const int dx = x < box.left ? box.left - x : x > box.right ? x - box.right : 0;
        const std::size_t i = static_cast<std::size_t>(y) * picture.width + x;
        const int d = std::max(dx, dy);
        if (d >= distance[i] || !InkAt(&with_texts[3 * i], &without_texts[3 * i])) continue;
        distance[i] = static_cast<unsigned char>(d);
        picture.ink[i] = static_cast<int>(k) + 1;
      }
    }
  }
  return picture;
}
