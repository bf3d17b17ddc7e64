// Defaults and checks of the program-wide run options.
#include "mcim/analysis_settings.h"

#include <cmath>
#include <sstream>

#include "numerics/tolerance.h"

// Keep these values equal to the inline initializers in the header. A new field needs a line here,
// or a reset would leave it at its last run's value.
void AnalysisSettings::RestoreDefaults() {
  interval_mapping = true;
  epistasis = true;
  high_order_epistasis = true;
  scan_2d = true;
  filtration_window = 10.0;
  sl_candidate = 0.05;
  testing_window = 10.0;
  walk_speed = 1.0;
  permutation_times = 1000;
  superior_prediction = true;
  display_scale = 0.1;
  sl_putative = 0.05;
  range_factor = 10;
  gibbs_size = 20000;
  sl_effect = 0.05;
  precision = 4;
  snp_mapping = false;
  triplet = false;
  rep_as_block = false;
  scan_3d = false;
  individual_genotype = false;
  show_all_peaks = false;
  write_config = true;
  f_plot_for_r = false;
  show_f_values = true;
}

// Only these six fields are reset; every other option keeps its value across loads of a
// population.
void AnalysisSettings::ResetDataFileOptions() {
  interval_mapping = true;
  snp_mapping = false;
  triplet = false;
  scan_3d = false;
  rep_as_block = false;
  individual_genotype = false;
}

namespace {
// The interval is open, so 0 and 1 are refused; NaN fails every comparison and is refused too.
bool IsLevel(double p) { return std::isfinite(p) && p > 0.0 && p < 1.0; }
}  // namespace

// The checks run in order and stop at the first bad field, so the message names only that one.
std::string AnalysisSettings::Validate() {
  std::ostringstream msg;
  // The negated form also rejects NaN, for which every comparison is false.
  if (!(std::isfinite(walk_speed) && walk_speed > 0.0)) {
    msg << "The walk speed must be above 0 cM (it is " << walk_speed << ").";
  } else if (!(std::isfinite(filtration_window) && filtration_window >= 0.0)) {
    msg << "The filtration window must be 0 cM or more (it is " << filtration_window << ").";
  } else if (!(std::isfinite(testing_window) && testing_window >= 0.0)) {
    msg << "The testing window must be 0 cM or more (it is " << testing_window << ").";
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
  } else if (permutation_times > 0 &&
             std::floor(permutation_times * Min(sl_candidate, sl_putative)) < 1.0) {
    msg << "With " << permutation_times << " permutations the significance level "
        << Min(sl_candidate, sl_putative)
        << " has no critical value: use at least " << std::ceil(1.0 / Min(sl_candidate, sl_putative))
        << " permutations.";
  } else if (gibbs_size < 0) {
    msg << "The Gibbs sample size must be 0 or more (it is " << gibbs_size << ").";
  } else if (precision < 0 || precision > 15) {
    msg << "The output precision must lie between 0 and 15 (it is " << precision << ").";
  } else if (!(std::isfinite(display_scale) && display_scale >= 0.0 && display_scale <= 1.0)) {
    msg << "The display scale must lie between 0 and 1 (it is " << display_scale << ").";
  }
  return msg.str();
}
