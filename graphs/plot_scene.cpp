// The graph scene: construction, clearing, the dispatcher of the plot kinds, the camera
// presets and the drawing steps that every graph builder shares.
#include "graphs/plot_scene.h"

#include <vtkCoordinate.h>
#include <vtkCubeSource.h>
#include <vtkFloatArray.h>
#include <vtkGlyph3D.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkSmoothPolyDataFilter.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "results/coravel_doc.h"
#include "graphs/bar_mark.h"
#include "graphs/line_set.h"
#include "numerics/error.h"

int g_nDisplayMode = 0;

double ColourChannel(int value) { return value * 0.00392156862745098; }

namespace {

void SetColour(vtkProperty* property, const std::array<int, 3>& colour) {
  property->SetColor(ColourChannel(colour[0]), ColourChannel(colour[1]), ColourChannel(colour[2]));
}

void SetColour(vtkProperty2D* property, const std::array<int, 3>& colour) {
  property->SetColor(ColourChannel(colour[0]), ColourChannel(colour[1]), ColourChannel(colour[2]));
}

}  // namespace

PictureSize SmallestPicture(int kind) {
  switch (kind) {
    // The profiles, the maps and the marker strip: the F axis or the colour bar with their
    // numbers beside the drawing, the numbers of the axes and their titles. Below this the
    // texts alone fill the width and the drawing shrinks to nothing.
    case CPlotScene::kMI:
    case CPlotScene::kQTL:
    case CPlotScene::kMII2D:
    case CPlotScene::kMII3D:
    case CPlotScene::kEpi2D:
    case CPlotScene::kEpi3D:
    case CPlotScene::kMarkerStrip:
      return {300, 200};
    // The graphs that write a name beside every marker, interval or QTL, and the legends of
    // the effect and link views.
    case CPlotScene::kGeneticMap:
    case CPlotScene::kQtlEffects:
    case CPlotScene::kEpiEffects:
    case CPlotScene::kEffectRing:
    case CPlotScene::kQtlLinks:
      return {400, 300};
    default:
      return {};
  }
}

CPlotScene::CPlotScene() {
  // VTK's loops over a graph's points (bounds, ranges of values) are short: run on the calling
  // thread, they spare a pool of threads that costs more than it saves and whose idle threads
  // spin, taking the processors from other work. The drawing is the same either way. VTK reads
  // the setting when it first runs such a loop (a setting of the user's own is kept).
  static const bool one_thread = setenv("VTK_SMP_BACKEND_IN_USE", "Sequential", 0) == 0;
  static_cast<void>(one_thread);
  m_pRenWin = vtkSmartPointer<vtkRenderWindow>::New();
  m_pRenWin->SetSwapBuffers(1);
  m_pRenderer = vtkSmartPointer<vtkRenderer>::New();
  m_pRenWin->AddRenderer(m_pRenderer);
  m_pLight = vtkSmartPointer<vtkLight>::New();
  m_pCamera = vtkSmartPointer<vtkCamera>::New();
  m_pActorB = vtkSmartPointer<vtkActor>::New();
  m_pScalarBar = vtkSmartPointer<vtkFValueBar>::New();
  m_pTextProp = vtkSmartPointer<vtkTextProperty>::New();
  SetFontType(m_nFontType);
  m_pTextProp->SetFontSize(m_nFontSize);
  for (auto& actor : m_pLabelActor) actor = vtkSmartPointer<vtkActor2D>::New();

  m_pScalarBar->SetTitle("F Value");
  m_pScalarBar->GetPositionCoordinate()->SetCoordinateSystemToNormalizedViewport();
  m_pScalarBar->GetPositionCoordinate()->SetValue(0.1, 0.05, 0.0);
  m_pScalarBar->SetOrientationToVertical();
  m_pScalarBar->SetWidth(0.05);
  // The bar's box ends below the picture's top edge, so that the title stays whole.
  m_pScalarBar->SetHeight(0.37);
  m_pScalarBar->SetPosition(0.01, 0.6);
  m_pScalarBar->SetLabelFormat("%-#6.1f");
  // The scale labels and the title keep the size of the graph's texts whatever the size of the
  // picture, rather than shrinking with a small bar.
  m_pScalarBar->UnconstrainedFontSizeOn();
  // The top value stands centred on the bar's end, half its height above it: the title keeps
  // that much more room.
  m_pScalarBar->SetVerticalTitleSeparation(m_nFontSize / 2 + 2);
  m_pScalarBar->SetLabelTextProperty(m_pTextProp);
  m_pScalarBar->SetTitleTextProperty(m_pTextProp);

  m_pLookupTable = vtkSmartPointer<vtkLookupTable>::New();
  m_pPicker = vtkSmartPointer<vtkCellPicker>::New();
  m_pPickActor = vtkSmartPointer<vtkActor2D>::New();
  m_pPickMapper = vtkSmartPointer<vtkTextMapper>::New();
  m_pQtlActors = vtkSmartPointer<vtkActorCollection>::New();

  // Spare line pipelines for the links that a pick shows.
  MakeLineSlots(kLineSlots);
}

