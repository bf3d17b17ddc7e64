// The marker strips of a trait's scanned intervals: one strip of cells by interval number
// (kind 7), and the genetic map with one strip per chromosome whose cells are as long as the
// marker intervals in cM (kind 10). Labels that would crowd are pushed along the strip.
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkFloatArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTextMapper.h>

#include <algorithm>

#include "results/plot_data.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"

namespace {

constexpr double kStripHeight = 10.0;
// The rows of the genetic map stand 170 apart, so that the marker names of one row keep clear
// of the positions of the next.
constexpr double kRowPitch = 170.0;

// A strip of quadrilateral cells with one scalar per cell.
struct Strip {
  vtkSmartPointer<vtkPoints> points = vtkSmartPointer<vtkPoints>::New();
  vtkSmartPointer<vtkCellArray> cells = vtkSmartPointer<vtkCellArray>::New();
  vtkSmartPointer<vtkFloatArray> scalars = vtkSmartPointer<vtkFloatArray>::New();

  void AddCell(vtkIdType first, float scalar) {
    const vtkIdType quad[4] = {first, first + 1, first + 3, first + 2};
    cells->InsertNextCell(4, quad);
    scalars->InsertNextValue(scalar);
  }
  vtkSmartPointer<vtkPolyData> PolyData() const {
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetPolys(cells);
    poly->GetCellData()->SetScalars(scalars);
    return poly;
  }
};

// One entry of the walk along the listed intervals: its row (chromosome), and the map position
// of the interval's right marker from the start of its chromosome.
struct StripEntry {
  int row = 0;
  double position = 0.0;
};

}  // namespace

bool CPlotScene::DrawPlot7() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr) return false;
  const std::vector<int> intervals = ScannedIntervals();
  const int n = static_cast<int>(intervals.size());
  StartGraph();

  Strip strip;
  strip.points->InsertNextPoint(0, 0, 0);
  strip.points->InsertNextPoint(0, kStripHeight, 0);
  for (int e = 0; e < n; ++e) {
    strip.points->InsertNextPoint(10.0 * intervals[e], 0, 0);
    strip.points->InsertNextPoint(10.0 * intervals[e], kStripHeight, 0);
  }
  for (int e = 0; e < n; ++e) strip.AddCell(2 * e, static_cast<float>(e + 1));
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  SetupRainbow(table, 1.0, n + 1.0);
  table->SetTableRange(1.0, n + 1.0);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(strip.PolyData());
  mapper->SetScalarRange(1.0, n + 1.0);
  mapper->SetLookupTable(table);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  m_pScalarBar->SetLookupTable(table);
  m_pRenderer->AddActor(actor);

  // Every cell boundary is a marker: the right marker of the interval that ends there. Its
  // name stands left of the strip; where the cells are too short in the picture for every
  // name, every second (third, ...) boundary is named, so that no names run together.
  SetupLabelText();
  vtkSmartPointer<vtkTextProperty> left_of = AlignedText(2, 1);
  const auto boundary_name = [this](int interval) {
    const std::string name = MarkerName(interval + 1);
    return name.empty() ? "MK" + std::to_string(interval + 1) : name;
  };
  const double strip_length = n > 0 ? 10.0 * intervals[n - 1] : 10.0;
  const double per_unit = std::max(50.0, m_nWinHeight - 40.0) / strip_length;
  int step = 1;
  if (n > 0) {
    auto probe = vtkSmartPointer<vtkTextMapper>::New();
    probe->SetInput(boundary_name(intervals[n - 1]).c_str());
    probe->SetTextProperty(m_pTextProp);
    int box[4] = {0, 40, 0, 12};
    TextPixelBox(probe, m_pRenderer, box);
    const double needed = box[3] - box[2] + 4.0;
    double shortest = strip_length;
    for (int e = 1; e < n; ++e) shortest = std::min(shortest, 10.0 * (intervals[e] - intervals[e - 1]));
    if (intervals.size() == 1) shortest = 10.0 * intervals[0];
    while (step < n && step * shortest * per_unit < needed) ++step;
  }
  LineSet leaders;
  const auto name_boundary = [&](double x, const std::string& name) {
    leaders.AddSegment({x, 0, 0}, {x, -20, 0});
    AddWorldLabel(name, {x, -24, 0}, {1, 1, 1}, left_of);
  };
  if (n > 0 && intervals[0] == 1) name_boundary(0.0, boundary_name(0));
  for (int e = 0; e < n; ++e) {
    const double x = 10.0 * intervals[e];
    if ((e + 1) % step == 0 || e == n - 1) {
      name_boundary(x, boundary_name(intervals[e]));
    } else {
      leaders.AddSegment({x, 0, 0}, {x, -8, 0});
    }
  }
  auto leader_mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  leader_mapper->SetInputData(leaders.PolyData());
  m_pActorB->SetMapper(leader_mapper);
  m_pActorB->GetProperty()->SetColor(LineColour().data());
  m_pRenderer->AddActor(m_pActorB);
  ViewFront();
  FitView();
  FinishGraph(kMarkerStrip, 2);
  return true;
}

