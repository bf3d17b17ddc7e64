// The QTL scan profile graph: the F value of every test point of the one-dimensional scan
// against its map position, with the critical value, marker and chromosome marks and length
// labels; for all chromosomes or one.
#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <algorithm>

#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"
#include "numerics/error.h"
#include "results/plot_data.h"

namespace {

// The test points [first, first + count) of the profile with their scales.
struct QtlSlice {
  int first = 0;
  int count = 0;
  double max_f = 1.0;
  double length = 0.0;  // L
  double s = 1.0;       // S
  double ys = 0.0;      // cM to y
  double xs = 1.0;      // F to x
};

}  // namespace

bool CPlotScene::DrawQTL() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || plot->m_nStatus == CPlotData::kNoPlot || plot->m_nQTLCount < 1) {
    return false;
  }
  return m_nChrChoice == 0 ? DrawQTLGenome() : DrawQTLChr(m_nChrChoice);
}

namespace {

QtlSlice SliceScale(const CPlotData& plot, int first, int count,
                    const std::function<double(int)>& length_of) {
  QtlSlice slice;
  slice.first = first;
  slice.count = count;
  const std::vector<double>& f = plot.m_pQTLF;
  const std::vector<int>& interval = plot.m_pQTLInterval;
  double max_f = f[first];
  double length = length_of(interval[first]);
  for (int k = first + 1; k < first + count; ++k) {
    max_f = std::max(max_f, f[k]);
    if (interval[k] != interval[k - 1]) length += length_of(interval[k]);
  }
  if (plot.m_dQTLCritical > max_f) max_f = plot.m_dQTLCritical;
  // No positive F and no positive critical value: an F axis of length 1.
  slice.max_f = max_f > 0.0 ? max_f : 1.0;
  slice.length = length;
  slice.s = std::max(slice.max_f, 0.75 * length);
  slice.xs = slice.s / slice.max_f;
  slice.ys = length > 0.0 ? slice.s / (0.75 * length) : 0.0;
  return slice;
}

}  // namespace

bool CPlotScene::DrawQTLGenome() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || plot->m_nQTLCount < 1 || plot->m_nIntervalCount < 1) return false;
  const auto length_of = [this](int g) { return IntervalLength(g); };
  const QtlSlice q = SliceScale(*plot, 0, plot->m_nQTLCount, length_of);
  // Chromosome ends along the interval list.
  const std::vector<int> v = ScannedIntervals();
  std::vector<double> ends;
  double sum = length_of(v[0]);
  for (std::size_t i = 1; i < v.size(); ++i) {
    if (v[i] - v[i - 1] >= 2) ends.push_back(sum);
    sum += length_of(v[i]);
  }
  ends.push_back(sum);
  StartGraph();
  const double S = q.s;
  m_dPlotH = S;
  m_dMaxF = q.max_f;
  m_dTotalLen = q.length;
  m_dAspect = 0.75;
  const double crit = plot->m_dQTLCritical;

  LineSet curve;
  LineSet marker_ticks;
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  const std::vector<double>& f = plot->m_pQTLF;
  const std::vector<int>& interval = plot->m_pQTLInterval;
  double c = 0.0;
  for (int k = 0; k < q.count; ++k) {
    curve.AddPoint({q.xs * f[k], (c + plot->m_pQTLDistance[k]) * q.ys, 0});
    values->InsertNextValue(static_cast<float>(f[k]));
    if (k + 1 < q.count && interval[k + 1] != interval[k]) {
      c += length_of(interval[k]);
      marker_ticks.AddSegment({0, c * q.ys, 0}, {0.015 * S, c * q.ys, 0});
    }
    if (k >= 1 && interval[k - 1] >= interval[k] - 1) curve.AddLine(k - 1, k);
  }
  vtkSmartPointer<vtkPolyData> poly = curve.PolyData();
  poly->GetPointData()->SetScalars(values);
  AddProfileCurve(poly, crit, S, true);
  AddLines(marker_ticks, m_nAxisColor);

  const double top = 4.0 / 3.0 * S * m_dAxisScale;
  SetProfileAxes(top, S * m_dAxisScale, S * crit / q.max_f);
  LineSet boundary_ticks;
  for (std::size_t i = 0; i + 1 < m_aChrEnd.size(); ++i) {
    boundary_ticks.AddSegment({0, m_aChrEnd[i] * q.ys, 0}, {-0.01 * S, m_aChrEnd[i] * q.ys, 0});
  }
  AddLines(boundary_ticks, m_nAxisColor);
  LineSet end_lines;
  for (double e : ends) end_lines.AddSegment({0, e * q.ys, 0}, {S, e * q.ys, 0});
  AddLines(end_lines, m_nAxisColor);

  SetupTextProp();
  AddProfileFAxis(S, q.max_f, top, {255, 255, 255});
  LineSet ticks;
  AddChromosomeCaptions(ends, q.ys, S, top, ticks);
  AddLines(ticks, m_nAxisColor, 2.0);
  AddWorldText(FormatOne(crit), {S * crit / q.max_f, top, 0}, m_pTextProp, m_nTextColor);

  m_nKind = kQTL;
  SetPickCallback();
  FrameProfile();
  SetDisplayMode(2);
  return true;
}

