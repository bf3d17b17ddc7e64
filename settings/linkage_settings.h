// The options of a linkage-grouping run with their built-in defaults, as a plain value: the
// segregation filter level, the map function of the distances, the grouping criterion with its
// level or critical distance, and the smallest group kept. A run copies the instance it is given.
#pragma once

#include <string>

struct LinkageSettings {
  double filter_level = 0.05;       // segregation filter: 0.05, 0.025, 0.01 or 0.005
  int map_function = 1;             // 0 Haldane, 1 Kosambi
  double grouping_level = 0.05;     // linkage test level (criterion 0)
  double critical_distance = 50.0;  // cM below which two markers are linked (criterion 1)
  int min_group_size = 3;           // groups with fewer markers are dropped
  int grouping_criterion = 0;       // 0 linkage test, 1 distance

  // Checks the values in the order the grouping run does; returns an empty text when all are
  // usable, else the run's message of the first bad field.
  std::string Validate() const;
};

// True when level lies strictly within tolerance of one of the four levels the grouping
// tables know: 0.05, 0.025, 0.01, 0.005.
bool IsLinkageLevel(double level, double tolerance);

// The program-wide instance that the command line edits; a run takes a copy of it.
LinkageSettings& program_linkage_settings();
