// The marker strips of a trait's scanned intervals: one strip of cells by interval number
// (kind 7), and the genetic map with one strip per chromosome whose cells are as long as the
// marker intervals in cM (kind 10). Labels that would crowd are pushed along the strip.
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkFloatArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include "results/plot_data.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"

namespace {

constexpr double kStripHeight = 10.0;
constexpr double kRowPitch = 150.0;
constexpr double kLabelSpacing = 15.0;

// The place of the next label of a row: its own x unless that lies at or before the running
// mark `last`, which then moves one label spacing on.
double CrowdedLabel(double x, double& last) {
  const double at = x > last ? x : last;
  last = at + kLabelSpacing;
  return at;
}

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
  const std::vector<int>& intervals = plot->m_pIntervalIndex;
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

  LineSet leaders;
  std::vector<ScenePoint> label_at;
  double last = 0.0;
  for (int e = 0; e < n; ++e) {
    const double x = 10.0 * intervals[e];
    const double at = CrowdedLabel(x, last);
    const int top = leaders.AddPoint({x, 0, 0});
    const int knee = leaders.AddPoint({x, -20, 0});
    const int foot = leaders.AddPoint({at, -40, 0});
    leaders.AddLine(top, knee);
    leaders.AddLine(knee, foot);
    label_at.push_back({at, -60, 0});
  }
  auto leader_mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  leader_mapper->SetInputData(leaders.PolyData());
  m_pActorB->SetMapper(leader_mapper);
  m_pActorB->GetProperty()->SetColor(LineColour().data());
  m_pRenderer->AddActor(m_pActorB);

  SetupLabelText();
  for (int e = 0; e < n; ++e) {
    AddWorldLabel("MK" + std::to_string(intervals[e]), label_at[e], {1, 1, 1});
  }
  ViewFront();
  FinishGraph(kMarkerStrip, 2);
  return true;
}

bool CPlotScene::DrawPlot10() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr) return false;
  const std::vector<int>& intervals = plot->m_pIntervalIndex;
  const int n = static_cast<int>(intervals.size());
  StartGraph();

  // The walk: a step of the interval numbers by more than 1 starts the next chromosome row;
  // the entry's left marker is the global marker e + row + 1.
  std::vector<StripEntry> walk(static_cast<std::size_t>(n));
  int row = 0;
  double x = 0.0;
  for (int e = 0; e < n; ++e) {
    const bool breaks = e >= 1 && intervals[e] - intervals[e - 1] > 1;
    if (breaks) ++row;
    const double d = IntervalLength(e + row + 1);
    x = breaks ? d : x + d;
    walk[e] = {row, x};
  }

  Strip strip;
  strip.points->InsertNextPoint(0, 0, 0);
  strip.points->InsertNextPoint(0, kStripHeight, 0);
  for (int e = 0; e < n; ++e) {
    const double base = kRowPitch * walk[e].row;
    if (e >= 1 && walk[e].row != walk[e - 1].row) {
      strip.points->InsertNextPoint(0, base, 0);
      strip.points->InsertNextPoint(0, base + kStripHeight, 0);
    }
    strip.points->InsertNextPoint(walk[e].position, base, 0);
    strip.points->InsertNextPoint(walk[e].position, base + kStripHeight, 0);
  }
  for (int e = 0; e < n; ++e) strip.AddCell(2 * (e + walk[e].row), 1.0f);
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  table->SetHueRange(0.0, 1.0);
  table->SetSaturationRange(0.0, 1.0);
  table->Build();
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(strip.PolyData());
  mapper->SetScalarRange(1.0, n + 1.0);
  mapper->SetLookupTable(table);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  m_pScalarBar->SetLookupTable(table);
  m_pRenderer->AddActor(actor);

  // Ticks below and above the strip at every right marker, leaders to the crowded labels.
  LineSet leaders;
  std::vector<ScenePoint> lower_at, upper_at;
  double last = 0.0;
  for (int e = 0; e < n; ++e) {
    if (e >= 1 && walk[e].row != walk[e - 1].row) last = 0.0;
    const double b = kRowPitch * walk[e].row;
    const double p = walk[e].position;
    const int p0 = leaders.AddPoint({p, b, 0});
    const int p1 = leaders.AddPoint({p, b - 20, 0});
    const int p2 = leaders.AddPoint({p, b + 10, 0});
    const int p3 = leaders.AddPoint({p, b + 30, 0});
    const double at = CrowdedLabel(p, last);
    const int p4 = leaders.AddPoint({at, b - 40, 0});
    const int p5 = leaders.AddPoint({at, b + 50, 0});
    leaders.AddLine(p0, p1);
    leaders.AddLine(p2, p3);
    leaders.AddLine(p1, p4);
    leaders.AddLine(p3, p5);
    lower_at.push_back({at, b - 60, 0});
    upper_at.push_back({at, b + 50, 0});
  }
  auto leader_mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  leader_mapper->SetInputData(leaders.PolyData());
  m_pActorB->SetMapper(leader_mapper);
  m_pActorB->GetProperty()->SetColor(LineColour().data());
  m_pRenderer->AddActor(m_pActorB);

  SetupLabelText();
  for (int e = 0; e < n; ++e) AddWorldLabel(FormatOne(walk[e].position), lower_at[e], {1, 1, 1});
  for (int e = 0; e < n; ++e) {
    AddWorldLabel("MK" + std::to_string(intervals[e]), upper_at[e], {1, 1, 1});
  }
  ViewFront();
  FinishGraph(kGeneticMap, 2);
  return true;
}
