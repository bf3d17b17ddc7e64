// The epistasis effect plot (kind 9): the scanned intervals twice, as the column of the first
// and, further back, of the second locus of every pair; each significant epistasis effect puts
// a glyph beside both loci (sphere where the locus acts additively, cube by dominance) and
// joins them with a dashed line whose dashes and colour tell the kind of interaction.
#include <vtkAssembly.h>
#include <vtkProperty.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "results/coravel_doc.h"
#include "graphs/effect_names.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "numerics/error.h"

namespace {

// The interaction of an epistasis effect by its first two letters: 1 AA, 2 DD, 3 AD, 4 DA,
// 0 any other, with the stipple pattern that draws its links.
struct LinkKind {
  int type = 0;
  int pattern = 0;
};

LinkKind KindOf(const std::string& name) {
  const std::string two = name.substr(0, 2);
  if (two == "AA") return {1, 0xf0ff};
  if (two == "DD") return {2, 0x00ff};
  if (two == "AD") return {3, 0x0f0f};
  if (two == "DA") return {4, 0x8888};
  return {0, 0};
}

SceneColour BaseColour(int type) {
  return {type / 4.0, ((type + 1) % 4) / 4.0, ((type + 2) % 4) / 4.0};
}

SceneColour Shaded(const SceneColour& colour, double shade) {
  return {colour[0] * shade, colour[1] * shade, colour[2] * shade};
}

// The codes of the two loci of an effect name: AD gives A and D, ADE2 gives AE2 and DE2; other
// names give none.
std::pair<std::string, std::string> LocusCodes(const std::string& name) {
  if (name.size() == 2) return {name.substr(0, 1), name.substr(1, 1)};
  if (name.size() == 4 && name[2] == 'E') {
    return {name.substr(0, 1) + name.substr(2), name.substr(1, 1) + name.substr(2)};
  }
  return {"", ""};
}

// The node slot of a key: the effect column at which the key was first met. Sets fresh when
// the key is new.
int NodeSlot(std::vector<std::pair<std::string, int>>& nodes, const std::string& key, int slot,
             bool& fresh) {
  for (const auto& [known, at] : nodes) {
    if (known == key) {
      fresh = false;
      return at;
    }
  }
  nodes.emplace_back(key, slot);
  fresh = true;
  return slot;
}

bool Additive(const std::string& code) { return !code.empty() && code[0] == 'A'; }
bool Dominance(const std::string& code) { return !code.empty() && code[0] == 'D'; }

}  // namespace

