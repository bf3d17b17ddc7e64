// A mark beside the colour bar at a value of the bar's scale. The bar lays itself out only
// when the picture is drawn (its colour strip leaves room for the title and the labels), so
// the mark takes its place at that moment from the strip's own rectangle: it stands at its
// value whatever the picture's size.
#pragma once

#include <vtkActor2D.h>
#include <vtkScalarBarActor.h>
#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class vtkPoints;

// The F-value colour bar: a scalar bar that tells where its drawing put its scale labels, so
// that the marks keep off them.
class vtkFValueBar : public vtkScalarBarActor {
 public:
  static vtkFValueBar* New();
  vtkTypeMacro(vtkFValueBar, vtkScalarBarActor);

  // The pixel boxes {left, right, bottom, top} of the scale labels of the last drawing.
  std::vector<std::array<double, 4>> LabelBoxes(vtkViewport* viewport);

 protected:
  vtkFValueBar() = default;
  ~vtkFValueBar() override = default;

 private:
  vtkFValueBar(const vtkFValueBar&) = delete;
  void operator=(const vtkFValueBar&) = delete;
};

class vtkScalarBarMark : public vtkActor2D {
 public:
  static vtkScalarBarMark* New();
  vtkTypeMacro(vtkScalarBarMark, vtkActor2D);

  // The mark of bar at fraction (0 at the foot of the strip, 1 at its top). A line mark (with
  // line_points, the four points of its two segments) crosses the strip and, where no scale
  // label stands at its height, runs on past the labels; a text mark stands right of the
  // labels, centred on the height, so that neither covers a scale label.
  void Follow(vtkScalarBarActor* bar, double fraction, vtkPoints* line_points);

  // Where the last drawing put the mark: pixel height of the value, and the strip's rectangle
  // {x, y, width, height}.
  double MarkHeight() const { return this->Height; }
  const int* StripRect() const { return this->Rect; }

  int RenderOverlay(vtkViewport* viewport) override;

 protected:
  vtkScalarBarMark() = default;
  ~vtkScalarBarMark() override = default;

 private:
  vtkScalarBarMark(const vtkScalarBarMark&) = delete;
  void operator=(const vtkScalarBarMark&) = delete;

  vtkSmartPointer<vtkScalarBarActor> Bar;
  vtkSmartPointer<vtkPoints> LinePoints;
  double Fraction = 0.0;
  double Height = 0.0;
  int Rect[4] = {0, 0, 0, 0};
};
