// Whether a picture of a graph draws: every text of its label set shown whole inside the
// picture where a reader looks for it, nothing drawn into a text's box or touching it (no line,
// tick, box edge, bar or other text), and boxes that stand apart kept apart. The plot command
// accepts a size only where its picture passes, and names a size of its shape that does, as
// its search upward finds it (SearchSizeThatDraws); the graph view grows its picture to it.
#pragma once

#include <functional>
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

// The texts of the picture that something drawn touches, as its pixels show it: rendered with
// and without its texts, a text's ink (what differs) has nothing drawn on it or on a pixel
// next to it (TouchesOfInk: a line, tick, leader, box edge, strip or fill meeting a letter with
// no clear pixel between), and a text placed at a world point has nothing drawn inside its box
// nor a pixel around it on all four sides (a tick ending at a value's edge touches it too);
// two texts' inks keep kTextInkGap clear pixels apart ("8.0" and "6.0" one pixel apart read
// "8.06.0"). The texts placed in the picture's own coordinates (the legends') are judged by
// their ink. Each as the text and the pixels struck, or the text it stands close to. Renders
// the scene's renderer in a window of its own, with its texts and then without them, in one
// stay there (RenderSceneLayersApart), and reads only the part of the picture around the
// texts' boxes that the check looks at: the scene's window is left alone.
std::vector<std::string> StruckTexts(CPlotScene& scene);

// The boxes of the graph drawn last that stand apart (CPlotScene::ApartBoxes) whose outlines in
// the picture meet or come within a pixel of each other, or whose outlines with their own texts
// do (a chromosome's values standing in the next chromosome's column), one line for each pair.
std::vector<std::string> BoxesMeeting(const CPlotScene& scene);

// An outline in the pixels of a picture, and whether two meet: their edges, drawn a pixel wide,
// keep no clear pixel between them.
struct PictureSpan {
  double left, right, bottom, top;
};
bool SpansMeet(const PictureSpan& a, const PictureSpan& b);

// What keeps the picture of the scene's graph, as drawn last, from drawing, one line each: the
// texts left out (LeftOutTexts) or hidden, those reaching out of the picture, those printed
// over another text, the boxes that meet (BoxesMeeting) and the texts struck (StruckTexts).
// Empty when the picture draws. Without render, all but the texts struck, which take a
// rendering of the picture.
std::vector<std::string> PictureFaults(CPlotScene& scene, bool render = true);

// Draws the graph of the kind (CPlotScene's kinds) in a prepared scene at the scene's picture
// size; false where the trait has nothing of that kind to draw.
bool DrawGraph(int kind, CPlotScene& scene);

// The search for a size of the shape of `from`, upward from `from` itself, whose picture of
// the graph of the kind draws (at least the floor of its kind, SmallestPicture, or for the
// interaction maps a pixel for every pair of intervals, SmallestPictureOf; and PictureFaults
// empty): `from` when it draws; else, from the first size that the result may draw at
// (SmallestPictureOf, grown to the shape), sizes a quarter apart, then in steps growing up to
// doubling, up to the largest picture of the shape (kLargestPictureSide pixels its longer
// side); the last step narrowed by halves to within 3 percent, to the smallest size found to
// draw there. The search finds first the size where every text stands placed, by all of the
// check but its rendering (PictureFaults without render), and renders the picture there;
// where something touches a text there, it searches on from there with the whole check.
// Drawing is not monotone in size: a size between `from` and the one found, or one below it,
// may draw too. The search gives up where the same texts are struck by the same number of
// pixels in two pictures that it renders, the second twice the size of the first or more: what
// strikes them keeps its
// place against them as the picture grows (a tick ending on its value, a line through a text),
// which no larger picture mends. Nor does it render pictures without end where what strikes the
// texts moves with the size: the pictures it renders for the check add up to kSearchPixelBudget
// pixels at most (the first whatever its size), and where the next would pass that, the search
// stops at the last one rendered (`capped`). The size found has been drawn and checked. The
// scene is left as it was found: its picture size is given back and, when a graph was drawn
// before, the graph is drawn again at that size (a caller that renders the scene into a window
// of its own renders it again).
struct SizeSearch {
  PictureSize found = {0, 0};  // {0, 0} when no size draws
  // Where none draws: the last size tried and what keeps it from drawing, one line each.
  PictureSize last = {0, 0};
  std::vector<std::string> faults;
  // Given up: the texts struck at `last` are struck alike at the first size of steady_at
  // (`last` the second).
  bool steady = false;
  std::vector<PictureSize> steady_at;
  // Stopped by the budget of pixels: `last` the last picture rendered, none of those rendered
  // up to it drawing.
  bool capped = false;
  // The pixels of the pictures rendered for the check (each counted once).
  long long rendered_pixels = 0;
};
// The pixels that the pictures rendered by one search for the check may add up to (the first is
// checked whatever its size; each is rendered twice, with its texts and without, and counted
// once): the default commands of the examples and of simulated genomes of 16 to 19 chromosomes
// take up to 22 million, the full link view of the densest example with all its texts 28
// million; a few seconds of rendering.
constexpr long long kSearchPixelBudget = 32LL * 1000 * 1000;
SizeSearch SearchSizeThatDraws(CPlotScene& scene, int kind, PictureSize from);
// The same search for a scene drawn by `draw` at the scene's picture size (false: nothing to
// draw); kind gives the floor of the sizes, pixel_budget the pixels of the pictures rendered.
SizeSearch SearchSizeThatDraws(CPlotScene& scene, int kind, PictureSize from,
                               const std::function<bool()>& draw,
                               long long pixel_budget = kSearchPixelBudget);

// The size that SearchSizeThatDraws finds; {0, 0} when none.
PictureSize FirstSizeThatDraws(CPlotScene& scene, int kind, PictureSize from);
