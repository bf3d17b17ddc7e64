// Off-screen rendering of the graph scene and its BMP pictures.
#include "graphs/scene_picture.h"

#include <X11/Xlib.h>
#include <malloc.h>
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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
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

void KeepRenderingMemory() {
  // Every block from the heap (none mapped apart, which goes back to the system when freed),
  // and the heap's free top kept.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

namespace {

void RequireDisplay() {
  if (!DisplayAvailable()) {
    throw Error(
        "The graphs are drawn with OpenGL on an X display, and none can be opened (DISPLAY is \"" +
        std::string(std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "") +
        "\"); on a machine without a screen run the command under xvfb-run.");
  }
}

// Renders the window off-screen at width x height.
void RenderOffScreen(vtkRenderWindow* window, int width, int height) {
  window->SetDisplayId(ProcessDisplay());
  window->SetOffScreenRendering(1);
  // Without multisampling a one-pixel line keeps its colour wherever it falls, instead of
  // fading to half its colour over two rows when it lies on a pixel edge.
  window->SetMultiSamples(0);
  window->SetSize(width, height);
  window->Render();
}

// The pixels of a part of the window rendered at width x height, top row first. The capture
// renders the window again before it reads the frame: the picture read is the second rendering
// of the scene as it stands (a first rendering after a drawing may differ from it by a few
// pixels of its 3D parts).
std::vector<unsigned char> ReadBack(vtkRenderWindow* window, int width, int height,
                                    const PixelPart& part) {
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
  const int left = std::clamp(part.left, 0, width), top = std::clamp(part.top, 0, height);
  const int columns = std::clamp(part.width, 0, width - left);
  const int rows = std::clamp(part.height, 0, height - top);
  const auto* pixels = static_cast<const unsigned char*>(image->GetScalarPointer());
  const std::size_t row = static_cast<std::size_t>(columns) * 3;
  std::vector<unsigned char> rgb(row * static_cast<std::size_t>(rows));
  // The image holds the bottom row first.
  for (int y = 0; y < rows; ++y) {
    const std::size_t from = (static_cast<std::size_t>(height - 1 - top - y) * width + left) * 3;
    std::memcpy(rgb.data() + static_cast<std::size_t>(y) * row, pixels + from, row);
  }
  return rgb;
}

std::vector<unsigned char> ReadBack(vtkRenderWindow* window, int width, int height) {
  return ReadBack(window, width, height, {0, 0, width, height});
}

}  // namespace

std::vector<unsigned char> RenderSceneRgb(CPlotScene& scene, int width, int height) {
  RequireDisplay();
  RenderOffScreen(scene.m_pRenWin, width, height);
  return ReadBack(scene.m_pRenWin, width, height);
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

namespace {

// The window that renders a scene's renderer apart from the scene's own window: one for the
// process, made at the first such rendering and kept, so that its OpenGL context, the shaders
// compiled in it and its frame buffers serve the renderings after (making them anew for each
// took longer than rendering the picture). Never deleted: it lives as long as the process's
// connection to the display.
vtkRenderWindow* ApartWindow() {
  static vtkRenderWindow* const window = [] {
    vtkRenderWindow* made = vtkRenderWindow::New();
    made->SetDisplayId(ProcessDisplay());
    made->SetOffScreenRendering(1);
    return made;
  }();
  return window;
}

// The frame buffers of the window apart are kept between renderings up to this many pixels;
// those of a larger picture (four bytes a pixel several times over) are given back at once.
constexpr long long kKeptFramePixels = 4096LL * 3072;

// Moves the scene's renderer into the window apart for `render`, enlarged as
// RenderSceneRgbApart tells, and hands it back to the scene's window after. No OpenGL context
// of the process is left current, as when the window was made for one rendering and closed.
template <typename Render>
void RenderApart(CPlotScene& scene, int width, int height, double scale, double line_scale,
                 const Render& render) {
  RequireDisplay();
  vtkRenderWindow* home = scene.m_pRenWin;
  vtkSmartPointer<vtkRenderer> renderer = scene.m_pRenderer;
  vtkRenderWindow* window = ApartWindow();
  window->SetDPI(static_cast<int>(std::lround(home->GetDPI() * scale)));
  home->RemoveRenderer(renderer);
  window->AddRenderer(renderer);
  const auto hand_back = [&] {
    window->RemoveRenderer(renderer);
    home->AddRenderer(renderer);
    if (static_cast<long long>(width) * height > kKeptFramePixels) {
      // A rendering of nothing at a pixel makes the frame buffers a pixel large.
      window->SetSize(1, 1);
      window->Render();
    }
    window->ReleaseCurrent();
  };
  try {
    const PixelScale enlarged(renderer, scale, line_scale > 0.0 ? line_scale : scale);
    RenderOffScreen(window, width, height);
    render(window);
  } catch (...) {
    hand_back();
    throw;
  }
  hand_back();
}

}  // namespace

std::vector<unsigned char> RenderSceneRgbApart(CPlotScene& scene, int width, int height,
                                               double scale, double line_scale) {
  std::vector<unsigned char> rgb;
  RenderApart(scene, width, height, scale, line_scale,
              [&](vtkRenderWindow* window) { rgb = ReadBack(window, width, height); });
  return rgb;
}

SceneLayers RenderSceneLayersApart(CPlotScene& scene, int width, int height,
                                   const std::vector<vtkProp*>& hidden, const PixelPart& part) {
  SceneLayers layers;
  RenderApart(scene, width, height, 1.0, 1.0, [&](vtkRenderWindow* window) {
    layers.whole = ReadBack(window, width, height, part);
    std::vector<vtkProp*> shown;
    for (vtkProp* prop : hidden) {
      if (prop->GetVisibility() != 0) shown.push_back(prop);
      prop->VisibilityOff();
    }
    try {
      window->Render();
      layers.without = ReadBack(window, width, height, part);
    } catch (...) {
      for (vtkProp* prop : shown) prop->VisibilityOn();
      throw;
    }
    for (vtkProp* prop : shown) prop->VisibilityOn();
  });
  return layers;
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
  // Rendered apart, in the window that the check of the picture rendered it in.
  std::vector<unsigned char> buffer = RenderSceneRgbApart(scene, width, height);
  SwapRedBlue(buffer.data(), width, height);
  FlipRows(buffer.data(), width * 3, height);
  std::string reason;
  if (!WriteBmp(path, buffer.data(), width, height, &reason)) {
    throw CannotWrite(path, reason);
  }
}
