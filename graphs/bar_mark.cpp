// The mark beside the colour bar, placed from the bar's own layout when the picture is drawn.
#include "graphs/bar_mark.h"

#include <vtkCoordinate.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkScalarBarActor.h>
#include <vtkViewport.h>

#include <algorithm>

vtkStandardNewMacro(vtkScalarBarMark);

void vtkScalarBarMark::Follow(vtkScalarBarActor* bar, double fraction, vtkPoints* line_points) {
  this->Bar = bar;
  this->Fraction = std::clamp(fraction, 0.0, 1.0);
  this->LinePoints = line_points;
  this->GetPositionCoordinate()->SetCoordinateSystemToDisplay();
  this->Modified();
}

int vtkScalarBarMark::RenderOverlay(vtkViewport* viewport) {
  if (this->Bar == nullptr || !this->Bar->GetVisibility()) return 0;
  // The bar has laid itself out in this drawing's opaque pass, before any overlay.
  this->Bar->GetScalarBarRect(this->Rect, viewport);
  const int* size = viewport->GetSize();
  const double box_right =
      (this->Bar->GetPosition2Coordinate()->GetComputedDisplayValue(viewport))[0];
  const double strip_right = this->Rect[0] + this->Rect[2];
  const double edge = std::max(box_right, strip_right) + 4.0;
  this->Height = this->Rect[1] + this->Fraction * this->Rect[3];
  (void)size;
  if (this->LinePoints != nullptr) {
    // Across the strip, three pixels out on its left, on to the edge of the box.
    const double start = this->Rect[0] - 3.0;
    this->GetPositionCoordinate()->SetValue(start, this->Height);
    this->LinePoints->SetPoint(0, 0.0, 0.0, 0.0);
    this->LinePoints->SetPoint(1, edge - start, 0.0, 0.0);
    this->LinePoints->Modified();
  } else {
    this->GetPositionCoordinate()->SetValue(edge + 2.0, this->Height);
  }
  return this->Superclass::RenderOverlay(viewport);
}
