// The search for the first size of a picture's shape that draws, one size at a time: the graph
// view takes its steps between the events of its window, SearchSizeThatDraws all at once.
#include "graphs/size_search_steps.h"

#include <algorithm>
#include <cmath>

namespace {

// The steps of SearchSizeThatDraws: a quarter larger each for the first few, then growing by a
// quarter each up to doubling the size; the last step is halved until the size named is within
// 3 percent of one that does not draw. The search gives up where the same texts are struck alike
// in two pictures a step apart, the second twice the size of the first at least, and stops where
// the pictures it renders would pass its budget of pixels.
constexpr double kStep = 1.25;
constexpr int kSteadySteps = 3;
constexpr double kLargestStep = 2.0;
constexpr double kCloseEnough = 0.03;
constexpr std::size_t kSteadyPictures = 2;
constexpr double kSteadySpan = 2.0;

PictureSize Scaled(PictureSize from, double scale) {
  return {static_cast<int>(std::ceil(from.width * scale - 1e-9)),
          static_cast<int>(std::ceil(from.height * scale - 1e-9))};
}

bool TooLarge(PictureSize size) {
  return size.width > kLargestPictureSide || size.height > kLargestPictureSide;
}

}  // namespace

SizeSearchSteps::SizeSearchSteps(CPlotScene& scene, int kind, PictureSize from,
                                 std::function<bool()> draw, long long pixel_budget)
    : scene_(scene),
      kind_(kind),
      from_{std::max(1, from.width), std::max(1, from.height)},
      draw_(std::move(draw)),
      pixel_budget_(pixel_budget) {
  // A picture below the floor of its kind is too small to read, whatever its texts; an
  // interaction map gives every pair of intervals its pixel.
  const bool map = kind == CPlotScene::kMII2D || kind == CPlotScene::kMII3D;
  least_ = map ? scene.SmallestPictureOf(kind) : SmallestPicture(kind);
  // The largest scale of the shape: its longer side at the largest side a picture may have.
  last_ = static_cast<double>(kLargestPictureSide) / std::max(from_.width, from_.height);
}

SizeSearchSteps::SizeSearchSteps(CPlotScene& scene, int kind, PictureSize from)
    : SizeSearchSteps(scene, kind, from, [&scene, kind] { return DrawGraph(kind, scene); }) {}

SizeSearchSteps::Upward SizeSearchSteps::StartUpward(double below, double first, double last) {
  Upward upward;
  upward.below = below;
  upward.scale = first;
  upward.step = kStep;
  upward.last = last;
  return upward;
}

bool SizeSearchSteps::NextScale(Upward& upward, double& scale) const {
  if (upward.over) return false;
  if (!upward.narrowing) {
    if (upward.below < upward.last * (1 - 1e-9)) {
      upward.scale = std::min(upward.scale, upward.last);
      scale = upward.scale;
      return true;
    }
    // None passes up to the last scale.
    upward.over = true;
    return false;
  }
  if (upward.found > 0.0 && (upward.found - upward.below) / upward.below > kCloseEnough) {
    const double middle = (upward.below + upward.found) / 2;
    const int pixels = Scaled(from_, middle).width;
    if (pixels < Scaled(from_, upward.found).width && pixels > Scaled(from_, upward.below).width) {
      scale = middle;
      return true;
    }
  }
  upward.over = true;
  return false;
}

void SizeSearchSteps::Record(Upward& upward, double scale, bool passed, bool given_up) {
  if (upward.narrowing) {
    if (passed) {
      upward.found = scale;
    } else {
      upward.below = scale;
    }
    return;
  }
  if (passed) {
    upward.found = scale;
    upward.narrowing = true;
    return;
  }
  if (given_up) {
    upward.over = true;
    return;
  }
  upward.below = scale;
  if (upward.tried >= kSteadySteps) upward.step = std::min(kLargestStep, upward.step * kStep);
  upward.scale *= upward.step;
  ++upward.tried;
}

bool SizeSearchSteps::Failed(PictureSize size, std::vector<std::string> faults) {
  search_.last = size;
  search_.faults = std::move(faults);
  return false;
}

bool SizeSearchSteps::Placed(double scale) {
  const PictureSize size = Scaled(from_, scale);
  if (alone_ && size.width == placed_size_.width && size.height == placed_size_.height) return true;
  placed_size_ = {0, 0};
  if (size.width < least_.width || size.height < least_.height || TooLarge(size)) {
    return Failed(size, {"the picture is outside the sizes a graph may have"});
  }
  scene_.m_nWinWidth = size.width;
  scene_.m_nWinHeight = size.height;
  if (!draw_()) return Failed(size, {"nothing to draw"});
  std::vector<std::string> faults = PictureFaults(scene_, false);
  if (faults.empty()) placed_size_ = size;
  return faults.empty() || Failed(size, std::move(faults));
}