bool CPlotScene::DrawPlot9() {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr) return false;
  const std::vector<int>& intervals = plot->m_pIntervalIndex;
  const int n = static_cast<int>(intervals.size());
  const TraitEffects* effects = CurrentEffects();
  const std::vector<EpiEffectRow> none;
  const std::vector<EpiEffectRow>& rows = effects != nullptr ? effects->epistasis : none;
  StartGraph();
  const double depth = 20.0 * n;
  std::vector<std::string> names;
  std::vector<std::pair<std::string, int>> nodes_i, nodes_j;

  auto assembly = vtkSmartPointer<vtkAssembly>::New();
  AddBlockColumn(assembly, n, 0.0, 0.0);
  AddBlockColumn(assembly, n, depth, 10.0);
  SetupLabelText();
  const SceneColour text = TextColour();
  vtkSmartPointer<vtkTextProperty> title = TitleProperty();
  title->SetLineSpacing(0.8);
  if (m_bShowMark) {
    for (int i = 0; i < n; ++i) {
      AddWorldLabel("MK" + std::to_string(intervals[i]), {20, 41.0 * i - 20, 20}, text);
    }
    for (int i = 0; i < n; ++i) {
      AddWorldLabel("MK" + std::to_string(intervals[i]), {20, 41.0 * i - 20, depth + 20}, text);
    }
  }
  AddWorldText("QTL_i", {0, -80, 0}, title, m_nTextColor);
  AddWorldText("QTL_j", {0, -80, depth}, title, m_nTextColor);

  // The place a link leaves a glyph of node slot t: beside the block of slot s, at depth z0.
  const auto link_end = [](const std::string& code, int s, int t, double z0) -> ScenePoint {
    if (Additive(code)) return {0, 40.0 * s, z0 - 25 - 60.0 * t};
    return {-25 - 60.0 * t, 40.0 * s, z0};
  };
  const auto glyph = [&](const std::string& code, int s, int w, double z0) {
    const double out = -25.0 - 60.0 * w;
    if (Additive(code)) {
      AddColumnGlyph(assembly, true, {0, 40.0 * s, z0 + out}, {0, 1.0 * s, -1.0 - w},
                     GlyphColour(code));
      if (m_bShowEffectName2) AddWorldLabel(code, {0, 41.0 * s, z0 - 55 - 60.0 * w}, text);
    } else {
      AddColumnGlyph(assembly, false, {out, 40.0 * s, z0}, {-1.0 - w, 1.0 * s, 0},
                     GlyphColour(code));
      if (m_bShowEffectName2) AddWorldLabel(code, {-55 - 60.0 * w, 41.0 * s, z0}, text);
    }
  };
  for (const EpiEffectRow& row : rows) {
    const int slot_i = LocusSlot(intervals, plot->m_bMarkerProfile, row.locus_i);
    const int slot_j = LocusSlot(intervals, plot->m_bMarkerProfile, row.locus_j);
    for (std::size_t w = 0; w < row.effects.size(); ++w) {
      const EffectEntry& effect = row.effects[w];
      if (!effect.significant) continue;
      NoteName(names, effect.name);
      const bool env = effect.name.size() > 2 && effect.name[2] == 'E';
      const auto [code_i, code_j] = LocusCodes(effect.name);
      bool fresh_i = false, fresh_j = false;
      const int t_i = NodeSlot(nodes_i, code_i + row.locus_i.markers, static_cast<int>(w), fresh_i);
      const int t_j = NodeSlot(nodes_j, code_j + row.locus_j.markers, static_cast<int>(w), fresh_j);
      if (!(Additive(code_i) || Dominance(code_i)) || !(Additive(code_j) || Dominance(code_j))) {
        throw Error("wrong effect name\n");
      }
      const ScenePoint end_i = link_end(code_i, slot_i, t_i, 0.0);
      const ScenePoint end_j = link_end(code_j, slot_j, t_j, depth);
      const bool shown = !env || m_bShowEnv2;
      if (fresh_i && shown) glyph(code_i, slot_i, static_cast<int>(w), 0.0);
      if (fresh_j && shown) glyph(code_j, slot_j, static_cast<int>(w), depth);
      if (!shown) continue;
      const LinkKind kind = KindOf(effect.name);
      std::optional<SceneColour> colour;
      if (code_i.size() == 1) colour = BaseColour(kind.type);
      if (code_i.size() == 3) colour = Shaded(BaseColour(kind.type), LevelShade(code_i, 2));
      LineSet link;
      link.AddStippled(end_i, end_j, kind.pattern, 8);
      LineActor(link, colour ? &*colour : nullptr, 2.0, false, true);
      if (m_bShowEffectName2 || m_bShowValue2) {
        char label[128];
        if (m_bShowEffectName2 && m_bShowValue2) {
          std::snprintf(label, sizeof label, "%s%.4f", effect.name.c_str(), effect.estimate);
        } else if (m_bShowEffectName2) {
          std::snprintf(label, sizeof label, "%s", effect.name.c_str());
        } else {
          std::snprintf(label, sizeof label, "%.4f", effect.estimate);
        }
        AddWorldLabel(
            label,
            {(end_i[0] + end_j[0]) / 2, (end_i[1] + end_j[1]) / 2, (end_i[2] + end_j[2]) / 2},
            text);
      }
    }
  }
  if (m_bShowPR2) {
    for (const EpiEffectRow& row : rows) {
      const int slot_i = LocusSlot(intervals, plot->m_bMarkerProfile, row.locus_i);
      const int slot_j = LocusSlot(intervals, plot->m_bMarkerProfile, row.locus_j);
      char label[160];
      std::snprintf(label, sizeof label, "P%.1f R%.1f-%.1f", row.locus_i.position,
                    row.locus_i.range_low, row.locus_i.range_high);
      AddWorldLabel(label, {0, 41.0 * slot_i, -310}, text);
      std::snprintf(label, sizeof label, "P%.1f R%.1f-%.1f", row.locus_j.position,
                    row.locus_j.range_low, row.locus_j.range_high);
      AddWorldLabel(label, {0, 41.0 * slot_j, depth - 310}, text);
    }
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    const LinkKind kind = KindOf(name);
    std::optional<SceneColour> colour;
    if (name.size() == 2) colour = BaseColour(kind.type);
    if (name.size() == 4) colour = Shaded(BaseColour(kind.type), LevelShade(name, 3));
    AddLegendLine(0.1 * (k + 1), 0.05, colour ? &*colour : nullptr, kind.pattern, 2.0);
    AddDisplayLabel(name, 0.1 * (k + 1) + 0.05, 0.05, text);
  }
  assembly->SetOrigin(0, 0, 0);
  assembly->AddPosition(5, 0, 0);
  m_pRenderer->AddActor(assembly);
  ViewLeft();
  // The legend takes a row along the bottom.
  PictureReserve reserve;
  reserve.bottom = 0.05 + 16.0 / std::max(1, m_nWinHeight);
  FitView(reserve);
  FinishGraph(kEpiEffects, 0);
  return true;
}
