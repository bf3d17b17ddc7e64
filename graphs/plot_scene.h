// The VTK scene behind the graph view: the render window and renderer, the objects the graphs
// reuse, the graph settings, the chromosome and effect tables of the current trait, and one
// builder per plot kind (scan profiles, interval-interaction and epistasis maps, marker strips,
// effect plots and the QTL link view).
#pragma once

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkActorCollection.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellPicker.h>
#include <vtkLight.h>
#include <vtkLookupTable.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkScalarBarActor.h>
#include <vtkSmartPointer.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphs/effect_items.h"

class CCoravelDoc;
class CPlotData;
class LineSet;
struct TraitEffects;
class vtkAlgorithmOutput;
class vtkAssembly;

// What the graph view shows: 2 a flat graph, 0 a three-dimensional graph or nothing yet
// (1, the text pane, is set by the document). Every builder writes it.
extern int g_nDisplayMode;

// A point of world (or data) coordinates.
using ScenePoint = std::array<double, 3>;
// A colour as VTK takes it, red, green and blue from 0 to 1.
using SceneColour = std::array<double, 3>;

// The parts of the picture, as fractions of its width and height, that the framing of a graph
// leaves to the colour bar and the legends.
struct PictureReserve {
  double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};

// The box in pixels {left, right, bottom, top} of a text mapper's text around its anchor, as
// the renderer's window draws it; false for an empty text.
bool TextPixelBox(vtkTextMapper* mapper, vtkRenderer* renderer, int box[4]);

// Measures texts in the bold labels' type (a copy of `type` at `font_size`, with the line
// spacing given), as the renderer's window draws them: {width, height} in pixels, {1, 1} for an
// empty text. One probe serves a drawing's many texts.
class BoldLabelProbe {
 public:
  BoldLabelProbe(vtkTextProperty* type, int font_size, vtkRenderer* renderer,
                 std::optional<double> line_spacing = std::nullopt);
  std::array<double, 2> Size(const std::string& text);

 private:
  vtkSmartPointer<vtkTextMapper> mapper_;
  vtkRenderer* renderer_;
};

// Whether a trait's plot record holds an interval profile to draw (kind 1). A scan that tests
// markers one by one (SNP mapping) writes the section with every F and the critical value 0:
// it has none.
bool HasIntervalProfile(const CPlotData& plot);

// Whether a trait's plot record holds an interval-interaction map to draw (kinds 2 and 3). The
// scans of SNP mapping test pairs of their own and write none.
bool HasInteractionMap(const CPlotData& plot);

// A picture's size in pixels.
struct PictureSize {
  int width = 1, height = 1;
};
// The floor of a kind: the smallest picture in which a graph of the kind can show its texts at
// their own size beside a drawing still large enough to read, whatever the result; no smaller
// picture draws (FirstSizeThatDraws, picture_check.h). Kinds without a graph give 1 x 1.
PictureSize SmallestPicture(int kind);
// The largest side of a picture, in pixels.
constexpr int kLargestPictureSide = 8192;
// The width of the picture that a graph is drawn in unless a size is given.
constexpr int kDefaultPictureWidth = 833;

class CPlotScene {
 public:
  // Plot kinds, m_nKind.
  static constexpr int kNone = 0;
  static constexpr int kMI = 1;
  static constexpr int kMII2D = 2;
  static constexpr int kMII3D = 3;
  static constexpr int kQTL = 4;
  static constexpr int kEpi2D = 5;
  static constexpr int kEpi3D = 6;
  static constexpr int kMarkerStrip = 7;
  static constexpr int kQtlEffects = 8;
  static constexpr int kEpiEffects = 9;
  static constexpr int kGeneticMap = 10;
  static constexpr int kEffectRing = 11;
  static constexpr int kQtlLinks = 12;
  static constexpr int kLineSlots = 12;
  static constexpr int kLabelActors = 14;

  CPlotScene();
  virtual ~CPlotScene();
  CPlotScene(const CPlotScene&) = delete;
  CPlotScene& operator=(const CPlotScene&) = delete;

  // Draws the current kind again, then lets the views update. Throws Error for a kind this
  // program cannot draw.
  void Draw();
  // Empties the scene: a new renderer takes the old one's place in the render window.
  void ClearScene();

