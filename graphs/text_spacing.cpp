// Spacing the texts of a framed graph: a text anchored to a world point that would print over
// an earlier text moves to the nearest free place around its point, joined to it by a thin
// leader, or, where there is no room nearby, is left out. A text of a band (a chromosome's row
// of the link view) moves only within it. Framing puts every text back at its point first, so
// that a graph framed at another size is spaced anew.
#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkAlgorithm.h>
#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkDataSet.h>
#include <vtkMapper.h>
#include <vtkCoordinate.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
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
// How far a line keeps off a text's box, on all four sides: the row or column of pixels next
// to the box stays clear, and the line's own pixels keep half of its width beyond that (a
// segment is taken to cross a box half a pixel inside its edges). A tick that ended at a
// value's edge would touch it; one down the left edge of "35.0" reads "135.0".
constexpr double kLineClear = 1.5;
// How far a text may be nudged off its point without a leader: a few pixels, which keep it
// clear of a tick ending at it and still read as its point's.
constexpr double kNudge = 3.0;
// How far short of a text's box its leader stops.
constexpr double kLeaderStop = 3.0;
// The room in pixels kept between the texts of a band (a row of names along a chromosome)
// beside each other, more than between other texts, so that the names do not run together.
constexpr double kRowTextGap = 4.0;
// The room in pixels kept between a text and a straight line it keeps clear of along the
// line's whole length (a dashed link).
constexpr double kSpanClearance = 2.0;
// How far a text may reach past the frame: the framing stops within a fraction of a pixel of
// its goal, so a text at its point may stand that much outside, and so may a text moved along
// its row or column.
constexpr double kFrameSlack = 1.0;
// How far a text may move from its point: steps of its own height up and down, and of half
// its width sideways; where that leaves no free place, a wider reach.
constexpr int kRowSteps = 3;
constexpr int kColumnSteps = 2;
constexpr int kWideRowSteps = 14;
constexpr int kWideColumnSteps = 6;
// The offsets of the near reach, which come first.
constexpr std::size_t kNearOffsets =
    4 * static_cast<std::size_t>(kNudge) + (2 * kRowSteps + 1) * (2 * kColumnSteps + 1) - 1;

struct Box {
  double left, right, bottom, top;

  Box Shifted(double du, double dv) const { return {left + du, right + du, bottom + dv, top + dv}; }
  // The box with the room around a text's letters that a line keeps clear of (kLineClear and
  // half of a thin line's width).
  Box Grown() const;
  bool Covers(const Box& other) const {
    return left < other.right + kTextGap && other.left < right + kTextGap &&
           bottom < other.top + kTextGap && other.bottom < top + kTextGap;
  }
};

Box Box::Grown() const {
  const double room = kLineClear + 0.5;
  return {left - room, right + room, bottom - room, top + room};
}

