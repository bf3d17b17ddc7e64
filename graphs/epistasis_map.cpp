// The epistasis maps of the two-dimensional scan for epistatic QTL pairs: the F value of every
// pair of test points as a flat colour map or as a surface whose height is F, with the
// chromosomes of both axes as separate blocks.
#include <vtkCamera.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkTextMapper.h>

#include <algorithm>
#include <array>

#include "results/plot_data.h"
#include "graphs/epistasis_axes.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"

namespace {

// Whether the pixel (u, v) lies within the convex quadrilateral of the pixels q, in order
// around it either way.
bool InsideQuad(const std::array<ScenePoint, 4>& q, double u, double v) {
  int sign = 0;
  for (std::size_t k = 0; k < q.size(); ++k) {
    const ScenePoint& a = q[k];
    const ScenePoint& b = q[(k + 1) % q.size()];
    const double cross = (b[0] - a[0]) * (v - a[1]) - (b[1] - a[1]) * (u - a[0]);
    const int side = cross > 0.0 ? 1 : cross < 0.0 ? -1 : 0;
    if (side == 0) continue;
    if (sign != 0 && side != sign) return false;
    sign = side;
  }
  return true;
}

}  // namespace

EpiAxisLayout LayOutEpiAxis(const std::vector<int>& intervals, const std::vector<double>& distances,
                            double gap, const std::function<double(int)>& interval_length) {
  EpiAxisLayout axis;
  const std::size_t n = intervals.size();
  axis.genome.assign(n, 0.0);
  axis.plotted.assign(n, 0.0);
  axis.block_start.assign(n, 0);
  if (n == 0) return axis;
  // The genome length of the intervals from..to-1, a negative length counting 0.
  const auto genome_span = [&](int from, int to) {
    double sum = 0.0;
    for (int m = from; m < to; ++m) sum += std::max(0.0, interval_length(m));
    return sum;
  };
  if (intervals[0] != 1) {
    axis.genome[0] = genome_span(1, intervals[0]);
    axis.plotted[0] = gap;
    axis.block_start[0] = 1;
  }
  double t = axis.genome[0];
  double c = axis.plotted[0];
  for (std::size_t k = 0; k < n; ++k) {
    if (k >= 1) {
      axis.genome[k] = t + distances[k];
      axis.plotted[k] = c + distances[k];
    }
    if (k + 1 < n && intervals[k + 1] != intervals[k]) {
      t += genome_span(intervals[k], intervals[k + 1]);
      if (intervals[k + 1] - intervals[k] <= 1) {
        c += std::max(0.0, interval_length(intervals[k]));
      } else {
        axis.block_start[k + 1] = 1;
        c = axis.plotted[k] + gap;
      }
    }
  }
  return axis;
}

std::vector<AxisStop> AxisStops(const EpiAxisLayout& axis, double gap) {
  std::vector<AxisStop> stops;
  const std::size_t n = axis.genome.size();
  if (n == 0) return stops;
  stops.push_back({0.0, 0.0, false});
  if (axis.block_start[0] == 1) {
    stops.push_back({-1.0, gap / 2, true});
    stops.push_back({axis.genome[0], axis.plotted[0], false});
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (axis.block_start[k] != 1) continue;
    stops.push_back({axis.genome[k - 1], axis.plotted[k - 1], false});
    stops.push_back({-1.0, axis.plotted[k - 1] + gap / 2, true});
    stops.push_back({axis.genome[k], axis.plotted[k], false});
  }
  stops.push_back({axis.genome[n - 1], axis.plotted[n - 1], false});
  return stops;
}

std::string StopText(const AxisStop& stop, const std::vector<double>& chr_end) {
  if (stop.separator) return "...";
  double value = stop.genome;
  if (!chr_end.empty() && !(value >= 0.0 && value < chr_end[0])) {
    for (std::size_t c = 1; c < chr_end.size(); ++c) {
      if (chr_end[c - 1] - 1e-6 <= stop.genome && stop.genome < chr_end[c] - 1e-6) {
        value = stop.genome - chr_end[c - 1];
        break;
      }
    }
  }
  return FormatWhole(value < 0.0 ? 0.0 : value);
}

