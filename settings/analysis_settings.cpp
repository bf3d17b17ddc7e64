// The checks of the run options and their program-wide instance.
#include "settings/analysis_settings.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "numerics/tolerance.h"

void AnalysisSettings::ResetDataFileOptions() {
  interval_mapping = true;
  snp_mapping = false;
  triplet = false;
  scan_3d = false;
  rep_as_block = false;
  individual_genotype = false;
}

namespace {

// Bounds that keep the scan grids finite: the step between test points and the window widths
// in cM, so that a window measured in steps stays far inside the range of int.
constexpr double kMinWalkSpeed = 0.001;
constexpr double kMaxWindow = 100000.0;

bool IsLevel(double p) { return std::isfinite(p) && p > 0.0 && p < 1.0; }

bool IsWindow(double w) { return std::isfinite(w) && w >= 0.0 && w <= kMaxWindow; }

// Whether n permutations resolve the level alpha. The scans take as critical F the mean of the
// sorted permutation maxima k - 1 and k (0-based), k the integer part of (1 - alpha) n, so
// k must lie in 1 .. n - 1; and at least one maximum must lie above it, n alpha >= 1 (with a
// tolerance for the rounding of decimal levels such as 0.05).
bool PermutationsResolve(double n, double alpha) {
  const double k = std::floor((1.0 - alpha) * n);
  return k >= 1.0 && k <= n - 1.0 && n * alpha >= 1.0 - 1e-9;
}

// The fewest permutations that resolve alpha (alpha within (0, 1)).
double FewestPermutations(double alpha) {
  double n = std::ceil(Max(1.0 / alpha, 1.0 / (1.0 - alpha)) - 1e-9);
  if (n > 1e15) return n;  // beyond any permutation count
  n = Max(1.0, n - 2.0);
  while (!PermutationsResolve(n, alpha)) n += 1.0;
  return n;
}

}  // namespace

std::string AnalysisSettings::Validate() const {
  std::ostringstream msg;
  if (!(std::isfinite(walk_speed) && walk_speed >= kMinWalkSpeed)) {
    msg << "The walk speed must be at least " << kMinWalkSpeed << " cM (it is " << walk_speed
        << ").";
  } else if (!IsWindow(filtration_window)) {
    msg << "The filtration window must lie between 0 and " << kMaxWindow << " cM (it is "
        << filtration_window << ").";
  } else if (!IsWindow(testing_window)) {
    msg << "The testing window must lie between 0 and " << kMaxWindow << " cM (it is "
        << testing_window << ").";
  } else if (!IsLevel(sl_candidate)) {
    msg << "The significance level of candidate interval selection must lie between 0 and 1 (it is "
        << sl_candidate << ").";
  } else if (!IsLevel(sl_putative)) {
    msg << "The significance level of putative QTL detection must lie between 0 and 1 (it is "
        << sl_putative << ").";
  } else if (!IsLevel(sl_effect)) {
    msg << "The significance level of QTL effects must lie between 0 and 1 (it is " << sl_effect
        << ").";
  } else if (permutation_times < 0) {
    msg << "The number of permutations must be 0 or more (it is " << permutation_times << ").";
  } else if (permutation_times > 0 && (!PermutationsResolve(permutation_times, sl_candidate) ||
                                       !PermutationsResolve(permutation_times, sl_putative))) {
    const double level =
        PermutationsResolve(permutation_times, sl_candidate) ? sl_putative : sl_candidate;
    msg << "With " << permutation_times << " permutations the significance level " << level
        << " has no critical value: use at least " << std::fixed << std::setprecision(0)
        << FewestPermutations(level) << " permutations.";
  } else if (gibbs_size < 0) {
    msg << "The Gibbs sample size must be 0 or more (it is " << gibbs_size << ").";
  } else if (precision < 0 || precision > 15) {
    msg << "The output precision must lie between 0 and 15 (it is " << precision << ").";
  } else if (!(std::isfinite(display_scale) && display_scale >= 0.0 && display_scale <= 1.0)) {
    msg << "The display scale must lie between 0 and 1 (it is " << display_scale << ").";
  }
  return msg.str();
}

AnalysisSettings& program_settings() {
  static AnalysisSettings settings;
  return settings;
}
