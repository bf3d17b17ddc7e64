// The interval-mapping profile graph: the F value of every marker interval along the map, one
// flat step per interval, with the critical value, F ticks, chromosome boundaries and lengths;
// for all chromosomes or one.
#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cstdio>

#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"
#include "numerics/error.h"
#include "results/plot_data.h"

namespace {

// The scales of a profile over a slice of the interval list.
struct ProfileScale {
  double max_f = 0.0;
  double length = 0.0;  // L, cM
  double height = 0.0;  // H
  double xs = 0.0;      // F to x
  double ys = 0.0;      // cM to y
};

ProfileScale ScaleOf(double max_f, double length) {
  ProfileScale s;
  // A profile without a positive F (and a critical value of 0 or below) is drawn on an F axis
  // of length 1, so that no scale divides by zero.
  s.max_f = max_f > 0.0 ? max_f : 1.0;
  s.length = length;
  s.height = std::max(0.75 * length, s.max_f);
  s.xs = s.height / s.max_f;
  s.ys = length > 0.0 ? s.height / (0.75 * length) : 0.0;
  return s;
}

}  // namespace

bool HasIntervalProfile(const CPlotData& plot) {
  if (plot.m_nStatus == CPlotData::kNoPlot || plot.m_nIntervalCount < 1) return false;
  return plot.m_dIntervalCritical != 0.0 ||
         std::any_of(plot.m_pIntervalF.begin(), plot.m_pIntervalF.end(),
                     [](double f) { return f != 0.0; });
}

bool CPlotScene::DrawMI() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || !HasIntervalProfile(*plot)) return false;
  if (m_nChrChoice != 0) return DrawMIChr(m_nChrChoice);
  const std::vector<double>& f = plot->m_pIntervalF;
  const std::vector<int>& v = plot->m_pIntervalIndex;
  const int n = plot->m_nIntervalCount;
  const double crit = plot->m_dIntervalCritical;

  // Check the map before the scene is touched.
  std::vector<double> lengths(n);
  for (int i = 0; i < n; ++i) lengths[i] = IntervalLength(v[i]);
  StartGraph();

  double max_f = f[0];
  for (int i = 1; i < n; ++i) max_f = std::max(max_f, f[i]);
  if (crit > max_f) max_f = crit;
  // A chromosome starts where the interval list skips a number, or in a marker profile at the
  // marker after the last of a chromosome.
  const auto new_chromosome = [&](int i) {
    if (plot->m_bMarkerProfile) return LastOfChromosome(v[i - 1]) || v[i] != v[i - 1] + 1;
    return v[i] - v[i - 1] >= 2;
  };
  std::vector<double> bounds;
  double acc = 0.0;
  for (int i = 0; i < n; ++i) {
    if (i >= 1 && new_chromosome(i)) bounds.push_back(acc);
    acc += lengths[i];
  }
  bounds.push_back(acc);
  const ProfileScale s = ScaleOf(max_f, acc);
  const double H = s.height;
  m_dPlotH = H;
  m_dMaxF = s.max_f;
  m_dTotalLen = s.length;
  m_dAspect = 0.75;

  // The profile: one flat step per interval, joined within a chromosome; every point carries
  // its own F value, so the steps at or above the critical value take the upper colour.
  LineSet curve;
  LineSet marker_ticks;
  std::vector<float> scalars;
  double p = 0.0;
  int previous = -1;
  for (int i = 0; i < n; ++i) {
    const int a = curve.AddPoint({s.xs * f[i], s.ys * p, 0});
    scalars.push_back(static_cast<float>(f[i]));
    if (i >= 1 && !new_chromosome(i)) {
      curve.AddLine(previous, a);
      marker_ticks.AddSegment({0, s.ys * p, 0}, {0.015 * H, s.ys * p, 0});
    }
    p += lengths[i];
    const int b = curve.AddPoint({s.xs * f[i], s.ys * p, 0});
    scalars.push_back(static_cast<float>(f[i]));
    curve.AddLine(a, b);
    previous = b;
  }
  vtkSmartPointer<vtkPolyData> poly = curve.PolyData();
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  for (float value : scalars) values->InsertNextValue(value);
  poly->GetPointData()->SetScalars(values);
  AddProfileCurve(poly, crit, H, true);
  AddLines(marker_ticks, m_nAxisColor);

  const double top = 4.0 / 3.0 * H * 1.05;
  SetProfileAxes(top, 1.05 * H, s.xs * crit);
  LineSet boundaries;
  for (double b : bounds) boundaries.AddSegment({0, s.ys * b, 0}, {H, s.ys * b, 0});
  AddLines(boundaries, m_nAxisColor);

  SetupTextProp();
  const double along = 4.0 / 3.0 * H * 1.05;
  AddProfileFAxis(H, s.max_f, along, m_nTextColor);
  LineSet ticks;
  AddChromosomeCaptions(bounds, s.ys, H, along, ticks);
  AddLines(ticks, m_nAxisColor, 2.0);
  AddWorldText(FormatOne(crit), {s.xs * crit, top, 0}, m_pTextProp, m_nTextColor);

  m_nKind = kMI;
  SetPickCallback();
  FrameProfile();
  SetDisplayMode(2);
  return true;
}

