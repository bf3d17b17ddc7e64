// Pictures of the scene without a window on the screen: an off-screen rendering of the
// scene's render window, read back as RGB pixels and written as a BMP file.
#pragma once

#include <string>
#include <vector>

class CPlotScene;

// True when an X display can be opened: every rendering needs one (under Xvfb on machines
// without a screen). The first call opens the process's connection to the display, which the
// renderings share and which stays open until the process ends: the X server does not reset
// between renderings (a server resets when its last client leaves), and the OpenGL driver that
// the connection loads stays loaded.
bool DisplayAvailable();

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

// Throws the Error of SaveScenePicture when no picture can be written at path (a folder, a
// device, a pipe, a folder that does not exist), so that a command can refuse it before drawing.
void CheckPicturePath(const std::string& path);

// Renders the scene and writes it as a 24-bit BMP file. Throws Error naming the file when it
// cannot be written.
void SaveScenePicture(CPlotScene& scene, const std::string& path, int width, int height);
