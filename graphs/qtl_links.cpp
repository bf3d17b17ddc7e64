// The QTL link view (kind 12): all QTL of a trait on their chromosomes with their epistatic
// links. This file holds the entry that picks the compressed or the full form, the automatic
// sizing, and what both forms draw alike: QTL glyphs, support-range sleeves, link lines and
// captions, the legend and the closing steps.
#include <vtkCubeSource.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cmath>

#include "graphs/effect_names.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "results/coravel_doc.h"

bool CPlotScene::DrawQtlLinks() {
  const TraitEffects* effects = CurrentEffects();
  if (effects == nullptr || !effects->has_effects) return false;
  if (m_bShowOmitted) {
    DrawQtlLinksCompressed();
  } else {
    DrawQtlLinksFull();
  }
  return true;
}

bool CPlotScene::SizeQtlLinks(int chromosomes, bool compressed) {
  if (m_pDoc == nullptr || m_pDoc->m_bGraphConfigured != 0) return false;
  const int n = chromosomes;
  m_dChrLength = compressed ? n / 2 + 5 : n / 2 + 1;
  m_dChrSpace = (n / 5) * 50 + 300;
  const int zoom = n / 8 + 1;
  m_nZoomEffect = zoom;
  m_dEffectSize = 5.0 * zoom;
  m_dEffectSize2 = 10.0 * zoom;
  m_dSizeB = 5.0 * zoom;
  m_dSizeC = 10.0 * zoom;
  m_dSizeD = 5.0 * zoom;
  m_dSizeE = 10.0 * zoom;
  m_dChrWidth = 2.5 * zoom;
  return true;
}

ScenePoint CPlotScene::QtlGlyphCentre(const std::string& /*label*/, const ScenePoint& at) const {
  // Sphere and cube alike stand on the position: a glyph beside it would read as a QTL a
  // centimorgan or two away.
  return at;
}

vtkSmartPointer<vtkActor> CPlotScene::AddQtlGlyph(const std::string& label, const ScenePoint& at,
                                                  int signif) {
  const ScenePoint centre = QtlGlyphCentre(label, at);
  vtkSmartPointer<vtkPolyDataAlgorithm> source;
  if (!label.empty() && label[0] == 'A') {
    auto sphere = vtkSmartPointer<vtkSphereSource>::New();
    sphere->SetRadius(m_dEffectSize);
    sphere->SetCenter(centre.data());
    source = sphere;
  } else {
    auto cube = vtkSmartPointer<vtkCubeSource>::New();
    cube->SetXLength(m_dEffectSize2);
    cube->SetYLength(m_dEffectSize2);
    cube->SetZLength(m_dEffectSize2);
    cube->SetCenter(centre.data());
    source = cube;
  }
  // A locus without a significant effect of its own is black, as the legend's "No A" and "No D"
  // show it.
  const SceneColour colour =
      signif >= 1 && signif <= 3 ? ClassColour(signif) : SceneColour{0, 0, 0};
  vtkSmartPointer<vtkActor> glyph = AddSolid(source->GetOutputPort(), &colour);
  // The captions keep clear of the glyph.
  m_aTextObstacles.push_back(glyph);
  return glyph;
}

void CPlotScene::BandLinkRows(const std::vector<RowCaption>& captions, int rows) {
  const double pitch = 0.2 * m_dChrSpace;
  // Chromosomes drawn over each other share one row: the picture has no room to tell.
  if (pitch <= 0.0 || rows < 1) return;
  const auto row_of = [pitch, rows](double y) {
    return std::clamp(static_cast<int>(std::lround(y / pitch)), 0, rows - 1);
  };
  std::vector<bool> occupied(static_cast<std::size_t>(rows), false);
  for (const RowCaption& caption : captions) {
    if (!caption.name) occupied[row_of(caption.axis_y)] = true;
  }
  // Above the axis the names, below it the positions; in the full form the names of every
  // marker stand over their positions, two lines against one below.
  const double above = m_bShowMDText && !m_bShowOmitted ? 0.6 : 0.5;
  // The border between row r and row r + 1, above row r's axis.
  const auto border = [&](int r) {
    double share = above;
    if (occupied[r] && !occupied[r + 1]) share = 0.75;
    if (!occupied[r] && occupied[r + 1]) share = 0.25;
    return (r + share) * pitch;
  };
  // Far beyond the drawing: the picture's edge bounds the outer rows.
  const double beyond = 1e7 * pitch;
  for (const RowCaption& caption : captions) {
    const int r = row_of(caption.axis_y);
    const double low = r == 0 ? -beyond : border(r - 1);
    const double high = r == rows - 1 ? beyond : border(r);
    BandText(caption.text, {0, low, 0}, {0, high, 0});
  }
}

void CPlotScene::AddCrossLinkCaption(const std::string& caption, const ScenePoint& p1,
                                     const ScenePoint& p2, vtkTextProperty* prop) {
  const double pitch = 0.2 * m_dChrSpace;
  ScenePoint at = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
  if (pitch <= 0.0 || p1[1] == p2[1]) {
    AddWorldLabel(caption, at, TextColour(), prop);
    return;
  }
  const double gap = (std::floor(at[1] / pitch) + 0.5) * pitch;
  const double y = std::clamp(gap, std::min(p1[1], p2[1]), std::max(p1[1], p2[1]));
  const double share = (y - p1[1]) / (p2[1] - p1[1]);
  at = {p1[0] + share * (p2[0] - p1[0]), y, p1[2] + share * (p2[2] - p1[2])};
  vtkSmartPointer<vtkActor2D> name = AddWorldLabel(caption, at, TextColour(), prop);
  BandText(name, {0, y - 0.5 * pitch, 0}, {0, y + 0.5 * pitch, 0});
}

