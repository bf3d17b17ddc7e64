// The mark beside the colour bar, placed from the bar's own layout when the picture is drawn.
#include "graphs/bar_mark.h"

#include <vtkCoordinate.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkScalarBarActor.h>
#include <vtkScalarBarActorInternal.h>
#include <vtkTextActor.h>
#include <vtkViewport.h>

#include <algorithm>

vtkStandardNewMacro(vtkFValueBar);
vtkStandardNewMacro(vtkScalarBarMark);

std::vector<std::array<double, 4>> vtkFValueBar::LabelBoxes(vtkViewport* viewport) {
  std::vector<std::array<double, 4>> boxes;
  if (this->P == nullptr) return boxes;
  for (vtkTextActor* label : this->P->TextActors) {
    if (label == nullptr) continue;
    // A text actor's box is measured from its anchor.
    double box[4];
    label->GetBoundingBox(viewport, box);
    const double* at = label->GetPositionCoordinate()->GetComputedDoubleDisplayValue(viewport);
    if (box[1] > box[0]) {
      boxes.push_back({at[0] + box[0], at[0] + box[1], at[1] + box[2], at[1] + box[3]});
    }
  }
  return boxes;
}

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
  const double strip_left = this->Rect[0], strip_right = this->Rect[0] + this->Rect[2];
  this->Height = this->Rect[1] + this->Fraction * this->Rect[3];
  // The scale labels stand right of the strip: the mark crosses the strip up to them, and
  // runs on past them only where none stands at its height.
  double labels_left = strip_right + 4.0, labels_right = strip_right;
  bool label_at_height = false;
  if (auto* bar = vtkFValueBar::SafeDownCast(this->Bar)) {
    for (const auto& box : bar->LabelBoxes(viewport)) {
      labels_left = std::min(labels_left, box[0]);
      labels_right = std::max(labels_right, box[1]);
      if (box[2] - 2.0 <= this->Height && this->Height <= box[3] + 2.0) label_at_height = true;
    }
  }
  const double across_end = std::max(strip_right, std::min(strip_right + 3.0, labels_left - 2.0));
  const double text_left = labels_right + 16.0;
  if (this->LinePoints != nullptr) {
    const double start = strip_left - 3.0;
    this->GetPositionCoordinate()->SetValue(start, this->Height);
    this->LinePoints->SetPoint(0, 0.0, 0.0, 0.0);
    this->LinePoints->SetPoint(1, across_end - start, 0.0, 0.0);
    // Past a scale label at the same height the line resumes a gap after it, long enough not
    // to read as a minus sign.
    const double leader_start = label_at_height ? labels_right + 3.0 : across_end;
    this->LinePoints->SetPoint(2, leader_start - start, 0.0, 0.0);
    this->LinePoints->SetPoint(3, text_left - 3.0 - start, 0.0, 0.0);
    this->LinePoints->Modified();
  } else {
    this->GetPositionCoordinate()->SetValue(text_left, this->Height);
  }
  return this->Superclass::RenderOverlay(viewport);
}