int BlockChromosome(double midpoint, const std::vector<double>& chr_end) {
  if (chr_end.empty() || midpoint < chr_end[0]) return 1;
  for (std::size_t c = 0; c + 1 < chr_end.size(); ++c) {
    if (chr_end[c] <= midpoint && midpoint < chr_end[c + 1]) return static_cast<int>(c) + 2;
  }
  // A block at the very end of the map belongs to the last chromosome.
  return static_cast<int>(chr_end.size());
}

namespace {

// The crowding shift of every stop: a stop that follows another (both no separators) closer
// than a 0.0125 part of the axis extent moves by that part.
std::vector<double> Shifts(const std::vector<AxisStop>& stops, double extent) {
  std::vector<double> shift(stops.size(), 0.0);
  for (std::size_t k = 1; k < stops.size(); ++k) {
    if (!stops[k].separator && !stops[k - 1].separator &&
        stops[k].plotted - stops[k - 1].plotted < 0.0125 * extent) {
      shift[k] = 0.0125 * extent;
    }
  }
  return shift;
}

bool HasEpiMap(const CPlotData* plot) {
  return plot != nullptr && plot->m_nStatus == CPlotData::kWithEpistasis && plot->m_nEpiRows >= 1 &&
         plot->m_nEpiCols >= 1 &&
         plot->m_pEpiIntervalX.size() == static_cast<std::size_t>(plot->m_nEpiRows) &&
         plot->m_pEpiIntervalY.size() == static_cast<std::size_t>(plot->m_nEpiCols);
}

}  // namespace

bool CPlotScene::DrawEpi2D() { return DrawEpiMap(false); }
bool CPlotScene::DrawEpi3D() { return DrawEpiMap(true); }

