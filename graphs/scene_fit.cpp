// Framing a graph in its picture: the camera keeps the direction a builder gives it and moves
// and zooms until everything drawn in the world (solids, lines and the texts anchored to world
// points, with their size in pixels) fits the picture inside a margin, leaving free the corners
// that the colour bar and the legends take.
#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkAlgorithm.h>
#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkDataSet.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkProp3D.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkTextMapper.h>
#include <vtkTextRenderer.h>

#include <algorithm>
#include <cmath>

#include "graphs/plot_scene.h"

namespace {

// The margin in pixels kept free around the drawing.
constexpr double kMargin = 8.0;

// A box in pixels from the picture's lower left corner.
struct PixelBox {
  double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
  bool empty = true;

  void Add(double u, double v) {
    if (empty) {
      left = right = u;
      bottom = top = v;
      empty = false;
      return;
    }
    left = std::min(left, u);
    right = std::max(right, u);
    bottom = std::min(bottom, v);
    top = std::max(top, v);
  }
};

}  // namespace

bool TextPixelBox(vtkTextMapper* mapper, vtkRenderer* renderer, int box[4]) {
  const char* text = mapper->GetInput();
  if (text == nullptr || *text == '\0') return false;
  int dpi = 72;
  if (renderer != nullptr && renderer->GetRenderWindow() != nullptr) {
    dpi = renderer->GetRenderWindow()->GetDPI();
  }
  vtkTextRenderer* fonts = vtkTextRenderer::GetInstance();
  return fonts != nullptr && fonts->GetBoundingBox(mapper->GetTextProperty(), text, box, dpi);
}

BoldLabelProbe::BoldLabelProbe(vtkTextProperty* type, int font_size, vtkRenderer* renderer,
                               std::optional<double> line_spacing)
    : mapper_(vtkSmartPointer<vtkTextMapper>::New()), renderer_(renderer) {
  auto prop = vtkSmartPointer<vtkTextProperty>::New();
  prop->ShallowCopy(type);
  prop->SetFontSize(font_size);
  prop->BoldOn();
  if (line_spacing) prop->SetLineSpacing(*line_spacing);
  mapper_->SetTextProperty(prop);
}

std::array<double, 2> BoldLabelProbe::Size(const std::string& text) {
  mapper_->SetInput(text.c_str());
  int box[4] = {0, 0, 0, 0};
  TextPixelBox(mapper_, renderer_, box);
  return {box[1] - box[0] + 1.0, box[3] - box[2] + 1.0};
}

namespace {

// The camera's projection of world points onto the picture's pixels, taken once for many points
// (the camera builds its matrix anew on every request).
class PixelProjection {
 public:
  PixelProjection(vtkRenderer* renderer, int width, int height)
      : width_(std::max(1, width)), height_(std::max(1, height)) {
    vtkMatrix4x4::DeepCopy(elements_,
                           renderer->GetActiveCamera()->GetCompositeProjectionTransformMatrix(
                               width_ / height_, -1, 1));
  }
  ScenePoint operator()(const ScenePoint& p) const {
    double in[4] = {p[0], p[1], p[2], 1.0};
    double out[4];
    vtkMatrix4x4::MultiplyPoint(elements_, in, out);
    const double w = out[3] != 0.0 ? out[3] : 1.0;
    return {(out[0] / w + 1.0) / 2.0 * width_, (out[1] / w + 1.0) / 2.0 * height_, out[2] / w};
  }

 private:
  double width_, height_;
  double elements_[16];
};

}  // namespace

ScenePoint CPlotScene::WorldToPixel(const ScenePoint& p) const {
  return PixelProjection(m_pRenderer, m_nWinWidth, m_nWinHeight)(p);
}