  // Camera presets of the View menu.
  void ViewFront();
  void ViewBack();
  void ViewLeft();
  void ViewRight();
  void ViewTop();
  void ViewDown();

  // Builders, one per plot kind. Each returns false (and changes nothing) when the current
  // trait has no section to draw, true when it has rebuilt the scene.
  bool DrawMI();
  bool DrawMIChr(int chromosome);
  bool DrawMII2D();
  bool DrawMII3D();
  bool DrawQTL();
  bool DrawQTLGenome();
  bool DrawQTLChr(int chromosome);
  bool DrawEpi2D();
  bool DrawEpi3D();
  // The marker strip (kind 7) and the genetic map strips (kind 10) of the listed intervals.
  bool DrawPlot7();
  bool DrawPlot10();
  // The QTL effects beside the column of scanned intervals (kind 8) and the epistasis effects
  // between two such columns (kind 9). Throw Error "wrong effect name/n" or "wrong effect
  // name\n" for an effect that is neither additive nor dominance.
  bool DrawPlot8();
  bool DrawPlot9();
  // The 3D effect plot: chromosome columns on a ring with their QTL and epistatic loci.
  bool DrawPlot11();
  // The QTL link view (kind 12): the compressed form while m_bShowOmitted is set, else the
  // full form. Returns false (and changes nothing) for a trait without effects.
  bool DrawQtlLinks();

  // The chromosome tables and effect tables of the current trait.
  void SetMarkerPos();
  void SetEffectTable();

  // Picking: installs the pick reaction of the current kind; maps a picked world point back
  // to data values; the reactions themselves.
  void SetPickCallback();
  void PickToData(const ScenePoint& p, ScenePoint& d) const;
  static void OnPick2D(vtkObject* caller, unsigned long event_id, void* client_data,
                       void* call_data);
  static void OnPick3D(vtkObject* caller, unsigned long event_id, void* client_data,
                       void* call_data);
  static void OnPickLinkPairs(vtkObject* caller, unsigned long event_id, void* client_data,
                              void* call_data);
  static void OnPickLinkEffects(vtkObject* caller, unsigned long event_id, void* client_data,
                                void* call_data);
  // The label reactions after the picker has answered: cell_id < 0 (nothing under the
  // pointer) is a missed pick, otherwise the red label with the picked data values at p.
  void ShowPickLabel(vtkIdType cell_id, const ScenePoint& p, bool three_d);
  // What a pick over an empty part of a graph does: no message box; the earlier pick label is
  // hidden and m_showPick is told kNothingPicked.
  static constexpr const char* kNothingPicked = "nothing";
  void MissedPick();
  // The link reactions after the picker has answered, with the picked actor (may be null); a
  // missed pick leaves the links shown.
  void ShowLinkPairs(vtkIdType cell_id, vtkProp3D* picked);
  void ShowLinkEffects(vtkIdType cell_id, vtkProp3D* picked);

  // An estimate of the smallest picture in which the graph of the kind shows everything it has
  // to show of the current trait with the current display flags and font: the floor of the
  // kind (SmallestPicture), raised by what the result holds (the cells of the interaction maps,
  // the chromosomes, the captions). Whether a picture draws is decided by drawing it
  // (FirstSizeThatDraws, which starts its search here); of the interaction maps it is the floor
  // (a pixel for every pair of intervals). Each kind has its own rule; kinds without one take
  // the rule of the chromosomes (picture_size.cpp).
  PictureSize SmallestPictureOf(int kind) const;

  // Moves and zooms the active camera, keeping its direction, until everything drawn in the
  // world (with the texts' size in pixels) fits a picture of m_nWinWidth x m_nWinHeight inside
  // a margin and outside the reserved parts; then spaces the texts so that none prints over
  // another (SpaceTexts).
  void FitView(const PictureReserve& reserve = {});
  // A world point as a pixel of that picture (from its lower left corner) and its depth, and
  // back.
  ScenePoint WorldToPixel(const ScenePoint& p) const;
  ScenePoint PixelToWorld(const ScenePoint& pixel) const;

  // The texts of the graph drawn last that the picture does not show where a reader looks for
  // them: those its builder had no room for, those the spacing of the texts found no free
  // place for, and those it could place only far from their points, at the end of a leader
  // longer than four of the text's heights and its width. Empty when the picture shows every text
  // the graph and its label set ask for; the texts otherwise, so that a caller can refuse the
  // size and name a larger one (FirstSizeThatDraws, picture_check.h).
  std::vector<std::string> LeftOutTexts() const;

