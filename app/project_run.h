// The whole mapping run of a project from its files: the population read from the map and data
// files, the traits without variation left out, the memory check and the run itself. The
// command line `coravel run` and the desktop shell's worker thread both run it.
#pragma once

#include <iosfwd>
#include <string>

#include "population/population_codes.h"
#include "settings/analysis_settings.h"

struct ProjectFiles {
  std::string map_path;
  std::string data_path;
  std::string result_path;
  FileDialect format = FileDialect::own;
};

// Reads the population of the files with a copy of settings (the data file sets its own options
// in the copy), checks those options, names every trait without variation on report and leaves
// it out, checks that the run fits in memory and runs the mapping (RunMapping), which replaces
// the result file only when it is complete. Throws Error with the message of the first problem;
// an existing result file is then left untouched. Returns the whole seconds of the run.
long long RunProject(const ProjectFiles& files, const AnalysisSettings& settings,
                     std::ostream& report);
