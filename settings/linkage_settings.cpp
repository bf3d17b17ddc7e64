// The checks of the linkage-grouping options and their program-wide instance.
#include "settings/linkage_settings.h"

namespace {

// A level equals L when it lies strictly within this distance of L.
constexpr double kLevelTolerance = 1e-6;

}  // namespace

bool IsLinkageLevel(double level, double tolerance) {
  for (const double known : {0.05, 0.025, 0.01, 0.005}) {
    if (level > known - tolerance && level < known + tolerance) return true;
  }
  return false;
}

std::string LinkageSettings::Validate() const {
  if (!IsLinkageLevel(filter_level, kLevelTolerance)) {
    return "Invalid significant level for filter markers!";
  }
  if (map_function != 0 && map_function != 1) return "Invalid map function for linkage grouping!";
  if (grouping_criterion == 0) {
    if (!IsLinkageLevel(grouping_level, kLevelTolerance)) {
      return "Invalid significant level for grouping!";
    }
  } else if (grouping_criterion == 1) {
    // Written so that a value that is not a number fails as well.
    if (!(critical_distance >= 0.0 && critical_distance <= 120.0)) {
      return "Invalid critical distance for grouping!";
    }
  } else {
    return "Invalid grouping criteria!";
  }
  return std::string();
}

LinkageSettings& program_linkage_settings() {
  static LinkageSettings settings;
  return settings;
}