void CPlotScene::OutlineGlyph(vtkActor* glyph) {
  glyph->GetProperty()->SetRepresentationToWireframe();
  glyph->GetProperty()->SetLineWidth(2.0f);
  glyph->GetProperty()->LightingOff();
}

void CPlotScene::AddSupportSleeve(double x, double y, double z_left, double z_right) {
  m_aTextObstacles.push_back(AddZCylinder({x, y, (z_left + z_right) / 2}, z_right - z_left,
                                          1.05 * m_dChrWidth, {1, 1, 0}));
}

namespace {

// The full form's legend in pixels: the first row's distance from the top, the distance of
// the rows and the width of the symbols' column (a link line is as long).
constexpr double kLegendTop = 14.0;
constexpr double kLegendPitch = 22.0;
constexpr double kLegendSymbol = 40.0;

// The look of a link of a significance class: colour and stipple.
struct LinkStyle {
  bool styled = false;
  SceneColour colour = {0, 0, 0};
  int pattern = 0xFFFF;
};

LinkStyle StyleOf(int signif) {
  if (signif == 1) return {true, {1, 0, 0}, 0xFFFF};
  if (signif == 2) return {true, {0.2, 0.5, 0.2}, 0x8888};
  if (signif == 3) return {true, {0, 0, 1}, 0xF8F8};
  return {};
}

}  // namespace

vtkSmartPointer<vtkActor> CPlotScene::AddLinkPath(const std::vector<ScenePoint>& path, int signif) {
  const LinkStyle style = StyleOf(signif);
  LineSet set;
  set.AddStippledPath(path, style.pattern, 8);
  vtkSmartPointer<vtkActor> link = LineActor(set, style.styled ? &style.colour : nullptr,
                                             m_fEpiLineWidth, false, m_bShowEpistasis != 0);
  KeepTextsOff(link);
  return link;
}

std::string LinkCaption(const std::string& first, const std::string& second, int signif) {
  const std::string pair = first.substr(0, 1) + second.substr(0, 1);
  if (signif == 1) return pair;
  if (signif == 2) return pair + "E";
  return pair + "+" + pair + "E";
}

void CPlotScene::DrawQtlLinksLegend() {
  bool additive = false, dominance = false;
  for (const CEffectItem& item : m_aEffectItems) {
    additive = additive || item.m_strLabel == "A";
    dominance = dominance || item.m_strLabel == "D";
  }
  const SceneColour text = TextColour();
  static const SceneColour kSwatch[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  static const char* const kA[4] = {"A", "AE", "A+AE", "No A"};
  static const char* const kD[4] = {"D", "DE", "D+DE", "No D"};
  static const char* const kI[3] = {"I", "IE", "I+IE"};
  const auto sphere = [] {
    auto source = vtkSmartPointer<vtkSphereSource>::New();
    source->SetRadius(5);
    return source;
  };
  const auto cube = [] {
    auto source = vtkSmartPointer<vtkCubeSource>::New();
    source->SetXLength(10);
    source->SetYLength(10);
    source->SetZLength(10);
    return source;
  };
  // A column at the left, one row per entry from the top at a fixed pitch in pixels, each
  // symbol (a glyph centred on the column, a line across it) with its name beside it: the
  // entries keep their size and spacing in a narrow window and in print.
  const double w = std::max(1, m_nWinWidth), h = std::max(1, m_nWinHeight);
  vtkSmartPointer<vtkTextProperty> beside = AlignedText(0, 1);
  int row = 0;
  const auto next_y = [&] { return 1.0 - (kLegendTop + kLegendPitch * row++) / h; };
  const auto glyph_row = [&](vtkAlgorithmOutput* source, const SceneColour& colour,
                             const char* name) {
    const double y = next_y();
    AddLegendGlyph(source, (kLegendSymbol / 2 + 4) / w, y, &colour);
    AddDisplayLabel(name, (kLegendSymbol + 12) / w, y, text, beside);
  };
  if (additive) {
    for (int k = 0; k < 4; ++k) glyph_row(sphere()->GetOutputPort(), kSwatch[k], kA[k]);
  }
  if (dominance) {
    for (int k = 0; k < 4; ++k) glyph_row(cube()->GetOutputPort(), kSwatch[k], kD[k]);
  }
  if (!m_aEffectPairs.empty()) {
    for (int i = 0; i < 3; ++i) {
      const LinkStyle style = StyleOf(i + 1);
      const double y = next_y();
      AddLegendLine(4 / w, y, &style.colour, style.pattern, m_fEpiLineWidth);
      AddDisplayLabel(kI[i], (kLegendSymbol + 12) / w, y, text, beside);
    }
  }
}

void CPlotScene::FinishQtlLinks() {
  // The spare line pipelines of the link picks lived in the renderer cleared away.
  m_pLineMapper.clear();
  m_pLineActor.clear();
  m_pArrowActor.clear();
  MakeLineSlots(kLineSlots);
  for (const auto& arrow : m_pArrowActor) m_pRenderer->AddActor(arrow);
  ViewLeft();
  // The legend's column at the left: symbol, gap and the widest name ("A+AE"), with room to
  // spare.
  PictureReserve reserve;
  reserve.left = (kLegendSymbol + 12 + 48) / std::max(1, m_nWinWidth);
  FitView(reserve);
  FinishGraph(kQtlLinks, 0);
}

std::string CPlotScene::MarkerName(int g) const {
  const data* population = m_pDoc != nullptr ? m_pDoc->m_pData.get() : nullptr;
  if (population == nullptr || g < 1) return "";
  int total = 0;
  for (int c = 0; c < population->ChrNum(); ++c) total += population->MkNumChr(c);
  return g <= total ? population->MkName(g) : "";
}
