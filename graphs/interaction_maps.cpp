// The interval-interaction maps of the two-dimensional scan: a flat colour map of the F value
// of every interval pair, and one bar per pair whose height is its F value.
#include <vtkCamera.h>
#include <vtkCellData.h>
#include <vtkFloatArray.h>

#include <algorithm>
#include <cstdlib>

#include "results/plot_data.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"

namespace {

// The half of the map that the scan leaves untested: the scan tests each pair of intervals
// once, so one triangle off the diagonal holds nothing but zeros. 1 when it is the part below
// the diagonal (row after column), -1 above it, 0 when both halves hold values.
int UntestedHalf(const CPlotData& plot) {
  bool below_zero = true, above_zero = true;
  const int rows = plot.m_nInteractionRows, cols = plot.m_nInteractionCols;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const double f = plot.m_ppInteractionF[i][j];
      if (i > j && f != 0.0) below_zero = false;
      if (i < j && f != 0.0) above_zero = false;
    }
  }
  if (below_zero && !above_zero) return 1;
  if (above_zero && !below_zero) return -1;
  return 0;
}

bool Untested(int half, int i, int j) { return (half == 1 && i > j) || (half == -1 && i < j); }

// Smallest and largest F of the tested pairs; the largest is at least the critical value.
void MapRange(const CPlotData& plot, int half, double& min_f, double& max_f) {
  bool first = true;
  for (int i = 0; i < plot.m_nInteractionRows; ++i) {
    for (int j = 0; j < plot.m_nInteractionCols; ++j) {
      if (Untested(half, i, j)) continue;
      const double f = plot.m_ppInteractionF[i][j];
      min_f = first ? f : std::min(min_f, f);
      max_f = first ? f : std::max(max_f, f);
      first = false;
    }
  }
  if (plot.m_dInteractionCritical > max_f) max_f = plot.m_dInteractionCritical;
}

// The interval number of a tick, the position itself when the list is shorter.
int TickInterval(const CPlotData& plot, int k) {
  return k < static_cast<int>(plot.m_pIntervalIndex.size()) ? plot.m_pIntervalIndex[k] : k;
}

}  // namespace

bool HasInteractionMap(const CPlotData& plot) {
  return (plot.m_nStatus == CPlotData::kWithEpistasis ||
          plot.m_nStatus == CPlotData::kWithInteraction) &&
         plot.m_nInteractionRows >= 1 && plot.m_nInteractionCols >= 1 &&
         !plot.m_ppInteractionF.empty() && !plot.m_ppInteractionF[0].empty();
}