// The offsets within rows text heights up and down and columns half widths sideways.
std::vector<std::array<double, 2>> ReachOffsets(double width, double height, int rows,
                                                int columns) {
  std::vector<std::array<double, 2>> offsets;
  for (int row = -rows; row <= rows; ++row) {
    for (int column = -columns; column <= columns; ++column) {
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

// The offsets in pixels to try for a text of the given size, nearest first: those within the
// near reach, then the rest of the wide one.
std::vector<std::array<double, 2>> Offsets(double width, double height) {
  // First the nudges of a few pixels, up, down, right and left, nearest first.
  std::vector<std::array<double, 2>> offsets;
  for (double step = 1.0; step <= kNudge; step += 1.0) {
    for (const auto& nudge : {std::array<double, 2>{0.0, step}, std::array<double, 2>{0.0, -step},
                              std::array<double, 2>{step, 0.0}, std::array<double, 2>{-step, 0.0}}) {
      offsets.push_back(nudge);
    }
  }
  for (const auto& offset : ReachOffsets(width, height, kRowSteps, kColumnSteps)) {
    offsets.push_back(offset);
  }
  for (const auto& offset : ReachOffsets(width, height, kWideRowSteps, kWideColumnSteps)) {
    if (std::find(offsets.begin(), offsets.end(), offset) == offsets.end()) {
      offsets.push_back(offset);
    }
  }
  return offsets;
}

// The outline in pixels of a solid block: the hull of its corners' pixels, counter-clockwise,
// and its bounding box.
struct Outline {
  Box bounds;
  std::vector<std::array<double, 2>> hull;

  // Whether the box, widened by the room kept between texts, overlaps the outline: no hull
  // edge has all of the box's corners on its outer side.
  bool Meets(const Box& box) const {
    const Box b = {box.left - kTextGap, box.right + kTextGap, box.bottom - kTextGap,
                   box.top + kTextGap};
    if (b.left >= bounds.right || bounds.left >= b.right || b.bottom >= bounds.top ||
        bounds.bottom >= b.top) {
      return false;
    }
    const double corners[4][2] = {
        {b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}, {b.left, b.top}};
    for (std::size_t k = 0; k < hull.size(); ++k) {
      const std::array<double, 2>& p = hull[k];
      const std::array<double, 2>& q = hull[(k + 1) % hull.size()];
      bool outside = true;
      for (const auto& c : corners) {
        if ((q[0] - p[0]) * (c[1] - p[1]) - (q[1] - p[1]) * (c[0] - p[0]) > 0.0) {
          outside = false;
          break;
        }
      }
      if (outside) return false;
    }
    return true;
  }
};

// The outline of points (monotone chain).
Outline OutlineOf(std::vector<std::array<double, 2>> points) {
  Outline outline;
  outline.bounds = {points[0][0], points[0][0], points[0][1], points[0][1]};
  for (const auto& p : points) {
    outline.bounds = {std::min(outline.bounds.left, p[0]), std::max(outline.bounds.right, p[0]),
                      std::min(outline.bounds.bottom, p[1]), std::max(outline.bounds.top, p[1])};
  }
  std::sort(points.begin(), points.end());
  const auto turn = [](const std::array<double, 2>& o, const std::array<double, 2>& a,
                       const std::array<double, 2>& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
  };
  std::vector<std::array<double, 2>>& hull = outline.hull;
  hull.resize(2 * points.size());
  std::size_t n = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    while (n >= 2 && turn(hull[n - 2], hull[n - 1], points[k]) <= 0.0) --n;
    hull[n++] = points[k];
  }
  for (std::size_t k = points.size() - 1, lower = n + 1; k-- > 0;) {
    while (n >= lower && turn(hull[n - 2], hull[n - 1], points[k]) <= 0.0) --n;
    hull[n++] = points[k];
  }
  hull.resize(n > 1 ? n - 1 : n);
  return outline;
}

// Whether the segment {u0, v0, u1, v1} (pixels) passes through the box, its own end points
// on the box's edge aside (Liang-Barsky clipping, the box shrunk by half a pixel).
bool SegmentCrosses(const std::array<double, 4>& s, const Box& b) {
  const double du = s[2] - s[0], dv = s[3] - s[1];
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-du, du, -dv, dv};
  const double q[4] = {s[0] - (b.left + 0.5), (b.right - 0.5) - s[0], s[1] - (b.bottom + 0.5),
                       (b.top - 0.5) - s[1]};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return t1 - t0 > 1e-9;
}

}  // namespace

std::vector<std::array<double, 4>> CPlotScene::LinePixelSegments(vtkProp* prop) const {
  std::vector<std::array<double, 4>> segments;
  auto* actor = vtkActor::SafeDownCast(prop);
  if (actor == nullptr || actor->GetMapper() == nullptr) return segments;
  vtkMapper* mapper = actor->GetMapper();
  if (vtkAlgorithm* source = mapper->GetInputAlgorithm()) source->Update();
  auto* poly = vtkPolyData::SafeDownCast(mapper->GetInputAsDataSet());
  if (poly == nullptr || poly->GetLines() == nullptr) return segments;
  vtkMatrix4x4* matrix = actor->GetMatrix();
  const auto pixel = [&](vtkIdType id) {
    const double* q = poly->GetPoint(id);
    double in[4] = {q[0], q[1], q[2], 1.0}, out[4];
    matrix->MultiplyPoint(in, out);
    return WorldToPixel({out[0], out[1], out[2]});
  };
  vtkCellArray* cells = poly->GetLines();
  cells->InitTraversal();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  while (cells->GetNextCell(count, ids) != 0) {
    for (vtkIdType k = 0; k + 1 < count; ++k) {
      const ScenePoint a = pixel(ids[k]), b = pixel(ids[k + 1]);
      segments.push_back({a[0], a[1], b[0], b[1]});
    }
  }
  return segments;
}

