// The epistasis effect plot (kind 9): the scanned intervals twice, as the column of the first
// and, further back, of the second locus of every pair; each significant epistasis effect puts
// a glyph beside both loci (sphere where the locus acts additively, cube by dominance) and
// joins them with a dashed line whose dashes and colour tell the kind of interaction.
#include <vtkAssembly.h>
#include <vtkProperty.h>
#include <vtkTextMapper.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "graphs/effect_names.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "numerics/error.h"
#include "results/coravel_doc.h"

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

// The codes of the two loci of an effect name: AD gives A and D, ADE2 gives AE2 and DE2, and in
// a multiway cross AA13 the parent alleles A1 and A3, AA13E2 A1E2 and A3E2; names of other
// forms give none.
std::pair<std::string, std::string> LocusCodes(const std::string& name) {
  const EffectNameParts parts = SplitEffectName(name);
  if (parts.letters.size() != 2 || (!parts.alleles.empty() && parts.alleles.size() != 2)) {
    return {"", ""};
  }
  std::string first(1, parts.letters[0]), second(1, parts.letters[1]);
  if (!parts.alleles.empty()) {
    first += parts.alleles[0];
    second += parts.alleles[1];
  }
  return {first + parts.environment, second + parts.environment};
}

// The shade of an effect's links by its environment level: 1 for a main effect.
double EnvironmentShade(const std::string& name) {
  const EffectNameParts parts = SplitEffectName(name);
  return parts.environment.empty() ? 1.0 : LevelShade(parts.environment, 1);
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
  const std::vector<int> intervals = ScannedIntervals();
  const int n = static_cast<int>(intervals.size());
  const TraitEffects* effects = CurrentEffects();
  const std::vector<EpiEffectRow> none;
  const std::vector<EpiEffectRow>& rows = effects != nullptr ? effects->epistasis : none;
  StartGraph();
  // The second column stands behind the first by the column's height, and in a multiway cross
  // at least far enough that the allele glyphs of a second locus (beside the second column,
  // towards the first) and their names stay clear of the first column's block names.
  // The allele codes of every locus on each side, in order, which give their glyphs' slots.
  std::map<std::string, std::vector<std::string>> allele_codes_i, allele_codes_j;
  for (const EpiEffectRow& row : rows) {
    for (const EffectEntry& effect : row.effects) {
      if (!effect.significant || SplitEffectName(effect.name).alleles.empty()) continue;
      const auto [code_i, code_j] = LocusCodes(effect.name);
      NoteName(allele_codes_i[row.locus_i.markers], code_i);
      NoteName(allele_codes_j[row.locus_j.markers], code_j);
    }
  }
  std::size_t alleles_met = 0;
  for (auto* side : {&allele_codes_i, &allele_codes_j}) {
    for (auto& [locus, codes] : *side) {
      std::sort(codes.begin(), codes.end());
      alleles_met = std::max(alleles_met, codes.size());
    }
  }
  const auto allele_slot = [](const std::vector<std::string>& codes, const std::string& code) {
    return static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
  };
  // The glyphs of both loci stand between the columns (right of the first, left of the
  // second), the block names outside them, so that no link crosses a name: the columns stand
  // far enough apart for the glyphs of both sides, their names and the links between them.
  // A glyph's slot is its effect's column, in a multiway cross its allele.
  std::size_t slots = alleles_met;
  for (const EpiEffectRow& row : rows) {
    for (std::size_t w = 0; w < row.effects.size(); ++w) {
      const EffectEntry& effect = row.effects[w];
      if (effect.significant && SplitEffectName(effect.name).alleles.empty()) {
        slots = std::max(slots, w + 1);
      }
    }
  }
  const double depth = std::max(
      20.0 * n, slots > 0 ? 2.0 * (60.0 * static_cast<double>(slots) + 60.0) + 200.0 : 0.0);
  std::vector<std::string> names;
  std::vector<std::pair<std::string, int>> nodes_i, nodes_j;
  auto assembly = vtkSmartPointer<vtkAssembly>::New();
  AddBlockColumn(assembly, n, 0.0, 0.0);
  AddBlockColumn(assembly, n, depth, 10.0);
  // The texts keep clear of the blocks and glyphs.
  m_aTextObstacles.push_back(assembly);
  SetupLabelText();
  const SceneColour text = TextColour();
  vtkSmartPointer<vtkTextProperty> title = TitleProperty();
  title->SetLineSpacing(0.8);
  AddWorldText("QTL_i", {0, -80, 0}, title, m_nTextColor);
  AddWorldText("QTL_j", {0, -80, depth}, title, m_nTextColor);

  // The side of a column its spheres stand on: +1 right of the first column (towards the
  // second), -1 left of the second.
  const auto side_of = [depth](double z0) { return z0 < depth / 2 ? 1.0 : -1.0; };
  // The place a link leaves a glyph of node slot t: beside the block of slot s, at depth z0.
  const auto link_end = [&](const std::string& code, int s, int t, double z0) -> ScenePoint {
    if (Additive(code)) return {0, 40.0 * s, z0 + side_of(z0) * (25 + 60.0 * t)};
    return {-25 - 60.0 * t, 40.0 * s, z0};
  };
  // A glyph's name stands centred over it, clear of the link that leaves it sideways.
  vtkSmartPointer<vtkTextProperty> above = AlignedText(1, 0);
  const auto glyph = [&](const std::string& code, int s, int w, double z0, bool named) {
    const double out = -25.0 - 60.0 * w;
    const double side = side_of(z0);
    if (Additive(code)) {
      const double actor_z = side > 0 ? 1.0 + w : -1.0 - w;
      AddColumnGlyph(assembly, true, {0, 40.0 * s, z0 - side * out}, {0, 1.0 * s, actor_z},
                     GlyphColour(code));
      if (named) AddWorldLabel(code, {0, 41.0 * s + 18, z0 - side * out + actor_z}, text, above);
    } else {
      // The cube stands out towards the viewer, over its block: the name over the cube.
      AddColumnGlyph(assembly, false, {out, 40.0 * s, z0}, {-1.0 - w, 1.0 * s, 0},
                     GlyphColour(code));
      if (named) AddWorldLabel(code, {out - 1.0 - w, 41.0 * s + 18, z0}, text, above);
    }
  };
  std::vector<int> locus_slots;
  for (const EpiEffectRow& row : rows) {
    const int slot_i = LocusSlot(intervals, row.locus_i);
    const int slot_j = LocusSlot(intervals, row.locus_j);
    locus_slots.push_back(slot_i);
    locus_slots.push_back(slot_j);
    for (std::size_t w = 0; w < row.effects.size(); ++w) {
      const EffectEntry& effect = row.effects[w];
      if (!effect.significant) continue;
      // The legend shows one line per kind of effect: the parent-allele cells of a multiway
      // cross (AA11 ... AA88) are drawn alike.
      NoteName(names, KindName(effect.name));
      const EffectNameParts parts = SplitEffectName(effect.name);
      const bool env = !parts.environment.empty();
      const bool alleles = !parts.alleles.empty();
      const auto [code_i, code_j] = LocusCodes(effect.name);
      if (!(Additive(code_i) || Dominance(code_i)) || !(Additive(code_j) || Dominance(code_j))) {
        throw Error("wrong effect name\n");
      }
      bool fresh_i = false, fresh_j = false;
      const std::string key_i = code_i + row.locus_i.markers, key_j = code_j + row.locus_j.markers;
      int t_i = NodeSlot(nodes_i, key_i, static_cast<int>(w), fresh_i);
      int t_j = NodeSlot(nodes_j, key_j, static_cast<int>(w), fresh_j);
      // In a multiway cross the glyphs of a locus are its parent alleles, side by side in
      // order and each named by its allele.
      if (alleles && fresh_i) {
        t_i = nodes_i.back().second = allele_slot(allele_codes_i[row.locus_i.markers], code_i);
      }
      if (alleles && fresh_j) {
        t_j = nodes_j.back().second = allele_slot(allele_codes_j[row.locus_j.markers], code_j);
      }
      const ScenePoint end_i = link_end(code_i, slot_i, t_i, 0.0);
      const ScenePoint end_j = link_end(code_j, slot_j, t_j, depth);
      const bool shown = !env || m_bShowEnv2;
      const bool named = alleles || m_bShowEffectName2;
      if (fresh_i && shown) glyph(code_i, slot_i, t_i, 0.0, named);
      if (fresh_j && shown) glyph(code_j, slot_j, t_j, depth, named);
      if (!shown) continue;
      const LinkKind kind = KindOf(effect.name);
      const std::optional<SceneColour> colour =
          Shaded(BaseColour(kind.type), EnvironmentShade(effect.name));
      LineSet link;
      link.AddStippled(end_i, end_j, kind.pattern, 8);
      KeepTextsOff(LineActor(link, colour ? &*colour : nullptr, 2.0, false, true));
      // No text between two dashes of a link either.
      KeepTextsOffSpan(end_i, end_j);
      if (m_bShowEffectName2 || m_bShowValue2) {
        char value[64];
        std::snprintf(value, sizeof value, "%.4f", effect.estimate);
        const std::string label = !m_bShowValue2   ? effect.name
                                  : m_bShowEffectName2 ? EffectValueText(effect.name, effect.estimate)
                                                       : std::string(value);
        AddWorldLabel(
            label,
            {(end_i[0] + end_j[0]) / 2, (end_i[1] + end_j[1]) / 2, (end_i[2] + end_j[2]) / 2},
            text);
      }
    }
  }
  if (m_bShowPR2) {
    for (const EpiEffectRow& row : rows) {
      const int slot_i = LocusSlot(intervals, row.locus_i);
      const int slot_j = LocusSlot(intervals, row.locus_j);
      char label[160];
      std::snprintf(label, sizeof label, "P%.1f R%.1f-%.1f", row.locus_i.position,
                    row.locus_i.range_low, row.locus_i.range_high);
      // Between the columns, clear of the block names outside them.
      AddWorldLabel(label, {0, 41.0 * slot_i, 310}, text, AlignedText(2, 0));
      std::snprintf(label, sizeof label, "P%.1f R%.1f-%.1f", row.locus_j.position,
                    row.locus_j.range_low, row.locus_j.range_high);
      AddWorldLabel(label, {0, 41.0 * slot_j, depth - 310}, text);
    }
  }
  // The legend: a dashed line of forty pixels and its name per kind of effect, side by side
  // along the bottom as far as the picture is wide, then on further lines, the first on top.
  const double width = std::max(1, m_nWinWidth), height = std::max(1, m_nWinHeight);
  std::vector<std::array<double, 2>> places;  // pixels from the left, line
  double along = 0.05 * width;
  int lines = 1;
  for (const std::string& name : names) {
    auto probe = vtkSmartPointer<vtkTextMapper>::New();
    probe->SetInput(name.c_str());
    probe->SetTextProperty(m_pTextProp);
    int box[4] = {0, 8 * static_cast<int>(name.size()), 0, 12};
    TextPixelBox(probe, m_pRenderer, box);
    const double entry = 46.0 + (box[1] - box[0]) + 16.0;
    if (along > 0.05 * width && along + entry > width - 8.0) {
      along = 0.05 * width;
      ++lines;
    }
    places.push_back({along, static_cast<double>(lines - 1)});
    along += entry;
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    const LinkKind kind = KindOf(name);
    const SceneColour colour = Shaded(BaseColour(kind.type), EnvironmentShade(name));
    const double x = places[k][0] / width;
    const double y = 0.05 + 18.0 * (lines - 1 - places[k][1]) / height;
    AddLegendLine(x, y, &colour, kind.pattern, 2.0);
    AddDisplayLabel(name, x + 46.0 / width, y - 4.0 / height, text);
  }
  assembly->SetOrigin(0, 0, 0);
  assembly->AddPosition(5, 0, 0);
  m_pRenderer->AddActor(assembly);
  ViewLeft();
  // The legend takes rows along the bottom.
  PictureReserve reserve;
  reserve.bottom = names.empty() ? LegendReserve(0) : 0.05 + (18.0 * (lines - 1) + 16.0) / height;
  if (m_bShowMark) {
    // The names stand outside the columns: left of the first, right of the second, whose
    // actors the second column moves back by 10.
    NameBlocks(intervals, {-30.0, depth + 30.0}, locus_slots, reserve, {2, 0});
  } else {
    FitView(reserve);
  }
  FinishGraph(kEpiEffects, 0);
  return true;
}
