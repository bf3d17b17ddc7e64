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

// Smallest and largest F of the map; the largest is at least the critical value.
void MapRange(const CPlotData& plot, double& min_f, double& max_f) {
  min_f = plot.m_ppInteractionF[0][0];
  max_f = min_f;
  for (const std::vector<double>& row : plot.m_ppInteractionF) {
    for (double f : row) {
      min_f = std::min(min_f, f);
      max_f = std::max(max_f, f);
    }
  }
  if (plot.m_dInteractionCritical > max_f) max_f = plot.m_dInteractionCritical;
}

bool HasMap(const CPlotData* plot) {
  return plot != nullptr &&
         (plot->m_nStatus == CPlotData::kWithEpistasis ||
          plot->m_nStatus == CPlotData::kWithInteraction) &&
         plot->m_nInteractionRows >= 1 && plot->m_nInteractionCols >= 1 &&
         !plot->m_ppInteractionF.empty() && !plot->m_ppInteractionF[0].empty();
}

// The interval number of a tick, the position itself when the list is shorter.
int TickInterval(const CPlotData& plot, int k) {
  return k < static_cast<int>(plot.m_pIntervalIndex.size()) ? plot.m_pIntervalIndex[k] : k;
}

}  // namespace

bool CPlotScene::DrawMII2D() {
  const CPlotData* plot = CurrentPlot();
  if (!HasMap(plot)) return false;
  StartGraph();
  double min_f = 0.0, max_f = 0.0;
  MapRange(*plot, min_f, max_f);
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
  LineSet separators;
  for (std::size_t c = 1; c < m_aChrFirstIntv.size(); ++c) {
    const double v = m_aChrFirstIntv[c] - static_cast<double>(c);
    separators.AddSegment({0, v, 0}, {cols - 1.0, v, 0});
    separators.AddSegment({v, 0, 0}, {v, rows - 1.0, 0});
  }
  AddLines(separators, m_nAxisColor);

  const double width_scale = 833.0 / m_nWinWidth;
  LineSet ticks;
  for (int t = 0; t <= 10; ++t) {
    const int k = (rows - 1) * t / 10;
    const std::string text = std::to_string(TickInterval(*plot, k));
    AddWorldText(text,
                 {static_cast<double>(k), -0.0125 * rows * (text.size() + 1.0) * width_scale, 0},
                 m_pTextProp, {255, 255, 255});
    ticks.AddSegment({static_cast<double>(k), 0, 0}, {static_cast<double>(k), -0.0125 * rows, 0});
  }
  for (int t = 0; t <= 10; ++t) {
    const int k = (cols - 1) * t / 10;
    AddWorldText(std::to_string(TickInterval(*plot, k)), {-0.025 * rows, static_cast<double>(k), 0},
                 m_pTextProp, {255, 255, 255});
    ticks.AddSegment({0, static_cast<double>(k), 0}, {-0.0125 * rows, static_cast<double>(k), 0});
  }
  AddLines(ticks, m_nAxisColor, 2.0);
  const double n = cols;
  vtkSmartPointer<vtkTextProperty> title = TitleProperty();
  AddWorldText("Interval", {1.05 * n, -0.125 * n * width_scale, 0}, title, m_nTextColor);
  AddWorldText("Interval", {-n / 15, n, 0}, title, m_nTextColor);
  AddCriticalMark(plot->m_dInteractionCritical, min_f, max_f);

  m_nKind = kMII2D;
  SetPickCallback();
  ViewFront();
  m_pRenderer->GetActiveCamera()->Dolly(1.4);
  m_pRenderer->ResetCameraClippingRange();
  SetDisplayMode(2);
  return true;
}

bool CPlotScene::DrawMII3D() {
  const CPlotData* plot = CurrentPlot();
  if (!HasMap(plot)) return false;
  StartGraph();
  double min_f = 0.0, max_f = 0.0;
  MapRange(*plot, min_f, max_f);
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
  LineSet ticks;
  for (int k = 0; k <= 6; ++k) {
    const int t = k * rows / 6;
    AddWorldText(std::to_string(t), {1.0 * t, -1.0 * (rows / 20), 0}, m_pTextProp, m_nTextColor);
    ticks.AddSegment({1.0 * t, 0, 0}, {1.0 * t, -0.0125 * rows, 0});
  }
  for (int k = 0; k <= 6; ++k) {
    const int t = k * cols / 6;
    AddWorldText(std::to_string(t), {-1.0 * (cols / 20), 1.0 * t, 0}, m_pTextProp, m_nTextColor);
    ticks.AddSegment({0, 1.0 * t, 0}, {-0.0125 * cols, 1.0 * t, 0});
  }
  for (int k = 0; k <= 6; ++k) {
    const double z = k * H / 6;
    const double zi = static_cast<int>(z);
    AddWorldText(FormatOne(k * top_f / 6), {-cols / 56.0, -rows / 56.0, z}, m_pTextProp,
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
  m_pCamera->Dolly(1.5);
  m_pRenderer->ResetCameraClippingRange();
  SetDisplayMode(0);
  return true;
}
