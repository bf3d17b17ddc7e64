// The run control of the linkage-grouping route: read the marker data, group, and write the
// grouped map and marker data.
#pragma once

#include <ostream>
#include <string>

#include "settings/linkage_settings.h"

struct GroupingSummary {
  int markers_read = 0;
  int markers_filtered = 0;  // removed by the segregation filter for distorted counts
  int markers_left_out = 0;  // left out without a genotype of their classes
  int groups = 0;            // groups written
  int markers_written = 0;
};

// Runs the grouping of the marker data file with the settings and writes both outputs; both
// files are replaced only when both are complete. Sends the completion code 4 at its end,
// whether it finished or failed.
GroupingSummary RunGrouping(const std::string& data_path, const std::string& map_out,
                            const std::string& data_out, const LinkageSettings& settings);
