// Loading a map and data pair through the data factory for the tests of the declared
// population: the message of a refusal, or the warnings of a load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/data_creator.h"
#include "tests/population/format_test_util.h"

namespace declared_population {

inline const std::string kExamples = std::string(CORAVEL_TEST_DATA) + "/../../examples/";

struct Loaded {
  std::string error = "(no error)";
  std::vector<std::string> warnings;
};

inline Loaded Load(int format, const std::string& map_path, const std::string& data_path) {
  Loaded loaded;
  AnalysisSettings settings;
  loaded.error = ErrorOf([&] {
    const std::unique_ptr<data> population =
        data_creator::create(static_cast<FileDialect>(format), map_path, data_path, settings);
    loaded.warnings = population->LoadWarnings();
  });
  return loaded;
}

inline std::string LoadError(int format, const std::string& map_path,
                             const std::string& data_path) {
  return Load(format, map_path, data_path).error;
}

// The warnings of a load that tell of a genotype class far below its share, over the file or on
// the chromosomes that tell it.
inline std::vector<std::string> ClassWarnings(const Loaded& loaded) {
  std::vector<std::string> found;
  for (const std::string& warning : loaded.warnings) {
    if (warning.find("codominant genotypes") != std::string::npos ||
        warning.find("genotypes that tell it") != std::string::npos) {
      found.push_back(warning);
    }
  }
  return found;
}

}  // namespace declared_population
