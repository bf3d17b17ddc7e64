// Pictures of the scene without a window on the screen: an off-screen rendering of the
// scene's render window, read back as RGB pixels and written as a BMP file.
#pragma once

#include <string>
#include <vector>

class CPlotScene;

// True when an X display can be opened: every rendering needs one (under Xvfb on machines
// without a screen).
bool DisplayAvailable();

// A connection to the X display held for the lifetime of the object, so that the server does
// not reset between the connections of one rendering (a server resets when its last client
// leaves). Throws Error when no display can be opened.
class DisplayConnection {
 public:
  DisplayConnection();
  ~DisplayConnection();
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;

 private:
  void* display_ = nullptr;
};

// Renders the scene off-screen at width x height pixels and returns the pixels as red, green,
// blue bytes, top row first. Throws Error when no display can be opened.
std::vector<unsigned char> RenderSceneRgb(CPlotScene& scene, int width, int height);

// Renders the scene and writes it as a 24-bit BMP file. Throws Error naming the file when it
// cannot be written.
void SaveScenePicture(CPlotScene& scene, const std::string& path, int width, int height);