  // A box of the world that stands apart from the others of its group in the picture (the
  // columns of the 3D effect plot), with the name of what it shows and the texts that belong
  // to it (a chromosome's values and names): the check of a picture finds two of a group whose
  // outlines meet, or whose outlines with their texts do (one chromosome's texts in the next
  // one's column).
  struct ApartBox {
    std::string name;
    std::array<double, 6> world;  // {x0, x1, y0, y1, z0, z1}
    std::vector<vtkActor2D*> texts;
  };
  const std::vector<ApartBox>& ApartBoxes() const { return m_aApartBoxes; }

  // Shows a message of a pick reaction through the view's message box.
  void ShowMessage(const std::string& text) const;

  // Sets the text font: 1 Arial, 2 Courier, 3 Times; throws Error "wrong font type\n"
  // otherwise.
  void SetFontType(int font_type);

  // The length in cM of the interval whose left marker has the global number g (from 1).
  double IntervalLength(int g) const;
  // The scanned intervals of the current trait, each by the global number (from 1) of its left
  // marker: the interval list of an interval profile; of a marker profile (multiway crosses) the
  // intervals its markers begin, so that chromosomes start where the list skips a number as
  // they do in the effect tables and the QTL and epistasis scans.
  std::vector<int> ScannedIntervals() const;
  // The entries (from 0) of the current trait's one-dimensional list, of intervals or of
  // markers, at which a chromosome after the first begins.
  std::vector<int> ListChromosomeStarts() const;

  // ---- Members ----
  CCoravelDoc* m_pDoc = nullptr;
  vtkSmartPointer<vtkRenderWindow> m_pRenWin;
  vtkSmartPointer<vtkRenderer> m_pRenderer;
  vtkSmartPointer<vtkLight> m_pLight;
  vtkSmartPointer<vtkCamera> m_pCamera;
  vtkSmartPointer<vtkActor> m_pActorB;
  std::array<vtkSmartPointer<vtkActor2D>, kLabelActors> m_pLabelActor;
  vtkSmartPointer<vtkScalarBarActor> m_pScalarBar;
  vtkSmartPointer<vtkLookupTable> m_pLookupTable;
  vtkSmartPointer<vtkTextProperty> m_pTextProp;
  double m_dChrGap = 50.0;
  int m_nKind = kNone;
  int m_nWinWidth = kDefaultPictureWidth;
  int m_nWinHeight = 643;
  vtkSmartPointer<vtkCellPicker> m_pPicker;
  vtkSmartPointer<vtkActor2D> m_pPickActor;
  vtkSmartPointer<vtkTextMapper> m_pPickMapper;
  vtkSmartPointer<vtkActorCollection> m_pQtlActors;
  std::vector<int> m_aPairFirst, m_aPairSecond, m_aPairType;
  // The spare line pipelines of the link picks: kLineSlots at first, more when a picked QTL
  // has more links.
  std::vector<vtkSmartPointer<vtkPolyDataMapper>> m_pLineMapper;
  std::vector<vtkSmartPointer<vtkActor>> m_pLineActor;
  std::vector<vtkSmartPointer<vtkActor>> m_pArrowActor;
  vtkSmartPointer<vtkCallbackCommand> m_pPickCommand;
  std::vector<double> m_aChrEnd;
  std::vector<int> m_aChrFirstIntv, m_aChrIntvCount;
  std::array<int, 3> m_nBkColor = {255, 255, 255};
  std::array<int, 3> m_nAxisColor = {0, 0, 0};
  std::array<int, 3> m_nTextColor = {0, 0, 0};
  std::array<int, 3> m_nLineColor = {0, 0, 0};
  // Display flags of the "Graphic Configuration" page.
  int m_bShowAllMarkers = 0, m_bShowMDText = 0, m_bShowPR = 0, m_bShowValue = 0;
  int m_bShowEnv = 1, m_bShowEnvValue = 0, m_bShowEffectName = 0, m_bShowQtlPos = 0;
  int m_bShowQtlPosSI = 0, m_bNotShowEffect = 0, m_bShowMark = 1, m_bShowPR2 = 0;
  int m_bShowValue2 = 0, m_bShowEnv2 = 1, m_bShowEffectName2 = 0, m_bShowEpiName = 0;
  int m_bShowPos = 0, m_bShowRange = 0, m_bShowEpistasis = 1, m_bShowArrow = 0;
  int m_bShowOmitted = 1;
  double m_dOpacity = 0.5;
  double m_dChrSpace = 300.0;
  double m_dSizeA = 20.0;
  double m_dEffectSize = 5.0;
  double m_dEffectSize2 = 10.0;
  double m_dSizeB = 5.0, m_dSizeC = 10.0, m_dSizeD = 5.0, m_dSizeE = 10.0;
  double m_dChrLength = 2.0;
  double m_dChrWidth = 2.0;
  int m_nZoomEffect = 1;
  float m_fEpiLineWidth = 2.0f;
  int m_bObserverSet = 0;
  // Scale values the last builder left for PickToData.
  double m_dPlotH = 1.0, m_dMaxF = 1.0, m_dTotalLen = 1.0, m_dZScale = 1.0;
  double m_dAspect = 0.75;
  // Segment tables of the epistasis maps: plotted and genome positions of both axes.
  std::vector<double> m_aWorkA, m_aWorkB, m_aWorkC, m_aWorkD;
  int m_nFontType = 1;
  int m_nFontSize = 10;
  int m_nPictureCount = 0;
  double m_dAxisScale = 1.05;
  std::vector<CEffectItem> m_aEffectItems;
  std::vector<CEffectPair> m_aEffectPairs;
  int m_nChrChoice = 0;