void CPlotScene::MakeLineSlots(int count) {
  for (int k = static_cast<int>(m_pLineActor.size()); k < count; ++k) {
    LineSet line;
    line.AddSegment({0, 0, 0}, {0, 0, 0});
    m_pLineMapper.push_back(vtkSmartPointer<vtkPolyDataMapper>::New());
    m_pLineMapper[k]->SetInputData(line.PolyData());
    m_pLineActor.push_back(vtkSmartPointer<vtkActor>::New());
    m_pLineActor[k]->SetMapper(m_pLineMapper[k]);
    m_pLineActor[k]->VisibilityOff();
    m_pArrowActor.push_back(vtkSmartPointer<vtkActor>::New());
    m_pArrowActor[k]->VisibilityOff();
    m_pRenderer->AddActor(m_pLineActor[k]);
  }
}

CPlotScene::~CPlotScene() {
  if (m_pPickCommand) m_pPicker->RemoveObserver(m_pPickCommand);
  if (m_pInteractor != nullptr && m_pInteractor->GetPicker() == m_pPicker) {
    m_pInteractor->SetPicker(nullptr);
  }
  m_pRenWin->RemoveRenderer(m_pRenderer);
}

void CPlotScene::SetFontType(int font_type) {
  switch (font_type) {
    case 1:
      m_pTextProp->SetFontFamilyToArial();
      break;
    case 2:
      m_pTextProp->SetFontFamilyToCourier();
      break;
    case 3:
      m_pTextProp->SetFontFamilyToTimes();
      break;
    default:
      throw Error("wrong font type\n");
  }
  m_nFontType = font_type;
}

void CPlotScene::ClearScene() {
  g_nDisplayMode = 0;
  m_pRenderer->RemoveAllViewProps();
  // The render window keeps only the renderer of the graph shown.
  m_pRenWin->RemoveRenderer(m_pRenderer);
  m_pRenderer = vtkSmartPointer<vtkRenderer>::New();
  m_pRenWin->AddRenderer(m_pRenderer);
  m_nKind = kNone;
  // Every graph starts with the camera in perspective; the 3D effect plot turns it parallel.
  m_pCamera->ParallelProjectionOff();
  // The pick reaction, the QTL actors and the link pairs belong to the graph cleared away:
  // a pick must not reach them until the next graph installs its own.
  if (m_bObserverSet && m_pPickCommand) m_pPicker->RemoveObserver(m_pPickCommand);
  m_pPickCommand = nullptr;
  m_bObserverSet = 0;
  m_pQtlActors = vtkSmartPointer<vtkActorCollection>::New();
  m_aMovedTexts.clear();
  m_pLeaders = nullptr;
  m_aPinnedTexts.clear();
  m_aTextBands.clear();
  m_aTextObstacles.clear();
  m_aTextObstacleBlocks.clear();
  m_aTextLines.clear();
  m_aTextSpans.clear();
  m_dTextLineClearance = 0.0;
  m_aApartBoxes.clear();
  m_aDroppedTexts.clear();
  m_aPairFirst.clear();
  m_aPairSecond.clear();
  m_aPairType.clear();
  m_aWorkA.clear();
  m_aWorkB.clear();
  m_aWorkC.clear();
  m_aWorkD.clear();
}