bool CPlotScene::DrawPlot10() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr) return false;
  const std::vector<int> intervals = ScannedIntervals();
  const int n = static_cast<int>(intervals.size());
  StartGraph();

  // The walk: a step of the interval numbers by more than 1 starts the next chromosome row;
  // the entry's left marker is the global marker e + row + 1.
  std::vector<StripEntry> walk(static_cast<std::size_t>(n));
  std::vector<int> first_marker;
  int row = 0;
  double x = 0.0, longest = 0.0;
  for (int e = 0; e < n; ++e) {
    const bool breaks = e >= 1 && intervals[e] - intervals[e - 1] > 1;
    if (breaks) ++row;
    if (e == 0 || breaks) first_marker.push_back(e + row + 1);
    const double d = IntervalLength(e + row + 1);
    x = breaks ? d : x + d;
    walk[e] = {row, x};
    longest = std::max(longest, x);
  }
  const int rows = n > 0 ? row + 1 : 0;
  // One cM is as long in the world as the picture's proportions allow: the rows of the
  // chromosomes stand side by side, 170 apart, and each runs up as far as the picture is high.
  const double width = std::max(1, m_nWinWidth), height = std::max(1, m_nWinHeight);
  const double scale =
      longest > 0.0 ? std::max(0.2, 0.85 * (kRowPitch * std::max(rows, 1) + 60.0) * height /
                                        width / longest)
                    : 1.0;

  Strip strip;
  strip.points->InsertNextPoint(0, 0, 0);
  strip.points->InsertNextPoint(0, kStripHeight, 0);
  for (int e = 0; e < n; ++e) {
    const double base = kRowPitch * walk[e].row;
    if (e >= 1 && walk[e].row != walk[e - 1].row) {
      strip.points->InsertNextPoint(0, base, 0);
      strip.points->InsertNextPoint(0, base + kStripHeight, 0);
    }
    strip.points->InsertNextPoint(scale * walk[e].position, base, 0);
    strip.points->InsertNextPoint(scale * walk[e].position, base + kStripHeight, 0);
  }
  // The intervals in the colours of the marker strip, from blue to red along the map, so that
  // the bars show on any background.
  for (int e = 0; e < n; ++e) strip.AddCell(2 * (e + walk[e].row), static_cast<float>(e + 1));
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  SetupRainbow(table, 1.0, n + 1.0);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(strip.PolyData());
  mapper->SetScalarRange(1.0, n + 1.0);
  mapper->SetLookupTable(table);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  m_pScalarBar->SetLookupTable(table);
  m_pRenderer->AddActor(actor);

  // Ticks left and right of the strip at every marker (the first of each chromosome too),
  // leaders to the labels pushed up where they would crowd in the picture: positions on the
  // left, marker names on the right.
  SetupLabelText();
  vtkSmartPointer<vtkTextProperty> left_of = AlignedText(2, 1);
  vtkSmartPointer<vtkTextProperty> right_of = AlignedText(0, 1);
  auto probe = vtkSmartPointer<vtkTextMapper>::New();
  probe->SetInput("0");
  probe->SetTextProperty(m_pTextProp);
  int box[4] = {0, 10, 0, 12};
  TextPixelBox(probe, m_pRenderer, box);
  const double per_unit = (height - 40.0) / std::max(1.0, scale * longest);
  const double spacing = (box[3] - box[2] + 3.0) / per_unit;
  LineSet leaders;
  const auto mark = [&](double at_cm, double b, double& last, int marker) {
    const double p = scale * at_cm;
    const double at = p > last ? p : last;
    last = at + spacing;
    leaders.AddSegment({p, b, 0}, {p, b - 10, 0});
    leaders.AddSegment({p, b + 10, 0}, {p, b + 20, 0});
    leaders.AddSegment({p, b - 10, 0}, {at, b - 20, 0});
    leaders.AddSegment({p, b + 20, 0}, {at, b + 30, 0});
    AddWorldLabel(FormatOne(at_cm), {at, b - 22, 0}, {1, 1, 1}, left_of);
    const std::string name = MarkerName(marker);
    AddWorldLabel(name.empty() ? "MK" + std::to_string(marker) : name, {at, b + 32, 0}, {1, 1, 1},
                  right_of);
  };
  double last = 0.0;
  for (int e = 0; e < n; ++e) {
    const double b = kRowPitch * walk[e].row;
    if (e == 0 || walk[e].row != walk[e - 1].row) {
      last = -1e300;
      mark(0.0, b, last, first_marker[walk[e].row]);
    }
    mark(walk[e].position, b, last, e + walk[e].row + 2);
  }
  auto leader_mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  leader_mapper->SetInputData(leaders.PolyData());
  m_pActorB->SetMapper(leader_mapper);
  m_pActorB->GetProperty()->SetColor(LineColour().data());
  m_pRenderer->AddActor(m_pActorB);
  ViewFront();
  FitView();
  FinishGraph(kGeneticMap, 2);
  return true;
}