  // Hooks of the hosting view: the interactor whose picks reach the scene, the update of the
  // views after Draw, and the message box of the pick reactions. Without a hook the step is
  // left out (a message then goes to standard error).
  vtkRenderWindowInteractor* m_pInteractor = nullptr;
  std::function<void()> m_updateViews;
  std::function<void(const std::string&)> m_showMessage;
  // Shows the data values of a picked point (as the pick label gives them) outside the scene.
  std::function<void(const std::string&)> m_showPick;

 private:
  // The current trait's plot record; null without a document or trait.
  const CPlotData* CurrentPlot() const;
  // The current trait's effect tables; null without an effect reader or trait.
  const TraitEffects* CurrentEffects() const;
  // Makes the spare line pipelines 0..count-1 that do not exist yet, hidden, in the renderer.
  void MakeLineSlots(int count);
  // A text that the spacing of the texts has moved from its point (or hidden).
  struct MovedText {
    vtkSmartPointer<vtkActor2D> actor;
    ScenePoint home;
    // Placed only in the wide reach, far from its point: a reader no longer finds it there.
    bool far = false;
  };
  std::vector<MovedText> m_aMovedTexts;
  // The leaders from the points of the moved texts to the texts.
  vtkSmartPointer<vtkActor> m_pLeaders;
  // Texts that name the row they stand on (the interval of a block): spaced first, and moved
  // only along their row.
  std::vector<vtkActor2D*> m_aPinnedTexts;
  // Solids that texts keep clear of, as they keep clear of each other: the glyphs and blocks
  // of the effect plots and the QTL glyphs of the link view.
  std::vector<vtkProp*> m_aTextObstacles;
  // Boxes in the world {x0, x1, y0, y1, z0, z1} that texts keep clear of by their outline in
  // the picture, not their bounding box: the bars of the 3D interaction map, which lean in the
  // picture and stand behind the numbers of an axis they hide.
  std::vector<std::array<double, 6>> m_aTextObstacleBlocks;
  // Lines that texts keep clear of, so that no tick, leader, link or edge strikes a text
  // through: the lines of the effect plots and the link view.
  // They are held here: a line set that is drawn only with a display flag may live nowhere
  // else.
  std::vector<vtkSmartPointer<vtkProp>> m_aTextLines;
  // Straight lines in the world {from, to} that texts keep clear of by a few pixels along
  // their whole length: the dashed links, whose gaps would otherwise take a text between two
  // dashes, touching both.
  std::vector<std::array<ScenePoint, 2>> m_aTextSpans;
  // Pixels that the lines of m_aTextLines passing a text keep from its box (a line ending
  // there, a tick at the value it marks, may come closer): 0 lets a line touch the box's edge;
  // a graph whose lines run past texts on every side (the columns of the 3D effect plot)
  // keeps them further.
  double m_dTextLineClearance = 0.0;
  // The boxes of the graph drawn last that stand apart from each other (ApartBoxes).
  std::vector<ApartBox> m_aApartBoxes;
  // Texts a builder left out for want of room at the picture's size (LeftOutTexts).
  std::vector<std::string> m_aDroppedTexts;
  // The segments in pixels {u0, v0, u1, v1} of the lines of a line actor.
  std::vector<std::array<double, 4>> LinePixelSegments(vtkProp* prop) const;
  // The pixel boxes of the parts of a solid (of an assembly, each part).
  std::vector<std::array<double, 4>> SolidPixelBoxes(vtkProp* prop) const;
  // Marks a text as naming its row (m_aPinnedTexts).
  void PinText(vtkActor2D* text) { m_aPinnedTexts.push_back(text); }
  // A text that stays between two heights of the picture, those of the world points low and
  // high (a chromosome's row of the link view): spaced after the pinned texts and before the
  // others, moved only within its band, and left out, as a text that does not fit, where the
  // band has no free place for it.
  struct TextBand {
    vtkActor2D* text;
    ScenePoint low, high;
  };
  std::vector<TextBand> m_aTextBands;
  void BandText(vtkActor2D* text, const ScenePoint& low, const ScenePoint& high) {
    m_aTextBands.push_back({text, low, high});
  }
  // Puts the moved texts back at their points and takes their leaders away.
  void ReturnTexts();
  // Spaces the texts anchored to world points in the frame {left, right, bottom, top}
  // (pixels): the pinned texts first, each at its point or moved along its row; then the texts
  // of bands; then the others in the order the renderer holds them, each at its point when that
  // is free, else at the nearest free place within three text heights and a text's width of
  // its point with a leader from the point, else hidden (LeftOutTexts). A
  // text of a band stays within it. A place is free when it covers no text and no obstacle,
  // crosses no leader and no line that texts keep clear of (a wide line by its width), and its
  // leader crosses no text.
  void SpaceTexts(const std::array<double, 4>& frame);
  // ---- Smallest pictures by kind (picture_size.cpp, and beside their builders) ----
  // The interaction maps (kinds 2 and 3): a pixel at least for every pair of intervals.
  PictureSize SmallestInteractionMap(int kind) const;
  // Kinds without a rule of their own: a band of the picture's width for every chromosome of
  // the scanned list.
  PictureSize SmallestByChromosomes(int kind) const;
  // The genetic map (marker_strips.cpp): its chromosomes' columns side by side in tiers, each
  // wide enough for its texts and high enough for its marker names (GeneticMapLayout).
  struct GeneticMapLayout;
  GeneticMapLayout LayOutGeneticMap() const;
  PictureSize SmallestGeneticMap() const;
  // The name of a marker on the genetic map: its map name, else "MK" and its number.
  std::string GeneticMapName(int marker) const;