bool CPlotScene::DrawMII2D() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || !HasInteractionMap(*plot)) return false;
  StartGraph();
  double min_f = 0.0, max_f = 0.0;
  const int half = UntestedHalf(*plot);
  MapRange(*plot, half, min_f, max_f);
  const int rows = plot->m_nInteractionRows;
  const int cols = plot->m_nInteractionCols;

  // One flat cell per pair (i, j) below the last row and column, coloured by F(i, j).
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) points->InsertNextPoint(i, j, 0);
  }
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  auto scalars = vtkSmartPointer<vtkFloatArray>::New();
  for (int i = 0; i + 1 < rows; ++i) {
    for (int j = 0; j + 1 < cols; ++j) {
      // The untested pairs stay empty rather than showing an F of 0.
      if (Untested(half, i, j)) continue;
      const vtkIdType quad[4] = {i * cols + j, i * cols + j + 1, (i + 1) * cols + j + 1,
                                 (i + 1) * cols + j};
      cells->InsertNextCell(4, quad);
      scalars->InsertNextValue(static_cast<float>(plot->m_ppInteractionF[i][j]));
    }
  }
  auto surface = vtkSmartPointer<vtkPolyData>::New();
  surface->SetPoints(points);
  surface->SetPolys(cells);
  surface->GetCellData()->SetScalars(scalars);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(surface);
  SetupRainbow(m_pLookupTable, min_f, max_f);
  mapper->SetScalarRange(m_pLookupTable->GetTableRange());
  mapper->SetLookupTable(m_pLookupTable);
  m_pScalarBar->SetLookupTable(m_pLookupTable);
  m_pRenderer->AddActor2D(m_pScalarBar);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  m_pRenderer->AddActor(actor);

  SetupTextProp();
  LineSet axes;
  axes.AddSegment({0, 0, 0}, {0, (rows - 1) * m_dAxisScale, 0});
  axes.AddSegment({0, 0, 0}, {(cols - 1) * m_dAxisScale, 0, 0});
  SetAxisLines(axes);
  // A separator at every chromosome boundary: the cell of list entry k spans k to k + 1, so
  // the line between two chromosomes stands at the list entry of the later one's first
  // interval, the number of intervals listed before it.
  LineSet separators;
  int boundary = 0;
  for (std::size_t c = 0; c + 1 < m_aChrIntvCount.size(); ++c) {
    boundary += m_aChrIntvCount[c];
    const double v = boundary;
    separators.AddSegment({0, v, 0}, {cols - 1.0, v, 0});
    separators.AddSegment({v, 0, 0}, {v, rows - 1.0, 0});
  }
  AddLines(separators, m_nAxisColor);

  // Tick labels read across: left of the ticks of the rows, hung below those of the columns.
  vtkSmartPointer<vtkTextProperty> left_of = AlignedText(2, 1);
  vtkSmartPointer<vtkTextProperty> below = AlignedText(1, 2);
  LineSet ticks;
  for (int t = 0; t <= 10; ++t) {
    const int k = (rows - 1) * t / 10;
    AddWorldText(std::to_string(TickInterval(*plot, k)), {static_cast<double>(k), -0.02 * rows, 0},
                 left_of, {255, 255, 255});
    ticks.AddSegment({static_cast<double>(k), 0, 0}, {static_cast<double>(k), -0.0125 * rows, 0});
  }
  for (int t = 0; t <= 10; ++t) {
    const int k = (cols - 1) * t / 10;
    AddWorldText(std::to_string(TickInterval(*plot, k)), {-0.02 * rows, static_cast<double>(k), 0},
                 below, {255, 255, 255});
    ticks.AddSegment({0, static_cast<double>(k), 0}, {-0.0125 * rows, static_cast<double>(k), 0});
  }
  AddLines(ticks, m_nAxisColor, 2.0);
  // The titles beyond the ends of the two axes.
  vtkSmartPointer<vtkTextProperty> title = TitleProperty();
  title->SetJustificationToCentered();
  AddWorldText("Interval", {(rows - 1) * m_dAxisScale + 0.02 * rows, 0, 0}, title, m_nTextColor);
  vtkSmartPointer<vtkTextProperty> end_title = TitleProperty();
  end_title->SetVerticalJustificationToCentered();
  AddWorldText("Interval", {0, (cols - 1) * m_dAxisScale + 0.02 * cols, 0}, end_title,
               m_nTextColor);
  AddCriticalMark(plot->m_dInteractionCritical, min_f, max_f);

  m_nKind = kMII2D;
  SetPickCallback();
  ViewFront();
  FitView(BarReserve());
  SetDisplayMode(2);
  return true;
}

