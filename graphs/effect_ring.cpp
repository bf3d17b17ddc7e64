// The 3D effect plot (kind 11): every chromosome of the trait's scan stands as an upright
// wireframe column on a ring (RingBases), as tall as the chromosome is long in cM, with ticks and
// texts at its markers; each QTL puts a sphere (additive) and a cube (dominance) on the column's
// axis at its position, coloured by which of its effects are significant.
#include <vtkActor2DCollection.h>
#include <vtkCubeSource.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "graphs/effect_names.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"
#include "results/coravel_doc.h"

namespace {

// The ring's angle unit as the plot has always drawn it.
constexpr double kPi = 3.1415926535;

// How far the ticks and leaders of a column reach out on each side, up to its texts (world).
constexpr double kRingReach = 22.0;

// One entry of the walk along the listed intervals: its row and the map position of the
// interval's right marker from the start of its chromosome.
struct RingEntry {
  int row = 0;
  double position = 0.0;
};

// The classes of the additive and the dominance effects of a QTL row: runs of effects whose
// names begin with the same letter, a later run replacing an earlier one.
std::array<int, 2> QtlClasses(const std::vector<EffectEntry>& effects) {
  std::array<int, 2> classes = {0, 0};
  for (const EffectRun& run : EffectRuns(MergedAlleleEffects(effects), 1)) {
    if (run.signif == 0) continue;
    if (run.type == "A") classes[0] = run.signif;
    if (run.type == "D") classes[1] = run.signif;
  }
  return classes;
}

}  // namespace

void CPlotScene::RingValueLane(std::vector<RingValue>& lane, const ScenePoint& base,
                               LineSet& marker_ticks, LineSet& locus_ticks,
                               vtkTextProperty* left_of) {
  const double u = m_dSizeA;
  const double x = base[0], y = base[1] + u / 2;
  // Along the column from its foot; a marker before a locus at the same position.
  std::stable_sort(lane.begin(), lane.end(), [](const RingValue& a, const RingValue& b) {
    return a.position < b.position || (a.position == b.position && a.marker && !b.marker);
  });
  // A value is written once on its chromosome, where a marker, a QTL and an epistatic locus
  // share a position or a range end; the texts crowd no closer than 15 cM along the column.
  std::set<std::string> written;
  double last = 0.0;
  for (const RingValue& value : lane) {
    const std::string text = FormatOne(value.position);
    const bool shown = value.marker ? m_bShowMDText != 0 : true;
    if (!value.marker && (written.count(text) != 0 || !shown)) continue;
    const double z = value.position;
    const double at = z > last ? z : last;
    last = at + 15.0;
    LineSet& ticks = value.marker ? marker_ticks : locus_ticks;
    ticks.AddSegment({x - u, y, z}, {x - u - 10, y, z});
    ticks.AddSegment({x - u - 10, y, z}, {x - u - 20, y, at});
    if (!shown) continue;
    written.insert(text);
    const SceneColour colour = value.marker ? SceneColour{1, 1, 1} : TextColour();
    AddWorldLabel(text, {x - u - 22, y, at}, colour, left_of);
  }
}

double CPlotScene::RingPitch(int rows) const {
  // Across a column: its width and the ticks and leaders on both sides (kRingReach each, in the
  // world), then the texts of its lanes, which keep their width in pixels: the values right of
  // the leaders on its left, the names (or the effects' names) left of those on its right, with
  // two clear pixels at each end. The pitch gives them room at the scale a picture of the
  // width shows the ring at (most of the width: the framing keeps a margin and the texts).
  BoldLabelProbe probe(m_pTextProp, m_nFontSize, m_pRenderer);
  const auto measure = [&](const std::string& text) { return probe.Size(text)[0]; };
  const std::vector<int> intervals = ScannedIntervals();
  const double values = measure("000.0");
  double names = m_bShowEffectName ? measure("A+AE") : 0.0;
  if (m_bShowMDText && !intervals.empty()) {
    names = std::max(names, measure("MK" + std::to_string(intervals.back())));
  }
  const double texts = values + names + 8.0;
  const double across = kRingReach * 2 + m_dSizeA;
  const double per_column = 0.8 * std::max(1, m_nWinWidth) / std::max(1, rows);
  // The scale at which the column's lines and its texts take the room of a column; a picture
  // too narrow for them keeps a floor of a pixel a unit (the check finds the texts meeting).
  const double scale = std::max(1.0, (per_column - texts) / across);
  return across + texts / scale;
}