void CPlotScene::Draw() {
  switch (m_nKind) {
    case kNone:
      break;
    case kMI:
      DrawMI();
      break;
    case kMII2D:
      DrawMII2D();
      break;
    case kMII3D:
      DrawMII3D();
      break;
    case kQTL:
      DrawQTL();
      break;
    case kEpi2D:
      DrawEpi2D();
      break;
    case kEpi3D:
      DrawEpi3D();
      break;
    case kMarkerStrip:
      DrawPlot7();
      break;
    case kQtlEffects:
      DrawPlot8();
      break;
    case kEpiEffects:
      DrawPlot9();
      break;
    case kGeneticMap:
      DrawPlot10();
      break;
    case kEffectRing:
      DrawPlot11();
      break;
    case kQtlLinks:
      DrawQtlLinks();
      break;
    default:
      throw Error("The graph of kind " + std::to_string(m_nKind) +
                  " is not part of this program yet.");
  }
  if (m_updateViews) m_updateViews();
}

namespace {

void Preset(vtkCamera* camera, vtkRenderer* renderer, const ScenePoint& position,
            const ScenePoint& up) {
  camera->SetPosition(position.data());
  camera->SetFocalPoint(0.0, 0.0, 0.0);
  camera->SetViewUp(up.data());
  camera->ComputeViewPlaneNormal();
  renderer->SetActiveCamera(camera);
  renderer->ResetCamera();
}

}  // namespace

void CPlotScene::ViewFront() { Preset(m_pCamera, m_pRenderer, {0, 0, -1}, {1, 0, 0}); }
void CPlotScene::ViewBack() { Preset(m_pCamera, m_pRenderer, {0, 0, 1}, {1, 0, 0}); }
void CPlotScene::ViewLeft() { Preset(m_pCamera, m_pRenderer, {-1, 0, 0}, {0, 1, 0}); }
void CPlotScene::ViewRight() {
  // The scene adopts the renderer's camera; shared ownership releases it once.
  m_pCamera = m_pRenderer->GetActiveCamera();
  Preset(m_pCamera, m_pRenderer, {1, 0, 0}, {0, 1, 0});
}
void CPlotScene::ViewTop() { Preset(m_pCamera, m_pRenderer, {0, 1, 0}, {0, 0, -1}); }
void CPlotScene::ViewDown() { Preset(m_pCamera, m_pRenderer, {0, -1, 0}, {0, 0, 1}); }

const CPlotData* CPlotScene::CurrentPlot() const {
  if (m_pDoc == nullptr) return nullptr;
  if (m_pDoc->m_nTrait < 0 || m_pDoc->m_nTrait >= static_cast<int>(m_pDoc->m_arrPlotData.size())) {
    return nullptr;
  }
  return &m_pDoc->m_arrPlotData[m_pDoc->m_nTrait];
}

const TraitEffects* CPlotScene::CurrentEffects() const {
  if (m_pDoc == nullptr || m_pDoc->m_pEffectReader == nullptr) return nullptr;
  const std::vector<TraitEffects>& traits = m_pDoc->m_pEffectReader->m_traits;
  if (m_pDoc->m_nTrait < 0 || m_pDoc->m_nTrait >= static_cast<int>(traits.size())) return nullptr;
  return &traits[m_pDoc->m_nTrait];
}

void CPlotScene::FinishGraph(int kind, int mode) {
  SetDisplayMode(mode);
  m_nKind = kind;
  SetPickCallback();
}