bool CPlotScene::DrawMII3D() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || !HasInteractionMap(*plot)) return false;
  StartGraph();
  double min_f = 0.0, max_f = 0.0;
  const int half = UntestedHalf(*plot);
  MapRange(*plot, half, min_f, max_f);
  const int rows = plot->m_nInteractionRows;
  const int cols = plot->m_nInteractionCols;
  const double H = std::max(rows, cols);
  double top_f = 0.0;
  for (const std::vector<double>& row : plot->m_ppInteractionF) {
    for (double f : row) top_f = std::max(top_f, f);
  }
  m_dPlotH = H;
  // A map without a positive F has flat bars: heights are scaled by 1 instead of dividing by 0.
  m_dZScale = top_f > 0.0 ? top_f : 1.0;

  auto points = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  auto scalars = vtkSmartPointer<vtkFloatArray>::New();
  static const int kFaces[5][4] = {
      {0, 1, 2, 3}, {0, 4, 7, 3}, {0, 1, 5, 4}, {1, 5, 6, 2}, {2, 6, 7, 3}};
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      // The untested pairs get no bar rather than a bar of height 0.
      if (Untested(half, i, j)) continue;
      const double f = plot->m_ppInteractionF[i][j];
      const double h = top_f > 0.0 ? f * H / top_f : 0.0;
      const vtkIdType base = points->GetNumberOfPoints();
      const double corners[8][3] = {{1.0 * i, 1.0 * j, h}, {i + 1.0, 1.0 * j, h},
                                    {i + 1.0, j + 1.0, h}, {1.0 * i, j + 1.0, h},
                                    {1.0 * i, 1.0 * j, 0}, {i + 1.0, 1.0 * j, 0},
                                    {i + 1.0, j + 1.0, 0}, {1.0 * i, j + 1.0, 0}};
      for (const auto& corner : corners) points->InsertNextPoint(corner);
      for (const auto& face : kFaces) {
        const vtkIdType quad[4] = {base + face[0], base + face[1], base + face[2], base + face[3]};
        cells->InsertNextCell(4, quad);
        scalars->InsertNextValue(static_cast<float>(f));
      }
    }
  }
  auto bars = vtkSmartPointer<vtkPolyData>::New();
  bars->SetPoints(points);
  bars->SetPolys(cells);
  bars->GetCellData()->SetScalars(scalars);
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  SetupRainbow(table, min_f, max_f);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(bars);
  mapper->SetScalarRange(table->GetTableRange());
  mapper->SetLookupTable(table);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  m_pRenderer->AddActor(actor);
  m_pScalarBar->SetLookupTable(table);
  m_pRenderer->AddActor2D(m_pScalarBar);

  LineSet axes;
  const int origin = axes.AddPoint({0, 0, 0});
  axes.AddLine(origin, axes.AddPoint({0, 1.0 * cols, 0}));
  axes.AddLine(origin, axes.AddPoint({1.0 * rows, 0, 0}));
  axes.AddLine(origin, axes.AddPoint({0, 0, H}));
  SetAxisLines(axes);
  SetupTextProp();
  // Ticks at the middle of the bars they name, numbered by interval as the flat map is.
  vtkSmartPointer<vtkTextProperty> centred = AlignedText(1, 1);
  vtkSmartPointer<vtkTextProperty> beside = AlignedText(0, 1);
  LineSet ticks;
  for (int k = 0; k <= 6; ++k) {
    const int t = k * (rows - 1) / 6;
    const double at = t + 0.5;
    AddWorldText(std::to_string(TickInterval(*plot, t)), {at, -0.05 * cols, 0}, centred,
                 m_nTextColor);
    ticks.AddSegment({at, 0, 0}, {at, -0.0125 * cols, 0});
  }
  for (int k = 0; k <= 6; ++k) {
    const int t = k * (cols - 1) / 6;
    const double at = t + 0.5;
    AddWorldText(std::to_string(TickInterval(*plot, t)), {-0.05 * rows, at, 0}, centred,
                 m_nTextColor);
    ticks.AddSegment({0, at, 0}, {-0.0125 * rows, at, 0});
  }
  for (int k = 0; k <= 6; ++k) {
    const double z = k * H / 6;
    const double zi = static_cast<int>(z);
    AddWorldText(FormatOne(k * top_f / 6), {-cols / 56.0, -rows / 56.0, z}, beside,
                 m_nTextColor);
    ticks.AddSegment({0, 0, zi}, {-cols / 113.0, -H / 113, zi});
  }
  AddLines(ticks, m_nAxisColor, 2.0);
  AddCriticalMark(plot->m_dInteractionCritical, min_f, max_f);

  m_nKind = kMII3D;
  SetPickCallback();
  ViewBack();
  m_pCamera->SetPosition(static_cast<int>(-4.0 * rows / 3), static_cast<int>(4.0 * cols / 15),
                         2 * H);
  m_pCamera->SetViewUp(0.7, 0, 0.7);
  m_pCamera->SetViewAngle(30);
  m_pRenderer->SetActiveCamera(m_pCamera);
  m_pRenderer->ResetCamera();
  m_pCamera->SetFocalPoint(static_cast<int>(4.0 * rows / 15), cols / 2, H / 3);
  FitView(BarReserve());
  SetDisplayMode(0);
  return true;
}
