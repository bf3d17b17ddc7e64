// Pictures of the scene without a window on the screen: an off-screen rendering of the
// scene's render window, read back as RGB pixels and written as a BMP file.
#pragma once

#include <string>
#include <vector>

class CPlotScene;
class vtkProp;

// True when an X display can be opened: every rendering needs one (under Xvfb on machines
// without a screen). The first call opens the process's connection to the display, which the
// renderings share and which stays open until the process ends: the X server does not reset
// between renderings (a server resets when its last client leaves), and the OpenGL driver that
// the connection loads stays loaded.
bool DisplayAvailable();

// Makes the memory that the renderings of a short-lived process free (frame buffers of a
// picture, its pixels read back, each tens of megabytes at a large size) stay with the process
// for the next rendering, instead of going back to the system and coming again as new pages,
// which the system clears one by one: a search over large sizes spent most of its time there.
// For a command that renders and ends; a program that stays open keeps the default.
void KeepRenderingMemory();

// Renders the scene off-screen at width x height pixels and returns the pixels as red, green,
// blue bytes, top row first. Throws Error when no display can be opened.
std::vector<unsigned char> RenderSceneRgb(CPlotScene& scene, int width, int height);

// Renders the scene's renderer, camera included, off-screen at width x height pixels in a
// render window of its own, then hands the renderer back to the scene's window, whose size is
// left alone (a picture of a graph shown in a window, at another size). What is drawn in pixels
// is enlarged for the rendering: the texts and the legends' glyphs by scale, so that a picture
// at scale times the window's size (a printed page) shows the graph in the window's
// proportions, and the line widths and point sizes by line_scale (by scale when it is 0).
// Returns the pixels as RenderSceneRgb does. Throws Error when no display can be opened.
std::vector<unsigned char> RenderSceneRgbApart(CPlotScene& scene, int width, int height,
                                               double scale = 1.0, double line_scale = 0.0);

// A part of a picture: `width` x `height` pixels from column `left` and row `top` (rows counted
// from the picture's top).
struct PixelPart {
  int left, top, width, height;
};

// Two pictures of the scene rendered apart at width x height pixels as RenderSceneRgbApart
// renders them (at scale 1), one after the other in the one window: the whole picture, and the
// picture without the props `hidden` (hidden for the second rendering, then shown again as they
// were). Each as the pixels of `part` of the picture, red, green, blue bytes, top row first.
// Throws Error when no display can be opened.
struct SceneLayers {
  std::vector<unsigned char> whole, without;
};
SceneLayers RenderSceneLayersApart(CPlotScene& scene, int width, int height,
                                   const std::vector<vtkProp*>& hidden, const PixelPart& part);

// Throws the Error of SaveScenePicture when no picture can be written at path (a folder, a
// device, a pipe, a folder that does not exist), so that a command can refuse it before drawing.
void CheckPicturePath(const std::string& path);

// Renders the scene as RenderSceneRgbApart does and writes it as a 24-bit BMP file. Throws Error
// naming the file when it cannot be written.
void SaveScenePicture(CPlotScene& scene, const std::string& path, int width, int height);
