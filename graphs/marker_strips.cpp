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

#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"
#include "results/plot_data.h"

namespace {

constexpr double kStripHeight = 10.0;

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
    for (int e = 1; e < n; ++e)
      shortest = std::min(shortest, 10.0 * (intervals[e] - intervals[e - 1]));
    if (intervals.size() == 1) shortest = 10.0 * intervals[0];
    while (step < n && step * shortest * per_unit < needed) ++step;
  }
  LineSet leaders;
  const auto name_boundary = [&](double x, const std::string& name) {
    leaders.AddSegment({x, 0, 0}, {x, -20, 0});
    AddWorldLabel(name, {x, -24, 0}, {1, 1, 1}, left_of);
  };
  // The names are counted from the last boundary, which always has one, so that they stand
  // evenly apart up to the end of the strip (the start of the strip is boundary -1).
  const auto named = [&](int e) { return (n - 1 - e) % step == 0; };
  if (n > 0 && intervals[0] == 1) {
    if (named(-1)) {
      name_boundary(0.0, boundary_name(0));
    } else {
      leaders.AddSegment({0, 0, 0}, {0, -8, 0});
    }
  }
  for (int e = 0; e < n; ++e) {
    const double x = 10.0 * intervals[e];
    if (named(e)) {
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

// The genetic map in a picture, in pixels (the map's world units follow them: the framing
// keeps them at about one pixel each): the chromosomes stand upright in columns, side by side,
// in as many tiers as the picture's width asks, each with the positions of its markers left of
// its strip and their names right of it. A column is as wide as its texts need, so that no
// text reaches into the next column, and a tier as high as the markers' names need, stacked
// upward where they crowd, so that none reaches into the tier above.
struct CPlotScene::GeneticMapLayout {
  struct Chromosome {
    int first_entry = 0;            // the list entry of its first interval
    std::vector<double> positions;  // of its markers, cM from its start
    std::vector<int> markers;       // global numbers of its markers, from 1
  };
  std::vector<Chromosome> chromosomes;
  double longest = 0.0;  // cM
  double text_height = 0.0, position_width = 0.0, name_width = 0.0;
  double column_need = 0.0;  // a column's texts, ticks and strip
  double strip_need = 0.0;   // the least strip length of a tier
  // For one picture:
  int columns = 1, tiers = 1;
  double column_pitch = 0.0, tier_pitch = 0.0, strip_length = 0.0;
  bool fits = false;

  double Line() const { return text_height + 2.0; }
  // The room a tier needs above and below its strips: half a text below the first marker's
  // position, a line above the last for a name pushed up, and the gap to the next tier.
  double TierOverhead() const { return text_height + Line() + kTierGap; }
  void Fit(int width, int height) {
    const int count = std::max(1, static_cast<int>(chromosomes.size()));
    const double across = width - 2.0 * kMargin, up = height - 2.0 * kMargin;
    columns = std::clamp(static_cast<int>(across / std::max(1.0, column_need)), 1, count);
    tiers = (count + columns - 1) / columns;
    columns = (count + tiers - 1) / tiers;
    column_pitch = columns > 1
                       ? std::max(column_need, (across - column_need + kColumnGap) / (columns - 1))
                       : column_need;
    tier_pitch = up / tiers;
    strip_length = std::max(1.0, tier_pitch - TierOverhead());
    fits = columns * column_need - kColumnGap <= across && strip_length >= strip_need;
  }

  static constexpr double kStrip = 6.0;       // width of a chromosome's strip
  static constexpr double kTick = 3.0;        // tick beside the strip at a marker
  static constexpr double kLeader = 6.0;      // from the tick to its text, slanted where pushed
  static constexpr double kTextGap = 4.0;     // between a leader's end and its text
  static constexpr double kColumnGap = 10.0;  // between a column's names and the next positions
  static constexpr double kTierGap = 10.0;
  static constexpr double kMargin = 8.0;  // the framing's margin
};

CPlotScene::GeneticMapLayout CPlotScene::LayOutGeneticMap() const {
  GeneticMapLayout layout;
  const std::vector<int> intervals = ScannedIntervals();
  const int n = static_cast<int>(intervals.size());
  // The walk: a step of the interval numbers by more than 1 starts the next chromosome; the
  // entry's left marker is the global marker e + chromosome + 1.
  int row = -1;
  for (int e = 0; e < n; ++e) {
    if (e == 0 || intervals[e] - intervals[e - 1] > 1) {
      ++row;
      layout.chromosomes.push_back({e, {0.0}, {e + row + 1}});
    }
    GeneticMapLayout::Chromosome& chromosome = layout.chromosomes.back();
    chromosome.positions.push_back(chromosome.positions.back() + IntervalLength(e + row + 1));
    chromosome.markers.push_back(e + row + 2);
    layout.longest = std::max(layout.longest, chromosome.positions.back());
  }
  // The texts at the size the labels take.
  BoldLabelProbe probe(m_pTextProp, m_nFontSize, m_pRenderer, 0.8);
  const auto measure = [&](const std::string& text) {
    const std::array<double, 2> size = probe.Size(text);
    layout.text_height = std::max(layout.text_height, size[1]);
    return size[0];
  };
  measure("0.0");
  for (const GeneticMapLayout::Chromosome& chromosome : layout.chromosomes) {
    for (std::size_t k = 0; k < chromosome.markers.size(); ++k) {
      layout.position_width =
          std::max(layout.position_width, measure(FormatOne(chromosome.positions[k])));
      layout.name_width =
          std::max(layout.name_width, measure(GeneticMapName(chromosome.markers[k])));
    }
  }
  using L = GeneticMapLayout;
  layout.column_need = layout.position_width + layout.name_width + L::kStrip +
                       2.0 * (L::kTick + L::kLeader + L::kTextGap) + L::kColumnGap;
  // The names of a chromosome stack upward from its first marker, a line apart at least: the
  // strip is long enough when the stack ends at most a line above the longest chromosome's end.
  // Marker k of n at the fraction f of that length ends the stack at f L + (n - 1 - k) lines.
  layout.strip_need = 2.0 * layout.Line();
  for (const GeneticMapLayout::Chromosome& chromosome : layout.chromosomes) {
    const int count = static_cast<int>(chromosome.positions.size());
    for (int k = 0; k < count; ++k) {
      const double f = layout.longest > 0.0 ? chromosome.positions[k] / layout.longest : 0.0;
      const double lines = (count - 2 - k) * layout.Line();
      if (f < 0.999 && lines > 0.0)
        layout.strip_need = std::max(layout.strip_need, lines / (1 - f));
    }
  }
  layout.Fit(m_nWinWidth, m_nWinHeight);
  return layout;
}

std::string CPlotScene::GeneticMapName(int marker) const {
  const std::string name = MarkerName(marker);
  return name.empty() ? "MK" + std::to_string(marker) : name;
}

PictureSize CPlotScene::SmallestGeneticMap() const {
  // The floor grown in its proportions until the chromosomes' columns and tiers fit.
  const PictureSize floor = SmallestPicture(kGeneticMap);
  GeneticMapLayout layout = LayOutGeneticMap();
  for (int step = 0;; ++step) {
    const PictureSize size = {floor.width + 4 * step, floor.height + 3 * step};
    layout.Fit(size.width, size.height);
    if (layout.fits || size.width >= kLargestPictureSide) return size;
  }
}

bool CPlotScene::DrawPlot10() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr) return false;
  const std::vector<int> intervals = ScannedIntervals();
  const int n = static_cast<int>(intervals.size());
  StartGraph();
  SetupLabelText();
  const GeneticMapLayout layout = LayOutGeneticMap();
  using L = GeneticMapLayout;
  // One cM is as long as the tiers' strips allow; tier 0 stands at the top.
  const double scale = layout.longest > 0.0 ? layout.strip_length / layout.longest : 1.0;
  const auto base_of = [&](int c) {
    const int tier = c / layout.columns, column = c % layout.columns;
    return ScenePoint{(layout.tiers - 1 - tier) * layout.tier_pitch, column * layout.column_pitch,
                      0.0};
  };

  // The intervals in the colours of the marker strip, from blue to red along the map, so that
  // the bars show on any background.
  Strip strip;
  for (std::size_t c = 0; c < layout.chromosomes.size(); ++c) {
    const GeneticMapLayout::Chromosome& chromosome = layout.chromosomes[c];
    const ScenePoint base = base_of(static_cast<int>(c));
    const vtkIdType first = strip.points->GetNumberOfPoints();
    for (const double position : chromosome.positions) {
      strip.points->InsertNextPoint(base[0] + scale * position, base[1], 0);
      strip.points->InsertNextPoint(base[0] + scale * position, base[1] + L::kStrip, 0);
    }
    for (std::size_t k = 0; k + 1 < chromosome.positions.size(); ++k) {
      strip.AddCell(first + 2 * static_cast<vtkIdType>(k),
                    static_cast<float>(chromosome.first_entry + k + 1));
    }
  }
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
  // leaders to the texts pushed up where they would crowd: positions on the left, marker
  // names on the right.
  vtkSmartPointer<vtkTextProperty> left_of = AlignedText(2, 1);
  vtkSmartPointer<vtkTextProperty> right_of = AlignedText(0, 1);
  LineSet leaders;
  const double reach = L::kTick + L::kLeader;
  for (std::size_t c = 0; c < layout.chromosomes.size(); ++c) {
    const GeneticMapLayout::Chromosome& chromosome = layout.chromosomes[c];
    const ScenePoint base = base_of(static_cast<int>(c));
    const double b = base[1], right = b + L::kStrip;
    double last = -1e300;
    for (std::size_t k = 0; k < chromosome.positions.size(); ++k) {
      const double p = base[0] + scale * chromosome.positions[k];
      const double at = std::max(p, last);
      last = at + layout.Line();
      leaders.AddSegment({p, b, 0}, {p, b - L::kTick, 0});
      leaders.AddSegment({p, b - L::kTick, 0}, {at, b - reach, 0});
      leaders.AddSegment({p, right, 0}, {p, right + L::kTick, 0});
      leaders.AddSegment({p, right + L::kTick, 0}, {at, right + reach, 0});
      AddWorldLabel(FormatOne(chromosome.positions[k]), {at, b - reach - L::kTextGap, 0}, {1, 1, 1},
                    left_of);
      AddWorldLabel(GeneticMapName(chromosome.markers[k]), {at, right + reach + L::kTextGap, 0},
                    {1, 1, 1}, right_of);
    }
  }
  auto leader_mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  leader_mapper->SetInputData(leaders.PolyData());
  m_pActorB->SetMapper(leader_mapper);
  m_pActorB->GetProperty()->SetColor(LineColour().data());
  m_pRenderer->AddActor(KeepTextsOff(m_pActorB));
  ViewFront();
  FitView();
  FinishGraph(kGeneticMap, 2);
  return true;
}