bool CPlotScene::DrawEpiMap(bool three_d) {
  const CPlotData* plot = CurrentPlot();
  if (!HasEpiMap(plot)) return false;
  const auto length_of = [this](int g) { return IntervalLength(g); };
  const double gap = m_dChrGap;
  const EpiAxisLayout ax =
      LayOutEpiAxis(plot->m_pEpiIntervalX, plot->m_pEpiDistanceX, gap, length_of);
  const EpiAxisLayout ay =
      LayOutEpiAxis(plot->m_pEpiIntervalY, plot->m_pEpiDistanceY, gap, length_of);
  StartGraph();
  const int nx = plot->m_nEpiRows;
  const int ny = plot->m_nEpiCols;
  const std::vector<std::vector<double>>& F = plot->m_ppEpiF;
  const double crit = plot->m_dEpiCritical;
  double min_f = F[0][0], max_f = F[0][0];
  for (const std::vector<double>& row : F) {
    for (double f : row) {
      min_f = std::min(min_f, f);
      max_f = std::max(max_f, f);
    }
  }
  if (crit > max_f) max_f = crit;
  const double x_ext = ax.plotted.back() + gap;
  const double y_ext = ay.plotted.back() + gap;
  const double T = std::max(x_ext, y_ext);
  const double A = std::min(x_ext, y_ext);
  const double unit = three_d ? A : T;
  // A map without a positive F is drawn flat instead of dividing by maxF.
  const double height_scale = three_d && max_f > 0.0 ? A / max_f : 0.0;
  if (three_d) {
    m_dPlotH = A;
    m_dZScale = max_f > 0.0 ? max_f : 1.0;
  }

  auto points = vtkSmartPointer<vtkPoints>::New();
  auto scalars = vtkSmartPointer<vtkFloatArray>::New();
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      points->InsertNextPoint(ay.plotted[j], ax.plotted[i], F[i][j] * height_scale);
      scalars->InsertNextValue(static_cast<float>(F[i][j]));
    }
  }
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  for (int i = 0; i + 1 < nx; ++i) {
    if (ax.block_start[i + 1] == 1) continue;
    for (int j = 0; j + 1 < ny; ++j) {
      if (ay.block_start[j + 1] == 1) continue;
      const vtkIdType quad[4] = {i * ny + j, i * ny + j + 1, (i + 1) * ny + j + 1,
                                 (i + 1) * ny + j};
      cells->InsertNextCell(4, quad);
    }
  }
  auto surface = vtkSmartPointer<vtkPolyData>::New();
  surface->SetPoints(points);
  surface->SetPolys(cells);
  surface->GetPointData()->SetScalars(scalars);
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  SetupRainbow(table, min_f, max_f);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(surface);
  mapper->SetScalarRange(table->GetTableRange());
  mapper->SetLookupTable(table);
  ShowFValueBar(table);

  LineSet frame;
  if (three_d) {
    const int o = frame.AddPoint({0, 0, 0});
    const int a = frame.AddPoint({y_ext, 0, 0});
    const int b = frame.AddPoint({0, x_ext, 0});
    const int h = frame.AddPoint({0, 0, A});
    const int d = frame.AddPoint({y_ext, x_ext, 0});
    frame.AddLine(o, a);
    frame.AddLine(o, b);
    frame.AddLine(o, h);
    frame.AddLine(a, d);
    frame.AddLine(b, d);
  } else {
    const int o = frame.AddPoint({0, 0, 0});
    const int a = frame.AddPoint({0, x_ext, 0});
    const int b = frame.AddPoint({y_ext, 0, 0});
    const int d = frame.AddPoint({y_ext, x_ext, 0});
    frame.AddLine(o, a);
    frame.AddLine(o, b);
    frame.AddLine(a, d);
    frame.AddLine(b, d);
  }
  SetAxisLines(frame);
  // In the tilted view no edge of the frame or tick strikes a text through.
  if (three_d) KeepTextsOff(m_pActorB);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  m_pRenderer->AddActor(actor);

  // The texts take the text colour in both forms, so that the colour bar's labels do not keep
  // whatever colour an earlier graph left.
  m_pTextProp->SetFontSize(m_nFontSize);
  m_pTextProp->SetLineSpacing(three_d ? 1.0 : 0.8);
  m_pTextProp->SetColor(ColourChannel(m_nTextColor[0]), ColourChannel(m_nTextColor[1]),
                        ColourChannel(m_nTextColor[2]));
  m_pTextProp->BoldOn();
  // Position labels read across, hung below the ticks of the first axis and set left of the
  // ticks of the second, so that no label runs into the map at any picture size.
  // In the tilted 3D view the numbers stand centred a little further out instead.
  vtkSmartPointer<vtkTextProperty> below = three_d ? AlignedText(1, 1) : AlignedText(1, 2);
  vtkSmartPointer<vtkTextProperty> left_of = three_d ? AlignedText(1, 1) : AlignedText(2, 1);
  // Flat, the labels keep a gap from the ends of the ticks, so that a tick never runs into a
  // digit as the renderer rounds the text to whole pixels.
  const double out = three_d ? -0.04 * unit : -0.02 * unit;
  vtkSmartPointer<vtkTextProperty> above = AlignedText(1, 0);
  vtkSmartPointer<vtkTextProperty> right_of = AlignedText(0, 1);

  // First axis: labels along y below the map (vertical text), names beyond the far edge.
  const std::vector<AxisStop> x_stops = AxisStops(ax, gap);
  const std::vector<double> x_shift = Shifts(x_stops, x_ext);
  LineSet x_marks;
  LineSet x_leaders;
  for (std::size_t k = 0; k < x_stops.size(); ++k) {
    const AxisStop& stop = x_stops[k];
    const std::string text = StopText(stop, m_aChrEnd);
    const double p = stop.plotted;
    const double s = x_shift[k];
    // The gap mark's dots sit low in their line: tilted, it stands further out, clear of the
    // frame.
    const double off = three_d && stop.separator ? 1.4 * out : out;
    AddWorldText(text, {off, p + s, 0}, below, m_nTextColor);
    if (stop.separator) continue;
    if (s == 0.0) {
      x_marks.AddSegment({0, p, 0}, {-0.0125 * unit, p, 0});
    } else {
      x_marks.AddSegment({0, p, 0}, {-0.00625 * unit, p, 0});
      x_marks.AddSegment({-0.00625 * unit, p, 0}, {-0.0125 * unit, p + s, 0});
    }
    x_marks.AddSegment({y_ext, p, 0}, {y_ext + 0.0125 * unit, p, 0});
    if (k >= 1 && !x_stops[k - 1].separator) {
      const double mid = (x_stops[k - 1].plotted + p) / 2;
      const int chr = BlockChromosome((x_stops[k - 1].genome + stop.genome) / 2, m_aChrEnd);
      if (three_d) {
        // In the tilted view the far edges lie behind the surface: the names stand beyond
        // the position labels of the near edge, centred on their blocks.
        AddWorldText("CH" + std::to_string(chr), {2.5 * out, mid, 0}, below, m_nTextColor);
      } else {
        AddWorldText("CH" + std::to_string(chr), {y_ext + 0.032 * unit, mid, 0}, above,
                     m_nTextColor);
        x_leaders.AddSegment({y_ext, mid, 0}, {y_ext + 0.02 * unit, mid, 0});
      }
    }
  }
  vtkSmartPointer<vtkActor> x_ticks = AddLines(x_marks, m_nAxisColor, 2.0);
  if (three_d) KeepTextsOff(x_ticks);
  AddLines(x_leaders, m_nAxisColor);

  // Second axis: labels along x beside the map, names beyond the far edge.
  const std::vector<AxisStop> y_stops = AxisStops(ay, gap);
  const std::vector<double> y_shift = Shifts(y_stops, y_ext);
  LineSet y_marks;
  LineSet y_leaders;
  for (std::size_t k = 0; k < y_stops.size(); ++k) {
    const AxisStop& stop = y_stops[k];
    const std::string text = StopText(stop, m_aChrEnd);
    const double p = stop.plotted;
    const double s = y_shift[k];
    AddWorldText(text, {p + s, three_d && stop.separator ? 1.4 * out : out, 0}, left_of,
                 m_nTextColor);
    if (stop.separator) continue;
    if (s == 0.0) {
      y_marks.AddSegment({p, 0, 0}, {p, -0.0125 * unit, 0});
    } else {
      y_marks.AddSegment({p, 0, 0}, {p, -0.00625 * unit, 0});
      y_marks.AddSegment({p, -0.00625 * unit, 0}, {p + s, -0.0125 * unit, 0});
    }
    y_marks.AddSegment({p, x_ext + 0.0125 * unit, 0}, {p, x_ext, 0});
    if (k >= 1 && !y_stops[k - 1].separator) {
      const double mid = (y_stops[k - 1].plotted + p) / 2;
      const std::string name = "CH" + std::to_string(BlockChromosome(
                                          (y_stops[k - 1].genome + stop.genome) / 2, m_aChrEnd));
      if (three_d) {
        AddWorldText(name, {mid, 2.5 * out, 0}, left_of, m_nTextColor);
      } else {
        AddWorldText(name, {mid, x_ext + 0.032 * unit, 0}, right_of, m_nTextColor);
        y_leaders.AddSegment({mid, x_ext, 0}, {mid, x_ext + 0.02 * unit, 0});
      }
    }
  }
  vtkSmartPointer<vtkActor> y_ticks = AddLines(y_marks, m_nAxisColor, 2.0);
  if (three_d) KeepTextsOff(y_ticks);
  AddLines(y_leaders, m_nAxisColor);

  if (three_d) {
    const double top = max_f > 0.0 ? max_f : 1.0;
    // The height axis: its ticks and numbers beside the axis at the origin.
    // The critical value has its own tick and number only between the two ends and written
    // apart from them: a critical value at the top of the axis is not written twice.
    const bool crit_mark = crit > 0.0 && crit < top && FormatOne(crit) != FormatOne(max_f) &&
                           FormatOne(crit) != "0.0";
    LineSet z_marks;
    for (const double z : {0.0, A * crit / top, A}) {
      if (z == A * crit / top && !crit_mark) continue;
      z_marks.AddSegment({0, 0, z}, {-0.0125 * A, -0.0125 * A, z});
    }
    KeepTextsOff(AddLines(z_marks, m_nAxisColor, 2.0));
    vtkSmartPointer<vtkTextProperty> beside = AlignedText(0, 1);
    AddWorldText("0", {-0.03 * A, -0.03 * A, 0}, beside, m_nTextColor);
    if (crit_mark) {
      AddWorldText(FormatOne(crit), {-0.03 * A, -0.03 * A, A * crit / top}, beside, m_nTextColor);
    }
    AddWorldText(FormatOne(max_f), {-0.03 * A, -0.03 * A, A}, beside, m_nTextColor);
  }
  AddCriticalMark(crit, min_f, max_f);

  m_nKind = three_d ? kEpi3D : kEpi2D;
  SetPickCallback();
  if (three_d) {
    ViewBack();
    m_pCamera->SetPosition(-4.0 / 3.0 * x_ext, 0.26666666666666666 * y_ext, 2 * A);
    m_pCamera->SetViewUp(0.7, 0, 0.7);
    m_pCamera->SetViewAngle(30);
    m_pRenderer->SetActiveCamera(m_pCamera);
    m_pRenderer->ResetCamera();
    m_pCamera->SetFocalPoint(0.26666666666666666 * x_ext, 0.5 * y_ext, A / 3);
  } else {
    ViewFront();
  }
  // The whole map with its labels in the picture, clear of the colour bar.
  FitView(BarReserve());
  if (three_d) {
    // Seen from above a corner, the surface rises over the map's base: a text that the spacing
    // had to move onto the base stands on the surface, where its slopes and the frame run
    // through it, and the picture is too small for it.
    const std::array<ScenePoint, 4> base = {WorldToPixel({0, 0, 0}), WorldToPixel({y_ext, 0, 0}),
                                            WorldToPixel({y_ext, x_ext, 0}),
                                            WorldToPixel({0, x_ext, 0})};
    for (const MovedText& moved : m_aMovedTexts) {
      auto* text = vtkTextMapper::SafeDownCast(moved.actor->GetMapper());
      int extent[4];
      if (!moved.actor->GetVisibility() || text == nullptr ||
          !TextPixelBox(text, m_pRenderer, extent)) {
        continue;
      }
      const double* w = moved.actor->GetPositionCoordinate()->GetValue();
      const ScenePoint at = WorldToPixel({w[0], w[1], w[2]});
      const double left = at[0] + extent[0], right = at[0] + extent[1] + 1;
      const double bottom = at[1] + extent[2], top = at[1] + extent[3] + 1;
      bool over = false;
      for (const double u : {left, (left + right) / 2, right}) {
        for (const double v : {bottom, (bottom + top) / 2, top}) {
          over = over || InsideQuad(base, u, v);
        }
      }
      if (over) NoteDroppedText(text->GetInput());
    }
  }
  m_aWorkA = ax.plotted;
  m_aWorkB = ax.genome;
  m_aWorkC = ay.plotted;
  m_aWorkD = ay.genome;
  SetDisplayMode(three_d ? 0 : 2);
  return true;
}
