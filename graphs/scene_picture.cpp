// Off-screen rendering of the graph scene and its BMP pictures.
#include "graphs/scene_picture.h"

#include <X11/Xlib.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

#include <cstdlib>
#include <cstring>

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

std::vector<unsigned char> RenderSceneRgbApart(CPlotScene& scene, int width, int height) {
  RequireDisplay();
  vtkRenderWindow* home = scene.m_pRenWin;
  vtkSmartPointer<vtkRenderer> renderer = scene.m_pRenderer;
  auto window = vtkSmartPointer<vtkRenderWindow>::New();
  home->RemoveRenderer(renderer);
  window->AddRenderer(renderer);
  std::vector<unsigned char> rgb;
  try {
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
