// The interval-interaction maps of the two-dimensional scan: a flat colour map of the F value
// of every interval pair, and one bar per pair whose height is its F value.
#include <vtkCamera.h>
#include <vtkCellData.h>
#include <vtkFloatArray.h>
#include <vtkTextMapper.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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

// The pairs the scan left untested: the empty half, and the diagonal (an interval with
// itself) when it holds nothing but zeros, as the scan writes it.
struct UntestedPairs {
  int half = 0;
  bool diagonal = false;

  explicit UntestedPairs(const CPlotData& plot) : half(UntestedHalf(plot)), diagonal(true) {
    const int n = std::min(plot.m_nInteractionRows, plot.m_nInteractionCols);
    for (int i = 0; i < n; ++i) {
      if (plot.m_ppInteractionF[i][i] != 0.0) diagonal = false;
    }
  }
  bool operator()(int i, int j) const {
    return (half == 1 && i > j) || (half == -1 && i < j) || (diagonal && i == j);
  }
};

// Smallest and largest F of the tested pairs; the largest is at least the critical value.
void MapRange(const CPlotData& plot, const UntestedPairs& untested, double& min_f, double& max_f) {
  bool first = true;
  for (int i = 0; i < plot.m_nInteractionRows; ++i) {
    for (int j = 0; j < plot.m_nInteractionCols; ++j) {
      if (untested(i, j)) continue;
      const double f = plot.m_ppInteractionF[i][j];
      min_f = first ? f : std::min(min_f, f);
      max_f = first ? f : std::max(max_f, f);
      first = false;
    }
  }
  if (plot.m_dInteractionCritical > max_f) max_f = plot.m_dInteractionCritical;
}

// The pixels between the end of a tick of the flat map and its number: past the tick's width
// and the framing's own shrinking once the numbers move out.
constexpr double kNumberRoom = 3.0;

// The list entries of an axis of n entries that carry ticks: count of them spread evenly from
// the first entry to the last, each once.
std::vector<int> TickEntries(int n, int count) {
  std::vector<int> entries;
  for (int t = 0; t < count; ++t) {
    const int k = count > 1 ? (n - 1) * t / (count - 1) : 0;
    if (entries.empty() || entries.back() != k) entries.push_back(k);
  }
  return entries;
}

// The interval number of a tick, the position itself when the list is shorter.
int TickInterval(const CPlotData& plot, int k) {
  return k < static_cast<int>(plot.m_pIntervalIndex.size()) ? plot.m_pIntervalIndex[k] : k;
}

}  // namespace