bool SizeSearchSteps::Draws(double scale) {
  if (search_.capped) return false;
  const PictureSize size = Scaled(from_, scale);
  // The first picture rendered is always checked; beyond it, the pictures rendered keep within
  // the budget of pixels.
  const long long area = static_cast<long long>(size.width) * size.height;
  if (search_.rendered_pixels > 0 && search_.rendered_pixels + area > pixel_budget_) {
    search_.capped = true;
    search_.last = last_rendered_;
    search_.faults = last_struck_;
    return false;
  }
  if (!Placed(scale)) return false;
  search_.rendered_pixels += area;
  std::vector<std::string> struck = StruckTexts(scene_);
  if (struck.empty()) return true;
  // A text struck by the same pixels in two pictures, the second twice the size of the first
  // or more (and a step above any picture between them struck alike), is struck by something
  // that keeps its place against the text as the picture grows: the search gives up there.
  if (!search_.steady) {
    std::vector<double> alike;
    for (const auto& [before, struck_before] : rendered_) {
      if (struck_before == struck && before < scale) alike.push_back(before);
    }
    std::sort(alike.begin(), alike.end());
    std::vector<double> chain;
    for (const double before : alike) {
      if (chain.empty() || before >= chain.back() * kStep * (1 - 1e-9)) chain.push_back(before);
    }
    if (chain.size() >= kSteadyPictures - 1 && scale >= chain.back() * kStep * (1 - 1e-9) &&
        scale >= chain.front() * kSteadySpan * (1 - 1e-9)) {
      search_.steady = true;
      search_.steady_at = {Scaled(from_, chain.front()), size};
    }
  }
  rendered_.emplace_back(scale, struck);
  for (std::string& text : struck) text += " struck";
  last_rendered_ = size;
  last_struck_ = struck;
  return Failed(size, std::move(struck));
}

void SizeSearchSteps::Finish(double scale) {
  if (scale > 0.0) {
    search_.found = Scaled(from_, scale);
    search_.steady = false;
    search_.capped = false;
  }
  if (search_.found.width > 0) search_.faults.clear();
  phase_ = Phase::kDone;
}

bool SizeSearchSteps::Step() {
  if (phase_ == Phase::kDone) return false;
  ++tried_;
  try {
    switch (phase_) {
      case Phase::kFrom:
        if (Draws(1.0)) {
          search_.found = from_;
          Finish(0.0);
        } else if (search_.steady || search_.capped) {
          Finish(0.0);
        } else {
          // The first size to try: the first of the shape at which the result's cells,
          // chromosomes and captions may fit, a step above `from` at least. The texts are placed
          // first, by the cheap part of the check alone.
          const PictureSize floor = scene_.SmallestPictureOf(kind_);
          const double first = std::max({kStep, static_cast<double>(floor.width) / from_.width,
                                         static_cast<double>(floor.height) / from_.height});
          upward_ = StartUpward(1.0, first, last_);
          phase_ = Phase::kPlaced;
        }
        break;
      case Phase::kPlaced:
        Record(upward_, next_, Placed(next_), false);
        break;
      case Phase::kRenderPlaced:
        // The picture where the texts stand placed is rendered; where something touches a text
        // there, the search goes on upward with the whole check.
        if (Draws(placed_at_)) {
          Finish(placed_at_);
        } else if (search_.steady || search_.capped) {
          Finish(0.0);
        } else {
          upward_ = StartUpward(placed_at_, placed_at_ * kStep, last_);
          phase_ = Phase::kDraws;
        }
        break;
      case Phase::kDraws: {
        const bool passed = Draws(next_);
        Record(upward_, next_, passed, !passed && (search_.steady || search_.capped));
        break;
      }
      case Phase::kDone:
        break;
    }
    // The next size to try, or the end of the search.
    if (phase_ == Phase::kPlaced && !NextScale(upward_, next_)) {
      if (upward_.found > 0.0) {
        placed_at_ = upward_.found;
        phase_ = Phase::kRenderPlaced;
      } else {
        Finish(0.0);
      }
    } else if (phase_ == Phase::kDraws && !NextScale(upward_, next_)) {
      Finish(upward_.found);
    }
  } catch (...) {
    search_ = SizeSearch();
    phase_ = Phase::kDone;
    throw;
  }
  return true;
}

void SizeSearchSteps::RunToEnd() {
  alone_ = true;
  while (Step()) {
  }
}