void CPlotScene::AddChromosomeCaptions(const std::vector<double>& ends, double ys, double height,
                                       double along, LineSet& ticks) {
  const double H = height;
  const double pixel = ProfileWorldPerPixel(along, H);
  // A chromosome's "0" begins right of its first marker, its length ends left of its last,
  // so that the captions of two chromosomes stand either side of the tick between them.
  vtkSmartPointer<vtkTextProperty> begins = AlignedText(0, 2);
  vtkSmartPointer<vtkTextProperty> ends_at = AlignedText(2, 2);
  double next_free = -1e300;  // world y where the next caption may begin
  const auto caption = [&](const std::string& text, double cm, bool ending) {
    const double y = cm * ys;
    const double width = (ProfileTextWidth(text) + 1.0) * pixel;
    double left = ending ? y - 3.0 * pixel - width : y + 3.0 * pixel;
    const double shift = std::max(0.0, next_free - left);
    // Further than its own width and a little from its place a caption would read as a
    // neighbour's: the picture is too small for it.
    if (shift > width + 8.0 * pixel) {
      NoteDroppedText(text);
      return;
    }
    left += shift;
    const double anchor = ending ? left + width : left;
    if (shift > 0.0) ticks.AddSegment({-0.01 * H, y, 0}, {-0.02 * H, anchor, 0});
    AddWorldText(text, {-0.02 * H, anchor, 0}, ending ? ends_at : begins, m_nTextColor);
    next_free = left + width + 4.0 * pixel;
  };
  double start = 0.0;
  for (const double end : ends) {
    ticks.AddSegment({0, ys * end, 0}, {-0.01 * H, ys * end, 0});
    caption("0", start, false);
    caption(FormatOne(end - start), end, true);
    start = end;
  }
}