std::vector<ScenePoint> CPlotScene::RingBases(int rows) const {
  // Around the ring from its front middle, a column every 1/rows of a turn; then each moved
  // along the ring to its place across, in the order of their places across, so that the
  // view from the top (along y) shows them evenly spaced: seen edge-on, columns evenly spaced
  // around the ring crowd at its sides, one over the next. The ring is widened where the
  // columns need it to stand two of their widths apart across.
  const double radius = std::max({m_dChrSpace, rows * m_dSizeA, rows * RingPitch(rows) / 2});
  std::vector<ScenePoint> around(static_cast<std::size_t>(rows));
  for (int c = 0; c < rows; ++c) {
    const double angle = kPi + 2.0 * kPi * c / rows;
    around[c] = {radius * std::sin(angle), radius * std::cos(angle), 0.0};
  }
  std::vector<int> across(static_cast<std::size_t>(rows));
  for (int c = 0; c < rows; ++c) across[c] = c;
  // Columns at one place across (one behind the other) keep their order around the ring.
  const double tie = 1e-6 * radius;
  std::stable_sort(across.begin(), across.end(),
                   [&around, tie](int a, int b) { return around[a][0] < around[b][0] - tie; });
  std::vector<ScenePoint> base(static_cast<std::size_t>(rows));
  for (int rank = 0; rank < rows; ++rank) {
    const int c = across[rank];
    const double x = radius * (-1.0 + (2.0 * rank + 1.0) / rows);
    const double y = std::sqrt(std::max(0.0, radius * radius - x * x));
    base[c] = {x, around[c][1] > 0.0 ? y : -y, 0.0};
  }
  return base;
}

