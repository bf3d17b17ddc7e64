// The drawing steps that the marker strips, effect plots and the QTL link view share: smoothed
// solids and cylinders, line actors, labels in world and display coordinates, and the flat
// glyphs and lines of the legends.
#include <vtkAlgorithmOutput.h>
#include <vtkCoordinate.h>
#include <vtkCylinderSource.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPolyDataNormals.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkSmoothPolyDataFilter.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include "graphs/line_set.h"
#include "graphs/plot_scene.h"

namespace {

// Turns a colour held as three integer channels into a SceneColour, one channel at a time through
// ColourChannel, keeping red, green, blue order.
SceneColour Channels(const std::array<int, 3>& colour) {
  return {ColourChannel(colour[0]), ColourChannel(colour[1]), ColourChannel(colour[2])};
}

}  // namespace

// The scene's text and line colours, kept as integer channels in m_nTextColor and m_nLineColor, in
// the SceneColour form that the drawing methods below pass to SetColor.
SceneColour CPlotScene::TextColour() const { return Channels(m_nTextColor); }
SceneColour CPlotScene::LineColour() const { return Channels(m_nLineColor); }

void CPlotScene::SetupLabelText() {
  SetupTextProp();
  m_pTextProp->SetLineSpacing(0.8);
}

// Builds an actor from `source` through fifty passes of smoothing and then surface normals. It
// does not add the actor to the renderer; AddSolid does. A null colour keeps the property's own
// colour.
vtkSmartPointer<vtkActor> CPlotScene::SmoothedActor(vtkAlgorithmOutput* source,
                                                    const SceneColour* colour) {
  auto smooth = vtkSmartPointer<vtkSmoothPolyDataFilter>::New();
  smooth->SetInputConnection(source);
  smooth->SetNumberOfIterations(50);
  auto normals = vtkSmartPointer<vtkPolyDataNormals>::New();
  normals->SetInputConnection(smooth->GetOutputPort());
  // With splitting off, no points are split at sharp edges, so the normals are averaged around
  // each point and the facets shade as one rounded surface.
  normals->SplittingOff();
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(normals->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  if (colour != nullptr) actor->GetProperty()->SetColor((*colour)[0], (*colour)[1], (*colour)[2]);
  return actor;
}

// Gives back the actor it adds so that the caller can still change its property or remove it from
// the renderer.
vtkSmartPointer<vtkActor> CPlotScene::AddSolid(vtkAlgorithmOutput* source,
                                               const SceneColour* colour) {
  vtkSmartPointer<vtkActor> actor = SmoothedActor(source, colour);
  m_pRenderer->AddActor(actor);
  return actor;
}

// A closed cylinder of ten facets standing along z, `height` long and centred on `centre`,
// smoothed and added as AddSolid does.
vtkSmartPointer<vtkActor> CPlotScene::AddZCylinder(const ScenePoint& centre, double height,
                                                   double radius, const SceneColour& colour) {
  auto cylinder = vtkSmartPointer<vtkCylinderSource>::New();
  cylinder->SetHeight(height);
  cylinder->SetRadius(radius);
  cylinder->SetResolution(10);
  // Built along y, the cylinder is turned onto z and then moved to its centre.
  auto transform = vtkSmartPointer<vtkTransform>::New();
  // vtkTransform pre-multiplies by default, so the rotation written second reaches the points
  // first: a point at (0, h/2, 0) on the source turns to (0, 0, h/2) and then moves to centre +
  // (0, 0, h/2).
  transform->Translate(centre[0], centre[1], centre[2]);
  transform->RotateX(90.0);
  auto moved = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  moved->SetInputConnection(cylinder->GetOutputPort());
  moved->SetTransform(transform);
  return AddSolid(moved->GetOutputPort(), &colour);
}

// An actor for the segments of `set`, optionally run through fifty passes of smoothing (without
// the normals that SmoothedActor adds). It goes into the renderer only when `add` is true, so that
// a caller may hold it back or place it itself.
vtkSmartPointer<vtkActor> CPlotScene::LineActor(const LineSet& set, const SceneColour* colour,
                                                double width, bool smooth, bool add) {
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  if (smooth) {
    auto filter = vtkSmartPointer<vtkSmoothPolyDataFilter>::New();
    filter->SetInputData(set.PolyData());
    filter->SetNumberOfIterations(50);
    mapper->SetInputConnection(filter->GetOutputPort());
  } else {
    mapper->SetInputData(set.PolyData());
  }
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  if (colour != nullptr) actor->GetProperty()->SetColor((*colour)[0], (*colour)[1], (*colour)[2]);
  // The width counts in pixels: a rendering apart at a larger line scale multiplies it through
  // PixelScale and gives it back after.
  actor->GetProperty()->SetLineWidth(static_cast<float>(width));
  if (add) m_pRenderer->AddActor(actor);
  return actor;
}

// A label anchored at a world point. Its place follows the camera at each rendering, while the
// text stays flat to the screen at its font size. A null prop takes the shared m_pTextProp.
vtkSmartPointer<vtkActor2D> CPlotScene::AddWorldLabel(const std::string& text, const ScenePoint& at,
                                                      const SceneColour& colour,
                                                      vtkTextProperty* prop) {
  auto mapper = vtkSmartPointer<vtkTextMapper>::New();
  mapper->SetInput(text.c_str());
  mapper->SetTextProperty(prop != nullptr ? prop : m_pTextProp.GetPointer());
  auto actor = vtkSmartPointer<vtkActor2D>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(colour.data());
  actor->GetPositionCoordinate()->SetCoordinateSystemToWorld();
  actor->GetPositionCoordinate()->SetValue(at[0], at[1], at[2]);
  m_pRenderer->AddActor2D(actor);
  return actor;
}

// A label placed in normalized display coordinates, where 0 to 1 spans the window, so (0.5, 0.5)
// stays at the picture's centre whatever size it is rendered at.
vtkSmartPointer<vtkActor2D> CPlotScene::AddDisplayLabel(const std::string& text, double x, double y,
                                                        const SceneColour& colour,
                                                        vtkTextProperty* prop) {
  auto mapper = vtkSmartPointer<vtkTextMapper>::New();
  mapper->SetInput(text.c_str());
  mapper->SetTextProperty(prop != nullptr ? prop : m_pTextProp.GetPointer());
  auto actor = vtkSmartPointer<vtkActor2D>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(colour.data());
  actor->GetPositionCoordinate()->SetCoordinateSystemToNormalizedDisplay();
  actor->GetPositionCoordinate()->SetValue(x, y);
  m_pRenderer->AddActor2D(actor);
  return actor;
}

void CPlotScene::AddLegendGlyph(vtkAlgorithmOutput* source, double x, double y,
                                const SceneColour* colour) {
  // Without a transform coordinate the mapper takes the source's x and y as pixels from the
  // actor's place: a sphere of radius 5 is a disc of 5 pixels.
  auto mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
  mapper->SetInputConnection(source);
  auto actor = vtkSmartPointer<vtkActor2D>::New();
  actor->SetMapper(mapper);
  if (colour != nullptr) actor->GetProperty()->SetColor((*colour)[0], (*colour)[1], (*colour)[2]);
  actor->GetPositionCoordinate()->SetCoordinateSystemToNormalizedDisplay();
  actor->GetPositionCoordinate()->SetValue(x, y);
  m_pRenderer->AddActor2D(actor);
}

// A sample of a line style for a legend. It is drawn from its place in normalized display
// coordinates, with its length and stipple counted in pixels and its width in pixels; a null
// colour keeps the property's own colour.
void CPlotScene::AddLegendLine(double x, double y, const SceneColour* colour, int pattern,
                               double width) {
  LineSet line;
  // Forty pixels hold the 16-pixel stipple two and a half times; two whole repeats keep the
  // dashes of one pattern equal.
  line.AddStippled({0, 0, 0}, {40, 0, 0}, pattern, 2);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
  mapper->SetInputData(line.PolyData());
  auto actor = vtkSmartPointer<vtkActor2D>::New();
  actor->SetMapper(mapper);
  if (colour != nullptr) actor->GetProperty()->SetColor((*colour)[0], (*colour)[1], (*colour)[2]);
  actor->GetProperty()->SetLineWidth(static_cast<float>(width));
  actor->GetPositionCoordinate()->SetCoordinateSystemToNormalizedDisplay();
  actor->GetPositionCoordinate()->SetValue(x, y);
  m_pRenderer->AddActor2D(actor);
}
