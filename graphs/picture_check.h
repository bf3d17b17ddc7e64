// Whether a picture of a graph draws: every text of its label set shown whole inside the
// picture where a reader looks for it, and nothing drawn into a text's box (no line, tick, box
// edge, bar or other text). The plot command accepts a size only where its picture passes, and
// names the first size that does (FirstSizeThatDraws); the graph view grows its picture to it.
#pragma once

#include <string>
#include <vector>

#include "graphs/plot_scene.h"

class vtkActor2D;
class vtkRenderer;

// A text of a picture with its box in pixels (from the picture's lower left corner).
struct PictureText {
  vtkActor2D* actor;
  std::string text;
  double left, right, bottom, top;
};

// The visible texts of the scene anchored to world points, with their boxes in the picture of
// the scene's graph as drawn last (at m_nWinWidth x m_nWinHeight).
std::vector<PictureText> WorldTextBoxes(const CPlotScene& scene);

// The texts of the picture that something drawn enters: drawn again without the texts, the
// picture holds nothing but background inside a text's box and the column of pixels beside
// either end of it (the rows of its top and bottom edge aside, where a tick may end at the value
// it marks). Each as the text and the pixels struck. Renders
// the scene's renderer in a window of its own (RenderSceneRgbApart): the scene's window is left
// alone.
std::vector<std::string> StruckTexts(CPlotScene& scene);

// What keeps the picture of the scene's graph, as drawn last, from drawing, one line each: the
// texts left out (LeftOutTexts) or hidden, those reaching out of the picture, those printed
// over another text and those struck (StruckTexts). Empty when the picture draws.
std::vector<std::string> PictureFaults(CPlotScene& scene);

// Draws the graph of the kind (CPlotScene's kinds) in a prepared scene at the scene's picture
// size; false where the trait has nothing of that kind to draw.
bool DrawGraph(int kind, CPlotScene& scene);

// The first size of the shape of `from`, searching upward from `from` itself, whose picture of
// the graph of the kind draws (at least the floor of its kind, SmallestPicture, or for the
// interaction maps a pixel for every pair of intervals, SmallestPictureOf; and PictureFaults
// empty): `from` when it draws; else the sizes a quarter apart from the first that the result
// may draw at (SmallestPictureOf, grown to the shape), the last step narrowed three times by
// halves to the smallest size found to draw between the last that does not and the first that
// does. {0, 0} when no size draws up to four times the first size tried or four times the
// default width (kDefaultPictureWidth), whichever is larger (a graph whose texts crowd there
// crowd larger too), and up to kLargestPictureSide pixels a side.
// The size named has been drawn and checked. The scene is left as it was found:
// its picture size is given back and, when a graph was drawn before, the graph is drawn again
// at that size (a caller that renders the scene into a window of its own renders it again).
PictureSize FirstSizeThatDraws(CPlotScene& scene, int kind, PictureSize from);
