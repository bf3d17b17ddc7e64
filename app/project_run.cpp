// The mapping run of a project from its map and data files.
#include "app/project_run.h"

#include <memory>
#include <new>

#include "app/mapping_run.h"
#include "app/result_file.h"
#include "app/run_memory.h"
#include "formats/data_creator.h"
#include "numerics/error.h"
#include "platform/memory.h"
#include "population/data.h"

long long RunProject(const ProjectFiles& files, const AnalysisSettings& settings,
                     std::ostream& report) {
  CheckResultIsNoInput(files.result_path, files.map_path, files.data_path);
  // The run's settings: the given ones with the options of the run's data file.
  AnalysisSettings run_settings = settings;
  std::unique_ptr<data> population;
  try {
    population = data_creator::create(files.format, files.map_path, files.data_path, run_settings);
  } catch (const std::bad_alloc&) {
    throw Error("Out of memory while reading the map file \"" + files.map_path +
                "\" and the data file \"" + files.data_path + "\".");
  }
  // What the readers read in a way of their own is told before the run.
  for (const std::string& warning : population->LoadWarnings()) report << warning << std::endl;
  // The data file may switch options of its own: check them as well.
  const std::string data_problem = run_settings.Validate();
  if (!data_problem.empty()) throw Error(data_problem);

  // What leaves nothing to map lies in the data file: the message names it.
  try {
    SkipTraitsWithoutVariation(*population, report);
    population->CheckMappable();
  } catch (const Error& error) {
    throw Error(std::string(error.what()) + "\nIn the data file \"" + files.data_path + "\".");
  }
  NoteTraitsBelowPrecision(*population, run_settings.precision, report);
  CheckRunMemory(RunSizeOf(*population, run_settings), PhysicalMemoryBytes());
  return RunMapping(*population, files.result_path, run_settings);
}