std::vector<std::array<double, 4>> CPlotScene::SolidPixelBoxes(vtkProp* prop) const {
  std::vector<std::array<double, 4>> boxes;
  // Each part of an assembly on its own, through the assembly's placement.
  prop->InitPathTraversal();
  for (vtkAssemblyPath* path = prop->GetNextPath(); path != nullptr; path = prop->GetNextPath()) {
    vtkAssemblyNode* node = path->GetLastNode();
    auto* actor = vtkActor::SafeDownCast(node->GetViewProp());
    if (actor == nullptr || !actor->GetVisibility() || actor->GetMapper() == nullptr) continue;
    vtkMapper* mapper = actor->GetMapper();
    if (vtkAlgorithm* source = mapper->GetInputAlgorithm()) source->Update();
    vtkDataSet* data = mapper->GetInputAsDataSet();
    if (data == nullptr || data->GetNumberOfPoints() == 0) continue;
    vtkMatrix4x4* matrix = node->GetMatrix() != nullptr ? node->GetMatrix() : actor->GetMatrix();
    double left = 0, right = 0, bottom = 0, top = 0;
    for (vtkIdType k = 0; k < data->GetNumberOfPoints(); ++k) {
      const double* q = data->GetPoint(k);
      double in[4] = {q[0], q[1], q[2], 1.0}, out[4];
      matrix->MultiplyPoint(in, out);
      const ScenePoint pixel = WorldToPixel({out[0], out[1], out[2]});
      if (k == 0) {
        left = right = pixel[0];
        bottom = top = pixel[1];
      }
      left = std::min(left, pixel[0]);
      right = std::max(right, pixel[0]);
      bottom = std::min(bottom, pixel[1]);
      top = std::max(top, pixel[1]);
    }
    boxes.push_back({left, right, bottom, top});
  }
  return boxes;
}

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

