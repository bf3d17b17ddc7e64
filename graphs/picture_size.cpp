// An estimate of the smallest picture of a graph for the result it draws: the floor of its kind,
// raised where the result has more to show than the floor holds (its cells, chromosomes or
// captions). The search for a size that draws starts there.
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "graphs/plot_scene.h"
#include "results/plot_data.h"

namespace {

// The margin the framing keeps free around the drawing (scene_fit.cpp).
constexpr double kFrameMargin = 8.0;
// The pixels of an interval pair along each axis: one shows every tested pair (a cell of a
// pixel or more covers a pixel's centre); the bars of the 3D map are seen obliquely and
// foreshortened about twice.
constexpr double kCellPixels = 1.0;
constexpr double kBarPixels = 2.0;
// The room the estimate of the framing keeps spare.
constexpr double kSpare = 1.05;
// The band of the picture's width each chromosome takes at least, beyond the part of the
// floor that the axes, titles and colour bar take.
constexpr double kChromosomePixels = 16.0;
constexpr double kFixedWidth = 150.0;

// The width and height in pixels of a text in the given property.
std::array<double, 2> TextSize(vtkTextProperty* prop, vtkRenderer* renderer,
                               const std::string& text) {
  auto mapper = vtkSmartPointer<vtkTextMapper>::New();
  mapper->SetTextProperty(prop);
  mapper->SetInput(text.c_str());
  int box[4] = {0, 0, 0, 0};
  if (!TextPixelBox(mapper, renderer, box)) return {0.0, 0.0};
  return {box[1] - box[0] + 1.0, box[3] - box[2] + 1.0};
}

}  // namespace

PictureSize CPlotScene::SmallestPictureOf(int kind) const {
  const PictureSize floor = SmallestPicture(kind);
  PictureSize needed = floor;
  // One rule per kind; a kind that has none of its own counts its chromosomes.
  switch (kind) {
    case kMII2D:
    case kMII3D:
      needed = SmallestInteractionMap(kind);
      break;
    case kGeneticMap:
      needed = SmallestGeneticMap();
      break;
    case kNone:
      break;
    default:
      needed = SmallestByChromosomes(kind);
      break;
  }
  return {std::clamp(needed.width, floor.width, kLargestPictureSide),
          std::clamp(needed.height, floor.height, kLargestPictureSide)};
}

PictureSize CPlotScene::SmallestInteractionMap(int kind) const {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || !HasInteractionMap(*plot)) return SmallestPicture(kind);
  const int n = std::max(plot->m_nInteractionRows, plot->m_nInteractionCols);
  const double side = kSpare * n * (kind == kMII3D ? kBarPixels : kCellPixels);
  // The framing of the flat map: across, the colour bar's part of the picture, the numbers of
  // the rows, the map with its axis (1.05 of it) and the gap to the title (0.02 of it), the
  // title; up, the numbers of the columns hung 0.02 of the map below it, the map, its axis
  // and gap, the title.
  // A property of its own in the graph's font: the graph's text property carries what the last
  // drawing set on it, and the floor is the same whatever was drawn before.
  auto numbers = vtkSmartPointer<vtkTextProperty>::New();
  numbers->SetFontFamily(m_pTextProp->GetFontFamily());
  numbers->SetFontSize(m_nFontSize);
  numbers->BoldOn();
  int largest = 0;
  for (const int interval : plot->m_pIntervalIndex) largest = std::max(largest, interval);
  const std::array<double, 2> number =
      TextSize(numbers, m_pRenderer, std::to_string(std::max(largest, n)));
  const std::array<double, 2> title = TextSize(TitleProperty(), m_pRenderer, "Interval");
  // The colour bar's part as a picture of the default size places it (a narrow picture moves
  // the bar right; the check of the picture drawn finds whether its title fits): the floor is
  // the same whatever size the scene was drawn at before.
  const double bar = 0.01 + 0.05;
  // The title above the map stands centred on its left edge: half of it reaches left of the
  // map beside the numbers; the last column's number reaches right of the map's edge.
  const double across = (2 * kFrameMargin + 75.0 + std::max(number[0], title[0] / 2) + 1.07 * side +
                         number[0] + title[0]) /
                        (1.0 - bar);
  // Up, the numbers hang half a text below their ticks' ends, and the framing keeps a
  // text's height of room that the estimate does not place.
  const double up = 2 * kFrameMargin + 2.5 * number[1] + title[1] + 1.09 * side;
  return {static_cast<int>(std::ceil(across)), static_cast<int>(std::ceil(up))};
}

PictureSize CPlotScene::SmallestByChromosomes(int kind) const {
  const PictureSize floor = SmallestPicture(kind);
  const int chromosomes = static_cast<int>(ListChromosomeStarts().size()) + 1;
  return {std::max(floor.width,
                   static_cast<int>(std::ceil(kFixedWidth + kChromosomePixels * chromosomes))),
          floor.height};
}