  // The closing steps of the builders of kinds 7 to 12: camera preset done by the caller,
  // display mode, kind and pick reaction.
  void FinishGraph(int kind, int mode);

  // A line actor whose lines texts keep clear of (m_aTextLines); returns it.
  vtkActor* KeepTextsOff(vtkActor* lines) {
    m_aTextLines.push_back(lines);
    return lines;
  }
  // A straight line that texts keep clear of along its whole length (m_aTextSpans).
  void KeepTextsOffSpan(const ScenePoint& from, const ScenePoint& to) {
    m_aTextSpans.push_back({from, to});
  }
  // Notes a text that a builder leaves out for want of room (LeftOutTexts).
  void NoteDroppedText(const std::string& text) { m_aDroppedTexts.push_back(text); }
  // ---- Shared pipelines of the marker, effect and link graphs (scene_solids.cpp) ----
  // A solid through smoothing (50 iterations) and normals without splitting, its mapper and
  // actor, coloured when a colour is given; the actor is not yet added anywhere.
  static vtkSmartPointer<vtkActor> SmoothedActor(vtkAlgorithmOutput* source,
                                                 const SceneColour* colour);
  // A smoothed solid added to the renderer.
  vtkSmartPointer<vtkActor> AddSolid(vtkAlgorithmOutput* source, const SceneColour* colour);
  // A cylinder of the given radius parallel to z from centre z - height/2 to centre z +
  // height/2, smoothed, added to the renderer.
  vtkSmartPointer<vtkActor> AddZCylinder(const ScenePoint& centre, double height, double radius,
                                         const SceneColour& colour);
  // The lines of set as one actor (optionally smoothed) of the colour, added to the renderer
  // when add is set.
  vtkSmartPointer<vtkActor> LineActor(const LineSet& set, const SceneColour* colour, double width,
                                      bool smooth, bool add);
  // A text with the scene's text property at a world point, its actor coloured.
  vtkSmartPointer<vtkActor2D> AddWorldLabel(const std::string& text, const ScenePoint& at,
                                            const SceneColour& colour,
                                            vtkTextProperty* prop = nullptr);
  // A text at a point of normalized display coordinates.
  vtkSmartPointer<vtkActor2D> AddDisplayLabel(const std::string& text, double x, double y,
                                              const SceneColour& colour,
                                              vtkTextProperty* prop = nullptr);
  // A flat legend glyph of a 3D source drawn in pixels at a point of normalized display
  // coordinates.
  void AddLegendGlyph(vtkAlgorithmOutput* source, double x, double y, const SceneColour* colour);
  // A flat legend line 40 pixels long at a point of normalized display coordinates, dashed
  // by the stipple pattern.
  void AddLegendLine(double x, double y, const SceneColour* colour, int pattern, double width);
  // The text property of the labels: font size, line spacing 0.8, text colour, bold.
  void SetupLabelText();
  // The text colour as VTK's 0-1.
  SceneColour TextColour() const;
  SceneColour LineColour() const;