int CPlotScene::TicksThatFit(const std::vector<vtkActor2D*>& labels, const ScenePoint& axis_end,
                             int n, int most) const {
  if (labels.empty() || n <= 1) return most;
  const ScenePoint from = WorldToPixel({0, 0, 0});
  const ScenePoint to = WorldToPixel(axis_end);
  const double du = to[0] - from[0], dv = to[1] - from[1];
  const double per_entry = std::hypot(du, dv) / n;
  // Numbers side by side along an axis that runs across the picture, stacked along one that
  // runs up it; between two of them at least the width of a digit.
  const bool across = std::abs(du) >= std::abs(dv);
  double extent = 0.0, digit = 0.0;
  for (vtkActor2D* label : labels) {
    int box[4] = {0, 0, 0, 0};
    if (!TextPixelBox(vtkTextMapper::SafeDownCast(label->GetMapper()), m_pRenderer, box)) continue;
    const double width = box[1] - box[0] + 1, height = box[3] - box[2] + 1;
    extent = std::max(extent, across ? width : height);
    digit = std::max(digit, 0.6 * height);
  }
  const double need = extent + digit;
  for (int count = most; count >= 2; --count) {
    const std::vector<int> entries = TickEntries(n, count);
    int closest = n;
    for (std::size_t k = 1; k < entries.size(); ++k) {
      closest = std::min(closest, entries[k] - entries[k - 1]);
    }
    if (closest * per_entry >= need) return count;
  }
  return 1;
}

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
  const UntestedPairs untested(*plot);
  MapRange(*plot, untested, min_f, max_f);
  const int rows = plot->m_nInteractionRows;
  const int cols = plot->m_nInteractionCols;

  // One flat cell per tested pair (i, j), from (i, j) to (i + 1, j + 1), coloured by F(i, j):
  // the grid has a corner more than the map has entries along each axis.
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (int i = 0; i <= rows; ++i) {
    for (int j = 0; j <= cols; ++j) points->InsertNextPoint(i, j, 0);
  }
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  auto scalars = vtkSmartPointer<vtkFloatArray>::New();
  const int corners = cols + 1;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      // The untested pairs stay empty rather than showing an F of 0.
      if (untested(i, j)) continue;
      const vtkIdType quad[4] = {i * corners + j, i * corners + j + 1, (i + 1) * corners + j + 1,
                                 (i + 1) * corners + j};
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
  ShowFValueBar(m_pLookupTable);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  m_pRenderer->AddActor(actor);
  // A number moved off its tick stays off the map's cells.
  m_aTextObstacleBlocks.push_back({0.0, 1.0 * rows, 0.0, 1.0 * cols, 0.0, 0.0});

  SetupTextProp();
  LineSet axes;
  axes.AddSegment({0, 0, 0}, {0, cols * m_dAxisScale, 0});
  axes.AddSegment({0, 0, 0}, {rows * m_dAxisScale, 0, 0});
  SetAxisLines(axes);
  // A separator at every chromosome boundary: the cell of list entry k spans k to k + 1, so
  // the line between two chromosomes stands at the list entry of the later one's first
  // interval (or marker), the number of entries listed before it.
  LineSet separators;
  for (const int v : ListChromosomeStarts()) {
    separators.AddSegment({0, 1.0 * v, 0}, {1.0 * rows, 1.0 * v, 0});
    separators.AddSegment({1.0 * v, 0, 0}, {1.0 * v, 1.0 * cols, 0});
  }
  AddLines(separators, m_nAxisColor);

  // Tick labels read across: left of the ticks of the rows, hung below those of the columns,
  // each at the middle of the cells of its entry.
  vtkSmartPointer<vtkTextProperty> left_of = AlignedText(2, 1);
  vtkSmartPointer<vtkTextProperty> below = AlignedText(1, 2);
  std::vector<vtkSmartPointer<vtkProp>> tick_props;
  std::vector<vtkActor2D*> row_labels, col_labels;
  // How far the numbers stand off each axis: beyond the ends of the ticks, which the picture
  // draws two pixels wide, with room between; in a small picture that room is set in pixels
  // once the map is framed, since a part of the map would leave none.
  const double row_tick = 0.0125 * cols, col_tick = 0.0125 * rows;
  double row_off = 0.02 * cols, col_off = 0.02 * rows;
  const auto add_ticks = [&](int row_ticks, int col_ticks) {
    for (const auto& prop : tick_props) m_pRenderer->RemoveViewProp(prop);
    tick_props.clear();
    row_labels.clear();
    col_labels.clear();
    LineSet ticks;
    for (const int k : TickEntries(rows, row_ticks)) {
      const double at = k + 0.5;
      tick_props.push_back(AddWorldText(std::to_string(TickInterval(*plot, k)),
                                        {at, -row_off, 0}, left_of, {255, 255, 255}));
      row_labels.push_back(vtkActor2D::SafeDownCast(tick_props.back()));
      ticks.AddSegment({at, 0, 0}, {at, -row_tick, 0});
    }
    for (const int k : TickEntries(cols, col_ticks)) {
      const double at = k + 0.5;
      tick_props.push_back(AddWorldText(std::to_string(TickInterval(*plot, k)),
                                        {-col_off, at, 0}, below, {255, 255, 255}));
      col_labels.push_back(vtkActor2D::SafeDownCast(tick_props.back()));
      ticks.AddSegment({0, at, 0}, {-col_tick, at, 0});
    }
    tick_props.push_back(KeepTextsOff(AddLines(ticks, m_nAxisColor, 2.0)));
  };
  add_ticks(kMapTicks, kMapTicks);
  // The titles beyond the ends of the two axes.
  vtkSmartPointer<vtkTextProperty> title = TitleProperty();
  title->SetJustificationToCentered();
  AddWorldText("Interval", {rows * m_dAxisScale + 0.02 * rows, 0, 0}, title, m_nTextColor);
  vtkSmartPointer<vtkTextProperty> end_title = TitleProperty();
  end_title->SetVerticalJustificationToCentered();
  AddWorldText("Interval", {0, cols * m_dAxisScale + 0.02 * cols, 0}, end_title, m_nTextColor);
  AddCriticalMark(plot->m_dInteractionCritical, min_f, max_f);

  m_nKind = kMII2D;
  SetPickCallback();
  ViewFront();
  FitView(BarReserve());
  // In a small picture fewer ticks, so that no two numbers of an axis run together, and the
  // numbers at least kNumberRoom pixels beyond the ticks' ends.
  const int row_fit = TicksThatFit(row_labels, {1.0 * rows, 0, 0}, rows, kMapTicks);
  const int col_fit = TicksThatFit(col_labels, {0, 1.0 * cols, 0}, cols, kMapTicks);
  const ScenePoint origin = WorldToPixel({0, 0, 0});
  const auto pixels_along = [&](const ScenePoint& unit) {
    const ScenePoint to = WorldToPixel(unit);
    return std::hypot(to[0] - origin[0], to[1] - origin[1]);
  };
  // The numbers of the rows stand off along the columns' direction, and the other way round.
  const double row_pixels = pixels_along({0, 1, 0});
  const double col_pixels = pixels_along({1, 0, 0});
  const double row_room = row_pixels > 0.0 ? row_tick + kNumberRoom / row_pixels : row_off;
  const double col_room = col_pixels > 0.0 ? col_tick + kNumberRoom / col_pixels : col_off;
  if (row_fit < kMapTicks || col_fit < kMapTicks || row_room > row_off || col_room > col_off) {
    row_off = std::max(row_off, row_room);
    col_off = std::max(col_off, col_room);
    add_ticks(row_fit, col_fit);
    FitView(BarReserve());
  }
  SetDisplayMode(2);
  return true;
}

