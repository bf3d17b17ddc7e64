// Off-screen rendering of the graph scene and its BMP pictures.
#include "graphs/scene_picture.h"

#include <X11/Xlib.h>
#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
#include <vtkImageData.h>
#include <vtkMapper2D.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkWindowToImageFilter.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "graphs/bmp_file.h"
#include "graphs/plot_scene.h"
#include "numerics/error.h"
#include "platform/output_file.h"

namespace {

Display* ProcessDisplay() {
  static Display* const display = XOpenDisplay(nullptr);
  return display;
}

}  // namespace

bool DisplayAvailable() { return ProcessDisplay() != nullptr; }

namespace {

void RequireDisplay() {
  if (!DisplayAvailable()) {
    throw Error(
        "The graphs are drawn with OpenGL on an X display, and none can be opened (DISPLAY is \"" +
        std::string(std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "") +
        "\"); on a machine without a screen run the command under xvfb-run.");
  }
}

// Renders the window off-screen at width x height and reads its pixels back, top row first.
std::vector<unsigned char> RenderOffScreen(vtkRenderWindow* window, int width, int height) {
  window->SetDisplayId(ProcessDisplay());
  window->SetOffScreenRendering(1);
  // Without multisampling a one-pixel line keeps its colour wherever it falls, instead of
  // fading to half its colour over two rows when it lies on a pixel edge.
  window->SetMultiSamples(0);
  window->SetSize(width, height);
  window->Render();
  auto capture = vtkSmartPointer<vtkWindowToImageFilter>::New();
  capture->SetInput(window);
  capture->SetInputBufferTypeToRGB();
  capture->ReadFrontBufferOff();
  capture->Update();
  vtkImageData* image = capture->GetOutput();
  int dims[3] = {0, 0, 0};
  image->GetDimensions(dims);
  if (dims[0] != width || dims[1] != height) {
    throw Error("The graph was rendered at " + std::to_string(dims[0]) + " x " +
                std::to_string(dims[1]) + " pixels instead of " + std::to_string(width) + " x " +
                std::to_string(height) + ".");
  }
  const auto* pixels = static_cast<const unsigned char*>(image->GetScalarPointer());
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<unsigned char> rgb(row * static_cast<std::size_t>(height));
  // The image holds the bottom row first; the capture gives the top row first.
  for (int y = 0; y < height; ++y) {
    std::memcpy(rgb.data() + static_cast<std::size_t>(y) * row,
                pixels + static_cast<std::size_t>(height - 1 - y) * row, row);
  }
  return rgb;
}

}  // namespace

std::vector<unsigned char> RenderSceneRgb(CPlotScene& scene, int width, int height) {
  RequireDisplay();
  return RenderOffScreen(scene.m_pRenWin, width, height);
}