bool CPlotScene::DrawQTLChr(int chromosome) {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || plot->m_nQTLCount < 1) return false;
  if (chromosome < 1 || chromosome > static_cast<int>(m_aChrFirstIntv.size())) {
    throw Error("Chromosome " + std::to_string(chromosome) +
                " has no intervals in the profile of the trait.");
  }
  const std::vector<int>& interval = plot->m_pQTLInterval;
  const int n = plot->m_nQTLCount;
  int first = 0;
  while (first < n && interval[first] != m_aChrFirstIntv[chromosome - 1]) ++first;
  if (first == n) {
    throw Error("Chromosome " + std::to_string(chromosome) +
                " has no test points in the QTL scan profile of the trait.");
  }
  int last = first;
  while (last + 1 < n && interval[last + 1] - interval[last] < 2) ++last;
  const auto length_of = [this](int g) { return IntervalLength(g); };
  const QtlSlice q = SliceScale(*plot, first, last - first + 1, length_of);
  StartGraph();
  const double S = q.s;
  m_dPlotH = S;
  m_dMaxF = q.max_f;
  m_dTotalLen = q.length;
  m_dAspect = 0.75;
  const double crit = plot->m_dQTLCritical;
  // Marker positions hung below the axis, at least a label's width apart in the picture.
  SetupTextProp();
  vtkSmartPointer<vtkTextProperty> below = AlignedText(1, 2);
  const double gap = std::max(
      0.05 * q.length,
      q.ys > 0.0 ? ProfileLabelGap(4.0 / 3.0 * S * m_dAxisScale, S, FormatOne(q.length)) / q.ys
                 : 0.0);

  // The labels hang a few pixels below their leaders' ends, so that no leader runs into the
  // top of its value at any size.
  const double label_x =
      -0.02 * S - kLabelClearPixels * ProfileWorldPerPixel(4.0 / 3.0 * S * m_dAxisScale, S);
  LineSet curve;
  LineSet marks;
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  double c = 0.0;
  double label_at = 0.0;
  // A marker's ticks, leader and position label; labels keep at least one gap apart.
  const auto mark = [&](double position) {
    const double at = position - label_at > gap ? position : label_at + gap;
    const double y = position * q.ys;
    marks.AddSegment({0, y, 0}, {0.015 * S, y, 0});
    marks.AddSegment({0, y, 0}, {-0.01 * S, y, 0});
    // A label that would stand more than a gap away from its marker would read as another
    // marker's: on a map denser than the labels the picture holds (every marker 2 cM apart)
    // the marker keeps its ticks alone, and the labels drawn mark every gap of the axis.
    if (at - position > gap) return;
    label_at = at;
    const double yl = label_at * q.ys;
    marks.AddSegment({-0.01 * S, y, 0}, {-0.02 * S, yl, 0});
    AddWorldText(FormatOne(position), {label_x, yl, 0}, below, m_nTextColor);
  };
  for (int k = first; k <= last; ++k) {
    const int point =
        curve.AddPoint({q.xs * plot->m_pQTLF[k], (c + plot->m_pQTLDistance[k]) * q.ys, 0});
    values->InsertNextValue(static_cast<float>(plot->m_pQTLF[k]));
    if (k > first && interval[k] == interval[k - 1] + 1) mark(c);
    if (k < last && interval[k + 1] != interval[k]) c += length_of(interval[k]);
    if (k > first && interval[k - 1] >= interval[k] - 1) curve.AddLine(point - 1, point);
  }
  c += length_of(interval[last]);
  mark(c);
  vtkSmartPointer<vtkPolyData> poly = curve.PolyData();
  poly->GetPointData()->SetScalars(values);
  AddProfileCurve(poly, crit, S, false);
  AddLines(marks, m_nAxisColor);

  const double top = 4.0 / 3.0 * S * m_dAxisScale;
  SetProfileAxes(top, S * m_dAxisScale, S * crit / q.max_f);

  SetupTextProp();
  AddProfileFAxis(S, q.max_f, top, {255, 255, 255});
  AddWorldText(FormatOne(crit), {S * crit / q.max_f, top, 0}, m_pTextProp, m_nTextColor);

  m_nKind = kQTL;
  SetPickCallback();
  FrameProfile();
  SetDisplayMode(2);
  return true;
}