std::vector<std::string> CPlotScene::LeftOutTexts() const {
  std::vector<std::string> left_out = m_aDroppedTexts;
  for (const MovedText& moved : m_aMovedTexts) {
    if (moved.actor->GetVisibility() && !moved.far) continue;
    auto* text = vtkTextMapper::SafeDownCast(moved.actor->GetMapper());
    left_out.push_back(text != nullptr && text->GetInput() != nullptr ? text->GetInput() : "");
  }
  return left_out;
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
  struct Placed {
    Box box;
    bool text;  // a text; else an obstacle, which a leader may cross
  };
  std::vector<Placed> placed;
  std::vector<std::array<double, 4>> leader_segments;  // pixels: u0, v0, u1, v1
  LineSet leaders;
  for (vtkProp* obstacle : m_aTextObstacles) {
    if (obstacle->GetVisibility()) {
      for (const std::array<double, 4>& b : SolidPixelBoxes(obstacle)) {
        placed.push_back({{b[0], b[1], b[2], b[3]}, false});
      }
    }
  }
  std::vector<Outline> blocks;
  blocks.reserve(m_aTextObstacleBlocks.size());
  for (const std::array<double, 6>& b : m_aTextObstacleBlocks) {
    std::vector<std::array<double, 2>> corners;
    for (int corner = 0; corner < 8; ++corner) {
      const ScenePoint at =
          WorldToPixel({b[corner & 1], b[2 + (corner >> 1 & 1)], b[4 + (corner >> 2 & 1)]});
      corners.push_back({at[0], at[1]});
    }
    blocks.push_back(OutlineOf(std::move(corners)));
  }
  // The lines that texts keep clear of, in pixels, each with the room it keeps off a text's
  // letters: less than the box's room for a thin line, more for a wide one.
  std::vector<std::pair<std::array<double, 4>, double>> line_segments;
  for (const vtkSmartPointer<vtkProp>& lines : m_aTextLines) {
    if (lines->GetVisibility() && m_pRenderer->HasViewProp(lines)) {
      double width = 1.0;
      if (auto* actor = vtkActor::SafeDownCast(lines)) width = actor->GetProperty()->GetLineWidth();
      const double reach = kLineClear + width / 2;
      for (const std::array<double, 4>& segment : LinePixelSegments(lines)) {
        line_segments.push_back({segment, reach});
      }
    }
  }
  std::vector<std::array<double, 4>> span_segments;
  for (const auto& [from, to] : m_aTextSpans) {
    const ScenePoint a = WorldToPixel(from), b = WorldToPixel(to);
    span_segments.push_back({a[0], a[1], b[0], b[1]});
  }
  // A place is free of texts, obstacles and lines; a text of a band keeps more room beside the
  // other texts.
  const auto free = [&](const Box& b, bool row) {
    const double pad = row ? kRowTextGap - kTextGap : 0.0;
    const Box padded = {b.left - pad, b.right + pad, b.bottom, b.top};
    for (const Placed& other : placed) {
      if ((other.text ? padded : b).Covers(other.box)) return false;
    }
    for (const Outline& block : blocks) {
      if (block.Meets(b)) return false;
    }
    const Box outer = {b.left - kSpanClearance, b.right + kSpanClearance, b.bottom - kSpanClearance,
                       b.top + kSpanClearance};
    for (const auto& segment : span_segments) {
      if (SegmentCrosses(segment, outer)) return false;
    }
    for (const auto& segment : leader_segments) {
      if (SegmentCrosses(segment, b.Grown())) return false;
    }
    // Where lines keep further off, a line that passes the text within the clearance does
    // not let it stand there either; one that ends there (a tick at its value) does, where it
    // comes at the text head-on: without its last pixels within the clearance it stays clear
    // of it. A tick that ends beside the text, having run along its side, does not ("|27.6").
    const double c = m_dTextLineClearance;
    const Box near = {b.left - c, b.right + c, b.bottom - c, b.top + c};
    const auto ends_near = [&near](double u, double v) {
      return u >= near.left && u <= near.right && v >= near.bottom && v <= near.top;
    };
    const auto passes_near = [&](const std::array<double, 4>& segment) {
      std::array<double, 4> s = segment;
      const double length = std::hypot(s[2] - s[0], s[3] - s[1]);
      const double cut = 2 * c + kLineClear;
      const bool first = ends_near(s[0], s[1]), second = ends_near(s[2], s[3]);
      if (first || second) {
        if (length <= cut * ((first ? 1 : 0) + (second ? 1 : 0))) return false;
        const double du = (s[2] - s[0]) / length * cut, dv = (s[3] - s[1]) / length * cut;
        if (first) s = {s[0] + du, s[1] + dv, s[2], s[3]};
        if (second) s = {s[0], s[1], s[2] - du, s[3] - dv};
      }
      return SegmentCrosses(s, near);
    };
    for (const auto& [segment, reach] : line_segments) {
      // On every side of a text's letters a line keeps a row or column of pixels off (beside
      // them it would run along a digit and change it: "31.0" reads "81.0"; above or below it
      // would touch the letters).
      if (SegmentCrosses(segment,
                         {b.left - reach, b.right + reach, b.bottom - reach, b.top + reach})) {
        return false;
      }
      if (c > 0.0 && passes_near(segment)) return false;
    }
    return true;
  };

  const auto inside = [&](const Box& b) {
    return b.left >= frame[0] - kFrameSlack && b.right <= frame[1] + kFrameSlack &&
           b.bottom >= frame[2] - kFrameSlack && b.top <= frame[3] + kFrameSlack;
  };
  // The heights in pixels {bottom, top} between which a text of a band stays; the whole frame
  // for the others.
  const auto band_of = [&](vtkActor2D* actor) -> std::array<double, 2> {
    for (const TextBand& band : m_aTextBands) {
      if (band.text != actor) continue;
      const double low = WorldToPixel(band.low)[1], high = WorldToPixel(band.high)[1];
      return {std::max(frame[2] - kFrameSlack, std::min(low, high)),
              std::min(frame[3] + kFrameSlack, std::max(low, high))};
    }
    return {frame[2] - kFrameSlack, frame[3] + kFrameSlack};
  };
  // A leader from the point to the nearest point of the box crosses no text: it passes a pixel
  // clear of their letters.
  const auto leader_clear = [&](const std::array<double, 4>& segment) {
    for (const Placed& other : placed) {
      if (other.text && SegmentCrosses(segment, other.box.Grown())) return false;
    }
    return true;
  };

  // A point that a text covers, or holds within the room around its letters that a leader
  // keeps clear of and a nudge beyond: no leader can start there (or pass the text beside it).
  const auto covered = [&](const ScenePoint& point) {
    return std::any_of(placed.begin(), placed.end(), [&](const Placed& other) {
      const Box grown = other.box.Grown();
      const Box room = {grown.left - kNudge, grown.right + kNudge, grown.bottom - kNudge,
                        grown.top + kNudge};
      return other.text && point[0] > room.left && point[0] < room.right &&
             point[1] > room.bottom && point[1] < room.top;
    });
  };

  // The texts to space, pinned ones first.
  std::vector<vtkActor2D*> order;
  vtkPropCollection* props = m_pRenderer->GetViewProps();
  props->InitTraversal();
  for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
    auto* actor = vtkActor2D::SafeDownCast(prop);
    if (actor != nullptr && actor->GetVisibility()) order.push_back(actor);
  }
  const auto pinned = [this](vtkActor2D* actor) {
    return std::find(m_aPinnedTexts.begin(), m_aPinnedTexts.end(), actor) != m_aPinnedTexts.end();
  };
  const auto banded = [this](vtkActor2D* actor) {
    return std::any_of(m_aTextBands.begin(), m_aTextBands.end(),
                       [actor](const TextBand& band) { return band.text == actor; });
  };
  const auto first_banded = std::stable_partition(order.begin(), order.end(), pinned);
  std::stable_partition(first_banded, order.end(), banded);

  for (vtkActor2D* actor : order) {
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
    const std::array<double, 2> band = band_of(actor);
    const auto in_band = [&band](const Box& b) { return b.bottom >= band[0] && b.top <= band[1]; };
    const bool row = banded(actor);
    if (free(box, row) && in_band(box)) {
      placed.push_back({box, true});
      continue;
    }
    const bool row_only = pinned(actor);
    m_aMovedTexts.push_back({actor, home});
    bool moved = false;
    const std::vector<std::array<double, 2>> offsets =
        Offsets(box.right - box.left, box.top - box.bottom);
    // A text whose point, or whose place at its point, another text holds or nearly touches
    // stacks beside the texts there without a leader.
    const Box crowd = {box.left - kNudge, box.right + kNudge, box.bottom - kNudge,
                       box.top + kNudge};
    const bool stacked =
        covered(at) || std::any_of(placed.begin(), placed.end(), [&crowd](const Placed& other) {
          return other.text && crowd.Covers(other.box);
        });
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      const auto [du, dv] = offsets[k];
      if (row_only && dv != 0.0) continue;
      // A text of a band stays near its point, within two of its widths sideways: farther
      // off, it would read as another's.
      if (row && std::abs(du) > 2 * (box.right - box.left + 2 * kTextGap)) continue;
      const Box shifted = box.Shifted(du, dv);
      if (!inside(shifted) || !in_band(shifted) || !free(shifted, row)) continue;
      // The leader runs from the point to the nearest point of the text's box.
      const double u = std::clamp(at[0], shifted.left, shifted.right);
      const double v = std::clamp(at[1], shifted.bottom, shifted.top);
      // A text nudged a few pixels off its point needs no leader. A text whose point another
      // text covers (captions of links drawn over each other) stacks beside that text without
      // a leader, which could only start across it.
      const bool with_leader = std::hypot(u - at[0], v - at[1]) > kNudge && !stacked;
      const std::array<double, 4> segment = {at[0], at[1], u, v};
      if (with_leader && !leader_clear(segment)) continue;
      // A text moved sideways off its point without a leader would read as the next glyph's:
      // it moves on to a place that takes one.
      if (!with_leader && !row_only && !stacked &&
          std::abs(du) > std::max(kNudge, (box.right - box.left) / 4)) {
        continue;
      }
      placed.push_back({shifted, true});
      position->SetValue(PixelToWorld({at[0] + du, at[1] + dv, at[2]}).data());
      if (with_leader) {
        leader_segments.push_back(segment);
        // The leader stops three pixels short of the text: ended on its box, its pixels would
        // touch a letter; the row or column of pixels around the letters stays clear.
        const double length = std::hypot(u - at[0], v - at[1]);
        const double back = std::min(kLeaderStop, length - 1.0) / length;
        leaders.AddSegment(home,
                           PixelToWorld({u - back * (u - at[0]), v - back * (v - at[1]), at[2]}));
      }
      // A text at the end of a long leader is lost to the reader: beyond the near reach, the
      // leader longer than four of its heights and its width.
      m_aMovedTexts.back().far =
          k >= kNearOffsets &&
          std::hypot(u - at[0], v - at[1]) > 4.0 * (box.top - box.bottom) + (box.right - box.left);
      moved = true;
      break;
    }
    if (moved) continue;
    // A text that names its row stays at its point rather than leave the row or vanish.
    if (row_only) {
      m_aMovedTexts.pop_back();
      placed.push_back({box, true});
    } else {
      actor->VisibilityOff();
    }
  }
  if (leaders.LineCount() > 0) {
    const SceneColour colour = {ColourChannel(m_nAxisColor[0]), ColourChannel(m_nAxisColor[1]),
                                ColourChannel(m_nAxisColor[2])};
    m_pLeaders = LineActor(leaders, &colour, 1.0, false, true);
  }
}