bool CPlotScene::DrawMIChr(int chromosome) {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || !HasIntervalProfile(*plot)) return false;
  const int n = plot->m_nIntervalCount;
  if (chromosome < 1 || chromosome > static_cast<int>(m_aChrFirstIntv.size()) ||
      chromosome > static_cast<int>(m_aChrIntvCount.size())) {
    throw Error("Chromosome " + std::to_string(chromosome) +
                " has no intervals in the profile of the trait.");
  }
  // The chromosome's stretch of the list: its intervals, or in a marker profile its markers
  // (one more than the intervals they begin).
  int first = m_aChrFirstIntv[chromosome - 1] - chromosome;
  int count = m_aChrIntvCount[chromosome - 1];
  if (plot->m_bMarkerProfile) {
    const std::vector<int>& markers = plot->m_pIntervalIndex;
    const auto at = std::find(markers.begin(), markers.end(), m_aChrFirstIntv[chromosome - 1]);
    first = static_cast<int>(at - markers.begin());
    count += 1;
  }
  if (first < 0 || count < 1 || first + count > n) {
    throw Error("Chromosome " + std::to_string(chromosome) +
                " has no intervals in the profile of the trait.");
  }
  const std::vector<double>& f = plot->m_pIntervalF;
  const std::vector<int>& v = plot->m_pIntervalIndex;
  const double crit = plot->m_dIntervalCritical;
  std::vector<double> lengths(count);
  for (int i = 0; i < count; ++i) lengths[i] = IntervalLength(v[first + i]);
  StartGraph();

  double max_f = f[first];
  double length = 0.0;
  for (int i = 0; i < count; ++i) {
    max_f = std::max(max_f, f[first + i]);
    length += lengths[i];
  }
  if (crit > max_f) max_f = crit;
  const ProfileScale s = ScaleOf(max_f, length);
  const double H = s.height;
  m_dPlotH = H;
  m_dMaxF = s.max_f;
  m_dTotalLen = s.length;
  m_dAspect = 0.75;

  // Marker positions hung below the axis, at least a label's width apart in the picture.
  SetupTextProp();
  vtkSmartPointer<vtkTextProperty> below = AlignedText(1, 2);
  const double gap = std::max(
      0.05 * s.length,
      s.ys > 0.0 ? ProfileLabelGap(4.0 / 3.0 * H * 1.05, H, FormatOne(length)) / s.ys : 0.0);
  // The labels hang a few pixels below their leaders' ends, so that no leader runs into the
  // top of its value at any size.
  const double label_x =
      -0.02 * H - kLabelClearPixels * ProfileWorldPerPixel(4.0 / 3.0 * H * 1.05, H);
  LineSet curve;
  LineSet marks;
  std::vector<float> scalars;
  double p = 0.0;
  double q_prev = 0.0;
  int previous = -1;
  for (int i = 0; i < count; ++i) {
    const double value = f[first + i];
    const int a = curve.AddPoint({s.xs * value, s.ys * p, 0});
    scalars.push_back(static_cast<float>(value));
    if (i >= 1) curve.AddLine(previous, a);
    p += lengths[i];
    const int b = curve.AddPoint({s.xs * value, s.ys * p, 0});
    scalars.push_back(static_cast<float>(value));
    curve.AddLine(a, b);
    previous = b;
    // The marker at the end of the interval, its position labelled on the chromosome.
    double q = p;
    if (i >= 1 && p - q_prev <= gap) q = q_prev + gap;
    marks.AddSegment({0, s.ys * p, 0}, {0.015 * H, s.ys * p, 0});
    marks.AddSegment({0, s.ys * p, 0}, {-0.01 * H, s.ys * p, 0});
    // A label that would stand more than a gap away from its marker would read as another
    // marker's: on a map denser than the labels the picture holds (every marker 2 cM apart)
    // the marker keeps its ticks alone, and the labels drawn mark every gap of the axis.
    if (q - p > gap) continue;
    marks.AddSegment({-0.01 * H, s.ys * p, 0}, {-0.02 * H, s.ys * q, 0});
    AddWorldText(FormatOne(p), {label_x, s.ys * q, 0}, below, m_nTextColor);
    q_prev = q;
  }
  vtkSmartPointer<vtkPolyData> poly = curve.PolyData();
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  for (float value : scalars) values->InsertNextValue(value);
  poly->GetPointData()->SetScalars(values);
  AddProfileCurve(poly, crit, H, false);
  AddLines(marks, m_nAxisColor);

  const double top = 4.0 / 3.0 * H * 1.05;
  SetProfileAxes(top, 1.05 * H, s.xs * crit);

  SetupTextProp();
  AddProfileFAxis(H, s.max_f, 4.0 / 3.0 * H * 1.05, m_nTextColor);
  AddWorldText(FormatOne(crit), {s.xs * crit, top, 0}, m_pTextProp, m_nTextColor);

  m_nKind = kMI;
  SetPickCallback();
  FrameProfile();
  SetDisplayMode(2);
  return true;
}
