// The QTL effect plot (kind 8): the scanned intervals of a trait as a column of blocks and
// every significant effect of a QTL as a glyph beside the block of its interval, spheres for
// additive and cubes for dominance effects, one step further out per effect column, with a
// legend of the effect names.
#include <vtkAssembly.h>
#include <vtkCubeSource.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cstdio>

#include "graphs/effect_names.h"
#include "graphs/plot_scene.h"
#include "numerics/error.h"
#include "results/coravel_doc.h"

void CPlotScene::AddBlockColumn(vtkAssembly* assembly, int n, double depth, double actor_z) {
  static const SceneColour kCycle[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  for (int i = 0; i < n; ++i) {
    auto cube = vtkSmartPointer<vtkCubeSource>::New();
    cube->SetXLength(20);
    cube->SetYLength(40);
    cube->SetZLength(20);
    cube->SetCenter(0, 40.0 * i, depth);
    vtkSmartPointer<vtkActor> block = SmoothedActor(cube->GetOutputPort(), &kCycle[i % 3]);
    block->SetPosition(0, i, actor_z);
    assembly->AddPart(block);
  }
}

std::string CPlotScene::IntervalName(int g) const {
  const std::string left = MarkerName(g), right = MarkerName(g + 1);
  if (left.empty() || right.empty()) return "MK" + std::to_string(g);
  return left + "-" + right;
}

void CPlotScene::NameBlocks(const std::vector<int>& intervals, const std::vector<double>& label_z,
                            const std::vector<int>& keep, const PictureReserve& reserve,
                            const std::vector<int>& justify, bool every_name) {
  FitView(reserve);
  const int n = static_cast<int>(intervals.size());
  if (n == 0 || label_z.empty()) return;
  SetupLabelText();
  // The height of a name against the distance of two blocks in the picture.
  auto probe = vtkSmartPointer<vtkTextMapper>::New();
  probe->SetInput(IntervalName(intervals[0]).c_str());
  probe->SetTextProperty(m_pTextProp);
  int box[4] = {0, 40, 0, 12};
  TextPixelBox(probe, m_pRenderer, box);
  const double needed = 1.3 * (box[3] - box[2]) + 2.0;
  int step = 1;
  if (n >= 2) {
    const ScenePoint a = WorldToPixel({20, 0, label_z[0]});
    const ScenePoint b = WorldToPixel({20, 41.0 * (n - 1), label_z[0]});
    const double per_block = std::abs(b[1] - a[1]) / (n - 1);
    while (step < n && step * per_block < needed) ++step;
  }
  std::vector<bool> kept(static_cast<std::size_t>(n), false);
  for (int slot : keep) {
    if (slot >= 0 && slot < n) kept[static_cast<std::size_t>(slot)] = true;
  }
  const auto near_kept = [&](int i) {
    for (int d = -(step - 1); d <= step - 1; ++d) {
      if (d != 0 && i + d >= 0 && i + d < n && kept[static_cast<std::size_t>(i + d)]) return true;
    }
    return false;
  };
  const SceneColour text = TextColour();
  for (std::size_t column = 0; column < label_z.size(); ++column) {
    const double depth = label_z[column];
    vtkSmartPointer<vtkTextProperty> prop;
    if (column < justify.size() && justify[column] == 2) prop = AlignedText(2, 0);
    for (int i = 0; i < n; ++i) {
      const bool named = kept[static_cast<std::size_t>(i)] || (i % step == 0 && !near_kept(i));
      if (named) {
        PinText(AddWorldLabel(IntervalName(intervals[i]), {20, 41.0 * i - 20, depth}, text, prop));
      } else if (every_name) {
        NoteDroppedText(IntervalName(intervals[i]));
      }
    }
  }
  FitView(reserve);
}

std::array<double, 2> CPlotScene::LegendPlace(std::size_t k, std::size_t count) const {
  constexpr std::size_t kPerRow = 9;
  const std::size_t rows = (count + kPerRow - 1) / kPerRow;
  const std::size_t row = k / kPerRow;
  // The first entries stand in the top row, so that the legend reads from the top.
  const double line = 18.0 / std::max(1, m_nWinHeight);
  return {0.1 * static_cast<double>(k % kPerRow + 1),
          0.05 + line * static_cast<double>(rows - 1 - row)};
}

double CPlotScene::LegendReserve(std::size_t count) const {
  const std::size_t rows = std::max<std::size_t>(1, (count + 8) / 9);
  return 0.05 + (18.0 * static_cast<double>(rows - 1) + 16.0) / std::max(1, m_nWinHeight);
}

void CPlotScene::AddColumnGlyph(vtkAssembly* assembly, bool additive, const ScenePoint& centre,
                                const ScenePoint& position,
                                const std::optional<SceneColour>& colour) {
  vtkSmartPointer<vtkPolyDataAlgorithm> source;
  if (additive) {
    auto sphere = vtkSmartPointer<vtkSphereSource>::New();
    sphere->SetRadius(15);
    sphere->SetCenter(centre.data());
    source = sphere;
  } else {
    auto cube = vtkSmartPointer<vtkCubeSource>::New();
    cube->SetXLength(30);
    cube->SetYLength(30);
    cube->SetZLength(30);
    cube->SetCenter(centre.data());
    source = cube;
  }
  vtkSmartPointer<vtkActor> glyph =
      SmoothedActor(source->GetOutputPort(), colour ? &*colour : nullptr);
  glyph->SetPosition(position[0], position[1], position[2]);
  assembly->AddPart(glyph);
}

namespace {

// An effect with an environment: AE1, DE2, and A3E1 of a multiway cross.
bool EnvironmentEffect(const std::string& name) {
  return !SplitEffectName(name).environment.empty();
}

}  // namespace

bool CPlotScene::DrawPlot8() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr) return false;
  const std::vector<int> intervals = ScannedIntervals();
  const int n = static_cast<int>(intervals.size());
  const TraitEffects* effects = CurrentEffects();
  const std::vector<QtlEffectRow> none;
  const std::vector<QtlEffectRow>& rows = effects != nullptr ? effects->qtl : none;
  StartGraph();
  std::vector<std::string> names;

  auto assembly = vtkSmartPointer<vtkAssembly>::New();
  AddBlockColumn(assembly, n, 0.0, 0.0);
  // The texts keep clear of the blocks and glyphs.
  m_aTextObstacles.push_back(assembly);
  SetupLabelText();
  const SceneColour text = TextColour();
  std::vector<int> qtl_slots;
  vtkSmartPointer<vtkTextProperty> above = AlignedText(1, 0);
  // A value stands left of its glyph, centred on the glyph's row.
  vtkSmartPointer<vtkTextProperty> left_of = AlignedText(2, 1);
  for (const QtlEffectRow& row : rows) {
    const int slot = LocusSlot(intervals, row.locus);
    qtl_slots.push_back(slot);
    // Without the names of all blocks, the block of every QTL still says which interval it is.
    bool named = m_bShowAllMarkers != 0;
    for (std::size_t w = 0; w < row.effects.size(); ++w) {
      const EffectEntry& effect = row.effects[w];
      if (!effect.significant) continue;
      NoteName(names, effect.name);
      const bool env = EnvironmentEffect(effect.name);
      if (env && !m_bShowEnv) continue;
      const double out = -25.0 - 60.0 * w;
      const double step = -1.0 - static_cast<double>(w);
      const std::optional<SceneColour> colour = GlyphColour(effect.name);
      ScenePoint label_at;
      if (!effect.name.empty() && effect.name[0] == 'A') {
        AddColumnGlyph(assembly, true, {0, 40.0 * slot, out}, {0, 1.0 * slot, step}, colour);
        label_at = {0, 41.0 * slot, out + step - 17};
      } else if (!effect.name.empty() && effect.name[0] == 'D') {
        // The cube stands out towards the viewer, over its block: the value left of the block.
        AddColumnGlyph(assembly, false, {out, 40.0 * slot, 0}, {step, 1.0 * slot, 0}, colour);
        label_at = {0, 41.0 * slot, -12};
      } else {
        throw Error("wrong effect name/n");
      }
      if (!named) {
        PinText(AddWorldLabel(row.locus.markers, {20, 41.0 * slot - 20, 20}, text));
        named = true;
      }
      // The glyphs of a multiway cross are its parent alleles, which only their names tell
      // apart: they are always named.
      const bool allele = !SplitEffectName(effect.name).alleles.empty();
      if (m_bShowEffectName || allele) {
        const bool valued = (env && m_bShowEnvValue) || (!env && m_bShowValue);
        const std::string label =
            valued ? EffectValueText(effect.name, effect.estimate) : effect.name;
        if (allele && effect.name[0] == 'A') {
          // Over its sphere, clear of the next one.
          AddWorldLabel(label, {0, 41.0 * slot + 18, out + step}, text, above);
        } else {
          AddWorldLabel(label, label_at, text, left_of);
        }
      }
    }
  }
  assembly->SetOrigin(0, 0, 0);
  assembly->AddPosition(5, 0, 0);
  m_pRenderer->AddActor(assembly);

  if (m_bShowPR) {
    for (const QtlEffectRow& row : rows) {
      const int slot = LocusSlot(intervals, row.locus);
      char label[160];
      std::snprintf(label, sizeof label, "P%.1f R%.1f-%.1f", row.locus.position,
                    row.locus.range_low, row.locus.range_high);
      AddWorldLabel(label, {0, 41.0 * slot, -310}, text);
    }
  }
  for (std::size_t k = 1; k <= names.size(); ++k) {
    const std::string& name = names[k - 1];
    vtkSmartPointer<vtkPolyDataAlgorithm> source;
    if (name[0] == 'D') {
      auto cube = vtkSmartPointer<vtkCubeSource>::New();
      cube->SetXLength(8);
      cube->SetYLength(8);
      cube->SetZLength(8);
      source = cube;
    } else if (name[0] == 'A') {
      auto sphere = vtkSmartPointer<vtkSphereSource>::New();
      sphere->SetRadius(4);
      source = sphere;
    } else {
      throw Error("wrong effect name\n");
    }
    const std::optional<SceneColour> colour = GlyphColour(name);
    const auto [x, y] = LegendPlace(k - 1, names.size());
    AddLegendGlyph(source->GetOutputPort(), x, y, colour ? &*colour : nullptr);
    AddDisplayLabel(name, x + 0.03, y, text);
  }
  ViewLeft();
  // The legend takes rows along the bottom.
  PictureReserve reserve;
  reserve.bottom = LegendReserve(names.size());
  if (m_bShowAllMarkers) {
    // The marker label set names every interval.
    NameBlocks(intervals, {20.0}, qtl_slots, reserve, {}, true);
  } else {
    FitView(reserve);
  }
  FinishGraph(kQtlEffects, 0);
  return true;
}