double CPlotScene::IntervalLength(int g) const {
  const data* population = m_pDoc != nullptr ? m_pDoc->m_pData.get() : nullptr;
  if (population == nullptr)
    throw Error("The graphs need the map of the population: none is loaded.");
  const int chr = g >= 1 ? population->MkChr(g) : population->ChrNum();
  if (chr >= population->ChrNum()) {
    throw Error("The interval " + std::to_string(g) +
                " of the result file is not on the map: the map has fewer markers.\nIn the "
                "result file \"" +
                m_pDoc->m_strResultPath + "\" with the map file \"" + m_pDoc->m_strMapPath +
                "\".");
  }
  const int j = population->MkIndexChr(g) + 1;
  // The last marker of a chromosome begins no interval.
  if (j >= population->MkNumChr(chr)) return 0.0;
  return population->IntvlDst(chr, j);
}

std::vector<int> CPlotScene::ScannedIntervals() const {
  const CPlotData* plot = CurrentPlot();
  if (plot == nullptr) return {};
  if (!plot->m_bMarkerProfile) return plot->m_pIntervalIndex;
  std::vector<int> intervals;
  for (int g : plot->m_pIntervalIndex) {
    // The last marker of a chromosome begins no interval.
    if (IntervalLength(g) > 0.0 || !LastOfChromosome(g)) intervals.push_back(g);
  }
  return intervals;
}

std::vector<int> CPlotScene::ListChromosomeStarts() const {
  const CPlotData* plot = CurrentPlot();
  const data* population = m_pDoc != nullptr ? m_pDoc->m_pData.get() : nullptr;
  if (plot == nullptr || population == nullptr) return {};
  // Both lists number their entries by the global number of a marker (the left marker of an
  // interval), so the chromosome of an entry is the chromosome of that marker.
  const std::vector<int>& list = plot->m_pIntervalIndex;
  std::vector<int> starts;
  for (std::size_t k = 1; k < list.size(); ++k) {
    if (list[k] >= 1 && list[k - 1] >= 1 &&
        population->MkChr(list[k]) != population->MkChr(list[k - 1])) {
      starts.push_back(static_cast<int>(k));
    }
  }
  return starts;
}

bool CPlotScene::LastOfChromosome(int g) const {
  const data* population = m_pDoc != nullptr ? m_pDoc->m_pData.get() : nullptr;
  if (population == nullptr || g < 1) return false;
  const int chr = population->MkChr(g);
  return chr < population->ChrNum() && population->MkIndexChr(g) + 1 >= population->MkNumChr(chr);
}

void CPlotScene::StartGraph() {
  ClearScene();
  m_pRenderer->SetBackground(ColourChannel(m_nBkColor[0]), ColourChannel(m_nBkColor[1]),
                             ColourChannel(m_nBkColor[2]));
}

void CPlotScene::FrameProfile() {
  ViewFront();
  FitView();
}

void CPlotScene::AddProfileFAxis(double height, double max_f, double along,
                                 const std::array<int, 3>& colour) {
  // The numbers stand left of the F axis, right-aligned on their ticks, so that none reaches
  // the axis or the position labels below it.
  vtkSmartPointer<vtkTextProperty> left_of = AlignedText(2, 1);
  LineSet ticks;
  for (int j = 0; j <= 6; ++j) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", j * max_f / 6);
    PlaceLabel(m_pLabelActor[j], text, {j * height / 6, -0.02 * height, 0}, colour, left_of);
    ticks.AddSegment({j * height / 6, 0, 0}, {j * height / 6, -0.0125 * height, 0});
  }
  AddLines(ticks, m_nAxisColor, 2.0);
  vtkSmartPointer<vtkTextProperty> title = TitleProperty();
  title->SetJustificationToCentered();
  AddWorldText("F", {height * m_dAxisScale + 0.02 * height, 0, 0}, title, m_nTextColor);
  vtkSmartPointer<vtkTextProperty> end_title = TitleProperty();
  end_title->SetVerticalJustificationToCentered();
  // The title stands beyond the axis's end by a few pixels at any size: in a small picture a
  // fixed part of the axis is less than a pixel, and the axis (with the last profile step's
  // cube) ran into the title.
  const double after = std::max(0.02 * height, 8.0 * ProfileWorldPerPixel(along, height));
  AddWorldText("Position (cM)", {0, along + after, 0}, end_title, m_nTextColor);
}