void CPlotScene::FitView(const PictureReserve& reserve) {
  ReturnTexts();
  const double width = std::max(1, m_nWinWidth);
  const double height = std::max(1, m_nWinHeight);
  vtkCamera* camera = m_pRenderer->GetActiveCamera();
  const double goal_left = kMargin + reserve.left * width;
  const double goal_right = width - kMargin - reserve.right * width;
  const double goal_bottom = kMargin + reserve.bottom * height;
  const double goal_top = height - kMargin - reserve.top * height;
  if (goal_right <= goal_left || goal_top <= goal_bottom) return;

  const auto content = [&]() {
    PixelBox box;
    const PixelProjection to_pixel(m_pRenderer, m_nWinWidth, m_nWinHeight);
    vtkPropCollection* props = m_pRenderer->GetViewProps();
    props->InitTraversal();
    for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
      if (!prop->GetVisibility()) continue;
      // A solid counts by its points where it has them (the corners of its bounding box would
      // stand above a surface's slopes), else by its bounding box.
      if (auto* actor = vtkActor::SafeDownCast(prop); actor != nullptr && actor->GetMapper()) {
        vtkMapper* mapper = actor->GetMapper();
        if (vtkAlgorithm* source = mapper->GetInputAlgorithm()) source->Update();
        vtkDataSet* data = mapper->GetInputAsDataSet();
        if (data != nullptr && data->GetNumberOfPoints() > 0) {
          vtkMatrix4x4* matrix = actor->GetMatrix();
          for (vtkIdType k = 0; k < data->GetNumberOfPoints(); ++k) {
            const double* q = data->GetPoint(k);
            double in[4] = {q[0], q[1], q[2], 1.0}, out[4];
            matrix->MultiplyPoint(in, out);
            const ScenePoint at = to_pixel({out[0], out[1], out[2]});
            box.Add(at[0], at[1]);
          }
          continue;
        }
      }
      if (auto* solid = vtkProp3D::SafeDownCast(prop)) {
        const double* b = solid->GetBounds();
        if (b == nullptr || b[0] > b[1]) continue;
        for (int corner = 0; corner < 8; ++corner) {
          const ScenePoint at =
              to_pixel({b[corner & 1], b[2 + (corner >> 1 & 1)], b[4 + (corner >> 2 & 1)]});
          box.Add(at[0], at[1]);
        }
        continue;
      }
      auto* actor = vtkActor2D::SafeDownCast(prop);
      if (actor == nullptr) continue;
      auto* text = vtkTextMapper::SafeDownCast(actor->GetMapper());
      if (text == nullptr || actor->GetPositionCoordinate()->GetCoordinateSystem() != VTK_WORLD) {
        continue;
      }
      int extent[4];
      if (!TextPixelBox(text, m_pRenderer, extent)) continue;
      const double* w = actor->GetPositionCoordinate()->GetValue();
      const ScenePoint at = to_pixel({w[0], w[1], w[2]});
      box.Add(at[0] + extent[0], at[1] + extent[2]);
      box.Add(at[0] + extent[1] + 1, at[1] + extent[3] + 1);
    }
    return box;
  };

  for (int step = 0; step < 40; ++step) {
    const PixelBox box = content();
    if (box.empty) return;
    const double du = (goal_left + goal_right) / 2 - (box.left + box.right) / 2;
    const double dv = (goal_bottom + goal_top) / 2 - (box.bottom + box.top) / 2;
    const double zoom = std::min((goal_right - goal_left) / std::max(1.0, box.right - box.left),
                                 (goal_top - goal_bottom) / std::max(1.0, box.top - box.bottom));
    if (std::abs(du) < 0.25 && std::abs(dv) < 0.25 && std::abs(zoom - 1.0) < 0.001) break;
    // Move the camera sideways so that the drawing's middle comes to the picture's middle:
    // one pixel is this much of the world at the focal point.
    double direction[3], up[3], right[3];
    camera->GetDirectionOfProjection(direction);
    camera->GetViewUp(up);
    right[0] = direction[1] * up[2] - direction[2] * up[1];
    right[1] = direction[2] * up[0] - direction[0] * up[2];
    right[2] = direction[0] * up[1] - direction[1] * up[0];
    const double norm = std::sqrt(right[0] * right[0] + right[1] * right[1] + right[2] * right[2]);
    if (norm == 0.0) return;
    for (double& r : right) r /= norm;
    // The true up of the picture, square to the direction.
    const double true_up[3] = {right[1] * direction[2] - right[2] * direction[1],
                               right[2] * direction[0] - right[0] * direction[2],
                               right[0] * direction[1] - right[1] * direction[0]};
    const double per_pixel = camera->GetParallelProjection()
                                 ? 2.0 * camera->GetParallelScale() / height
                                 : 2.0 * camera->GetDistance() *
                                       std::tan(camera->GetViewAngle() * M_PI / 360.0) / height;
    double position[3], focus[3];
    camera->GetPosition(position);
    camera->GetFocalPoint(focus);
    for (int k = 0; k < 3; ++k) {
      const double shift = -(du * right[k] + dv * true_up[k]) * per_pixel;
      position[k] += shift;
      focus[k] += shift;
    }
    camera->SetPosition(position);
    camera->SetFocalPoint(focus);
    const double factor = std::clamp(zoom, 0.5, 2.0);
    if (camera->GetParallelProjection()) {
      camera->SetParallelScale(camera->GetParallelScale() / factor);
    } else {
      camera->Dolly(factor);
    }
  }
  m_pRenderer->ResetCameraClippingRange();
  SpaceTexts({goal_left, goal_right, goal_bottom, goal_top});
}
