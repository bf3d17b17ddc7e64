// The search for the first size of a picture's shape that draws (SearchSizeThatDraws) taken one
// size at a time, so that a window can go on answering between the sizes: the same sizes tried
// in the same order by the same check, and the same outcome.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"

class SizeSearchSteps {
 public:
  // The search of SearchSizeThatDraws(scene, kind, from, draw, pixel_budget): draw builds the graph
  // in the scene at the scene's picture size (false: nothing to draw). The scene and draw must
  // outlive the search's steps; nothing is drawn before the first step.
  SizeSearchSteps(CPlotScene& scene, int kind, PictureSize from, std::function<bool()> draw,
                  long long pixel_budget = kSearchPixelBudget);
  // The same for the graph of the kind (DrawGraph).
  SizeSearchSteps(CPlotScene& scene, int kind, PictureSize from);

  // Tries the next size of the search: draws the graph at that size and checks its picture (the
  // texts placed, and where they stand placed, the rendering as well). The scene is left drawn at
  // the size tried, its picture size set to it: the caller gives the scene its own size back (a
  // drawing in between, at any size, changes nothing of the search). False, trying nothing, when
  // the search was over already; Done tells whether this step ended it. Throws the Error of the
  // drawing; the search is then over, having found nothing.
  bool Step();
  // Takes every step to the end with nothing drawn between them: a size found to have its texts
  // placed is then checked whole from that drawing, without drawing it again.
  void RunToEnd();
  bool Done() const { return phase_ == Phase::kDone; }
  // The sizes tried so far (drawn or refused by their size alone).
  int Tried() const { return tried_; }
  // The outcome once Done, as SearchSizeThatDraws gives it (with the same budget of pixels).
  const SizeSearch& Result() const { return search_; }

 private:
  // The upward search of a scale that passes a test: scales a quarter apart for the first few,
  // then in steps growing by a quarter each up to doubling, the last at `last`; then the last
  // step narrowed by halves to within 3 percent.
  struct Upward {
    double below = 1.0, scale = 1.0, step = 0.0, found = 0.0, last = 1.0;
    int tried = 0;
    bool narrowing = false, over = false;
  };
  enum class Phase { kFrom, kPlaced, kRenderPlaced, kDraws, kDone };

  // The next scale the upward search tests; false when it is over (its outcome in found).
  bool NextScale(Upward& upward, double& scale) const;
  // Takes the test's outcome at the scale NextScale gave; given_up ends the search there.
  static void Record(Upward& upward, double scale, bool passed, bool given_up);
  static Upward StartUpward(double below, double first, double last);

  // The two parts of the check at a scale of `from`: the texts placed (the drawing alone), and
  // with them nothing touching a text (a rendering).
  bool Placed(double scale);
  bool Draws(double scale);
  bool Failed(PictureSize size, std::vector<std::string> faults);
  // Ends the search, the size found at the scale (none at 0).
  void Finish(double scale);

  CPlotScene& scene_;
  int kind_;
  PictureSize from_;
  std::function<bool()> draw_;
  long long pixel_budget_;
  PictureSize least_;
  double last_;
  Phase phase_ = Phase::kFrom;
  Upward upward_;
  // The scale the upward search tests next, and the scale the texts stand placed at, rendered
  // next.
  double next_ = 0.0, placed_at_ = 0.0;
  int tried_ = 0;
  // Nothing drawn between the steps (RunToEnd), and the size last drawn with its texts placed.
  bool alone_ = false;
  PictureSize placed_size_ = {0, 0};
  // The texts struck in each picture rendered, by its scale; the last picture rendered and what
  // struck its texts, which a search stopped by the budget names.
  std::vector<std::pair<double, std::vector<std::string>>> rendered_;
  PictureSize last_rendered_ = {0, 0};
  std::vector<std::string> last_struck_;
  SizeSearch search_;
};