double CPlotScene::ProfileWorldPerPixel(double along, double height) const {
  // The picture's pixels per world unit, less room for the labels and titles around the plot.
  const double per_unit =
      std::min(std::max(50.0, 0.85 * m_nWinWidth - 60.0) / std::max(1e-9, along),
               std::max(50.0, 0.85 * m_nWinHeight - 40.0) / std::max(1e-9, 1.1 * height));
  return 1.0 / per_unit;
}

double CPlotScene::ProfileTextWidth(const std::string& text) const {
  auto mapper = vtkSmartPointer<vtkTextMapper>::New();
  mapper->SetInput(text.c_str());
  mapper->SetTextProperty(m_pTextProp);
  int box[4] = {0, 40, 0, 12};
  TextPixelBox(mapper, m_pRenderer, box);
  return box[1] - box[0];
}

double CPlotScene::ProfileLabelGap(double along, double height, const std::string& widest) const {
  return (ProfileTextWidth(widest) + 8.0) * ProfileWorldPerPixel(along, height);
}

void CPlotScene::SetDisplayMode(int mode) {
  if (m_pDoc != nullptr) m_pDoc->m_nDisplayMode = mode;
  g_nDisplayMode = mode;
}

vtkSmartPointer<vtkActor> CPlotScene::AddLines(const LineSet& set, const std::array<int, 3>& colour,
                                               double width) {
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(set.PolyData());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  SetColour(actor->GetProperty(), colour);
  actor->GetProperty()->SetLineWidth(static_cast<float>(width));
  m_pRenderer->AddActor(actor);
  return actor;
}

void CPlotScene::SetAxisLines(const LineSet& set) {
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(set.PolyData());
  m_pActorB->SetMapper(mapper);
  SetColour(m_pActorB->GetProperty(), m_nAxisColor);
  m_pRenderer->AddActor(m_pActorB);
}

void CPlotScene::SetProfileAxes(double top, double f_end, double crit_x) {
  LineSet axes;
  axes.AddSegment({0, 0, 0}, {0, top, 0});
  axes.AddSegment({0, 0, 0}, {f_end, 0, 0});
  axes.AddSegment({crit_x, 0, 0}, {crit_x, top, 0});
  SetAxisLines(axes);
  // The critical value's text stands at the end of its line, and the numbers and positions
  // at the axes' ends: each keeps a pixel clear of the lines.
  KeepTextsOff(m_pActorB);
}

void CPlotScene::PlaceLabel(vtkActor2D* actor, const std::string& text, const ScenePoint& at,
                            const std::array<int, 3>& colour, vtkTextProperty* prop) {
  auto mapper = vtkSmartPointer<vtkTextMapper>::New();
  mapper->SetInput(text.c_str());
  mapper->SetTextProperty(prop != nullptr ? prop : m_pTextProp.GetPointer());
  actor->SetMapper(mapper);
  SetColour(actor->GetProperty(), colour);
  actor->GetPositionCoordinate()->SetCoordinateSystemToWorld();
  actor->GetPositionCoordinate()->SetValue(at[0], at[1], at[2]);
  m_pRenderer->AddActor2D(actor);
}

vtkSmartPointer<vtkActor2D> CPlotScene::AddWorldText(const std::string& text, const ScenePoint& at,
                                                     vtkTextProperty* prop,
                                                     const std::array<int, 3>& colour) {
  auto mapper = vtkSmartPointer<vtkTextMapper>::New();
  mapper->SetInput(text.c_str());
  mapper->SetTextProperty(prop);
  auto actor = vtkSmartPointer<vtkActor2D>::New();
  actor->SetMapper(mapper);
  SetColour(actor->GetProperty(), colour);
  actor->GetPositionCoordinate()->SetCoordinateSystemToWorld();
  actor->GetPositionCoordinate()->SetValue(at[0], at[1], at[2]);
  m_pRenderer->AddActor2D(actor);
  return actor;
}

