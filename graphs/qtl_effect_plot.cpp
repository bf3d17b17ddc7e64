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

#include "results/coravel_doc.h"
#include "graphs/effect_names.h"
#include "graphs/plot_scene.h"
#include "numerics/error.h"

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

// An effect of one environment: a name whose second character is "E".
bool EnvironmentEffect(const std::string& name) { return name.size() >= 2 && name[1] == 'E'; }

// The legend colour of an effect name: "A" magenta and "D" yellow, an environment effect the
// same shaded by its level (read after two characters); other names keep the default.
std::optional<SceneColour> LegendColour(const std::string& name) {
  if (name.size() == 1) return GlyphColour(name);
  if (!EnvironmentEffect(name)) return std::nullopt;
  const double c = LevelShade(name, 2);
  if (name[0] == 'A') return SceneColour{c, 0, c};
  if (name[0] == 'D') return SceneColour{c, c, 0};
  return std::nullopt;
}

}  // namespace

bool CPlotScene::DrawPlot8() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr) return false;
  const std::vector<int>& intervals = plot->m_pIntervalIndex;
  const int n = static_cast<int>(intervals.size());
  const TraitEffects* effects = CurrentEffects();
  const std::vector<QtlEffectRow> none;
  const std::vector<QtlEffectRow>& rows = effects != nullptr ? effects->qtl : none;
  StartGraph();
  std::vector<std::string> names;

  auto assembly = vtkSmartPointer<vtkAssembly>::New();
  AddBlockColumn(assembly, n, 0.0, 0.0);
  SetupLabelText();
  const SceneColour text = TextColour();
  if (m_bShowAllMarkers) {
    for (int i = 0; i < n; ++i) {
      AddWorldLabel("MK" + std::to_string(intervals[i]), {20, 41.0 * i - 20, 20}, text);
    }
  }
  for (const QtlEffectRow& row : rows) {
    const int slot = LocusSlot(intervals, plot->m_bMarkerProfile, row.locus);
    // Without the names of all blocks, the block of every QTL still says which interval it is.
    bool named = m_bShowAllMarkers != 0;
    for (std::size_t w = 0; w < row.effects.size(); ++w) {
      const EffectEntry& effect = row.effects[w];
      if (!effect.significant) continue;
      NoteName(names, effect.name);
      const bool env = EnvironmentEffect(effect.name);
      if (env && !m_bShowEnv) continue;
      const double out = -25.0 - 60.0 * w;
      const double label_out = -55.0 - 60.0 * w;
      const double step = -1.0 - static_cast<double>(w);
      const std::optional<SceneColour> colour = effect.name.size() == 1 || effect.name.size() == 3
                                                    ? GlyphColour(effect.name)
                                                    : std::nullopt;
      ScenePoint label_at;
      if (!effect.name.empty() && effect.name[0] == 'A') {
        AddColumnGlyph(assembly, true, {0, 40.0 * slot, out}, {0, 1.0 * slot, step}, colour);
        label_at = {0, 41.0 * slot, label_out};
      } else if (!effect.name.empty() && effect.name[0] == 'D') {
        AddColumnGlyph(assembly, false, {out, 40.0 * slot, 0}, {step, 1.0 * slot, 0}, colour);
        label_at = {label_out, 41.0 * slot, 0};
      } else {
        throw Error("wrong effect name/n");
      }
      if (!named) {
        AddWorldLabel(row.locus.markers, {20, 41.0 * slot - 20, 20}, text);
        named = true;
      }
      if (m_bShowEffectName) {
        char label[128];
        if ((env && m_bShowEnvValue) || (!env && m_bShowValue)) {
          std::snprintf(label, sizeof label, "%s%.4f", effect.name.c_str(), effect.estimate);
        } else {
          std::snprintf(label, sizeof label, "%s", effect.name.c_str());
        }
        AddWorldLabel(label, label_at, text);
      }
    }
  }
  assembly->SetOrigin(0, 0, 0);
  assembly->AddPosition(5, 0, 0);
  m_pRenderer->AddActor(assembly);

  if (m_bShowPR) {
    for (const QtlEffectRow& row : rows) {
      const int slot = LocusSlot(intervals, plot->m_bMarkerProfile, row.locus);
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
    const std::optional<SceneColour> colour = LegendColour(name);
    AddLegendGlyph(source->GetOutputPort(), 0.1 * k, 0.05, colour ? &*colour : nullptr);
    AddDisplayLabel(name, 0.1 * k + 0.03, 0.05, text);
  }
  ViewLeft();
  // The legend takes a row along the bottom.
  PictureReserve reserve;
  reserve.bottom = 0.05 + 16.0 / std::max(1, m_nWinHeight);
  FitView(reserve);
  FinishGraph(kQtlEffects, 0);
  return true;
}
