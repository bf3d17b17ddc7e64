// The interval-mapping profile graph: the F value of every marker interval along the map, one
// flat step per interval, with the critical value, F ticks, chromosome boundaries and lengths;
// for all chromosomes or one.
#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cstdio>

#include "results/plot_data.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"
#include "numerics/error.h"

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

bool CPlotScene::DrawMI() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || plot->m_nStatus == CPlotData::kNoPlot || plot->m_nIntervalCount < 1) {
    return false;
  }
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
  std::vector<double> bounds;
  double acc = 0.0;
  for (int i = 0; i < n; ++i) {
    if (i >= 1 && v[i] - v[i - 1] >= 2) bounds.push_back(acc);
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
    if (i >= 1 && v[i] == v[i - 1] + 1) {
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
  const double width_scale = 833.0 / m_nWinWidth;
  LineSet ticks;
  for (int j = 0; j <= 6; ++j) {
    const std::string text = FormatOne(j * s.max_f / 6);
    const double y =
        (-0.025 * H - (static_cast<double>(text.size()) - 2) * 0.0125 * H) * width_scale;
    PlaceLabel(m_pLabelActor[j], text, {j * H / 6, y, 0}, m_nTextColor);
    ticks.AddSegment({j * H / 6, 0, 0}, {j * H / 6, -0.0125 * H, 0});
  }
  double q_prev = 0.0;
  for (std::size_t m = 0; m < bounds.size(); ++m) {
    const double value = m == 0 ? bounds[0] : bounds[m] - bounds[m - 1];
    double q = bounds[m];
    if (m >= 1 && bounds[m] - q_prev <= s.length / 30) q = q_prev + s.length / 30;
    ticks.AddSegment({0, s.ys * bounds[m], 0}, {-0.01 * H, s.ys * bounds[m], 0});
    ticks.AddSegment({-0.01 * H, s.ys * bounds[m], 0}, {-0.02 * H, s.ys * q, 0});
    AddWorldText(FormatOne(value), {-0.0325 * H, s.ys * q, 0}, m_pTextProp, m_nTextColor);
    q_prev = q;
  }
  AddLines(ticks, m_nAxisColor, 2.0);
  AddWorldText(FormatOne(crit), {s.xs * crit, top, 0}, m_pTextProp, m_nTextColor);
  AddWorldText("0", {0, 0, 0}, m_pTextProp, m_nTextColor);
  for (std::size_t m = 0; m + 1 < m_aChrEnd.size(); ++m) {
    AddWorldText("0", {0, s.ys * m_aChrEnd[m], 0}, m_pTextProp, m_nTextColor);
  }
  vtkSmartPointer<vtkTextProperty> title = TitleProperty();
  AddWorldText("F", {H, -H / 13 * width_scale, 0}, title, m_nTextColor);
  AddWorldText("Interval", {-H / 15, 4.0 / 3.0 * H, 0}, title, m_nTextColor);

  m_nKind = kMI;
  SetPickCallback();
  FrameProfile(2.0 * n);
  SetDisplayMode(2);
  return true;
}

bool CPlotScene::DrawMIChr(int chromosome) {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || plot->m_nStatus == CPlotData::kNoPlot || plot->m_nIntervalCount < 1) {
    return false;
  }
  const int n = plot->m_nIntervalCount;
  if (chromosome < 1 || chromosome > static_cast<int>(m_aChrFirstIntv.size()) ||
      chromosome > static_cast<int>(m_aChrIntvCount.size())) {
    throw Error("Chromosome " + std::to_string(chromosome) +
                " has no intervals in the profile of the trait.");
  }
  const int first = m_aChrFirstIntv[chromosome - 1] - chromosome;
  const int count = m_aChrIntvCount[chromosome - 1];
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
    if (i >= 1 && p - q_prev <= 0.05 * s.length) q = q_prev + 0.05 * s.length;
    marks.AddSegment({0, s.ys * p, 0}, {0.015 * H, s.ys * p, 0});
    marks.AddSegment({0, s.ys * p, 0}, {-0.01 * H, s.ys * p, 0});
    marks.AddSegment({-0.01 * H, s.ys * p, 0}, {-0.02 * H, s.ys * q, 0});
    AddWorldText(FormatOne(p), {-0.0325 * H, s.ys * q, 0}, m_pTextProp, m_nTextColor);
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
  const double width_scale = 833.0 / m_nWinWidth;
  LineSet ticks;
  for (int j = 0; j <= 6; ++j) {
    const std::string text = FormatOne(j * s.max_f / 6);
    const double y =
        (-0.025 * H - (static_cast<double>(text.size()) - 2) * 0.0125 * H) * width_scale;
    PlaceLabel(m_pLabelActor[j], text, {j * H / 6, y, 0}, m_nTextColor);
    ticks.AddSegment({j * H / 6, 0, 0}, {j * H / 6, -0.0125 * H, 0});
  }
  AddLines(ticks, m_nAxisColor, 2.0);
  AddWorldText(FormatOne(crit), {s.xs * crit, top, 0}, m_pTextProp, m_nTextColor);
  vtkSmartPointer<vtkTextProperty> title = TitleProperty();
  AddWorldText("F", {H, -H / 13 * width_scale, 0}, title, m_nTextColor);
  AddWorldText("Interval", {-H / 15, 4.0 / 3.0 * H, 0}, title, m_nTextColor);

  m_nKind = kMI;
  SetPickCallback();
  FrameProfile(2.0 * n);
  SetDisplayMode(2);
  return true;
}
