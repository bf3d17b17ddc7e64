// The options of the command line `coravel group`: the marker data file, the two grouped
// output files, the thread count and one option for every field of the linkage settings.
#pragma once

#include <string>
#include <vector>

#include "settings/linkage_settings.h"

struct GroupOptions {
  std::string data_path;
  std::string map_out;
  std::string data_out;
  int threads = 0;  // 0: every hardware thread
  bool help = false;
  LinkageSettings settings;  // from their built-in defaults
};

// Reads the arguments after "group". Throws UsageError naming the option when an argument
// cannot be used, an option is given twice, a file option is missing (unless help is asked
// for) or a setting is outside the values the grouping accepts.
GroupOptions ParseGroupOptions(const std::vector<std::string>& args);

// The text of `coravel group --help`, with the default of every option.
std::string GroupUsageText();