vtkSmartPointer<vtkTextProperty> CPlotScene::TitleProperty() const {
  auto prop = vtkSmartPointer<vtkTextProperty>::New();
  prop->SetFontSize(12);
  prop->SetColor(ColourChannel(m_nTextColor[0]), ColourChannel(m_nTextColor[1]),
                 ColourChannel(m_nTextColor[2]));
  prop->BoldOn();
  return prop;
}

void CPlotScene::SetupTextProp() {
  m_pTextProp->SetFontSize(m_nFontSize);
  m_pTextProp->BoldOn();
  m_pTextProp->SetColor(ColourChannel(m_nTextColor[0]), ColourChannel(m_nTextColor[1]),
                        ColourChannel(m_nTextColor[2]));
}

vtkSmartPointer<vtkTextProperty> CPlotScene::AlignedText(int horizontal, int vertical) const {
  auto prop = vtkSmartPointer<vtkTextProperty>::New();
  prop->ShallowCopy(m_pTextProp);
  prop->SetJustification(horizontal);
  prop->SetVerticalJustification(vertical);
  return prop;
}

PictureReserve CPlotScene::BarReserve() const {
  // The bar's box is 0.06 of the width from the left edge; its critical value's label and
  // the bar's own labels take about 60 pixels more.
  PictureReserve reserve;
  reserve.left = m_pScalarBar->GetPosition()[0] + 0.05 + 75.0 / std::max(1, m_nWinWidth);
  return reserve;
}

void CPlotScene::ShowFValueBar(vtkLookupTable* table) {
  m_pScalarBar->SetLookupTable(table);
  // The profiles give the bar three labels; the maps read their colours on five.
  m_pScalarBar->SetNumberOfLabels(5);
  m_pRenderer->AddActor2D(m_pScalarBar);
}

void CPlotScene::AddCriticalMark(double crit, double min_f, double max_f) {
  // The bar's title stands centred over the bar's box, which is a twentieth of the picture
  // wide: in a narrow picture the bar moves right far enough that the title stays whole.
  auto title = vtkSmartPointer<vtkTextMapper>::New();
  title->SetInput(m_pScalarBar->GetTitle());
  title->SetTextProperty(m_pTextProp);
  int box[4] = {0, 0, 0, 0};
  TextPixelBox(title, m_pRenderer, box);
  const double width = std::max(1, m_nWinWidth);
  const double half_title = (box[1] - box[0] + 1) / 2.0;
  m_pScalarBar->SetPosition(std::max(0.01, (half_title + 4.0) / width - 0.025), 0.6);

  // The mark stands at crit on the bar's own scale: the bar's table runs from min_f to max_f
  // (a map of one value has a range of width 1, as SetupRainbow gives it).
  const double range = max_f > min_f ? max_f - min_f : 1.0;
  const double fraction = (crit - min_f) / range;
  // Two segments: across the strip, and on past the scale labels (placed when drawn).
  LineSet line;
  line.AddSegment({0, 0, 0}, {20, 0, 0});
  line.AddSegment({20, 0, 0}, {20, 0, 0});
  vtkSmartPointer<vtkPolyData> poly = line.PolyData();
  auto mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
  mapper->SetInputData(poly);
  auto mark = vtkSmartPointer<vtkScalarBarMark>::New();
  mark->SetMapper(mapper);
  mark->Follow(m_pScalarBar, fraction, poly->GetPoints());
  SetColour(mark->GetProperty(), m_nAxisColor);
  mark->GetProperty()->SetLineWidth(2.0f);
  m_pRenderer->AddActor2D(mark);

  char text[64];
  std::snprintf(text, sizeof text, "%.1f", crit);
  auto prop = vtkSmartPointer<vtkTextProperty>::New();
  prop->ShallowCopy(m_pTextProp);
  prop->SetColor(ColourChannel(m_nTextColor[0]), ColourChannel(m_nTextColor[1]),
                 ColourChannel(m_nTextColor[2]));
  prop->SetJustificationToLeft();
  prop->SetVerticalJustificationToCentered();
  auto label_mapper = vtkSmartPointer<vtkTextMapper>::New();
  label_mapper->SetInput(text);
  label_mapper->SetTextProperty(prop);
  auto label = vtkSmartPointer<vtkScalarBarMark>::New();
  label->SetMapper(label_mapper);
  label->Follow(m_pScalarBar, fraction, nullptr);
  SetColour(label->GetProperty(), m_nTextColor);
  m_pRenderer->AddActor2D(label);
}