namespace {

// Enlarges, for one rendering, what a renderer draws in pixels: the line widths and point sizes
// of every actor (a property shared by several actors once) by line_scale, and the glyphs and
// lines that the legends draw in pixels from their place by scale. The texts follow the
// window's dots per inch. Leaving the scope gives everything back.
class PixelScale {
 public:
  PixelScale(vtkRenderer* renderer, double scale, double line_scale) {
    if (scale == 1.0 && line_scale == 1.0) return;
    std::set<vtkObject*> seen;
    const auto widen = [&](auto* property) {
      if (!seen.insert(property).second) return;
      widths_.push_back({property, property->GetLineWidth(), property->GetPointSize()});
      // Whole pixels, rounded up: a line keeps at least the picture's share of the window's.
      property->SetLineWidth(static_cast<float>(std::ceil(property->GetLineWidth() * line_scale)));
      property->SetPointSize(static_cast<float>(std::ceil(property->GetPointSize() * line_scale)));
    };
    vtkPropCollection* props = renderer->GetViewProps();
    props->InitTraversal();
    for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
      prop->InitPathTraversal();
      for (vtkAssemblyPath* path = prop->GetNextPath(); path != nullptr;
           path = prop->GetNextPath()) {
        vtkProp* leaf = path->GetLastNode()->GetViewProp();
        if (auto* actor = vtkActor::SafeDownCast(leaf)) {
          widen(actor->GetProperty());
          continue;
        }
        auto* flat = vtkActor2D::SafeDownCast(leaf);
        if (flat == nullptr) continue;
        widen(flat->GetProperty());
        // The critical mark of the colour bar lays itself out in pixels at every drawing.
        auto* mapper = vtkPolyDataMapper2D::SafeDownCast(flat->GetMapper());
        if (scale == 1.0 || mapper == nullptr || mapper->GetTransformCoordinate() != nullptr ||
            flat->IsA("vtkScalarBarMark") || mapper->GetNumberOfInputConnections(0) == 0) {
          continue;
        }
        auto transform = vtkSmartPointer<vtkTransform>::New();
        transform->Scale(scale, scale, 1.0);
        auto filter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
        filter->SetTransform(transform);
        filter->SetInputConnection(mapper->GetInputConnection(0, 0));
        auto scaled = vtkSmartPointer<vtkPolyDataMapper2D>::New();
        scaled->SetInputConnection(filter->GetOutputPort());
        mappers_.push_back({flat, mapper});
        flat->SetMapper(scaled);
      }
    }
  }
  ~PixelScale() {
    for (const Width& width : widths_) {
      if (auto* property = vtkProperty::SafeDownCast(width.property)) {
        property->SetLineWidth(width.line);
        property->SetPointSize(width.point);
      } else if (auto* flat = vtkProperty2D::SafeDownCast(width.property)) {
        flat->SetLineWidth(width.line);
        flat->SetPointSize(width.point);
      }
    }
    for (auto& [actor, mapper] : mappers_) actor->SetMapper(mapper);
  }
  PixelScale(const PixelScale&) = delete;
  PixelScale& operator=(const PixelScale&) = delete;

 private:
  struct Width {
    vtkSmartPointer<vtkObject> property;
    float line, point;
  };
  std::vector<Width> widths_;
  std::vector<std::pair<vtkSmartPointer<vtkActor2D>, vtkSmartPointer<vtkMapper2D>>> mappers_;
};

}  // namespace

std::vector<unsigned char> RenderSceneRgbApart(CPlotScene& scene, int width, int height,
                                               double scale, double line_scale) {
  RequireDisplay();
  vtkRenderWindow* home = scene.m_pRenWin;
  vtkSmartPointer<vtkRenderer> renderer = scene.m_pRenderer;
  auto window = vtkSmartPointer<vtkRenderWindow>::New();
  window->SetDPI(static_cast<int>(std::lround(home->GetDPI() * scale)));
  home->RemoveRenderer(renderer);
  window->AddRenderer(renderer);
  std::vector<unsigned char> rgb;
  try {
    const PixelScale enlarged(renderer, scale, line_scale > 0.0 ? line_scale : scale);
    rgb = RenderOffScreen(window, width, height);
  } catch (...) {
    window->RemoveRenderer(renderer);
    home->AddRenderer(renderer);
    throw;
  }
  window->RemoveRenderer(renderer);
  window->Finalize();
  home->AddRenderer(renderer);
  return rgb;
}

namespace {

Error CannotWrite(const std::string& path, const std::string& reason) {
  return Error("The picture file \"" + path + "\" cannot be written: " + reason + ".");
}

}  // namespace

void CheckPicturePath(const std::string& path) {
  const std::string problem = OutputTargetProblem(path);
  if (!problem.empty()) throw CannotWrite(path, problem);
}

void SaveScenePicture(CPlotScene& scene, const std::string& path, int width, int height) {
  std::vector<unsigned char> buffer = RenderSceneRgb(scene, width, height);
  SwapRedBlue(buffer.data(), width, height);
  FlipRows(buffer.data(), width * 3, height);
  std::string reason;
  if (!WriteBmp(path, buffer.data(), width, height, &reason)) {
    throw CannotWrite(path, reason);
  }
}