bool CPlotScene::DrawPlot11() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr) return false;
  const std::vector<int> intervals = ScannedIntervals();
  const int n = static_cast<int>(intervals.size());
  const TraitEffects* effects = CurrentEffects();
  StartGraph();

  std::vector<RingEntry> walk(static_cast<std::size_t>(n));
  int rows = 1;
  double h = 0.0;
  for (int e = 0; e < n; ++e) {
    const bool breaks = e >= 1 && intervals[e] - intervals[e - 1] > 1;
    if (breaks) ++rows;
    const double d = IntervalLength(e + rows);
    h = breaks ? d : h + d;
    walk[e] = {rows - 1, h};
  }
  const double u = m_dSizeA;
  const std::vector<ScenePoint> base = RingBases(rows);

  // The columns, as tall as the position of each row's last entry.
  std::vector<double> height(static_cast<std::size_t>(rows), 0.0);
  for (const RingEntry& entry : walk) height[entry.row] = entry.position;
  LineSet columns;
  for (int c = 0; c < rows; ++c) {
    const double x = base[c][0], y = base[c][1];
    m_aApartBoxes.push_back(
        {"Ch" + std::to_string(c + 1), {x - u, x, y, y + u, 0.0, height[c]}, {}});
    const int a = static_cast<int>(columns.Points().size());
    for (const double z : {0.0, height[c]}) {
      columns.AddPoint({x, y, z});
      columns.AddPoint({x, y + u, z});
      columns.AddPoint({x - u, y + u, z});
      columns.AddPoint({x - u, y, z});
    }
    columns.AddPolyline({a, a + 1, a + 2, a + 3});
    columns.AddPolyline({a, a + 1, a + 5, a + 4});
    columns.AddPolyline({a + 1, a + 2, a + 6, a + 5});
    columns.AddPolyline({a + 2, a + 3, a + 7, a + 6});
    columns.AddPolyline({a + 3, a, a + 4, a + 7});
    columns.AddPolyline({a + 4, a + 5, a + 6, a + 7});
  }
  const SceneColour line = LineColour();
  // The texts stand around the columns and between their ticks: lines that pass a text keep
  // two pixels from it, so that no column edge or tick touches a digit.
  m_dTextLineClearance = 2.0;
  // No column edge, tick or leader strikes a text through, and no text covers a glyph.
  KeepTextsOff(LineActor(columns, &line, 1.0, true, true));
  // Each column's chromosome named at its foot, which the view from the top shows uppermost:
  // the name stands over it.
  SetupLabelText();
  // Each text of a chromosome belongs to its column: the check finds one standing in another's.
  const auto own = [this](int c, vtkActor2D* text) { m_aApartBoxes[c].texts.push_back(text); };
  for (int c = 0; c < rows; ++c) {
    own(c,
        AddWorldLabel("Ch" + std::to_string(c + 1), {base[c][0] - u / 2, base[c][1] + u / 2, -15.0},
                      TextColour(), AlignedText(1, 0)));
  }

  // Marker ticks on both sides of each column at the right marker of every interval, leaders
  // to texts pushed along the column where they would crowd. Ticks, leaders and texts stand
  // out sideways (along x), where the view from the top shows them: the marker's number right
  // of the column, and left of it, in one lane (RingValueLane), the positions of the markers
  // and those of the QTL and epistatic loci, each clear of the column's edges.
  LineSet ticks;
  std::vector<ScenePoint> upper_at;
  double last = 0.0;
  for (int e = 0; e < n; ++e) {
    if (e >= 1 && walk[e].row != walk[e - 1].row) last = 0.0;
    const double x = base[walk[e].row][0], y = base[walk[e].row][1] + u / 2;
    const double z = walk[e].position;
    const double at = z > last ? z : last;
    last = at + 15.0;
    const int p2 = ticks.AddPoint({x, y, z});
    const int p3 = ticks.AddPoint({x + 10, y, z});
    const int p5 = ticks.AddPoint({x + 20, y, at});
    ticks.AddLine(p2, p3);
    ticks.AddLine(p3, p5);
    upper_at.push_back({x + 22, y, at});
  }
  SetupLabelText();
  vtkSmartPointer<vtkTextProperty> left_of = AlignedText(2, 1);
  vtkSmartPointer<vtkTextProperty> right_of = AlignedText(0, 1);
  // The values of each column's lane: the markers' positions, then the loci's.
  std::vector<std::vector<RingValue>> lanes(static_cast<std::size_t>(rows));
  for (int e = 0; e < n; ++e) lanes[walk[e].row].push_back({walk[e].position, true});
  const auto on_ring = [rows](const EffectLocus& locus) {
    return locus.chromosome >= 1 && locus.chromosome <= rows;
  };
  const auto mark = [&lanes](const EffectLocus& locus, double value) {
    lanes[locus.chromosome - 1].push_back({value, false});
  };
  if (effects != nullptr) {
    for (const QtlEffectRow& row : effects->qtl) {
      if (m_bNotShowEffect || !on_ring(row.locus)) continue;
      if (m_bShowQtlPos) mark(row.locus, row.locus.position);
      if (m_bShowQtlPosSI) {
        mark(row.locus, row.locus.range_low);
        mark(row.locus, row.locus.range_high);
      }
    }
    // An epistatic pair with a locus off the ring is left out (DrawRingEpistasis).
    for (const EpiEffectRow& row : effects->epistasis) {
      if (!on_ring(row.locus_i) || !on_ring(row.locus_j)) continue;
      if (m_bShowPos) {
        mark(row.locus_i, row.locus_i.position);
        mark(row.locus_j, row.locus_j.position);
      }
      if (m_bShowRange) {
        mark(row.locus_i, row.locus_i.range_low);
        mark(row.locus_i, row.locus_i.range_high);
        mark(row.locus_j, row.locus_j.range_low);
        mark(row.locus_j, row.locus_j.range_high);
      }
    }
  }
  LineSet marker_ticks, locus_ticks;
  for (int c = 0; c < rows; ++c) {
    vtkActor2DCollection* texts = m_pRenderer->GetActors2D();
    const int before = texts->GetNumberOfItems();
    RingValueLane(lanes[c], base[c], marker_ticks, locus_ticks, left_of);
    texts = m_pRenderer->GetActors2D();
    for (int k = before; k < texts->GetNumberOfItems(); ++k) {
      own(c, vtkActor2D::SafeDownCast(texts->GetItemAsObject(k)));
    }
  }
  if (m_bShowMDText) {
    for (int e = 0; e < n; ++e) {
      own(walk[e].row,
          AddWorldLabel("MK" + std::to_string(intervals[e]), upper_at[e], {1, 1, 1}, right_of));
    }
  }

  if (!m_bNotShowEffect && effects != nullptr) {
    static const char* const kAdditive[] = {"", "A", "AE", "A+AE"};
    static const char* const kDominance[] = {"", "D", "DE", "D+DE"};
    for (const QtlEffectRow& row : effects->qtl) {
      // A locus on a chromosome the scan does not list has no column to stand on.
      if (row.locus.chromosome < 1 || row.locus.chromosome > rows) continue;
      const ScenePoint& b = base[row.locus.chromosome - 1];
      const double x = b[0], y = b[1], p = row.locus.position;
      const std::array<int, 2> cls = QtlClasses(row.effects);
      const ScenePoint centre = {x - u / 2, y + u / 2, p};
      if (cls[0] > 0) {
        auto sphere = vtkSmartPointer<vtkSphereSource>::New();
        sphere->SetRadius(m_dEffectSize);
        sphere->SetCenter(centre.data());
        const SceneColour colour = ClassColour(cls[0]);
        m_aTextObstacles.push_back(AddSolid(sphere->GetOutputPort(), &colour));
      }
      if (cls[1] > 0) {
        auto cube = vtkSmartPointer<vtkCubeSource>::New();
        cube->SetXLength(2 * m_dEffectSize);
        cube->SetYLength(2 * m_dEffectSize);
        cube->SetZLength(2 * m_dEffectSize);
        cube->SetCenter(centre.data());
        const SceneColour colour = ClassColour(cls[1]);
        vtkSmartPointer<vtkActor> actor = AddSolid(cube->GetOutputPort(), &colour);
        if (cls[0] > 0) actor->GetProperty()->SetOpacity(0.5);
        m_aTextObstacles.push_back(actor);
      }
      // The names right of the column, the dominance name under the additive one.
      if (m_bShowEffectName) {
        if (cls[0] > 0) {
          own(row.locus.chromosome - 1, AddWorldLabel(kAdditive[cls[0]], {x + 4, y + u / 2, p},
                                                      ClassColour(cls[0]), right_of));
        }
        if (cls[1] > 0) {
          own(row.locus.chromosome - 1,
              AddWorldLabel(kDominance[cls[1]], {x + 4, y + u / 2, cls[0] > 0 ? p + u : p},
                            ClassColour(cls[1]), right_of));
        }
      }
    }
  }
  if (effects != nullptr) DrawRingEpistasis(*effects, base);
  // The marker ticks right and left of the columns are shown with the markers; the loci's
  // always.
  KeepTextsOff(LineActor(ticks, &line, 1.0, true, m_bShowAllMarkers != 0));
  KeepTextsOff(LineActor(marker_ticks, &line, 1.0, true, m_bShowAllMarkers != 0));
  KeepTextsOff(LineActor(locus_ticks, &line, 1.0, false, true));
  const double legend = DrawRingLegend();
  ViewTop();
  // Seen from the side of the ring in perspective, a near column hides one further back at
  // the same place in the picture: the ring is shown in parallel projection, where every
  // column stands at its own place, turned by half a step when the count of columns is even
  // (two of them would stand one behind the other).
  m_pCamera->ParallelProjectionOn();
  m_pRenderer->ResetCamera();
  // The legend takes its lines along the bottom.
  PictureReserve reserve;
  reserve.bottom = legend / std::max(1, m_nWinHeight);
  FitView(reserve);
  FinishGraph(kEffectRing, 0);
  return true;
}