void CPlotScene::SetupRainbow(vtkLookupTable* table, double min_f, double max_f) {
  table->SetRange(0.0, 1.0);
  table->SetHueRange(0.7, 0.0);
  table->SetSaturationRange(1.0, 1.0);
  table->SetValueRange(1.0, 1.0);
  table->ForceBuild();
  // A map of one F value gets a range of its own width so that the colours stay defined.
  table->SetTableRange(min_f, max_f > min_f ? max_f : min_f + 1.0);
}

vtkSmartPointer<vtkLookupTable> CPlotScene::TwoColourTable(double crit) {
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  table->SetHueRange(0.5, 1.0);
  table->SetSaturationRange(0.5, 1.0);
  table->Build();
  table->SetNumberOfTableValues(2);
  table->SetTableRange(0.0, crit > 0.0 ? 2.0 * crit : 1.0);
  table->ForceBuild();
  return table;
}

void CPlotScene::AddProfileCurve(vtkPolyData* curve, double crit, double height, bool with_cubes) {
  vtkSmartPointer<vtkLookupTable> table = TwoColourTable(crit);
  const double top = crit > 0.0 ? 2.0 * crit : 1.0;
  if (with_cubes) {
    // A cube on every profile point, in the colour of its F value, a hundredth of the F axis
    // wide: cubes sized by the interval count would cover the whole plot.
    const double cube_edge = height / 100;
    auto points = vtkSmartPointer<vtkPolyData>::New();
    points->SetPoints(curve->GetPoints());
    points->GetPointData()->SetScalars(curve->GetPointData()->GetScalars());
    auto cube = vtkSmartPointer<vtkCubeSource>::New();
    cube->SetXLength(cube_edge);
    cube->SetYLength(cube_edge);
    cube->SetZLength(cube_edge);
    auto glyph = vtkSmartPointer<vtkGlyph3D>::New();
    glyph->SetInputData(points);
    glyph->SetSourceConnection(0, cube->GetOutputPort());
    glyph->ScalingOff();
    auto glyph_mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    glyph_mapper->SetInputConnection(glyph->GetOutputPort());
    glyph_mapper->SetLookupTable(table);
    glyph_mapper->SetScalarRange(0.0, top);
    auto glyph_actor = vtkSmartPointer<vtkActor>::New();
    glyph_actor->SetMapper(glyph_mapper);
    m_pRenderer->AddActor(glyph_actor);
  }
  auto smooth = vtkSmartPointer<vtkSmoothPolyDataFilter>::New();
  smooth->SetInputData(curve);
  smooth->SetNumberOfIterations(50);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(smooth->GetOutputPort());
  mapper->SetScalarRange(0.0, top);
  mapper->SetLookupTable(table);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  m_pRenderer->AddActor(actor);
  m_pScalarBar->SetLookupTable(table);
  m_pScalarBar->SetNumberOfLabels(3);
}

void CPlotScene::ShowMessage(const std::string& text) const {
  if (m_showMessage) {
    m_showMessage(text);
  } else {
    std::cerr << text << std::endl;
  }
}