  // ---- Steps of the effect plots ----
  // The column of blocks of the scanned intervals (kinds 8 and 9): block i centred at
  // (0, 40 i, depth), its actor at (0, i, actor_z).
  void AddBlockColumn(vtkAssembly* assembly, int n, double depth, double actor_z);
  // The name of a scanned interval by the global number g of its left marker: its two markers
  // ("C1M5-C1M6"), or "MK" and the number when the map has no names for them.
  std::string IntervalName(int g) const;
  // Frames the picture, then names the blocks of the columns, the names at the given depths
  // (z) beside the blocks: every block where the picture has room for every name, else every
  // second (third, ...) one, and always the blocks of the slots in keep; frames the picture
  // again with the names. Where every name is asked for (every_name), a name without room is
  // noted as left out (LeftOutTexts), so that the size is refused. A name whose justify entry
  // is 2 ends at its depth (the names left of a column); the others begin there.
  void NameBlocks(const std::vector<int>& intervals, const std::vector<double>& label_z,
                  const std::vector<int>& keep, const PictureReserve& reserve,
                  const std::vector<int>& justify = {}, bool every_name = false);
  // The place (normalized display) of the k-th of count legend entries of the effect plots:
  // rows of nine along the bottom, the first row lowest; and the part of the picture's height
  // the rows take.
  std::array<double, 2> LegendPlace(std::size_t k, std::size_t count) const;
  double LegendReserve(std::size_t count) const;
  // An effect glyph beside a column: a sphere of radius 15 (additive) or a cube of 30
  // (dominance) centred at centre, its actor placed at position.
  void AddColumnGlyph(vtkAssembly* assembly, bool additive, const ScenePoint& centre,
                      const ScenePoint& position, const std::optional<SceneColour>& colour);
  // A value of the lane left of a column of the 3D effect plot: a marker's position or a
  // position or range end of a QTL or epistatic locus.
  struct RingValue {
    double position = 0.0;
    bool marker = false;
  };
  // The feet of the columns of the 3D effect plot, one for each of rows chromosomes, on a ring
  // of m_dChrSpace (or wider, where the columns need it) around the z axis, evenly spaced
  // across the view from the top.
  std::vector<ScenePoint> RingBases(int rows) const;
  // The least distance across between the columns of the ring, in world units, that keeps each
  // column's ticks, leaders and texts out of the next one's at the picture's width.
  double RingPitch(int rows) const;
  // The epistasis glyphs and links of the 3D effect plot (the loci's positions and range ends
  // stand in the lanes of their columns, RingValueLane).
  void DrawRingEpistasis(const TraitEffects& effects, const std::vector<ScenePoint>& base);
  // Draws the lane left of the column standing at base: each value's tick from the column,
  // a leader to its text pushed along the column where the texts would crowd, and the text,
  // every value once (the markers' ticks into marker_ticks, shown with the markers; the loci's
  // into locus_ticks).
  void RingValueLane(std::vector<RingValue>& lane, const ScenePoint& base, LineSet& marker_ticks,
                     LineSet& locus_ticks, vtkTextProperty* left_of);
  // Draws the legend of the 3D effect plot and returns the height in pixels it takes along
  // the bottom of the picture.
  double DrawRingLegend();
  // The two forms of the QTL link view and their shared steps.
  void DrawQtlLinksCompressed();
  void DrawQtlLinksFull();
  // Sizes the view to its number of chromosomes until the graph settings are confirmed;
  // returns whether it did.
  bool SizeQtlLinks(int chromosomes, bool compressed);
  // The centre of a QTL glyph for a QTL at a world point: the point itself, so that the glyph
  // stands on the QTL's position (a cube of a QTL that has a sphere too is drawn as its edges
  // around the sphere).
  ScenePoint QtlGlyphCentre(const std::string& label, const ScenePoint& at) const;
  // The glyph of a QTL at a world point coloured by its significance class, in the renderer.
  vtkSmartPointer<vtkActor> AddQtlGlyph(const std::string& label, const ScenePoint& at, int signif);
  // Draws a QTL glyph as its edges: the cube of a QTL around the sphere of the same QTL.
  static void OutlineGlyph(vtkActor* glyph);
  // The yellow sleeve of a support range around a chromosome, from z_left to z_right.
  void AddSupportSleeve(double x, double y, double z_left, double z_right);
  // A link along the path in the colour and dashes of its class, in the renderer only while
  // links are shown.
  vtkSmartPointer<vtkActor> AddLinkPath(const std::vector<ScenePoint>& path, int signif);
  // A caption of the link view in the row of the chromosome whose axis stands at axis_y; name
  // marks the chromosome's own name.
  struct RowCaption {
    vtkActor2D* text;
    double axis_y;
    bool name;
  };
  // Keeps each caption of the link view within its chromosome's row, of rows stacked from y = 0
  // upward: a row reaches from its axis up and down to where the rows beside it begin (the
  // lowest one down, the highest one up to the picture's edge). Of the gap between two rows
  // the texts above the lower axis (names, and in the full form with every marker's texts their
  // positions too) take half, or 0.6 with those two-line texts; a row that holds nothing but
  // its name leaves its neighbour 0.75 of the gap between them.
  void BandLinkRows(const std::vector<RowCaption>& captions, int rows);
  // The name of a link between two chromosomes: at the point of the link in the middle of the
  // gap between two rows nearest the link's middle, kept within that gap, so that it stands on
  // no chromosome's row beside a QTL it does not name.
  void AddCrossLinkCaption(const std::string& caption, const ScenePoint& p1, const ScenePoint& p2,
                           vtkTextProperty* prop);
  // The legend of the link view: a column of glyphs and link lines at the left.
  void DrawQtlLinksLegend();
  void FinishQtlLinks();
  // Whether the marker with the global number g (from 1) is the last of its chromosome.
  bool LastOfChromosome(int g) const;
  // The name of the marker with the global number g (from 1); empty off the map.
  std::string MarkerName(int g) const;
  // The start of every builder: clears the scene and sets the background colour.
  void StartGraph();
  // The front view of a profile graph, framed whole in the picture.
  void FrameProfile();
  // The end of the builders of kinds 1 and 4 to 6 after the camera preset: kind, pick
  // reaction and display mode.
  void SetDisplayMode(int mode);
  // Adds the lines of set as one actor of the colour (0-255) and line width; returns it.
  vtkSmartPointer<vtkActor> AddLines(const LineSet& set, const std::array<int, 3>& colour,
                                     double width = 1.0);
  // Puts the lines of set on the scene's own actor m_pActorB (axis colour) and adds it.
  void SetAxisLines(const LineSet& set);
  // The axes of a profile: the position axis up to top, the F axis up to f_end and the
  // critical line at crit_x, parallel to the position axis.
  void SetProfileAxes(double top, double f_end, double crit_x);
  // A text label at a world point with the text property and colour (0-255).
  vtkSmartPointer<vtkActor2D> AddWorldText(const std::string& text, const ScenePoint& at,
                                           vtkTextProperty* prop, const std::array<int, 3>& colour);
  // Puts a text on the given label actor at a world point (the F-axis labels).
  void PlaceLabel(vtkActor2D* actor, const std::string& text, const ScenePoint& at,
                  const std::array<int, 3>& colour, vtkTextProperty* prop = nullptr);
  // The F ticks with their labels (left of the F axis) of a profile whose F axis is height
  // long for max_f, and the titles "F" above the F axis and "Position (cM)" beyond the end
  // (at along) of the position axis.
  void AddProfileFAxis(double height, double max_f, double along, const std::array<int, 3>& colour);
  // The least distance along the position axis, in world units, between two position labels
  // of a profile whose position axis is along long and F axis height long, so that labels as
  // wide as widest do not touch in the picture.
  double ProfileLabelGap(double along, double height, const std::string& widest) const;
  // The world units one pixel of the picture takes along a profile whose position axis is
  // along long and F axis height long, as the profile will be framed; the width in pixels of
  // a text of the scene's text property.
  double ProfileWorldPerPixel(double along, double height) const;
  double ProfileTextWidth(const std::string& text) const;
  // The clear pixels between the end of a leader below the position axis of a one-chromosome
  // profile and the top of the marker position it leads to.
  static constexpr double kLabelClearPixels = 3.0;
  // The captions under the position axis of a whole-map profile: each chromosome's start "0"
  // right of its first marker and its length ("%.1f" of length) ending at its last, a
  // chromosome's ends at ends (cM, cumulative); ys turns cM into the world's y, height is the
  // F axis's length and along the position axis's. A caption that would run into the previous
  // one moves along with a leader from its place; one that would stand more than its own
  // width away is left out and noted (LeftOutTexts). The ticks and leaders join ticks.
  void AddChromosomeCaptions(const std::vector<double>& ends, double ys, double height,
                             double along, LineSet& ticks);
  // A new text property for axis titles: size 12, text colour, bold.
  vtkSmartPointer<vtkTextProperty> TitleProperty() const;
  // Sets m_pTextProp to the font size, bold and the text colour.
  void SetupTextProp();
  // A copy of the scene's text property aligned on its anchor: horizontal 0 left, 1 centred,
  // 2 right; vertical 0 bottom, 1 centred, 2 top.
  vtkSmartPointer<vtkTextProperty> AlignedText(int horizontal, int vertical) const;
  // The part of the picture that the colour bar and the critical value's label take.
  PictureReserve BarReserve() const;
  // The colour bar of F with its five scale labels, coloured by table, in the renderer.
  void ShowFValueBar(vtkLookupTable* table);
  // The number of ticks of an interaction map along an axis of n entries (from the origin to
  // axis_end in the world) whose labels, as wide and high as the given ones, stand apart in
  // the framed picture: at most `most`, fewer where the numbers would run together.
  static constexpr int kMapTicks = 11;
  static constexpr int kBarTicks = 7;
  int TicksThatFit(const std::vector<vtkActor2D*>& labels, const ScenePoint& axis_end, int n,
                   int most) const;
  // The critical-value mark beside the scalar bar of the maps and its label.
  void AddCriticalMark(double crit, double min_f, double max_f);
  // A lookup table from blue (low F) to red (high F) over [min_f, max_f].
  static void SetupRainbow(vtkLookupTable* table, double min_f, double max_f);
  // The two-colour table of the profiles: below crit and from crit upward.
  static vtkSmartPointer<vtkLookupTable> TwoColourTable(double crit);
  // The profile curve (smoothed) in the two colours of the critical value and, with_cubes, a
  // small cube on every profile point; height is the length of the F axis.
  void AddProfileCurve(vtkPolyData* curve, double crit, double height, bool with_cubes);
  // Draws one link into slot k (points joined in order) with the look of its type.
  void DrawLinkSlot(int k, const std::vector<ScenePoint>& points, int type);
  // The epistasis maps of kinds 5 and 6.
  bool DrawEpiMap(bool three_d);
};

// A colour setting (0-255) as VTK's 0-1.
double ColourChannel(int value);