bool CPlotScene::DrawMII3D() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr || !HasInteractionMap(*plot)) return false;
  StartGraph();
  double min_f = 0.0, max_f = 0.0;
  const UntestedPairs untested(*plot);
  MapRange(*plot, untested, min_f, max_f);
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
      if (untested(i, j)) continue;
      const double f = plot->m_ppInteractionF[i][j];
      const double h = top_f > 0.0 ? f * H / top_f : 0.0;
      const vtkIdType base = points->GetNumberOfPoints();
      const double corners[8][3] = {{1.0 * i, 1.0 * j, h}, {i + 1.0, 1.0 * j, h},
                                    {i + 1.0, j + 1.0, h}, {1.0 * i, j + 1.0, h},
                                    {1.0 * i, 1.0 * j, 0}, {i + 1.0, 1.0 * j, 0},
                                    {i + 1.0, j + 1.0, 0}, {1.0 * i, j + 1.0, 0}};
      for (const auto& corner : corners) points->InsertNextPoint(corner);
      // A bar stands behind the numbers of the interval axis that it leans over.
      m_aTextObstacleBlocks.push_back({1.0 * i, i + 1.0, 1.0 * j, j + 1.0, 0.0, h});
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
  ShowFValueBar(table);

  LineSet axes;
  const int origin = axes.AddPoint({0, 0, 0});
  axes.AddLine(origin, axes.AddPoint({0, 1.0 * cols, 0}));
  axes.AddLine(origin, axes.AddPoint({1.0 * rows, 0, 0}));
  axes.AddLine(origin, axes.AddPoint({0, 0, H}));
  SetAxisLines(axes);
  // Seen from above the corner, an axis runs on past the numbers of the other axes: the
  // numbers keep clear of the axes and the ticks, two pixels from any line that passes them.
  KeepTextsOff(m_pActorB);
  m_dTextLineClearance = 2.0;
  SetupTextProp();
  // Ticks at the middle of the bars they name, numbered by interval as the flat map is.
  vtkSmartPointer<vtkTextProperty> centred = AlignedText(1, 1);
  vtkSmartPointer<vtkTextProperty> beside = AlignedText(0, 1);
  std::vector<vtkSmartPointer<vtkProp>> tick_props;
  std::vector<vtkActor2D*> row_labels, col_labels;
  const auto add_ticks = [&](int row_ticks, int col_ticks) {
    for (const auto& prop : tick_props) m_pRenderer->RemoveViewProp(prop);
    tick_props.clear();
    row_labels.clear();
    col_labels.clear();
    LineSet ticks;
    for (const int t : TickEntries(rows, row_ticks)) {
      const double at = t + 0.5;
      tick_props.push_back(AddWorldText(std::to_string(TickInterval(*plot, t)),
                                        {at, -0.065 * cols, 0}, centred, m_nTextColor));
      row_labels.push_back(vtkActor2D::SafeDownCast(tick_props.back()));
      ticks.AddSegment({at, 0, 0}, {at, -0.0125 * cols, 0});
    }
    for (const int t : TickEntries(cols, col_ticks)) {
      const double at = t + 0.5;
      // Beginning beside the tick: the column axis runs steeply up the picture, and a number
      // centred on the tick's end would reach back across it.
      tick_props.push_back(AddWorldText(std::to_string(TickInterval(*plot, t)),
                                        {-0.05 * rows, at, 0}, beside, m_nTextColor));
      col_labels.push_back(vtkActor2D::SafeDownCast(tick_props.back()));
      ticks.AddSegment({0, at, 0}, {-0.0125 * rows, at, 0});
    }
    tick_props.push_back(KeepTextsOff(AddLines(ticks, m_nAxisColor, 2.0)));
  };
  add_ticks(kBarTicks, kBarTicks);
  LineSet height_ticks;
  for (int k = 0; k <= 6; ++k) {
    const double z = k * H / 6;
    const double zi = static_cast<int>(z);
    AddWorldText(FormatOne(k * top_f / 6), {-cols / 56.0, -rows / 56.0, z}, beside, m_nTextColor);
    height_ticks.AddSegment({0, 0, zi}, {-cols / 113.0, -H / 113, zi});
  }
  KeepTextsOff(AddLines(height_ticks, m_nAxisColor, 2.0));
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
  // In a small picture fewer ticks, so that no two numbers of an axis run together.
  const int row_fit = TicksThatFit(row_labels, {1.0 * rows, 0, 0}, rows, kBarTicks);
  const int col_fit = TicksThatFit(col_labels, {0, 1.0 * cols, 0}, cols, kBarTicks);
  if (row_fit < kBarTicks || col_fit < kBarTicks) {
    add_ticks(row_fit, col_fit);
    FitView(BarReserve());
  }
  // The numbers of the column axis stand between it and the height axis, which meet at the
  // origin: one that the spacing had to move off its tick stands over the bars or beyond an
  // axis, and the picture is too small for it.
  for (const MovedText& moved : m_aMovedTexts) {
    if (std::find(col_labels.begin(), col_labels.end(), moved.actor.GetPointer()) ==
        col_labels.end()) {
      continue;
    }
    auto* text = vtkTextMapper::SafeDownCast(moved.actor->GetMapper());
    NoteDroppedText(text != nullptr && text->GetInput() != nullptr ? text->GetInput() : "");
  }
  SetDisplayMode(0);
  return true;
}
